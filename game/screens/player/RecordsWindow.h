#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/controls/ScrollbarWidget.h"
#include "engine/support/Vector2.h"
#include "game/core/data/Constants.h"
#include "game/core/windows/MyWindow.h"
#include "game/player/RecordTable.h"

namespace kelvo {

class CGame;
class CMyDialogButton;
class CVerticalScrollbar;

// The high-score window "records": ten rows of the local table, or of the
// score server's daily or global table, with a skinned scroll bar, one
// bookmark-like tab per table (the online tabs only when a score server is
// configured), "ok" and "clear". Opening an online tab first exchanges the
// records with the server under the dialog "connecting"; after one successful
// exchange both online tabs open without another.
class CRecordsWindow : public CMyWindow, public Engine::ScrollListener {
public:
    static constexpr int kDialogId = 1;
    enum Tab : int32_t { TAB_LOCAL = 0, TAB_DAILY = 1, TAB_GLOBAL = 2 };
    static constexpr int32_t kRows = 10;

    // The layout of every records window: group "records_window".
    struct Layout {
        Engine::Vector2 m_NamePos;
        Engine::Vector2 m_LevelPos;
        Engine::Vector2 m_ScorePos;
        Engine::Vector2 m_StarPos;
        Engine::Vector2 m_FishPos;
        Engine::Vector2 m_SunPos;
        Engine::Vector2 m_CrownPos;
        int32_t m_LineSpace = 0;
        std::string m_Font;
        int32_t m_BookmarkOffset = 0;
        Engine::Vector2 m_SunCountPos;
        Engine::Vector2 m_StarCountPos;
        Engine::Vector2 m_FishCountPos;
        Engine::Vector2 m_ScrollPos;
        Engine::Vector2 m_ScrollSize;
    };
    static Layout s_Layout;
    // Shows a dialog of the window (connecting, connection failed, clear) and
    // waits for its result, deleting it afterwards. Unset: the application
    // adds it, focuses it and runs the main loop until it has a result; tests
    // put their own in its place.
    static std::function<int32_t(Engine::Dialog* dialog)> s_RunModal;
    // The reader of group "records_window"; a missing position keeps its value.
    static void ReadConstants(CConstants::Group const& values);

    // A medal count through string 100 when that is a format of exactly one
    // integer; any other text is drawn as it stands.
    static std::string FormatMedalCount(int32_t count);

    // highlightLast: the local table's latest record is shown yellow; game:
    // the running game state, null from the main menu (kept, not used).
    CRecordsWindow(bool highlightLast, CGame* game);
    ~CRecordsWindow() override;

    void Update() override;
    void Draw(Engine::Graphics* g) override;
    // Escape and Enter act as "ok".
    void KeyDown(int keyCode) override;
    void ButtonRelease(int id) override;
    void ScrollPositionChanged(int id, double value) override;

    // Opens the tab; an online tab first needs one successful exchange.
    void SelectTab(int32_t tab);
    std::vector<CRecordTable::CRecord> const& GetCurrentList() const;

    int32_t m_Tab = TAB_LOCAL;
    CMyDialogButton* m_OkButton = nullptr;
    CMyDialogButton* m_ClearButton = nullptr;
    CMyDialogButton* m_LocalTab = nullptr;
    CMyDialogButton* m_DailyTab = nullptr;
    CMyDialogButton* m_GlobalTab = nullptr;
    CVerticalScrollbar* m_Scrollbar = nullptr;
    // Star, fish and sun of each row, in that order.
    std::vector<CImage> m_MedalImages;
    std::vector<CImage> m_CrownImages;
    int32_t m_ScrollPos = 0;
    int32_t m_HighlightRank = -1;
    bool m_OnlineOk = false;
    CGame* m_Game = nullptr;

private:
    void UpdateBookmarks();
    void SetBookmarkState(CMyDialogButton* button, bool active, int baseY);
    void RebuildMedalImages();
    void ConfirmClear();
    // Shows the standard dialog and waits for its answer.
    int32_t AskDialog(Engine::Dialog* dialog);
    bool IsHighlighted(CRecordTable::CRecord const& record, int32_t rank) const;
};

}
