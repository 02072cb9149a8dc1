/*
 * Builds the main menu's widgets, shows whose profile is current and turns clicks and keys into
 * state changes, windows and dialogs. The constructor only creates the widgets; they join the
 * widget manager in AddedToManager and leave it in RemovedFromManager, while m_Buttons and m_Logos
 * own them throughout. Button presses and the menu's two keys meet in ButtonRelease, and questions
 * go through AskDialog, which blocks until there is an answer. Update reads the current profile
 * again each time, so a change of player needs no notification.
 */
#include "game/screens/MainMenu.h"

#include <cstdio>

#include "engine/controls/HyperlinkWidget.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/MusicInterface.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Application.h"
#include "game/core/data/Constants.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/text/StringTable.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "game/core/windows/WindowSupport.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/player/RecordTable.h"
#include "game/screens/PauseDialog.h"
#include "game/screens/player/CreateProfileWindow.h"
#include "game/screens/player/RecordsWindow.h"
#include "game/screens/player/TrophyRoom.h"
#include "game/screens/player/UserManagementWindow.h"

namespace kelvo {

namespace {

    char const kLogoTable[] = "mainmenu_logo";

    // The music tracks as the application registers them: 0 the menu's, 1 to 4
    // the locations', 5 the bonus levels'.
    int const kMenuTrack = 0;
    int const kLastGameTrack = 5;
    double const kFadeOutSpeed = 0.004;
    double const kFadeInSpeed = 0.002;

    // Entries of the string table.
    char const kNoProfileLine[] = "$136";
    int32_t const kProfileLineEntry = 137;
    int32_t const kProfileLinkEntry = 141;
    // The player line's longest text.
    size_t const kPlayerLineLength = 4095;
    // The player line is wrapped into the screen's width, below its top.
    Engine::Rect const kPlayerLineRect(0, 30, 1024, 100);

    int const kEscapeKey = 27;
    int const kEnterKey = 13;

    // The dialogs' results that the play flow and the quit question rely on.
    int32_t const kContinueNewGame = 0;
    int32_t const kContinueSaved = 1;
    int32_t const kContinueBack = 2;
    int32_t const kWarningConfirmed = 0;
    int32_t const kExitKeepPlaying = 1;

    // Looks the font up anew on each call: the constant yields a font id, and the resource lookup
    // turns that id into the font.
    Engine::Font* FontOfConstant(char const* group, char const* name)
    {
        std::string id;
        CConstants::Instance().GetString(group, name, id);
        return FindFontResource(id);
    }

}

// A menu reads this list in its constructor, so the rows have to be in place before the first menu
// is made. Their order decides the ids of the logo buttons.
std::vector<MainMenuLogoInfo> g_MainMenuLogos;

void DeclareMainMenuLogoSchema(CXmlDataReader& reader)
{
    reader.DefineTable(kLogoTable);
    // The order of the columns matters: ReadMainMenuLogos passes GetRow its targets by position,
    // not by name.
    for (char const* column : { "image", "pos", "hyperlink" })
        reader.DefineColumn(kLogoTable, column, "");
}

void ReadMainMenuLogos(CXmlDataReader& reader, CApplication*)
{
    int32_t const count = reader.GetRowCount(kLogoTable);
    // Rows are appended to those already present, so the reserve counts both; reading the same
    // table twice would list its logos twice.
    g_MainMenuLogos.reserve(g_MainMenuLogos.size() + static_cast<size_t>(count));
    for (int32_t row = 0; row < count; ++row) {
        MainMenuLogoInfo info;
        reader.GetRow(kLogoTable, row, info.m_Image, info.m_Pos, info.m_Hyperlink);
        g_MainMenuLogos.push_back(info);
    }
}

CMainMenu::CMainMenu()
    : m_App(dynamic_cast<CApplication*>(Engine::gAppBase))
    , m_WindowDesc(FindWindowDesc(CWindowDescList::Instance(), "mainmenu"))
{
    CreateControls();
}

CMainMenu::~CMainMenu()
{
    // Leaving the menu is a point at which profiles and records are written, whichever way it is
    // left.
    CProfileManager::Instance().Save();
    CRecordTable::Instance().Save();
    m_Buttons.clear();
    // The link belongs to m_Buttons, so clearing that list has just destroyed it and this pointer
    // must not be kept.
    m_ChangePlayerLink = nullptr;
    if (m_App && m_App->m_ResourceManager)
        m_App->m_ResourceManager->DeleteResources("MainMenu");
}

void CMainMenu::SetBackgroundConfig(CSnowEffect const& snow)
{
    m_Background.CopySnowflakes(snow);
}

void CMainMenu::CreateControls()
{
    if (m_App && m_App->m_MusicInterface) {
        Engine::MusicInterface& music = *m_App->m_MusicInterface;
        for (int track = kMenuTrack + 1; track <= kLastGameTrack; ++track)
            music.FadeOut(track, true, kFadeOutSpeed);
        // A menu track that is already playing is left alone, so that it goes on instead of
        // starting over.
        if (!music.IsPlaying(kMenuTrack))
            music.FadeIn(kMenuTrack, 0, kFadeInSpeed, false);
    }

    // The results are ignored on purpose of the layout: a control missing from the window
    // description just leaves its button out. Enter and Escape still work then, because KeyDown
    // calls ButtonRelease without needing the buttons.
    AddButton(BUTTON_PLAY, "play");
    AddButton(BUTTON_TROPHY_ROOM, "trophy_room");
    AddButton(BUTTON_HIGHSCORES, "highscores");
    AddButton(BUTTON_OPTIONS, "options");
    AddButton(BUTTON_HELP, "help");
    AddButton(BUTTON_QUIT, "quit");

    auto link = std::make_unique<Engine::HyperlinkWidget>(BUTTON_PROFILES, this);
    link->m_Label = CStringTable::Instance().GetString(kProfileLinkEntry);
    if (Engine::Font* font = FontOfConstant("main_menu", "if_this_is_not_you_font"))
        link->SetFont(font);
    link->m_Color = Engine::Color(255, 255, 255);
    link->m_OverColor = Engine::Color(255, 255, 0);
    // Set before UpdatePlayerLine, which places no link while this pointer is null. Moving the
    // unique_ptr into m_Buttons afterwards does not move the widget itself, so the pointer stays
    // valid.
    m_ChangePlayerLink = link.get();
    UpdatePlayerLine();
    m_Buttons.push_back(std::move(link));

    // The logos count upward from this id, so it has to lie above the ids of all other buttons;
    // otherwise ButtonRelease would take a logo for one of them.
    CreateLogoButtons(BUTTON_FIRST_LOGO);
}

// Makes one button from its description in the "mainmenu" window and stores it; it becomes visible
// only when AddedToManager passes it on. Returns false, with nothing stored, when the window or
// the control is not described.
bool CMainMenu::AddButton(int32_t id, std::string const& controlName)
{
    CWindowDesc::CControlDesc const* control = m_WindowDesc ? m_WindowDesc->FindControl(controlName) : nullptr;
    if (!control)
        return false;
    auto button = std::make_unique<CMyDialogButton>(id, this);
    // A control without a font id of its own gets the font that all such menu buttons share. If
    // neither lookup finds a font, the button keeps the one it was made with.
    Engine::Font* font
        = control->m_FontId.empty() ? FontOfConstant("main_menu", "button_font") : FindFontResource(control->m_FontId);
    if (font)
        button->SetFont(font);
    for (int slot : { 0, 1, 6 })
        button->SetColor(slot, control->m_Color);
    button->m_HandCursor = true;
    button->m_ButtonImage = FindImageResource(control->m_Image);
    button->m_OverImage = FindImageResource(control->m_ImageOver);
    button->m_DownImage = FindImageResource(control->m_ImagePress);
    button->m_Label = control->m_Label.GetResolved();
    float width = control->m_Width;
    float height = control->m_Height;
    // Width and height are settled separately: -1 takes just that measure from the normal picture,
    // while the other may still be a fixed number.
    if (button->m_ButtonImage && width == -1.0f)
        width = static_cast<float>(button->m_ButtonImage->GetWidth());
    if (button->m_ButtonImage && height == -1.0f)
        height = static_cast<float>(button->m_ButtonImage->GetHeight());
    // A centred control gives its middle as X: X 512 with a width of 200 puts the left edge at
    // 412. This needs the final width, so it has to follow the replacement of -1.
    float const x = control->m_XCentered ? control->m_X - width / 2.0f : control->m_X;
    button->Resize(
        static_cast<int>(x), static_cast<int>(control->m_Y), static_cast<int>(width), static_cast<int>(height));
    m_Buttons.push_back(std::move(button));
    return true;
}

void CMainMenu::CreateLogoButtons(int32_t firstId)
{
    m_Logos.reserve(g_MainMenuLogos.size());
    int32_t id = firstId;
    for (MainMenuLogoInfo const& info : g_MainMenuLogos) {
        // Each row uses up an id, also when its picture is not found, so ids and table rows stay
        // in step.
        auto button = std::make_shared<Engine::ButtonWidget>(id++, this);
        Engine::Image* image = FindImageResource(info.m_Image);
        // One picture serves all states, so a logo looks the same when hovered, pressed or
        // disabled; the hand cursor is what marks it as a button.
        button->m_ButtonImage = image;
        button->m_OverImage = image;
        button->m_DownImage = image;
        button->m_DisabledImage = image;
        button->m_HandCursor = true;
        if (image) {
            button->Resize(static_cast<int>(info.m_Pos.m_X), static_cast<int>(info.m_Pos.m_Y), image->GetWidth(),
                image->GetHeight());
        }
        // Without a link there is nothing to open, so the logo is mere decoration.
        if (info.m_Hyperlink.empty())
            button->SetDisabled(true);
        // The link is kept beside its button, because ButtonRelease receives only an id and finds
        // the address through this entry.
        m_Logos.push_back({ button, info.m_Hyperlink });
    }
}

std::string CMainMenu::FormatPlayerLine(std::string const& name)
{
    CStringTable const& strings = CStringTable::Instance();
    std::string const format = strings.ExpandReferences(strings.GetString(kProfileLineEntry));
    // The text is about to serve as a printf format with a single string argument. Any other
    // conversion in it would make snprintf read arguments that were not passed.
    if (!FormatConversionsAre(format, "s")) {
        // This runs on every update of the menu; remembering the text limits the warning to once
        // until a different unsuitable text turns up.
        if (format != m_WarnedFormat) {
            std::printf("The player line (entry %d) is not a format of one %%s: shown as it is\n", kProfileLineEntry);
            m_WarnedFormat = format;
        }
        return format;
    }
    // The name goes in as it is: no "%" or "$" in it is read as anything.
    char line[kPlayerLineLength + 1];
    // A longer line is cut to 4095 bytes and still ends with a zero, since snprintf counts the
    // terminator within the size it is given.
    std::snprintf(line, sizeof(line), format.c_str(), name.c_str());
    return line;
}

// Renews the player line from the current profile and, when something relevant changed, puts the
// change-player link below it. Called once while the controls are made and then from each unpaused
// Update.
void CMainMenu::UpdatePlayerLine()
{
    Engine::Font* titleFont = FontOfConstant("main_menu", "title_font");
    CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
    m_PlayerLine
        = profile ? FormatPlayerLine(profile->m_Name) : CStringTable::Instance().ExpandReferences(kNoProfileLine);
    // The text is already renewed at this point; only the placing of the link needs the title font
    // and the link.
    if (!titleFont || !m_ChangePlayerLink)
        return;
    Engine::Font* linkFont = m_ChangePlayerLink->m_Font.get();
    // Measuring the texts is the cost of every update; they rarely change.
    LinkPlacement placement{ m_PlayerLine, m_ChangePlayerLink->m_Label, titleFont, linkFont };
    // The key holds both texts and both fonts, everything the measuring below depends on. A new
    // input to the placement has to join it, or the link would stay at its old place.
    if (placement == m_LinkPlacement)
        return;
    m_LinkPlacement = placement;
    // A title font 30 high gives 45; the link's top then lies 10 pixels further down, at 55, plus
    // the extra height of a wrapped line.
    m_PlayerLineY = static_cast<float>(titleFont->GetHeight()) * 1.5f;
    int const linkHeight = linkFont ? linkFont->GetHeight() : 0;
    // The two added spaces make the link's area a little wider than its label.
    int const linkWidth = linkFont ? linkFont->StringWidth(m_ChangePlayerLink->m_Label + "  ") : 0;
    Engine::Graphics measure;
    measure.SetFont(titleFont);
    // The height beyond a single line: if one line takes 30 and a long name wraps the text onto
    // two, 60 - 30 = 30 pushes the link down by 30. A text that fits on one line gives 0.
    int const extra = measure.GetWrappedTextHeight(1024, m_PlayerLine) - measure.GetWrappedTextHeight(1024, "str");
    // 512 is the middle of the 1024-pixel screen, so half the width to the left of it centres the
    // link.
    m_ChangePlayerLink->Resize(
        512 - linkWidth / 2, static_cast<int>(m_PlayerLineY + 10.0f) + extra, linkWidth, linkHeight);
}

void CMainMenu::AddedToManager(Engine::WidgetManager* manager)
{
    CAppState::AddedToManager(manager);
    // The menu paints its whole area, so it goes behind the other widgets to leave the buttons
    // visible.
    manager->BringToBack(this);
    for (auto const& button : m_Buttons)
        manager->AddWidget(button.get());
    for (LogoEntry const& logo : m_Logos)
        manager->AddWidget(logo.m_Button.get());
    m_Background.Build();
    CProfileManager& profiles = CProfileManager::Instance();
    // With no profile at all, the menu opens with the window that creates one, handing it the
    // player name from the constants.
    if (profiles.m_Profiles.empty() && m_App) {
        std::string name;
        CConstants::Instance().GetString("records", "player", name);
        m_App->AddDialog(CCreateProfileWindow::kDialogId, new CCreateProfileWindow(profiles, true, name));
    }
    m_Branch.ShowButtons("mainmenu_logos");
}

void CMainMenu::RemovedFromManager(Engine::WidgetManager* manager)
{
    // Taking the widgets out does not destroy them: the manager was given bare pointers, and the
    // owners release them with the menu.
    for (auto const& button : m_Buttons)
        manager->RemoveWidget(button.get());
    for (LogoEntry const& logo : m_Logos)
        manager->RemoveWidget(logo.m_Button.get());
    CAppState::RemovedFromManager(manager);
    m_Branch.HideButtons();
}

void CMainMenu::Update()
{
    // A paused menu neither renews the player line nor asks to be redrawn, and UpdateF likewise
    // holds the background still.
    if (IsPaused())
        return;
    UpdatePlayerLine();
    CAppState::Update();
    MarkDirty();
}

void CMainMenu::UpdateF(float fraction)
{
    if (IsPaused())
        return;
    CAppState::UpdateF(fraction);
    // A fraction of 1 stands for a hundredth of a second, so it gives 10 milliseconds, and 0.5
    // gives 5.
    float const elapsed = fraction / 100.0f * 1000.0f;
    m_Background.Update(elapsed);
}

void CMainMenu::Draw(Engine::Graphics* g)
{
    g->PushState();
    // Black goes down first, so that places which no layer covers do not keep the previous frame.
    g->SetColor(Engine::Color(0, 0, 0));
    g->FillRect(0, 0, m_Width, m_Height);
    CLayerRenderableList::Instance().DrawAll(*g);
    g->SetColor(Engine::Color(255, 255, 255));
    g->SetFont(FontOfConstant("main_menu", "title_font"));
    // Only the line itself is drawn here; the link below it is a widget of its own.
    g->DrawWrappedText(kPlayerLineRect, m_PlayerLine, -1, 0);
    g->PopState();
}

// Keys take the same path as clicks, so they also play the click sound and ask the same questions.
void CMainMenu::KeyDown(int keyCode)
{
    if (keyCode == kEscapeKey)
        ButtonRelease(BUTTON_QUIT);
    else if (keyCode == kEnterKey)
        ButtonRelease(BUTTON_PLAY);
}

int32_t CMainMenu::AskDialog(std::string const& name)
{
    auto* dialog = new CStandardDialog(name, false);
    // With no application to show it, the dialog was never handed on and has to be freed here; the
    // caller sees the same result as for a dialog closed without a button.
    if (!m_App) {
        delete dialog;
        return Engine::DialogBase::NoResult;
    }
    m_App->AddDialog(CStandardDialog::kDialogId, dialog);
    m_App->m_WidgetManager->SetFocus(dialog);
    // Returns only once the dialog has a result, which lets Play ask its questions in a plain
    // loop.
    return dialog->WaitForResult(true);
}

void CMainMenu::StartState(int32_t stateId)
{
    if (!m_App)
        return;
    m_App->StartSlowEffect();
    m_App->RequestState(stateId);
}

void CMainMenu::Play()
{
    CProfile* profile = CProfileManager::Instance().m_CurrentProfile;
    // The question about continuing makes sense only with a saved game; otherwise a new game
    // starts without asking.
    if (!profile || !profile->HasSavedGame()) {
        StartState(CApplication::STATE_GAME_NEW);
        return;
    }
    for (;;) {
        int32_t const answer = AskDialog("continue");
        if (answer == kContinueNewGame) {
            // Declining the warning starts nothing: the loop comes round and asks "continue"
            // again, so the player can still choose the saved game or go back.
            if (AskDialog("new_game_warning") == kWarningConfirmed) {
                StartState(CApplication::STATE_GAME_NEW);
                return;
            }
        } else if (answer == kContinueSaved) {
            StartState(CApplication::STATE_GAME_CONTINUE);
            return;
        } else if (answer == kContinueBack) {
            return;
        }
        // A dialog that closed without any button (the program is ending) asks no more.
        if (answer == Engine::DialogBase::NoResult)
            return;
    }
}

void CMainMenu::ButtonRelease(int id)
{
    if (m_App)
        m_App->PlaySound("SOUND_BUTTON_CLICK");
    switch (id) {
    case BUTTON_QUIT:
        // Just the answer 1 keeps the program running; every other result, including a dialog that
        // closed without a button, shuts it down.
        if (AskDialog("exit_game") != kExitKeepPlaying && m_App)
            m_App->ForceShutdown();
        return;
    case BUTTON_HELP:
        if (m_App) {
            m_App->RequestHelpWindow();
            m_App->StartSlowEffect();
        }
        return;
    case BUTTON_TROPHY_ROOM:
        // The room presents the new trophies and marks them as seen.
        if (m_App) {
            m_App->StartSlowEffect();
            m_App->RequestShowWidget(new CTrophyRoom(nullptr, 255));
        }
        return;
    case BUTTON_HIGHSCORES:
        if (m_App) {
            m_App->StartSlowEffect();
            m_App->RequestShowWidget(new CRecordsWindow(true, nullptr));
        }
        return;
    case BUTTON_PLAY: Play(); return;
    case BUTTON_PROFILES:
        if (m_App) {
            auto* window = new CUserManagementWindow(CProfileManager::Instance());
            m_App->AddDialog(window);
            m_App->m_WidgetManager->SetFocus(window);
            // Waits until the window is done. Nothing has to be refreshed afterwards, because the
            // next Update picks up whichever profile is current by then.
            window->WaitForResult(false);
        }
        return;
    case BUTTON_OPTIONS:
        if (m_App) {
            // Unlike the user window, the options are not waited for: the call returns while the
            // dialog is still open.
            auto* options = new CPauseDialog(nullptr, "options");
            m_App->AddDialog(CPauseDialog::kDialogId, options);
            m_App->m_WidgetManager->SetFocus(options);
        }
        return;
    default:
        // Ids outside the fixed set belong to logos, searched by id because their number depends
        // on the table. An id that matches none does nothing beyond the click sound.
        for (LogoEntry const& logo : m_Logos) {
            if (logo.m_Button && logo.m_Button->m_Id == id) {
                // The window goes down whether the browser could be started or not.
                if (m_App) {
                    m_App->OpenURL(logo.m_Hyperlink);
                    m_App->MinimizeWindow();
                }
                return;
            }
        }
    }
}

}
