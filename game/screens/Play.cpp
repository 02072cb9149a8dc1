/*
 * Runs one level from its preparation to the change of screen that follows it. Each frame scales
 * the elapsed time by the current slow-down and passes it to the level and the cursor; input goes
 * to the cursor, the event handler and the info panel. The fixed update watches the level's state
 * and hands an ended level to the loss or the win flow. The paused and dialog flags hold play and
 * flows while a modal dialog waits, because the application runs on in the meantime.
 */
#include "game/screens/Play.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/sound/MusicInterface.h"
#include "engine/support/StringHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/campaign/Campaign.h"
#include "game/core/app/Application.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/script/EventLua.h"
#include "game/core/sprites/LayerRenderable.h"
#include "game/core/text/StringTable.h"
#include "game/core/windows/HintControl.h"
#include "game/core/windows/StandardDialog.h"
#include "game/creatures/Animal.h"
#include "game/creatures/Aquarium.h"
#include "game/play/features/DropText.h"
#include "game/play/input/EventHandler.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/screens/Game.h"
#include "game/screens/LevelStartTexts.h"
#include "game/screens/player/RecordsWindow.h"
#include "game/screens/player/StatisticWindow.h"
#include "game/screens/player/TotalStatisticWindow.h"
#include "game/screens/player/TrophyRoom.h"
#include "platform/Clock.h"

namespace kelvo {

// Adds the dialog, gives it the focus and runs the application until the dialog has a result. The
// test for kShowWhenCovered must come first: its value -2 is also below 0 and would otherwise take
// the branch for a dialog that keeps its own id.
std::function<int(Engine::Dialog* dialog, int dialogId)> CPlay::s_RunModal = [](Engine::Dialog* dialog, int dialogId) {
    CApplication& application = CApplication::Instance();
    if (dialogId == CPlay::kShowWhenCovered) {
        application.RequestShowWidget(dialog);
        return dialog->WaitForResult(false);
    }
    if (dialogId < 0)
        application.AddDialog(dialog);
    else
        application.AddDialog(dialogId, dialog);
    application.m_WidgetManager->SetFocus(dialog);
    int const result = dialog->WaitForResult(true);
    // The keys go to the game again, not to the dialog that has gone.
    application.FocusCurrentState();
    return result;
};

namespace {

    char const kPlay[] = "play";
    // The order is shared: WriteRow in Save and GetRow in Load pass their values in this sequence,
    // so a column added here needs its value at the same place in both.
    char const* const kColumns[] = { "level", "cursor", "pause", "max_pause", "pause_k" };

    // The story numbers of the texts after a loss and after the last level.
    constexpr int32_t kDoNotLeaveStory = 158;
    constexpr int32_t kWinGameStory = 153;
    // The string-table entry of the continue text.
    constexpr int32_t kContinueString = 393;
    // The music tracks whose fade speed the won level sets.
    constexpr int kFadedTracks[] = { 1, 3, 5 };

    // Virtual-key codes of the debug keys.
    enum Key : int {
        KEY_SHIFT = 0x10,
        KEY_SPACE = 0x20,
        KEY_PAGE_UP = 0x21,
        KEY_0 = 0x30,
        KEY_1 = 0x31,
        KEY_9 = 0x39,
        KEY_ADD = 0x6B,
        KEY_F2 = 0x71,
        KEY_F3 = 0x72,
        KEY_F4 = 0x73,
        KEY_F5 = 0x74,
        KEY_F6 = 0x75,
        KEY_F7 = 0x76,
        KEY_F8 = 0x77,
        KEY_F9 = 0x78,
        KEY_F10 = 0x79,
        KEY_F11 = 0x7A,
        KEY_F12 = 0x7B,
    };

    // "%i %i %i %i": red, green, blue, alpha over opaque black.
    Engine::Color ColorValue(std::string const& text)
    {
        int channels[4] = { 0, 0, 0, 255 };
        // Channels that the text leaves out keep their start values: "255 128" becomes red 255,
        // green 128, blue 0, alpha 255. %i also takes the base from the prefix, so 0x10 reads as
        // 16 and 010 as 8.
        std::sscanf(text.c_str(), "%i %i %i %i", &channels[0], &channels[1], &channels[2], &channels[3]);
        return Engine::Color(channels[0], channels[1], channels[2], channels[3]);
    }

    // A saved pause time that is no number or infinite reads as no pause.
    float SanePause(float value)
    {
        return std::isfinite(value) && value > 0.0f ? value : 0.0f;
    }

    // Every hint goes and the automatic control ids start again at 100.
    void ReleaseHints()
    {
        CHintManager& hints = CHintManager::Instance();
        hints.m_Hints.clear();
        hints.m_NextId = 100;
    }

}

CPlay::CPlay(CGame* owner, bool tutorial)
    : CGameState(owner)
    , m_Level(this)
    , m_InfoPanel(this)
    , m_Tutorial(tutorial)
{
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (tutorial) {
        m_CanSave = false;
        player.SetLevel(CCampaign::kTutorialIndex);
    }
    // From here on the player data points into this object, so the destructor has to take the
    // pointer back.
    player.SetCursor(&m_Cursor);
    if (owner) {
        while (!owner->IsGameLoaded())
            plat::Sleep(10);
    }
    CApplication::Instance().SetShutdownLocked(true);
}

CPlay::~CPlay()
{
    CApplication::Instance().SetShutdownLocked(false);
    // A continue text still shown would report to a screen that is gone.
    RemoveContinueText();
    level_effects::Clear(m_Effects);
    CPlayerInfo& player = CPlayerInfo::Instance();
    // Only this screen's own registration is taken back; if another play screen has set its cursor
    // in the meantime, that one stays.
    if (player.GetCursor() == &m_Cursor)
        player.SetCursor(nullptr);
}

// Serves both a first visit and a replay. Before a replay the flows restore the stored start
// state, so the snapshot taken here again holds the values from before the level. Without that
// restore it would take in what the finished round has changed.
void CPlay::Start()
{
    ReleaseHints();
    m_Cursor.Reset();
    CPlayerInfo& player = CPlayerInfo::Instance();
    player.StoreLevelStartState();
    if (!m_Tutorial) {
        player.ResetLevelCounters();
        player.LoadLevelInfoFromProfile();
    }
    m_Won = false;
    m_InfoPanel.Start();
    int32_t const index = player.m_LevelNumber;
    if (!m_Level.Init(index)) {
        // A level that cannot be played leads back to the main menu.
        std::printf("The level of index %d cannot be played: it has no playable record\n", index);
        if (m_Game)
            m_Game->RequestMainMenu();
        return;
    }
    m_Level.ActivateEnvironment();
    if (CCampaign::CLevelInfo const* level = CCampaign::GetLevelInfo(index))
        m_InfoPanel.LockForLevel(*level);
    RemoveContinueText();
    m_ContinueClicked = false;
    // The level's start effect starts the play once its titles have gone.
    level_start_texts::Show(*this);
}

void CPlay::Activate()
{
    m_Level.ActivateEnvironment();
}

void CPlay::Leave()
{
    m_Cursor.Reset();
    ReleaseHints();
}

void CPlay::OnAppDeactivated()
{
    // Only a request is noted; UpdateState acts on it. While a dialog is open the game is held
    // already, so a focus loss asks for nothing more.
    if (!m_DialogOpen)
        m_MenuRequested = true;
}

// Both flags are set before the wait, so that an Update or UpdateState during it holds the level
// and does not enter an end-of-level flow a second time. Afterwards both are false, even if the
// caller had set them, so a caller that still needs the hold must set them again.
int CPlay::ShowModal(Engine::Dialog* dialog, int dialogId)
{
    m_Paused = true;
    m_DialogOpen = true;
    int const result = s_RunModal(dialog, dialogId);
    m_Paused = false;
    m_DialogOpen = false;
    return result;
}

CPlay* CPlay::OfRunningLevel()
{
    // A level's host is always the play screen that holds it.
    CLevel* level = CPlayerInfo::Instance().m_Level;
    return level ? static_cast<CPlay*>(level->m_Play) : nullptr;
}

void CPlay::SaveCurrentGame()
{
    if (m_Game)
        CProfileManager::Instance().SaveCurrentGame(*m_Game);
}

void CPlay::OpenTrophyRoom()
{
    ShowTrophyRoom(this);
}

// m_Pause is the time left, m_MaxPause the mark from which PauseFactor measures the ramp down.
// From rest, 5000 ms sets both to 5000, and the ramp runs while m_Pause is above 4000. If 2000 ms
// are added with 3000 left, the mark grows by 3000 + 2000 + 1000 to 11000 while m_Pause becomes
// 5000. That is not above 10000, so an extension does not ramp down from full speed again.
void CPlay::AddPause(float factor, float milliseconds)
{
    factor = std::clamp(factor, 0.0f, 1.0f);
    if (m_Pause < 0.0f)
        m_Pause = 0.0f;
    m_PauseK = factor;
    m_MaxPause += m_Pause + milliseconds + (m_Pause == 0.0f ? 0.0f : 1000.0f);
    m_Pause += milliseconds;
}

// With a factor of 0.5 and a first slow-down of 5000 ms, the result falls from 1 at 5000 left
// through 0.75 at 4500 to 0.5 at 4000, stays there, and climbs from 1000 left through 0.75 at 500
// back towards 1. A first slow-down of only 800 ms lies wholly in the last second, so it starts at
// 1 - 0.5 x 0.8 = 0.6.
float CPlay::PauseFactor(float elapsed)
{
    if (m_Pause <= 0.0f)
        return 1.0f;
    float factor = m_PauseK;
    // A ramp down over the first second of the first slow-down and back up
    // over the last second of every one; the second wins where both hold.
    if (m_Pause > m_MaxPause - 1000.0f)
        factor = std::clamp(m_PauseK + (1.0f - m_PauseK) * (m_Pause - m_MaxPause + 1000.0f) / 1000.0f, 0.0f, 1.0f);
    if (m_Pause < 1000.0f)
        factor = std::clamp(1.0f - (1.0f - m_PauseK) * m_Pause / 1000.0f, 0.0f, 1.0f);
    // The countdown uses real time: at a factor of 0 a countdown in scaled time would never end.
    m_Pause -= elapsed;
    // An ending level drops the rest of the slow-down: this frame passes no time to the level, and
    // from the next one the early return above gives full speed.
    if (m_Level.m_State == CLevel::ENDING) {
        m_Pause = 0.0f;
        factor = 0.0f;
    }
    if (m_Pause < 0.0f)
        m_Pause = 0.0f;
    return factor;
}

void CPlay::Update(float elapsed)
{
    if (m_Paused || m_DialogOpen) {
        m_Level.Update(elapsed, elapsed, true);
        return;
    }
    level_effects::UpdateAll(m_Effects, elapsed);
    // PauseFactor counts the pause down, so it must be called just once per frame. The panel and
    // the effects get the real time and keep their speed while the level slows.
    float const scaled = elapsed * PauseFactor(elapsed);
    m_InfoPanel.Update(elapsed);
    m_Level.Update(scaled, elapsed, false);
    m_Cursor.Update(scaled, elapsed);
}

void CPlay::Draw(Engine::Graphics* g)
{
    CLayerRenderableList::Instance().DrawAll(*g);
    m_Level.DrawEffects(*g);
    m_InfoPanel.Draw(*g);
    level_effects::DrawAll(m_Effects, *g);
}

// Can be called with no text shown. The widget leaves its manager before it is deleted, so that
// the manager is not left with a dead pointer, and the null tells WinFlow that no text waits for a
// click.
void CPlay::RemoveContinueText()
{
    if (!m_ContinueText)
        return;
    if (m_ContinueText->m_WidgetManager)
        m_ContinueText->m_WidgetManager->RemoveWidget(m_ContinueText);
    delete m_ContinueText;
    m_ContinueText = nullptr;
}

void CPlay::UpdateState()
{
    CApplication& application = CApplication::Instance();
    int32_t const state = m_Level.m_State;
    // This setting counts while the screen is held, since the code then returns below: only an
    // ending level that is not active keeps the lock. When play runs, the wider rule further down
    // replaces it and locks every state but NORMAL and DANGER.
    application.SetShutdownLocked(state == CLevel::ENDING && !m_Level.m_IsActive);
    if (m_Paused || m_DialogOpen) {
        m_Paused = true;
        return;
    }
    if (m_MenuRequested) {
        // As if the menu button had been pressed: nothing while it is locked.
        m_InfoPanel.OnButton(ID_MENU, m_Cursor);
        m_MenuRequested = false;
    }
    if (state == CLevel::ENDING && m_Cursor.m_State != CCursor::FREE)
        m_Cursor.SetState(CCursor::FREE);
    application.SetShutdownLocked(state != CLevel::NORMAL && state != CLevel::DANGER);
    if (state != CLevel::WIN && state != CLevel::LOSE)
        return;
    if (m_Tutorial) {
        if (CProfile* profile = CPlayerInfo::GetProfile())
            profile->m_ShowTutorial = false;
    }
    m_Won = state == CLevel::WIN;
    // A lost bonus level takes the win flow too, with m_Won false: it gets its statistics and no
    // offer to try again.
    if (state == CLevel::LOSE && !m_Level.IsBonus())
        LossFlow();
    else
        WinFlow();
}

void CPlay::LossFlow()
{
    CPlayerInfo& player = CPlayerInfo::Instance();
    m_Paused = true;
    m_DialogOpen = true;
    m_Cursor.SetState(CCursor::FREE);
    if (!m_Tutorial)
        player.OnLevelFinished(false);
    int const again = ShowModal(new CStandardDialog("in_game_try_again", true), CStandardDialog::kDialogId);
    // Without an answer the program is closing: nothing more happens.
    if (again == Engine::DialogBase::NoResult)
        return;
    // Any answer other than 0 replays the level, which is why NoResult is sorted out before. The
    // start state is restored first because Start takes a new snapshot of the player data, and
    // m_Level.Start comes last because Start prepares the level.
    if (again != 0) {
        player.RestoreLevelStartState();
        Start();
        m_Level.Start(true);
        return;
    }
    if (player.m_LostCount >= 2) {
        auto* dialog = new CStandardDialog("do_not_leave", true);
        level_start_texts::ApplyStorySettings(*dialog, kDoNotLeaveStory + Rand() % 3);
        ShowModal(dialog, CStandardDialog::kDialogId);
    }
    BackToMap();
}

void CPlay::BackToMap()
{
    m_Pause = 0.0f;
    m_Cursor.SetState(CCursor::FREE);
    CApplication::Instance().StartSlowEffect();
    if (m_Game)
        m_Game->RequestScreen(CGame::SCREEN_MAP);
    m_Paused = false;
    m_DialogOpen = false;
}

// Is entered again on each fixed update while the level stays in WIN or LOSE, and m_ContinueText
// marks how far it has come. While that is null, the statistics are shown, the text is made and
// the result is reported; later passes skip that block and return until the text has been clicked.
// Then the text goes and the screen leaves for the map or, after the last level, for the
// campaign's end. The tutorial goes to the map at once.
void CPlay::WinFlow()
{
    CApplication& application = CApplication::Instance();
    CPlayerInfo& player = CPlayerInfo::Instance();
    int32_t const state = m_Level.m_State;
    m_Cursor.SetState(CCursor::FREE);
    int32_t const number = m_Level.GetNumber();
    bool const last = number == CCampaign::GetLevelCount();
    if (!last && application.m_MusicInterface) {
        int32_t fadeTime = 0;
        CConstants::Instance().GetInt("music", "fade_time", fadeTime);
        // A fade time of 0 keeps the tracks' fade speed.
        if (fadeTime != 0) {
            // 10.0 keeps the division in floating point: a fade time of 2000 gives a speed of
            // 0.005, where whole numbers would give 0.
            for (int track : kFadedTracks)
                application.m_MusicInterface->SetFadeSpeed(track, 10.0 / fadeTime);
        }
    }
    if (!m_Tutorial) {
        if (!m_ContinueText) {
            if (last) {
                auto* dialog = new CStandardDialog("win_game", true);
                level_start_texts::ApplyStorySettings(*dialog, kWinGameStory);
                ShowModal(dialog, CStandardDialog::kDialogId);
            }
            int32_t const levelIndex = number - 1;
            Engine::Dialog* statistics = m_Level.IsBonus() ? static_cast<Engine::Dialog*>(new CBonusStatisticWindow(
                                             m_Won, static_cast<int32_t>(m_Level.m_TimeLeft), levelIndex))
                                                           : new CStatisticWindow(levelIndex);
            int const answer = ShowModal(statistics, -1);
            if (answer == Engine::DialogBase::NoResult)
                return;
            // Both kinds of window have to answer with this constant to go on; any other answer is
            // a replay. OnLevelFinished is called only after this point, so a replayed round is
            // not reported as finished.
            if (answer != CStatisticWindow::kContinue) {
                player.RestoreLevelStartState();
                player.ResetLevelCounters();
                Start();
                m_Level.Start(true);
                return;
            }
            m_ContinueText = MakeContinueText();
            application.m_WidgetManager->AddWidget(m_ContinueText);
            m_Level.StartFadeMelt(m_Won);
            std::vector<AnimalInfoT> const animals = CAquarium::GetAnimalInfos();
            player.OnLevelFinished(m_Won, CAquarium::s_Current ? &animals : nullptr);
        }
        if (!m_ContinueText || !m_ContinueClicked)
            return;
        RemoveContinueText();
        m_ContinueClicked = false;
        if (last) {
            FinishCampaign();
            return;
        }
    }
    if (m_Level.IsBonus())
        player.UpdateBonusLevelPercent(state == CLevel::WIN ? 100 : 0);
    m_Paused = true;
    m_DialogOpen = true;
    BackToMap();
}

void CPlay::FinishCampaign()
{
    CApplication& application = CApplication::Instance();
    ShowTrophyRoom(this);
    ShowModal(new CTotalStatisticWindow(), -1);
    application.StartSlowEffect();
    // The records window comes once the overlay covers the screen; it is not
    // deleted by the wait.
    ShowModal(new CRecordsWindow(CPlayerInfo::Instance().m_GameCompleted, m_Game), kShowWhenCovered);
    // The game state carries the change out once this update has returned:
    // replacing the screen deletes it.
    if (m_Game)
        m_Game->FinishCampaign();
}

CDropTextWidget* CPlay::MakeContinueText()
{
    CConstants& constants = CConstants::Instance();
    char const group[] = "drop_text_continue";
    int32_t toY = 0;
    int32_t dropTime = 0;
    int32_t dropPause = 0;
    constants.GetInt(group, "to_y", toY);
    float const startSpeed = constants.GetFloatValue(group, "start_vel");
    constants.GetInt(group, "drop_time", dropTime);
    constants.GetInt(group, "drop_pause", dropPause);
    std::string color;
    std::string overColor;
    std::string fontId;
    constants.GetString(group, "color", color);
    constants.GetString(group, "over_color", overColor);
    constants.GetString(group, "font", fontId);
    Engine::ResourceManager* resources = CApplication::Instance().m_ResourceManager.get();
    Engine::Font* font = resources && !fontId.empty() ? resources->GetFont(fontId) : nullptr;
    // The text starts its own height above the top edge: a font 40 pixels high gives y = -40.
    float const startY = font ? -static_cast<float>(font->GetHeight()) : 0.0f;
    return new CDropTextWidget(kContinueButtonId, this, font, CStringTable::Instance().GetString(kContinueString),
        Engine::Vector2(512.0f, startY), toY, static_cast<int32_t>(startSpeed), dropTime, dropPause, ColorValue(color),
        ColorValue(overColor));
}

// The click is only noted. WinFlow removes the text at a later fixed update; deleting it here
// would destroy the widget while its own click is still being handled.
void CPlay::OnButton(int id)
{
    m_InfoPanel.OnButton(id, m_Cursor);
    if (id == kContinueButtonId)
        m_ContinueClicked = true;
}

void CPlay::OnMouseDown(int x, int y, int clickCount)
{
    if (clickCount == -1 || clickCount == -2)
        m_Cursor.OnRightClick(x, y);
    CEventHandler::DispatchMouseDown(x, y, clickCount, &m_Cursor);
}

void CPlay::OnMouseUp(int x, int y, int clickCount)
{
    CEventHandler::DispatchMouseUp(x, y, clickCount, &m_Cursor);
}

void CPlay::OnMouseMove(int x, int y)
{
    m_Cursor.m_Pos = Engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    CEventHandler::DispatchMouseMove(x, y, &m_Cursor);
}

void CPlay::OnMouseDrag(int x, int y)
{
    m_Cursor.m_Pos = Engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    CEventHandler::DispatchMouseDrag(x, y, &m_Cursor);
}

void CPlay::OnMouseWheel(int delta)
{
    m_Cursor.OnMouseWheel(delta);
}

void CPlay::OnKeyDown(int keyCode)
{
    if (keyCode == KEY_F12) {
        CEventLua::Instance().Run();
        return;
    }
    // Only F10 and F11 make DebugKey return true; after the other debug keys the panel gets the
    // key too.
    if (CApplication::Instance().IsCheatsEnabled() && DebugKey(keyCode))
        return;
    m_InfoPanel.OnKey(keyCode, m_Cursor);
}

bool CPlay::DebugKey(int keyCode)
{
    Engine::AppBase& app = *Engine::gAppBase;
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (keyCode == KEY_ADD) {
        player.AddPoints(1);
        CEventLua::Instance().CallFunction("on_pearl_count_changed", { 0, player.m_Points, true });
    } else if (keyCode >= KEY_0 && keyCode <= KEY_9) {
        // The digits map to types in keyboard order: 1 gives 0, 9 gives 8 and 0 gives 9. Ctrl adds
        // ten, so Ctrl+3 gives 12. Alt goes before Shift when both are down.
        int32_t type = keyCode == KEY_0 ? 9 : keyCode - KEY_1;
        if (app.m_CtrlDown)
            type += 10;
        bool const shift = app.m_WidgetManager && app.m_WidgetManager->m_KeyDown[KEY_SHIFT];
        m_Level.CreateElement(type, app.m_AltDown ? 2 : shift ? 1 : 0);
    } else if (keyCode == KEY_F2) {
        // A cloud of a random kind, which strikes the placed pieces.
        if (auto const kinds = static_cast<int32_t>(CLightningCloudController::s_CloudInfos.size()))
            m_Level.CreateLightningCloud(Rand() % kinds);
    } else if (keyCode == KEY_F3) {
        m_Level.CreateBird(app.m_CtrlDown ? 1 : 0);
    } else if (keyCode == KEY_F4) {
        m_Level.StartFireScale();
    } else if (keyCode == KEY_F5 || keyCode == KEY_F6) {
        // The level skip stops at the campaign's last level.
        int32_t const step = keyCode == KEY_F5 ? 1 : app.m_CtrlDown ? 99 : 10;
        // The lower bound gives index 0 instead of -1 for an empty campaign. With 60 levels, F6
        // from index 55 stops at 59.
        int32_t const lastIndex = std::max(CCampaign::GetLevelCount() - 1, 0);
        player.m_LevelNumber = std::min(player.m_LevelNumber + step, lastIndex);
        player.StoreLevelStartState();
        Start();
    } else if (keyCode == KEY_F7) {
        if (CProfile* profile = CPlayerInfo::GetProfile())
            profile->m_ShowDebugStatistics = !profile->m_ShowDebugStatistics;
    } else if (keyCode == KEY_F8) {
        if (!m_Level.IsBonus())
            m_Level.DebugAddPearl();
    } else if (keyCode == KEY_F9) {
        if (m_Level.IsBonus())
            CAnimal::CreateBonusByName("random");
        else
            CAnimal::CreateByName("random");
    } else if (keyCode == KEY_F10) {
        m_Level.DebugFillAllFreeCells();
        return true;
    } else if (keyCode == KEY_F11) {
        m_Level.EnableCreator(!m_Level.IsCreatorEnabled());
        return true;
    } else if (keyCode == KEY_SPACE) {
        m_Level.ToggleDebugFlag();
    } else if (keyCode == KEY_PAGE_UP) {
        player.AddScore(1000, 1);
    }
    return false;
}

int32_t CPlay::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    // The parts are written first because the play row stores their row numbers, by which Load
    // finds them again.
    int32_t const levelRow = m_Level.Save();
    int32_t const cursorRow = m_Cursor.Save();
    return save::g_Writer->WriteRow(kPlay, levelRow, cursorRow, m_Pause, m_MaxPause, m_PauseK);
}

void CPlay::Load(int32_t row)
{
    m_InfoPanel.Reload();
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kPlay))
        return;
    int32_t levelRow = 0;
    int32_t cursorRow = 0;
    save::g_Reader->GetRow(kPlay, row, levelRow, cursorRow, m_Pause, m_MaxPause, m_PauseK);
    // A damaged save must not stall or speed up the level: times that are no
    // number, infinite or negative read as 0, the factor as 0..1.
    m_Pause = SanePause(m_Pause);
    m_MaxPause = SanePause(m_MaxPause);
    // isfinite has to come before the clamp: comparisons with NaN are false, so std::clamp would
    // hand NaN through. A factor of 1.7 becomes 1.
    m_PauseK = std::isfinite(m_PauseK) ? std::clamp(m_PauseK, 0.0f, 1.0f) : 0.0f;
    m_Level.Load(levelRow);
    m_Cursor.Load(cursorRow);
    // OfRunningLevel finds the screen through this link, so it is set to this object once the
    // level has been loaded.
    m_Level.m_Play = this;
    m_InfoPanel.RestoreAfterLoad();
    m_Cursor.Update(0.0f, 0.0f);
}

void CPlay::RegisterSaveType()
{
    // The creator builds a screen without an owner, so the constructor does not wait for a game to
    // load.
    save::RegisterType(
        kTypeId, []() -> save::CSaveObject* { return new CPlay(); },
        [](CXmlDataReader& reader) { save::DeclareColumns(reader, kPlay, kColumns); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kPlay, kColumns); });
}

}
