// What a level start writes: the current profile's saved game, the profiles
// file and the records file, with 10 profiles of 100 levels whose records keep
// 20 animals each; the game allows itself 100 ms for the three (the counter
// "budget_ms"). Their loads are timed beside a bare TinyXML parse of the same
// profiles text, the least a reader of the file must do.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tinyxml.h>

#include "engine/support/PathHelpers.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/PearlCreator.h"
#include "game/core/data/ScrambleText.h"
#include "game/player/PlayerInfo.h"
#include "game/player/ProfileManager.h"
#include "game/player/RecordTable.h"

namespace {

constexpr int32_t kProfiles = 10;
constexpr int32_t kLevels = 100;
constexpr int32_t kAnimals = 20;

// A per-user folder in the system's temporary folder with the profiles and
// records of the benchmark, made once.
std::filesystem::path const& Folder()
{
    static std::filesystem::path const folder = [] {
        std::filesystem::path path = std::filesystem::temp_directory_path() / "floeward-player-bench";
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path / "saves");
        Engine::SetAppDataFolder(path.string() + "/");
        kelvo::CPearlCreator::RegisterSaveType();
        kelvo::CPlayerInfo::RegisterSaveType();
        kelvo::CProfileManager::RegisterSaveType();
        kelvo::CRecordTable::RegisterSaveType();
        kelvo::CCampaign::m_Levels.assign(kLevels, kelvo::CCampaign::CLevelInfo());
        kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
        kelvo::CAnimal::AnimalInfoT animal;
        animal.m_Id = "goldy";
        animal.m_Pos = Engine::Vector2(431.25f, 512.5f);
        for (int32_t p = 0; p < kProfiles; ++p) {
            manager.AddProfile("Player " + std::to_string(p), true);
            for (kelvo::CProfile::CProfileLevelInfo& info : manager.m_CurrentProfile->m_LevelInfos) {
                info.m_Score = 12345;
                info.SetAnimalsInfo(std::vector<kelvo::CAnimal::AnimalInfoT>(kAnimals, animal));
            }
        }
        kelvo::CRecordTable& records = kelvo::CRecordTable::Instance();
        for (int32_t game = 0; game < 30; ++game)
            records.AddGame(*manager.m_CurrentProfile, game * 100, 7);
        return path;
    }();
    return folder;
}

void LevelStartSaves(benchmark::State& state)
{
    Folder();
    kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
    for (auto _ : state) {
        manager.SaveCurrentGame(kelvo::CPlayerInfo::Instance());
        benchmark::DoNotOptimize(manager.Save());
        benchmark::DoNotOptimize(kelvo::CRecordTable::Instance().Save());
    }
    state.counters["budget_ms"] = 100;
    state.counters["profiles_bytes"] = static_cast<double>(std::filesystem::file_size(Folder() / "saves/profiles.xml"));
}
BENCHMARK(LevelStartSaves)->Unit(benchmark::kMillisecond);

// The profiles file read back, to set beside the bare parse of its text.
void ProfilesLoad(benchmark::State& state)
{
    Folder();
    kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
    manager.Save();
    for (auto _ : state)
        manager.Load(0);
}
BENCHMARK(ProfilesLoad)->Unit(benchmark::kMillisecond);

void RecordsAndGameLoads(benchmark::State& state)
{
    Folder();
    kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
    manager.SaveCurrentGame(kelvo::CPlayerInfo::Instance());
    kelvo::CRecordTable::Instance().Save();
    for (auto _ : state) {
        kelvo::CRecordTable::Instance().Load(0);
        benchmark::DoNotOptimize(manager.LoadCurrentGame(kelvo::CPlayerInfo::Instance()));
    }
}
BENCHMARK(RecordsAndGameLoads)->Unit(benchmark::kMillisecond);

void BareTinyXmlParse(benchmark::State& state)
{
    Folder();
    kelvo::CProfileManager::Instance().Save();
    std::ifstream file(Folder() / "saves/profiles.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    kelvo::ScrambleText(text.data(), text.size());
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.FirstChildElement("data"));
    }
}
BENCHMARK(BareTinyXmlParse)->Unit(benchmark::kMillisecond);

}
