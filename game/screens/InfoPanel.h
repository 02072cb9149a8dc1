#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"
#include "game/campaign/Campaign.h"
#include "game/core/sprites/Image.h"
#include "game/core/text/LocalizedText.h"
#include "game/core/windows/HintControl.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CApplication;
class CCursor;
class CHintWidget;
class CImageButton;
class CPlay;
class CXmlDataReader;

// The control ids of the info panel's buttons; scripts address the buttons
// by them, and the pearl counter's hint area by 0.
enum InfoPanelControl : int32_t {
    ID_PEARL_COUNT_INFO = 0,
    ID_NEXT_ICE = 1,
    ID_MENU = 2,
    ID_HELP = 3,
    ID_CREATE = 4,
    ID_CREATE_PLUS = 5,
    ID_PAUSE = 6,
    ID_PAUSE_PLUS = 7,
    ID_DESTROY = 8,
    ID_DESTROY_PLUS = 9,
    ID_MOVE = 10,
    ID_MOVE_PLUS = 11,
    ID_TRANSFORM = 12,
    ID_TRANSFORM_PLUS = 13,
    ID_MINIMIZE = 14,
    ID_CLOSE = 15,
};

// The id of an "id_..." text of the layout; -1 for any other text.
int32_t ControlIdFromName(std::string const& name);

// The level counter for the player's zero-based level number: string 410
// with the location's and the level's number, when that text takes exactly
// two integers; any other text as it stands (warned once).
std::string FormatLevelCounter(int32_t levelNumber);

// The info panel's layout tables of "properties\gui.xml" and their reader,
// which fills the panel's shared layout.
void DeclareInfoPanelSchema(CXmlDataReader& reader);
void ReadInfoPanel(CXmlDataReader& reader, CApplication* application);

// The column of controls and counters at the right edge of the play screen:
// a background, decorative images, the score, level and pearl counters, and
// the buttons (next element, menu, help, four bonuses with a buy button
// each, the move buttons, and minimize and close, which only full screen
// shows). It turns a press of its buttons or of its keys into the button's
// action. The layout is read once and shared by every panel.
class CInfoPanel {
public:
    struct CButtonInfo {
        int32_t m_Id = 0;
        Engine::Vector2 m_Pos;
        Engine::Vector2 m_ImageOffset;
        CLocalizedText m_Text;
        std::string m_FrontImage;
        std::string m_Image;
        std::string m_FrontPressImage;
        std::string m_PressImage;
        std::string m_OverImage;
        std::string m_OffImage;
        Engine::Vector2 m_Size;
    };
    struct CImageInfo {
        std::string m_Id;
        Engine::Vector2 m_Pos;
        float m_Scale = 1.0f;
    };
    struct CLabelInfo {
        std::string m_Text;
        Engine::Vector2 m_TextPos;
        // Where the counter's value is drawn (the score ends there).
        Engine::Vector2 m_InfoPos;
    };

    // The shared layout.
    static std::vector<CButtonInfo> m_ButtonInfos;
    static Engine::Rect m_HintRect;
    static std::vector<CImageInfo> m_ImageInfos;
    static CLabelInfo m_ScoreLabel;
    static CLabelInfo m_LevelLabel;
    static CLabelInfo m_PointsLabel;

    // The panel of the play screen; its buttons exist from the first Start
    // or Reload on. The play screen is the buttons' listener.
    explicit CInfoPanel(CPlay* play);
    ~CInfoPanel();
    CInfoPanel(CInfoPanel const&) = delete;
    CInfoPanel& operator=(CInfoPanel const&) = delete;

    // A level starts (before the level is initialised): new buttons, the
    // script's "hint_main", the bonus level's locks and the pause clock.
    void Start();
    // After the level is initialised: a bonus level locks every button but
    // menu, help and minimize.
    void LockForLevel(CCampaign::CLevelInfo const& level);
    // Before and after the play screen reads a saved state: the first half
    // of Start, and the rest with the state read.
    void Reload();
    void RestoreAfterLoad();

    // Real elapsed milliseconds, not slowed by the pause bonus.
    void Update(float elapsed);
    void Draw(Engine::Graphics& g);
    // The level counter's text: empty on a bonus level, which stands outside
    // the count of its location's levels, and for a level outside the campaign.
    std::string LevelCounterText() const;
    // Escape, Pause and P press the menu button; F1 the help button.
    void OnKey(int32_t key, CCursor& cursor);
    // The action of the button with the id, when its press counts.
    void OnButton(int32_t id, CCursor& cursor);

    // The first button with the id; null for none.
    CImageButton* FindButton(int32_t id) const;

    CPlay* m_Play = nullptr;
    std::list<CImageButton*> m_Buttons;
    std::vector<CImage> m_Images;
    CImageButton* m_NextIceButton = nullptr;
    CImageButton* m_CloseButton = nullptr;
    CImageButton* m_MinimizeButton = nullptr;
    CImageButton* m_PauseButton = nullptr;
    CImage m_Background;
    Engine::Vector2 m_Pos;
    CHintWidget* m_HintWidget = nullptr;
    CHintControl m_Control{ -1 };

private:
    // The background stands at the right edge of the 1024-pixel screen.
    void PlaceBackground();
    void CreateButtons();
    void DeleteButtons();
    // What Start shares with Reload: the background restarts, the buttons
    // are made anew and the script's "hint_main" runs.
    void ResetButtons();
    // What Start shares with RestoreAfterLoad: the bonus level's locks and
    // the pause clock from the play screen's remaining pause.
    void ApplyLevelState();
    void SetBlocked(bool blocked);
    bool CanPress(int32_t id, CCursor& cursor);
    // Locks or unlocks the button, the hand cursor showing exactly when unlocked.
    static void SetLocked(CImageButton* button, bool locked);
};

}
