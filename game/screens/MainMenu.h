#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "engine/widgets/ButtonListener.h"
#include "game/core/app/AppState.h"
#include "game/core/app/Branch.h"
#include "game/screens/MainMenuBack.h"

namespace Engine {
class ButtonWidget;
class HyperlinkWidget;
}

namespace kelvo {

class CApplication;
class CWindowDesc;
class CXmlDataReader;

// One row of the table "mainmenu_logo": a logo button of the main menu and the
// web address it opens (none: the logo is disabled).
struct MainMenuLogoInfo {
    std::string m_Image;
    Engine::Vector2 m_Pos;
    std::string m_Hyperlink;
};

// The rows of "properties\branches" in row order; never cleared.
extern std::vector<MainMenuLogoInfo> g_MainMenuLogos;

// The table "mainmenu_logo": image, pos, hyperlink, each empty by default.
void DeclareMainMenuLogoSchema(CXmlDataReader& reader);
void ReadMainMenuLogos(CXmlDataReader& reader, CApplication* application);

// The main menu, the state the game rests in between games: the winter scene,
// the player line with a link to the profiles, the six buttons of the window
// description "mainmenu", the logo buttons of "mainmenu_logo" and the branch
// file's "mainmenu_logos". It plays the menu music, asks for a first profile,
// starts or continues games, opens the options, records, trophy room and help,
// asks before quitting, and saves the profiles and records when it goes.
class CMainMenu : public CAppState, public Engine::ButtonListener {
public:
    // The button ids.
    enum ButtonId : int32_t {
        BUTTON_PLAY = 2,
        BUTTON_HIGHSCORES = 3,
        BUTTON_OPTIONS = 4,
        BUTTON_HELP = 5,
        BUTTON_QUIT = 6,
        BUTTON_PROFILES = 7,
        BUTTON_TROPHY_ROOM = 8,
        BUTTON_FIRST_LOGO = 10,
    };

    struct LogoEntry {
        std::shared_ptr<Engine::ButtonWidget> m_Button;
        std::string m_Hyperlink;
    };

    CMainMenu();
    ~CMainMenu() override;
    CMainMenu(CMainMenu const&) = delete;
    CMainMenu& operator=(CMainMenu const&) = delete;

    // The snow goes on from the other effect's snowflakes (the loading screen's).
    void SetBackgroundConfig(CSnowEffect const& snow);

    // Adds the buttons and logos, builds the scene's widgets, asks for a first
    // profile when there is none and shows the branch's logos.
    void AddedToManager(Engine::WidgetManager* manager) override;
    void RemovedFromManager(Engine::WidgetManager* manager) override;
    // While not paused: the player line again, and a redraw.
    void Update() override;
    // While not paused: the scene advances by the elapsed milliseconds.
    void UpdateF(float fraction) override;
    void Draw(Engine::Graphics* g) override;
    // Escape is the quit button, Enter the play button.
    void KeyDown(int keyCode) override;
    // Clicks on the menu itself do nothing.
    void MouseDownClicks(int x, int y, int clickCode) override { }
    void MouseUpClicks(int x, int y, int clickCode) override { }

    void ButtonRelease(int id) override;

    // One menu button from the description's control; false without one.
    bool AddButton(int32_t id, std::string const& controlName);
    void CreateLogoButtons(int32_t firstId);
    void CreateControls();
    // The player line for the current profile, and the link placed under it.
    void UpdatePlayerLine();

    std::vector<std::unique_ptr<Engine::ButtonWidget>> m_Buttons;
    std::vector<LogoEntry> m_Logos;
    Engine::HyperlinkWidget* m_ChangePlayerLink = nullptr;
    // The player line as it is drawn: string references already expanded, the
    // profile's name inserted as it is.
    std::string m_PlayerLine;
    float m_PlayerLineY = 0.0f;
    // What the link was last placed for: it moves only when one of them changes.
    struct LinkPlacement {
        std::string m_Line;
        std::string m_Label;
        Engine::Font* m_TitleFont = nullptr;
        Engine::Font* m_LinkFont = nullptr;
        bool operator==(LinkPlacement const& other) const
        {
            return m_Line == other.m_Line && m_Label == other.m_Label && m_TitleFont == other.m_TitleFont
                && m_LinkFont == other.m_LinkFont;
        }
    };
    LinkPlacement m_LinkPlacement;
    CApplication* m_App = nullptr;
    CMainMenuBack m_Background;
    CWindowDesc const* m_WindowDesc = nullptr;
    CBranch m_Branch{ "branch/branch.xml" };

protected:
    // Shows the standard dialog of that name as dialog 100 and waits for the
    // pressed button's id.
    virtual int32_t AskDialog(std::string const& name);

private:
    void Play();
    // The transition, then the state request.
    void StartState(int32_t stateId);
    // The player line's text for a profile name: entry 137 with the name put
    // in where the entry has its one "%s", the entry as it is (with a
    // warning) when it has any other conversion.
    std::string FormatPlayerLine(std::string const& name);

    // The entry 137 that was last warned about, so that a bad entry is reported
    // once and not on every update.
    std::string m_WarnedFormat;
};

}
