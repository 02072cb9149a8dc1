/*
 * Runs the screen between levels: it shows one dot per configured level, follows the mouse and
 * keys, and starts the chosen level. The profile's m_MaxLevel decides which dots are open, while
 * the level chosen here is passed on through CPlayerInfo. Start builds everything from these and
 * may run again on the same map; Leave undoes only the showing of the buttons. Mouse, button and
 * Return key all end in StartLevel, which may ask first, waits for the game's pictures and then
 * requests the play screen.
 */
#include "game/screens/Map.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/resources/ResourceManager.h"
#include "engine/widgets/WidgetManager.h"
#include "game/campaign/LocationMeltEffect.h"
#include "game/core/app/Application.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/LayerRenderable.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/StandardDialog.h"
#include "game/core/windows/WindowSupport.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "game/screens/Game.h"
#include "platform/Clock.h"

namespace kelvo {

CMapConfig CMap::s_Config;
std::array<Engine::Color, 3> CMap::s_MedalColors{ Engine::Color::Black, Engine::Color::Black, Engine::Color::Black };
Engine::Color CMap::s_FishColor = Engine::Color::Black;

namespace {

    char const kMap[] = "map";
    // Save writes and Load reads the values in exactly this order, so a change here has to be made
    // in both.
    char const* const kColumns[] = { "light_dot", "new_game", "melted" };

    constexpr int kKeyReturn = 13;
    constexpr int kKeyEscape = 27;
    constexpr int kKeyF10 = 121;
    // The debug key opens every level: the profile limits this to the last one.
    constexpr int32_t kAllLevels = 100;

    constexpr int kArrowCursor = 0;
    constexpr int kHandCursor = 1;

    Engine::WidgetManager* Widgets()
    {
        return Engine::gAppBase ? Engine::gAppBase->m_WidgetManager.get() : nullptr;
    }

    void SetCursor(int cursor)
    {
        if (Engine::gAppBase)
            Engine::gAppBase->SetCursor(cursor);
    }

}

// The start position is the left edge of the first medal but the middle of the row's height. With
// a start of (10, 100), medals of 30 x 40 and an offset of 5, the first lies at (10, 80) and the
// second at (45, 80).
CMap::CMap(CGame* game, bool newGame)
    : CGameState(game)
    , CWidgetController("map_window")
    , m_NewGame(newGame)
    , m_Medals{ CImage("IMAGE_GUI_MEDALS_FISH"), CImage("IMAGE_GUI_MEDALS_STAR"), CImage("IMAGE_GUI_MEDALS_SUN") }
    , m_Fish(nullptr, 0, 0)
{
    // The medals stand side by side, centred on one line.
    float x = s_Config.m_MedalStartCenterPos.m_X;
    float const y = s_Config.m_MedalStartCenterPos.m_Y;
    for (CImage& medal : m_Medals) {
        medal.SetPos(static_cast<int32_t>(x), static_cast<int32_t>(y - medal.m_Dimensions.m_Y * 0.5f));
        medal.RandomizeTime();
        x += medal.m_Dimensions.m_X + static_cast<float>(s_Config.m_MedalOffset);
    }
    // With CENTER_POS the configured centre can be passed as it is, without the halving done for
    // the medals.
    m_Fish.AddFlags(CImage::CENTER_POS);
    m_Fish.SetPos(
        static_cast<int32_t>(s_Config.m_FishCenterPos.m_X), static_cast<int32_t>(s_Config.m_FishCenterPos.m_Y));
}

// A virtual call in a destructor reaches this class's own Leave, which does nothing when the
// buttons have already been taken off the screen.
CMap::~CMap()
{
    // The buttons belong to the controller: they leave the screen first.
    Leave();
}

void CMap::Start()
{
    // The level is set before the window and dots are built. Without a profile the map starts at
    // level 0.
    CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
    CPlayerInfo::Instance().SetLevel(profile ? profile->m_MaxLevel : 0);
    // The debug key starts the map again: the buttons are made once.
    if (m_Controls.empty()) {
        AddDialogButton(m_MenuButton, "menu");
        AddDialogButton(m_PlayButton, "play");
        if (m_PlayButton)
            m_PlayButton->m_BlinkFlags |= CMyDialogButton::BLINK_ON;
    }
    BuildMapImages();
    UpdateLevelWindow();
    BuildDots();
    // Set only after BuildMapImages, which thus still finds the value the map was made or loaded
    // with.
    m_Melted = true;
    // The flag keeps a repeated Start from adding the buttons twice. Without a widget manager it
    // stays false, so a later Start can still show them.
    if (!m_ControlsShown && Widgets()) {
        AddWidgetsTo(Widgets());
        m_ControlsShown = true;
    }
}

void CMap::Leave()
{
    if (!m_ControlsShown)
        return;
    if (Widgets())
        RemoveWidgetsFrom(Widgets());
    m_ControlsShown = false;
}

// With a furthest level of 3, dots 0 to 2 are open, 3 is open and current, and those from 4 on are
// off. When the furthest level is one past the last dot, all are open and none is current.
void CMap::BuildDots()
{
    CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
    int32_t const maxLevel = profile ? profile->m_MaxLevel : 0;
    m_Dots.clear();
    m_Dots.reserve(s_Config.m_Dots.size());
    for (CMapConfig::CDotRecord const& record : s_Config.m_Dots) {
        int32_t const index = static_cast<int32_t>(m_Dots.size());
        CMapDot& dot = m_Dots.emplace_back(
            record.m_Pos, record.m_Type, record.m_Image, record.m_ImageOffset, s_Config.m_GameplayElementUnknown);
        dot.SetOff(index > maxLevel);
        dot.SetCurrent(index == maxLevel);
    }
}

void CMap::Update(float elapsed)
{
    // Finished melts go before the rest advance, so one that finishes during this update stays in
    // the list until the next.
    m_MeltEffects.remove_if([](std::shared_ptr<CLocationMeltEffect> const& effect) { return effect->IsFinished(); });
    for (CAnimatedImage& image : m_MapImages)
        image.Update(elapsed);
    for (auto const& effect : m_MeltEffects)
        effect->Update(elapsed);
    for (CImage& medal : m_Medals)
        medal.Update(elapsed);
    m_Fish.Update(elapsed);
    for (CMapDot& dot : m_Dots)
        dot.Update(elapsed);
}

// Draws from back to front: map pictures, layer list, the controller's images, dots, front
// pictures, level window. The graphics state is restored at the end.
void CMap::Draw(Engine::Graphics* g)
{
    g->PushState();
    for (CAnimatedImage& image : m_MapImages)
        image.Draw(*g);
    // The melting pictures are in the layer list.
    CLayerRenderableList::Instance().DrawAll(*g);
    DrawImages(*g);
    for (CMapDot& dot : m_Dots)
        dot.Draw(*g);
    for (CImage& image : m_FrontImages)
        image.DrawAtPos(*g);
    DrawLevelWindow(*g);
    g->PopState();
}

// Where dots overlap, the one with the lowest index wins; a dot that is off never counts as hit.
int32_t CMap::FindDot(int x, int y) const
{
    for (size_t index = 0; index < m_Dots.size(); ++index) {
        if (!m_Dots[index].m_Off && m_Dots[index].Contains(x, y))
            return static_cast<int32_t>(index);
    }
    return -1;
}

void CMap::OnMouseMove(int x, int y)
{
    m_LightDot = FindDot(x, y);
    bool lost = false;
    for (size_t index = 0; index < m_Dots.size(); ++index) {
        CMapDot& dot = m_Dots[index];
        if (static_cast<int32_t>(index) == m_LightDot) {
            if (!dot.m_Over) {
                PlaySoundResource("SOUND_MAP_BUTTON_ON");
                dot.SetOver(true);
            }
            SetCursor(kHandCursor);
        } else if (dot.m_Over) {
            dot.SetOver(false);
            lost = true;
        }
    }
    // The arrow returns only when the mouse leaves a dot for empty map. Moving straight from one
    // dot to another keeps the hand, and moves outside the dots leave the cursor alone.
    if (lost && m_LightDot < 0)
        SetCursor(kArrowCursor);
    UpdateLevelWindow();
}

void CMap::OnMouseDown(int x, int y, int clickCount)
{
    int32_t const hit = FindDot(x, y);
    if (hit < 0)
        return;
    PlaySoundResource("SOUND_BUTTON_CLICK");
    // Set before either branch, because both the level window and StartLevel go by the player's
    // level.
    CPlayerInfo::Instance().SetLevel(hit);
    // With dot 5 current, a single click on dot 3 moves the mark to 3 and stops here; the next
    // click finds 3 current and starts it.
    if (clickCount != 2 && !m_Dots[static_cast<size_t>(hit)].m_Current) {
        for (size_t index = 0; index < m_Dots.size(); ++index) {
            if (static_cast<int32_t>(index) == hit)
                m_Dots[index].SetCurrent(true);
            else if (m_Dots[index].m_Current)
                m_Dots[index].SetCurrent(false);
        }
        UpdateLevelWindow();
        return;
    }
    StartLevel();
}

// The Return and Escape keys come through here too, so they sound and act like a click. An id that
// matches neither button only plays the sound.
void CMap::OnButton(int id)
{
    PlaySoundResource("SOUND_BUTTON_CLICK");
    if (m_MenuButton && id == m_MenuButton->m_Id) {
        StopGameLoader();
        if (Engine::gAppBase && Engine::gAppBase->m_ResourceManager)
            Engine::gAppBase->m_ResourceManager->LoadResources("MainMenu");
        if (m_Game)
            m_Game->RequestMainMenu();
    } else if (m_PlayButton && id == m_PlayButton->m_Id) {
        StartLevel();
    }
}

void CMap::OnKeyDown(int keyCode)
{
    if (keyCode == kKeyReturn && m_PlayButton) {
        OnButton(m_PlayButton->m_Id);
    } else if (keyCode == kKeyEscape && m_MenuButton) {
        OnButton(m_MenuButton->m_Id);
    } else if (keyCode == kKeyF10) {
        auto* application = dynamic_cast<CApplication*>(Engine::gAppBase);
        CProfile* profile = CProfileManager::Instance().m_CurrentProfile;
        if (!application || !application->IsCheatsEnabled() || !profile)
            return;
        profile->UpdateMaxLevel(kAllLevels);
        // Builds dots, pictures and level window again from the raised level; the existing buttons
        // are kept.
        Start();
    }
}

void CMap::StartLevel()
{
    CProfile const* profile = CProfileManager::Instance().m_CurrentProfile;
    int32_t const maxLevel = profile ? profile->m_MaxLevel : 0;
    // True while the mark is on the furthest dot, which needs no question. With a furthest level
    // of 4 and dot 2 chosen, dot 4 is no longer current and the player is asked. The range test
    // comes first because a won campaign can put the level past the last dot.
    bool const atFrontier = maxLevel >= 0 && maxLevel < static_cast<int32_t>(m_Dots.size())
        && m_Dots[static_cast<size_t>(maxLevel)].m_Current;
    if (!atFrontier && AskReplay() == CStandardDialog::BUTTON_RIGHT)
        return;
    // The play screen needs the game's pictures. Only a loader that runs can
    // finish them: the game state starts it in its first update.
    if (m_Game) {
        // Blocks until the pictures are loaded. Without the second condition it would wait forever
        // when no loader is running.
        while (!m_Game->IsGameLoaded() && g_GameLoaderRunning)
            plat::Sleep(10);
    }
    CPlayerInfo& player = CPlayerInfo::Instance();
    if (m_NewGame)
        player.m_StartLevel = player.m_LevelNumber;
    if (auto* application = dynamic_cast<CApplication*>(Engine::gAppBase))
        application->StartSlowEffect();
    if (m_Game)
        m_Game->RequestScreen(CGame::SCREEN_PLAY);
}

// Without an application there is nobody to ask, and the left button's answer lets the level
// start. Otherwise the call returns only once the dialog has a result.
int CMap::AskReplay()
{
    Engine::AppBase* application = Engine::gAppBase;
    if (!application)
        return CStandardDialog::BUTTON_LEFT;
    auto* dialog = new CStandardDialog("replay_from_map", false);
    application->AddDialog(dialog);
    if (application->m_WidgetManager)
        application->m_WidgetManager->SetFocus(dialog);
    return dialog->WaitForResult(true);
}

// Returns 0 and writes nothing without an open writer. The player's level is not part of the
// record: Start takes it from the profile.
int32_t CMap::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    return save::g_Writer->WriteRow(kMap, m_LightDot, m_NewGame, m_Melted);
}

// The record has to be read before Start, which builds from these fields and then sets m_Melted.
// Without a loaded reader the map starts with the values it was made with.
void CMap::Load(int32_t row)
{
    if (save::g_Reader && save::g_Reader->IsLoaded())
        save::g_Reader->GetRow(kMap, row, m_LightDot, m_NewGame, m_Melted);
    Start();
}

void CMap::RegisterSaveType()
{
    // The factory's map has no game, one reason why m_Game is tested before use. Its newGame of
    // true lasts only until Load reads the saved value.
    save::RegisterType(
        kTypeId, []() -> save::CSaveObject* { return new CMap(nullptr, true); },
        [](CXmlDataReader& reader) { save::DeclareColumns(reader, kMap, kColumns); },
        [](CXmlDataWriter& writer) { save::DeclareColumns(writer, kMap, kColumns); });
}

}
