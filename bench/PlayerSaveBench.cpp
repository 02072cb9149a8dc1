// What a level start writes: the current profile's saved game, the profiles
// file and the records file, with 10 profiles whose level records keep 20
// animals each; the game allows itself 100 ms for the three (the counter
// "budget_ms"). Their loads are timed beside a bare TinyXML parse of the same
// profiles text, the least a reader of the file must do. The profiles file is
// made 1, 4, 16 and 32 MB large (by the number of campaign levels each
// profile keeps a record of) and each benchmark reports its processor time
// per MB ("ms_per_MB"): a cost that grows linearly keeps it flat across the
// sizes. The saves' flushes to disk, a wait of the same length for a file of
// any size, show in the wall time only.
#include <benchmark/benchmark.h>

#include <algorithm>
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
constexpr int32_t kAnimals = 20;
// A level's record with its animals takes about this many bytes of the file
// per profile; the level count for a size is worked out from it and the size
// actually written is what the per-MB cost divides by.
constexpr double kBytesPerLevel = 2135.0;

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
        return path;
    }();
    return folder;
}

std::filesystem::path ProfilesFile()
{
    return Folder() / "saves/profiles.xml";
}

// The per-user folder's profiles and records for a profiles file of about
// megabytes MB, made again when the size changes.
void Prepare(int64_t megabytes)
{
    static int64_t prepared = -1;
    Folder();
    if (prepared == megabytes)
        return;
    prepared = megabytes;
    int32_t levels = std::max(1, static_cast<int32_t>(megabytes * 1048576.0 / kBytesPerLevel / kProfiles));
    kelvo::CCampaign::m_Levels.assign(levels, kelvo::CCampaign::CLevelInfo());
    kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
    manager.m_CurrentProfile = nullptr;
    manager.m_Profiles.clear();
    kelvo::AnimalInfoT animal;
    animal.m_Id = "goldy";
    animal.m_Pos = Engine::Vector2(431.25f, 512.5f);
    for (int32_t p = 0; p < kProfiles; ++p) {
        manager.AddProfile("Player " + std::to_string(p), true);
        for (kelvo::CProfile::CProfileLevelInfo& info : manager.m_CurrentProfile->m_LevelInfos) {
            info.m_Score = 12345;
            info.SetAnimalsInfo(std::vector<kelvo::AnimalInfoT>(kAnimals, animal));
        }
    }
    kelvo::CRecordTable& records = kelvo::CRecordTable::Instance();
    for (int32_t game = 0; game < 30; ++game)
        records.AddGame(*manager.m_CurrentProfile, game * 100, 7);
    manager.Save();
}

// The size of the profiles file and the cost per MB of what one iteration did.
void ReportSize(benchmark::State& state)
{
    double megabytes = static_cast<double>(std::filesystem::file_size(ProfilesFile())) / 1048576.0;
    state.counters["profiles_MB"] = megabytes;
    state.counters["ms_per_MB"] = benchmark::Counter(static_cast<double>(state.iterations()) * megabytes * 1e-3,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void LevelStartSaves(benchmark::State& state)
{
    Prepare(state.range(0));
    kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
    for (auto _ : state) {
        manager.SaveCurrentGame(kelvo::CPlayerInfo::Instance());
        benchmark::DoNotOptimize(manager.Save());
        benchmark::DoNotOptimize(kelvo::CRecordTable::Instance().Save());
    }
    state.counters["budget_ms"] = 100;
    ReportSize(state);
}

// The profiles file read back, to set beside the bare parse of its text.
void ProfilesLoad(benchmark::State& state)
{
    Prepare(state.range(0));
    kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
    manager.Save();
    for (auto _ : state)
        manager.Load(0);
    ReportSize(state);
}

void RecordsAndGameLoads(benchmark::State& state)
{
    Prepare(state.range(0));
    kelvo::CProfileManager& manager = kelvo::CProfileManager::Instance();
    manager.SaveCurrentGame(kelvo::CPlayerInfo::Instance());
    kelvo::CRecordTable::Instance().Save();
    for (auto _ : state) {
        kelvo::CRecordTable::Instance().Load(0);
        benchmark::DoNotOptimize(manager.LoadCurrentGame(kelvo::CPlayerInfo::Instance()));
    }
}

void BareTinyXmlParse(benchmark::State& state)
{
    Prepare(state.range(0));
    kelvo::CProfileManager::Instance().Save();
    std::ifstream file(ProfilesFile(), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    kelvo::ScrambleText(text.data(), text.size());
    for (auto _ : state) {
        TiXmlDocument document;
        document.Parse(text.c_str());
        benchmark::DoNotOptimize(document.FirstChildElement("data"));
    }
    ReportSize(state);
}

// Each benchmark over the sizes in turn, so that the folder is made once per size.
void Sizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgName("MB")->Unit(benchmark::kMillisecond);
}

}

BENCHMARK(LevelStartSaves)->Arg(1)->Apply(Sizes);
BENCHMARK(ProfilesLoad)->Arg(1)->Apply(Sizes);
BENCHMARK(BareTinyXmlParse)->Arg(1)->Apply(Sizes);
BENCHMARK(RecordsAndGameLoads)->Arg(1)->Apply(Sizes);
BENCHMARK(LevelStartSaves)->Arg(4)->Apply(Sizes);
BENCHMARK(ProfilesLoad)->Arg(4)->Apply(Sizes);
BENCHMARK(BareTinyXmlParse)->Arg(4)->Apply(Sizes);
BENCHMARK(LevelStartSaves)->Arg(16)->Apply(Sizes);
BENCHMARK(ProfilesLoad)->Arg(16)->Apply(Sizes);
BENCHMARK(BareTinyXmlParse)->Arg(16)->Apply(Sizes);
BENCHMARK(LevelStartSaves)->Arg(32)->Apply(Sizes);
BENCHMARK(ProfilesLoad)->Arg(32)->Apply(Sizes);
BENCHMARK(BareTinyXmlParse)->Arg(32)->Apply(Sizes);
