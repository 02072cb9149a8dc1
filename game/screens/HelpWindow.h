#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/controls/Dialog.h"
#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "game/core/sprites/EventImage.h"
#include "game/screens/Text.h"

struct lua_State;

namespace kelvo {

class CFlashWidget;
class CHelpLua;
class CMyDialogButton;

// The game's help: a full-screen modal dialog with three page buttons, a
// credits button and an OK button, whose content is made by scripts/help.lua.
// The window owns a script state of its own (base, string, table, math: no
// file access) with a small scene interface; the page's init function
// (first_init, second_init, third_init) adds images, texts and movies and
// animates them with timed actions. Images and texts are kept by id; the draw
// order lists them by layer. Scripts reach items only through their ids, so a
// handle to an item the window has dropped does nothing.
//
// While the window lives, the resource group "Help" is loaded and a running
// play screen is paused.
class CHelpWindow : public Engine::Dialog {
public:
    static constexpr int kDialogId = 5;
    static constexpr int kWidth = 1033;
    static constexpr int kHeight = 777;
    // The layer of a text added without one.
    static constexpr int32_t kDefaultTextLayer = 99999;

    enum ButtonId { CreditsButtonId = 0, OkButtonId = 1, Page1ButtonId = 2, Page2ButtonId = 3, Page3ButtonId = 4 };

    // The owner is kept but not used (the play screen's game, or null); page
    // 0, 1 or 2 is shown first.
    CHelpWindow(void* owner, int32_t page);
    ~CHelpWindow() override;

    void AddedToManager(Engine::WidgetManager* manager) override;
    void RemovedFromManager(Engine::WidgetManager* manager) override;
    // Advances the images by 10 × fraction ms, then destroys the items whose
    // removal is queued.
    void UpdateF(float fraction) override;
    // The frame, then images and texts merged by layer (an image before a text of
    // its layer); the buttons and movies are children and come above.
    void Draw(Engine::Graphics* g) override;
    // Escape, Enter and F1 press OK; F12 drops the items (not the movies) and
    // runs the script file and the page's init function again.
    void KeyDown(int key) override;
    // Presses on the window outside its children are ignored.
    void MouseDown(int x, int y, int button, int clickCount) override;
    void ButtonRelease(int id) override;

    // Clears the page's items and movies, sets the page buttons and runs the
    // page's init function (not the file).
    void SwitchPage(int32_t page);

    // The script interface. Ids are the lowest free one above the first run of
    // used ids; ids whose removal is queued stay taken until the next update.
    int32_t AddImage(std::string const& imageId, int32_t layer, Engine::Vector2 const& pos, float angle);
    // Null for an id not in use.
    CEventImage* GetImage(int32_t id);
    // Takes the image out of the draw order at once; it is destroyed at the next
    // update. An id not in use changes nothing.
    void RemoveImage(int32_t id);
    // A text of the resolved source text with the font of that resource id (none
    // when the id names no font); with a wrap size it wraps in a rectangle of that
    // size at the position.
    int32_t AddText(std::string const& text, Engine::Vector2 const& pos, Engine::Color const& color,
        std::string const& fontId, Engine::Vector2 const* wrapSize = nullptr, int32_t layer = kDefaultTextLayer);
    CText* GetText(int32_t id);
    void RemoveText(int32_t id);
    void AddFlash(std::string const& file, Engine::Vector2 const& pos);
    // The text with its "$" references replaced by the string table's entries.
    static std::string LocalString(std::string const& text);

    // The open help window and its script state; null while none is open.
    static CHelpWindow* s_Current;
    static CHelpLua* s_Lua;

    int32_t m_Page = 0;
    void* m_Owner = nullptr;
    CMyDialogButton* m_OkButton = nullptr;
    CMyDialogButton* m_CreditsButton = nullptr;
    CMyDialogButton* m_Page1Button = nullptr;
    CMyDialogButton* m_Page2Button = nullptr;
    CMyDialogButton* m_Page3Button = nullptr;
    std::list<std::unique_ptr<CFlashWidget>> m_Flashes;
    std::map<int32_t, CEventImage> m_Images;
    std::list<CEventImage*> m_ImageOrder;
    std::set<int32_t> m_ImageRemovals;
    std::map<int32_t, CText> m_Texts;
    std::list<CText*> m_TextOrder;
    std::set<int32_t> m_TextRemovals;

private:
    CMyDialogButton* CreateButton(int id, std::string const& label);
    void MakeButton(CMyDialogButton*& button, int id, char const* prefix);
    void EnablePageButtons();
    // Opens the credits and waits until they have closed.
    void ShowCredits();
    void RunScript();
    void CallPageFunction();
    void Clear();
    // Drops every image and text with their orders and queues.
    void ClearItems();

    std::list<std::unique_ptr<CMyDialogButton>> m_Buttons;
    std::unique_ptr<CHelpLua> m_Lua;
    // The serial number of the next image or text, which script handles check.
    uint32_t m_NextSerial = 1;
};

// Passes the window to a script as its "help_window_class".
void PushScriptObject(lua_State* state, CHelpWindow* window);

}
