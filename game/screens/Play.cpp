#include "game/screens/Play.h"

#include <algorithm>
#include <cstdio>

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/support/PathHelpers.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Application.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveFile.h"
#include "game/core/script/EventLua.h"
#include "game/core/sprites/LayerRenderable.h"
#include "game/play/input/EventHandler.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    char const kPlay[] = "play";
    char const* const kColumns[] = { "level", "cursor", "pause", "max_pause", "pause_k" };

    // The tutorial's index among the campaign's records.
    constexpr int32_t kTutorialIndex = 1000;

    // Virtual-key codes of the debug keys.
    enum Key : int {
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
        KEY_F8 = 0x77,
        KEY_F10 = 0x79,
        KEY_F11 = 0x7A,
        KEY_F12 = 0x7B,
        KEY_SHIFT = 0x10,
    };

}

CPlay::CPlay(bool tutorial)
    : m_Level(this)
    , m_Tutorial(tutorial)
{
    if (tutorial) {
        m_CanSave = false;
        CPlayerInfo::Instance().m_LevelNumber = kTutorialIndex;
    }
    CPlayerInfo::Instance().SetCursor(&m_Cursor);
    CApplication::Instance().SetShutdownLocked(true);
}

CPlay::~CPlay()
{
    CApplication::Instance().SetShutdownLocked(false);
    level_effects::Clear(m_Effects);
}

CPlay* CPlay::CreateSaved(std::string const& path)
{
    auto play = std::make_unique<CPlay>();
    std::string error;
    if (!save::LoadSaveFile(
            path, [&] { play->Load(0); }, error))
        throw CDataError(error);
    return play.release();
}

std::string CPlay::SavedGamePath()
{
    return Engine::GetAppDataFolder() + "saves/game.xml";
}

bool CPlay::Start()
{
    m_Cursor.Reset();
    int32_t const index = CPlayerInfo::Instance().m_LevelNumber;
    m_Prepared = m_Level.Init(index);
    if (!m_Prepared) {
        // The screen leaves a level that cannot be played for the main menu.
        std::printf("The level of index %d cannot be played: it has no playable record\n", index);
        CApplication::Instance().RequestState(CApplication::STATE_MAIN_MENU);
        return false;
    }
    m_Level.ActivateEnvironment();
    return true;
}

void CPlay::Activate()
{
    m_Level.ActivateEnvironment();
}

void CPlay::Leave()
{
    m_Cursor.Reset();
}

void CPlay::AddPause(float factor, float milliseconds)
{
    factor = std::clamp(factor, 0.0f, 1.0f);
    if (m_Pause < 0.0f)
        m_Pause = 0.0f;
    m_PauseK = factor;
    m_MaxPause += m_Pause + milliseconds + (m_Pause == 0.0f ? 0.0f : 1000.0f);
    m_Pause += milliseconds;
}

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
    m_Pause -= elapsed;
    if (m_Level.m_State == CLevel::ENDING) {
        m_Pause = 0.0f;
        factor = 0.0f;
    }
    if (m_Pause < 0.0f)
        m_Pause = 0.0f;
    return factor;
}

void CPlay::UpdatePlay(float elapsed)
{
    if (IsPaused() || m_DialogOpen) {
        m_Level.Update(elapsed, elapsed, true);
        return;
    }
    level_effects::UpdateAll(m_Effects, elapsed);
    float const scaled = elapsed * PauseFactor(elapsed);
    m_Level.Update(scaled, elapsed, false);
    m_Cursor.Update(scaled, elapsed);
}

void CPlay::UpdateState()
{
    // FIXME: the end-of-level flow (statistics, story texts, the next level or
    // the map) comes with the game-flow issue; the level rests in its final
    // state with a free cursor.
    int32_t const state = m_Level.m_State;
    if ((state == CLevel::WIN || state == CLevel::LOSE) && m_Cursor.m_State != CCursor::FREE)
        m_Cursor.SetState(CCursor::FREE);
    // The window's close request waits while the level starts, ends or shows
    // its outcome.
    CApplication::Instance().SetShutdownLocked(state != CLevel::NORMAL && state != CLevel::DANGER);
}

void CPlay::Update()
{
    UpdateState();
    MarkDirty();
}

void CPlay::UpdateF(float fraction)
{
    UpdatePlay(10.0f * fraction);
}

void CPlay::Draw(Engine::Graphics* g)
{
    // FIXME: the location's scenery behind the level comes with the
    // locations; until then the field is black.
    g->PushState();
    g->SetColor(Engine::Color(0, 0, 0, 255));
    g->FillRect(0, 0, m_Width, m_Height);
    g->PopState();
    CLayerRenderableList::Instance().DrawAll(*g);
    m_Level.DrawEffects(*g);
    level_effects::DrawAll(m_Effects, *g);
}

void CPlay::MouseDownClicks(int x, int y, int clickCode)
{
    if (clickCode == -1 || clickCode == -2)
        m_Cursor.OnRightClick(x, y);
    CEventHandler::DispatchMouseDown(x, y, clickCode, &m_Cursor);
}

void CPlay::MouseUpClicks(int x, int y, int clickCode)
{
    CEventHandler::DispatchMouseUp(x, y, clickCode, &m_Cursor);
}

void CPlay::MouseMove(int x, int y)
{
    m_Cursor.m_Pos = Engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    CEventHandler::DispatchMouseMove(x, y, &m_Cursor);
}

void CPlay::MouseDrag(int x, int y)
{
    m_Cursor.m_Pos = Engine::Vector2(static_cast<float>(x), static_cast<float>(y));
    CEventHandler::DispatchMouseDrag(x, y, &m_Cursor);
}

void CPlay::MouseWheel(int delta)
{
    m_Cursor.OnMouseWheel(delta);
}

void CPlay::KeyDown(int keyCode)
{
    if (keyCode == KEY_F12) {
        CEventLua::Instance().Run();
        return;
    }
    if (CApplication::Instance().IsCheatsEnabled())
        DebugKey(keyCode);
    // FIXME: the info panel's keys (menu, pause, help) come with the game-flow
    // issue.
}

void CPlay::DebugKey(int keyCode)
{
    Engine::AppBase& app = *Engine::gAppBase;
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (keyCode == KEY_ADD) {
        player.AddPoints(1);
        CEventLua::Instance().CallFunction("on_pearl_count_changed", { 0, player.m_Points, true });
    } else if (keyCode >= KEY_0 && keyCode <= KEY_9) {
        int32_t type = keyCode == KEY_0 ? 9 : keyCode - KEY_1;
        if (app.m_CtrlDown)
            type += 10;
        bool const shift = app.m_WidgetManager && app.m_WidgetManager->m_KeyDown[KEY_SHIFT];
        m_Level.CreateElement(type, app.m_AltDown ? 2 : shift ? 1 : 0);
    } else if (keyCode == KEY_F3) {
        m_Level.CreateBird(app.m_CtrlDown ? 1 : 0);
    } else if (keyCode == KEY_F4) {
        m_Level.StartFireScale();
    } else if (keyCode == KEY_F5 || keyCode == KEY_F6) {
        player.m_LevelNumber += keyCode == KEY_F5 ? 1 : app.m_CtrlDown ? 99 : 10;
        Start();
    } else if (keyCode == KEY_F8) {
        if (!m_Level.IsBonus())
            m_Level.DebugAddPearl();
    } else if (keyCode == KEY_F10) {
        m_Level.DebugFillAllFreeCells();
    } else if (keyCode == KEY_F11) {
        m_Level.EnableCreator(!m_Level.IsCreatorEnabled());
    } else if (keyCode == KEY_SPACE) {
        m_Level.ToggleDebugFlag();
    } else if (keyCode == KEY_PAGE_UP) {
        player.AddScore(1000, 1);
    }
    // FIXME: F2 (a lightning cloud), F7 (the profile's statistics) and F9 (an
    // animal) wait for the clouds' table, the profiles and the animals.
}

void CPlay::OnAppDeactivated()
{
    // FIXME: the pause menu opens here once the info panel exists.
}

int32_t CPlay::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    int32_t const levelRow = m_Level.Save();
    int32_t const cursorRow = m_Cursor.Save();
    return save::g_Writer->WriteRow(kPlay, levelRow, cursorRow, m_Pause, m_MaxPause, m_PauseK);
}

void CPlay::Load(int32_t row)
{
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kPlay))
        return;
    int32_t levelRow = 0;
    int32_t cursorRow = 0;
    save::g_Reader->GetRow(kPlay, row, levelRow, cursorRow, m_Pause, m_MaxPause, m_PauseK);
    m_Level.Load(levelRow);
    m_Cursor.Load(cursorRow);
    m_Level.m_Play = this;
    m_Prepared = true;
    m_Cursor.Update(0.0f, 0.0f);
}

void CPlay::RegisterSaveType()
{
    save::RegisterType(
        kTypeId, []() -> save::CSaveObject* { return new CPlay(); },
        [](CXmlDataReader& reader) { save::DeclareColumns(reader, kPlay, kColumns); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kPlay, kColumns); });
}

}
