// Reads arbitrary bytes, scrambled as the game writes its saves, as the
// profiles file, the records file and a profile's saved game, then saves them
// again; nothing may crash, and what was read stays inside its limits: at most
// 100 profiles, one record per campaign level, at most 256 animals a level,
// saved-game numbers 0 to 999 held once, a play time that is a time, ten local
// records and a level number inside the campaign.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "engine/support/PathHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/PearlCreator.h"
#include "game/core/data/ScrambleText.h"
#include "game/player/PlayerInfo.h"
#include "game/player/ProfileManager.h"
#include "game/player/RecordTable.h"
#include "tests/support/ScratchFolder.h"

namespace {

constexpr int32_t kLevels = 12;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

}

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static Engine::Testing::ScratchFolder const* const folder = [] {
        kelvo::CPearlCreator::RegisterSaveType();
        kelvo::CPlayerInfo::RegisterSaveType();
        kelvo::CProfileManager::RegisterSaveType();
        kelvo::CRecordTable::RegisterSaveType();
        kelvo::CCampaign::m_Levels.assign(kLevels, kelvo::CCampaign::CLevelInfo());
        auto* scratch = new Engine::Testing::ScratchFolder();
        Engine::SetAppDataFolder(scratch->Path());
        return scratch;
    }();
    std::filesystem::path const saves = folder->Root() / "saves";
    std::filesystem::remove_all(saves);
    std::filesystem::create_directories(saves);
    std::string text(reinterpret_cast<char const*>(data), size);
    kelvo::ScrambleText(text.data(), text.size());
    for (char const* name : { "profiles.xml", "records.xml", "0" })
        folder->Write(std::string("saves/") + name, text);

    kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
    manager.Load(0);
    Check(manager.m_Profiles.size() <= kelvo::CProfile::kMaxProfiles);
    std::set<int32_t> numbers;
    for (kelvo::CProfile const& profile : manager.m_Profiles) {
        Check(profile.m_LevelInfos.size() == kLevels);
        for (kelvo::CProfile::CProfileLevelInfo const& info : profile.m_LevelInfos)
            Check(info.m_AnimalsInfo.size() <= kelvo::CProfile::kMaxAnimalsPerLevel);
        Check(std::isfinite(profile.m_PlayTime) && profile.m_PlayTime >= 0.0f);
        Check(profile.m_MaxLevel >= 0 && profile.m_MaxLevel < kLevels);
        if (profile.m_SaveFileNum != -1)
            Check(profile.m_SaveFileNum >= 0 && profile.m_SaveFileNum <= 999
                && numbers.insert(profile.m_SaveFileNum).second);
    }

    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    kelvo::CProfile owner("fuzz");
    owner.m_SaveFileNum = 0;
    owner.m_IsSaved = true;
    owner.LoadGame(player);
    Check(player.m_LevelNumber == kelvo::CPlayerInfo::kTutorialLevel
        || (player.m_LevelNumber >= 0 && player.m_LevelNumber < kLevels));
    Check(std::isfinite(player.m_Statistic.m_PlayTime) && player.m_Statistic.m_PlayTime >= 0.0f);

    kelvo::CRecordTable& records = kelvo::CRecordTable::Instance();
    records.Load(0);
    Check(records.m_Local.size() == kelvo::CRecordTable::kLocalCount);
    Check(records.m_LastRecord >= -1 && records.m_LastRecord <= 10);
    records.PruneSendQueue();

    manager.Save();
    records.Save();
    owner.SaveGame(player);
    manager.m_CurrentProfile = nullptr;
    manager.m_Profiles.clear();
    records.m_SendQueue.clear();
    return 0;
}
