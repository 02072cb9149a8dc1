/*
 * Connects this game's classes to the shared core by filling one CGameWiring record. MakeWiring
 * creates no screen and reads no table; it stores factories, start-up hooks and sets of functions
 * that declare, read and check the property tables. The hooks do their work when they are called
 * with the application, mainly by registering saved types, script classes and constant readers in
 * static registries. The factories capture nothing, so the record depends on no local object and
 * can be returned by value.
 */
#include "game/Floeward2Wiring.h"

#include "engine/controls/StandardDialogs.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/LevelEffectSettings.h"
#include "game/campaign/Location.h"
#include "game/campaign/PearlCreator.h"
#include "game/core/app/Application.h"
#include "game/core/data/Constants.h"
#include "game/core/script/EventLua.h"
#include "game/core/windows/Hint.h"
#include "game/core/windows/PlayerDataHost.h"
#include "game/creatures/Animal.h"
#include "game/creatures/AnimalSave.h"
#include "game/creatures/Aquarium.h"
#include "game/creatures/BirdController.h"
#include "game/creatures/Environment.h"
#include "game/creatures/FishMovers.h"
#include "game/creatures/LightningCloudController.h"
#include "game/creatures/Sun.h"
#include "game/play/Level.h"
#include "game/play/creator/ElementCreator.h"
#include "game/play/creator/ElementCreatorSettings.h"
#include "game/play/cursor/Cursor.h"
#include "game/play/effects/BonusEffect.h"
#include "game/play/element/Bonus.h"
#include "game/play/element/Element.h"
#include "game/play/features/Fire.h"
#include "game/play/features/LevelScriptFunctions.h"
#include "game/play/grid/GridContainer.h"
#include "game/play/stream/Pipeline.h"
#include "game/play/stream/Water.h"
#include "game/player/PlayerInfo.h"
#include "game/player/ProfileManager.h"
#include "game/player/RecordTable.h"
#include "game/screens/FlashWidget.h"
#include "game/screens/Game.h"
#include "game/screens/HelpWindow.h"
#include "game/screens/InfoPanel.h"
#include "game/screens/Loading.h"
#include "game/screens/MainMenu.h"
#include "game/screens/Map.h"
#include "game/screens/MapConfig.h"
#include "game/screens/Play.h"
#include "game/screens/SlowEffectWidget.h"
#include "game/screens/player/RecordsWindow.h"
#include "game/screens/player/StatisticWindow.h"
#include "game/screens/player/TotalStatisticWindow.h"
#include "particles/ParticleHost.h"

namespace floeward2 {

namespace {

    // The particle host's atlases load with the start-up group, before the first
    // screen can ask for an effect.
    void StartParticleHost(kelvo::CApplication&)
    {
        gk::graphics::CParticleHost& particles = gk::graphics::CParticleHost::Instance();
        // The atlases are loaded before Init; keep the two calls in this order. The application
        // argument goes unused and is there because the start-up hooks share one signature.
        particles.LoadAtlases("properties/atlas.xml");
        particles.Init(0, 50000);
    }

    // The core's windows, dialogs and hints reach the player data; the player
    // data, the profiles and the records know their saved rows before the
    // first of them is read.
    void InstallPlayerData(kelvo::CApplication&)
    {
        kelvo::CPlayerInfo::RegisterSaveType();
        kelvo::CProfileManager::RegisterSaveType();
        kelvo::CRecordTable::RegisterSaveType();
        // The reader is stored under the name of a constants group, so the string has to match the
        // group's name in the data exactly; the compiler cannot catch a difference.
        kelvo::CConstants::RegisterGroupReader("records_window", &kelvo::CRecordsWindow::ReadConstants);
        // The host gets a pointer to the singleton, not a copy, so changes made through either are
        // seen by both. The saved types are registered above, before the instance is handed out.
        kelvo::PlayerDataHost::Set(&kelvo::CPlayerInfo::Instance());
        kelvo::CConstants::RegisterGroupReader("statistics_window", &kelvo::CStatisticWindowBase::ReadConstants);
        kelvo::CConstants::RegisterGroupReader("total_statistics_window", &kelvo::CTotalStatisticWindow::ReadConstants);
    }

    // Flash hints play their movies in the game's Flash widget.
    void InstallHintMovies(kelvo::CApplication&)
    {
        // Each call creates a new widget that lives as long as someone holds the returned pointer.
        // The explicit conversion makes the lambda return a pointer to the base Engine::Widget, so
        // hints need not know the Flash class. It captures nothing and can therefore stay in the
        // static member after this hook returns.
        kelvo::CHint::s_MovieFactory = [](std::string const& movie, Engine::Vector2 const& pos) {
            return std::shared_ptr<Engine::Widget>(std::make_shared<kelvo::CFlashWidget>(movie, pos));
        };
    }

    // The game's messages and windows are the standard dialogs.
    void InstallDialogs(kelvo::CApplication& application)
    {
        // The dialogs are a singleton, so the address stays valid after the hook has returned.
        application.SetDialogHost(&Engine::StandardDialogs::Instance());
    }

    // The lightning clouds' saved rows and script classes.
    void StartLightningClouds()
    {
        // Not in the hook list itself: StartPlayField calls it as its last step, so the clouds'
        // script classes are added after the level's.
        kelvo::CLightningCloudController::RegisterSaveType();
        // The function itself is handed over, not the result of a call, as with the other
        // AddRegistration lines below.
        kelvo::CEventLua::AddRegistration(&kelvo::CLightningCloudController::RegisterLua);
    }

    // The play field's saved types, script classes, script functions and star settings are known
    // before the first property file or script runs.
    void StartPlayField(kelvo::CApplication& application)
    {
        // The log setting is copied once, here and for the pearl creator below; a later change in
        // the application does not reach these two switches.
        kelvo::CChancesLog::s_LogEnabled = application.IsLogEnabled();
        // A class that is both saved and scripted needs two separate entries, RegisterSaveType for
        // its rows and AddRegistration for Lua. Adding only one of them leaves the other side
        // without the type.
        kelvo::CElement::RegisterSaveType();
        kelvo::CEventLua::AddRegistration(&kelvo::CElement::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::RegisterLevelScriptFunctions);
        kelvo::CConstants::RegisterGroupReader("bonus_effect", &kelvo::ReadBonusEffectConstants);
        kelvo::CCampaign::CLevelInfo::ConditionT::RegisterSaveType();
        kelvo::CPearl::RegisterSaveType();
        kelvo::CPearlCreator::s_LogEnabled = application.IsLogEnabled();
        kelvo::CPearlCreator::RegisterSaveType();
        kelvo::CFire::RegisterSaveType();
        kelvo::CLocation::RegisterSaveType();
        kelvo::CGrid::RegisterSaveTypes();
        kelvo::CEventLua::AddRegistration(&kelvo::CGridContainer::RegisterLua);
        kelvo::CCursor::RegisterSaveType();
        kelvo::CEventLua::AddRegistration(&kelvo::CCursor::RegisterLua);
        kelvo::CConstants::RegisterGroupReader("grid_blink", &kelvo::ReadGridBlinkConstants);
        kelvo::CElementCreator::RegisterSaveType();
        kelvo::CWater::RegisterSaveType();
        kelvo::CPipeline::RegisterSaveTypes();
        kelvo::CEventLua::AddRegistration(&kelvo::CPipeline::RegisterLua);
        kelvo::CLevel::RegisterSaveType();
        // The level registers the creator's class "element_creator" before its own.
        kelvo::CEventLua::AddRegistration(&kelvo::CLevel::RegisterLua);
        // Called from here so that one start-up hook covers everything the play field needs.
        StartLightningClouds();
    }

    // The play screen's saved record and the settings of the level's effects.
    void StartPlayScreen(kelvo::CApplication&)
    {
        kelvo::CPlay::RegisterSaveType();
        kelvo::CGame::RegisterSaveType();
        kelvo::CMap::RegisterSaveType();
        // These two calls register readers for settings, unlike the three saved types above.
        kelvo::level_effects::RegisterEffectSettingsReaders();
        kelvo::FishConstants::RegisterReaders();
    }

    // The game state's screens: the play screen of a level and the map.
    void InstallGameScreens(kelvo::CApplication&)
    {
        // CGame makes its screens through these two slots, which have to be filled before it first
        // asks for one. The objects come back as raw pointers and nothing here keeps them, so the
        // receiver is responsible for their lifetime.
        kelvo::CGame::s_Screens.m_Play
            = [](kelvo::CGame* owner, bool tutorial) { return new kelvo::CPlay(owner, tutorial); };
        // The written return type makes the lambda yield the base pointer; without it the type
        // would be deduced as CMap*.
        kelvo::CGame::s_Screens.m_Map
            = [](kelvo::CGame* owner, bool newGame) -> kelvo::CGameState* { return new kelvo::CMap(owner, newGame); };
    }

    // The fireplace's "fire" rows stand in the campaign's files and are read
    // before the campaign's own tables.
    void DeclareCampaignTables(kelvo::CXmlDataReader& reader)
    {
        // The campaign slot takes one function for each step, so this one and ReadCampaignTables
        // join two classes into it. Both put the fire settings first; a further table belongs in
        // both functions.
        kelvo::CFireSettings::DeclareProperties(reader);
        kelvo::CCampaign::DeclareProperties(reader);
    }

    void ReadCampaignTables(kelvo::CXmlDataReader& reader, kelvo::CApplication* application)
    {
        // The same reader goes to both classes in turn, so the fire rows are taken from it before
        // the campaign's tables.
        kelvo::CFireSettings::LoadProperties(reader, application);
        kelvo::CCampaign::Load(reader, application);
    }

    // The level's surroundings: the animals', the aquarium's and the environment's records.
    void StartSurroundings(kelvo::CApplication&)
    {
        kelvo::RegisterAnimalSaveTypes();
        kelvo::CAquarium::RegisterSaveType();
        kelvo::CEnvironment::RegisterSaveType();
    }

    // The main menu's snow goes on from where the loading screen's left off.
    void HandOverTheSnow(kelvo::CAppState& loading, kelvo::CAppState& menu)
    {
        // The hook is given only the base states. If either is of another class the cast gives
        // null and the menu simply keeps its own background settings.
        auto* screen = dynamic_cast<kelvo::CLoading*>(&loading);
        auto* mainMenu = dynamic_cast<kelvo::CMainMenu*>(&menu);
        if (screen && mainMenu)
            mainMenu->SetBackgroundConfig(screen->GetSnowEffect());
    }

}

// Builds the record from scratch on each call. A screen added to the game needs its factory here,
// and a property table its entry in m_PropertyHooks.
kelvo::CGameWiring MakeWiring()
{
    kelvo::CGameWiring wiring;
    // Factories rather than finished objects: nothing is constructed until the core asks, and each
    // call gives a new instance.
    wiring.m_LoadingState = [] { return new kelvo::CLoading(); };
    wiring.m_States[kelvo::CApplication::STATE_MAIN_MENU] = [] { return new kelvo::CMainMenu(); };
    wiring.m_LoadingHandOver = HandOverTheSnow;
    // Both game states are the same class; the argument tells them apart, false for a new game and
    // true for a continued one.
    wiring.m_States[kelvo::CApplication::STATE_GAME_NEW] = [] { return new kelvo::CGame(false); };
    wiring.m_States[kelvo::CApplication::STATE_GAME_CONTINUE] = [] { return new kelvo::CGame(true); };
    wiring.m_Transition = [] { return new kelvo::CSlowEffectWidget(); };
    wiring.m_HelpWindow = [] { return new kelvo::CHelpWindow(0, 0); };
    // The hooks stand in the list in the order of these calls, so a hook that relies on another
    // has to be pushed after it.
    wiring.m_StartupHooks.push_back(InstallDialogs);
    wiring.m_StartupHooks.push_back(InstallPlayerData);
    wiring.m_StartupHooks.push_back(InstallHintMovies);
    wiring.m_StartupHooks.push_back(StartParticleHost);
    wiring.m_StartupHooks.push_back(StartPlayField);
    wiring.m_StartupHooks.push_back(StartPlayScreen);
    wiring.m_StartupHooks.push_back(InstallGameScreens);
    // Three functions per table: the first declares its layout, the second reads it, the third
    // checks the result. Tables without a check have nullptr in the third place.
    wiring.m_PropertyHooks[kelvo::PropertyTables::ElementTypes]
        = { &kelvo::DeclareElementTypeSchema, &kelvo::ReadElementTypes, &kelvo::CheckElementTypeCount };
    // The first two are the local functions that add the fire rows; the check is the campaign's
    // own and is given directly.
    wiring.m_PropertyHooks[kelvo::PropertyTables::Campaign]
        = { &DeclareCampaignTables, &ReadCampaignTables, &kelvo::CCampaign::Check };
    wiring.m_PropertyHooks[kelvo::PropertyTables::Bonuses]
        = { &kelvo::CBonus::DeclareProperties, &kelvo::CBonus::LoadAll, nullptr };
    wiring.m_PropertyHooks[kelvo::PropertyTables::PearlCreator]
        = { &kelvo::CPearlCreator::DeclareProperties, &kelvo::CPearlCreator::LoadProperties, nullptr };
    wiring.m_PropertyHooks[kelvo::PropertyTables::MainMenuImages]
        = { &kelvo::DeclareMainMenuImageSchema, &kelvo::ReadMainMenuImages, nullptr };
    wiring.m_PropertyHooks[kelvo::PropertyTables::MainMenuLogos]
        = { &kelvo::DeclareMainMenuLogoSchema, &kelvo::ReadMainMenuLogos, nullptr };
    wiring.m_PropertyHooks[kelvo::PropertyTables::ElementCreator] = { &kelvo::DeclareElementCreatorSchema,
        &kelvo::ReadElementCreatorSettings, &kelvo::CheckElementCreatorSettings };
    wiring.m_PropertyHooks[kelvo::PropertyTables::Map]
        = { &kelvo::DeclareMapSchema, &kelvo::ReadMapConfig, &kelvo::CheckMapConfig };
    wiring.m_PropertyHooks[kelvo::PropertyTables::InfoPanel]
        = { &kelvo::DeclareInfoPanelSchema, &kelvo::ReadInfoPanel, nullptr };
    wiring.m_PropertyHooks[kelvo::PropertyTables::Animals]
        = { &kelvo::CAnimal::DeclareProperties, &kelvo::CAnimal::LoadPrototypes, nullptr };
    // The cloud class declares the layout, but its controller reads it, so a changed property has
    // to be followed up in both classes.
    wiring.m_PropertyHooks[kelvo::PropertyTables::LightningClouds]
        = { &kelvo::CLightningCloud::DeclareProperties, &kelvo::CLightningCloudController::LoadProperties, nullptr };
    // It goes into the start-up list, not the property table, so its place among these assignments
    // does not matter; it is the last start-up hook.
    wiring.m_StartupHooks.push_back(StartSurroundings);
    wiring.m_PropertyHooks[kelvo::PropertyTables::Sun]
        = { &kelvo::CSun::DeclareProperties, &kelvo::CSun::LoadProperties, nullptr };
    wiring.m_PropertyHooks[kelvo::PropertyTables::Birds]
        = { &kelvo::CBirdController::DeclareProperties, &kelvo::CBirdController::LoadProperties, nullptr };
    return wiring;
}

}
