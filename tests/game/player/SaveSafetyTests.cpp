/*
 * Proves that the saved files outlive a process killed in mid-write and that damaged or hostile
 * files load into valid values. The crash tests hand a writer and a reader to CheckEveryStep,
 * which writes generation 1, lets a child die while writing generation 2 and reads back what the
 * disc holds. The hostile tests put a prepared file in place, load it, then save and reset,
 * comparing all regular files outside the saves folder before and after. The profile manager and
 * the record table are singletons, so their state outlives each pass and the tests clear or
 * replace it themselves.
 */
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "game/core/save/SaveFile.h"
#include "platform/AtomicFile.h"
#include "tests/game/player/PlayerFixture.h"

using kelvo::CPlayerInfo;
using kelvo::CProfile;
using kelvo::CProfileManager;
using kelvo::CRecordTable;

namespace {

// Set by the parent before the death test starts its child, which reads it in the hook.
plat::AtomicWriteStep gKillStep;

void KillAtStep(plat::AtomicWriteStep step)
{
    // SIGKILL cannot be caught, so no destructor, exit handler or buffer flush runs and the disc
    // stays as it was at this step.
    if (step == gKillStep)
        std::raise(SIGKILL);
}

class SaveCrashSafety : public PlayerTest {
protected:
    // For every step of a write: the old file is written, a child process
    // killed at that step writes the new one, and the parent finds one of the
    // two whole (the new one once the rename happened).
    void CheckEveryStep(std::function<void(int)> const& write, std::function<int()> const& readGeneration)
    {
        // Counts through the enum by value, so the steps must stay consecutive and in the order a
        // write takes them.
        for (int step = static_cast<int>(plat::AtomicWriteStep::TemporaryCreated);
             step <= static_cast<int>(plat::AtomicWriteStep::FolderFlushed); ++step) {
            SCOPED_TRACE(step);
            // Starts from an empty folder, so nothing left by the child killed in the previous
            // pass can affect this one.
            std::filesystem::remove_all(Saves());
            std::filesystem::create_directories(Saves());
            write(1);
            gKillStep = static_cast<plat::AtomicWriteStep>(step);
            // The hook and the changes of write(2) live in the child's memory only; the parent
            // shares just the files. If the step is never reached, the child ends with exit(0) and
            // the expectation fails, so this also proves that each step calls the hook.
            EXPECT_EXIT(
                {
                    plat::SetAtomicWriteHook(KillAtStep);
                    write(2);
                    std::exit(0);
                },
                ::testing::KilledBySignal(SIGKILL), "");
            int const generation = readGeneration();
            EXPECT_TRUE(generation == 1 || generation == 2) << generation;
            if (step >= static_cast<int>(plat::AtomicWriteStep::Renamed)) {
                EXPECT_EQ(generation, 2);
            }
        }
    }
};

TEST_F(SaveCrashSafety, TheProfilesFile)
{
    CProfileManager& manager = CProfileManager::Instance();
    // Generation g holds g * 10 profiles, each with its name and score.
    auto const write = [&](int generation) {
        manager.m_Profiles.clear();
        // The current profile points into the list just cleared, so it must not outlive it.
        manager.m_CurrentProfile = nullptr;
        for (int i = 0; i < generation * 10; ++i) {
            manager.AddProfile(std::to_string(generation) + "-" + std::to_string(i), true);
            // AddProfile has made the new profile the current one. Generation 2 with i = 5 gives
            // the name "2-5" and the score 2005.
            manager.m_CurrentProfile->GetLevelInfo(3)->m_Score = generation * 1000 + i;
        }
        manager.Save();
    };
    auto const read = [&] {
        manager.Load(0);
        // Ten profiles give 1, twenty give 2. A list of generation 2 cut to 15 would also give 1,
        // but then the names below would not match.
        int const generation = manager.GetProfileCount() / 10;
        for (int i = 0; i < manager.GetProfileCount(); ++i) {
            CProfile const& profile = *manager.GetProfile(i);
            EXPECT_EQ(profile.m_Name, std::to_string(generation) + "-" + std::to_string(i));
            EXPECT_EQ(profile.GetLevelInfo(3)->m_Score, generation * 1000 + i);
        }
        // The profile added last was current when the file was saved, and must be so again after
        // loading.
        EXPECT_EQ(manager.m_CurrentProfile, manager.GetProfile(manager.GetProfileCount() - 1));
        return generation;
    };
    CheckEveryStep(write, read);
}

TEST_F(SaveCrashSafety, TheRecordsFile)
{
    CRecordTable& table = CRecordTable::Instance();
    CProfile profile("Anna");
    // Generation g queues g * 7 games of score g (put in place, since AddGame
    // would save after each).
    auto const write = [&](int generation) {
        table.Reset();
        table.m_SendQueue.clear();
        CRecordTable::CRecord game;
        game.m_Name = profile.m_Name;
        game.m_Score = generation;
        table.m_SendQueue.assign(static_cast<size_t>(generation * 7), game);
        // The local table carries the generation too, so a file mixing old and new parts is
        // noticed.
        table.m_Local[0] = game;
        table.Save();
    };
    auto const read = [&] {
        // The parent still holds generation 1 from write(1); without emptying the table, a load
        // that read nothing would pass.
        table.Reset();
        table.m_SendQueue.clear();
        table.Load(0);
        int const generation = static_cast<int>(table.m_SendQueue.size()) / 7;
        for (CRecordTable::CRecord const& record : table.m_SendQueue)
            EXPECT_EQ(record.m_Score, generation);
        EXPECT_EQ(table.m_Local[0].m_Score, generation);
        return generation;
    };
    CheckEveryStep(write, read);
}

// The hostile files of tests/data/player/hostile: each loads without harm, and
// saving, resetting and deleting afterwards touch nothing outside the saves
// folder.
class SaveHostileInput : public PlayerTest {
protected:
    SaveHostileInput()
    {
        Engine::Testing::WriteFile(m_Sentinel, "sentinel");
        Engine::Testing::WriteFile(m_Root / "app" / "sentinel.txt", "sentinel");
    }

    // The file's text with "@SENTINEL@" naming the sentinel outside the saves.
    std::string Hostile(std::string const& name) const
    {
        std::string text
            = Engine::Testing::ReadFile(std::filesystem::path(FLOEWARD_TEST_DATA) / "player/hostile" / name);
        EXPECT_FALSE(text.empty()) << name;
        // 10 is the length of the marker. The search begins anew after each replacement and ends
        // when no marker is left.
        for (size_t at = text.find("@SENTINEL@"); at != std::string::npos; at = text.find("@SENTINEL@"))
            text.replace(at, 10, m_Sentinel.string());
        return text;
    }

    // Every file outside the saves folder with its contents.
    std::map<std::string, std::string> Outside() const
    {
        std::map<std::string, std::string> files;
        // rfind from position 0 tests for a leading match, which leaves out the saves folder.
        // Comparing two of these maps shows files created, removed or changed.
        for (auto const& entry : std::filesystem::recursive_directory_iterator(m_Root)) {
            if (entry.path().string().rfind(Saves().string(), 0) == 0 || !entry.is_regular_file())
                continue;
            files[entry.path().string()] = Engine::Testing::ReadFile(entry.path());
        }
        return files;
    }

    // Initialised after the base class has set m_Root and before the constructor body writes to
    // it.
    std::filesystem::path const m_Sentinel = m_Root / "sentinel.txt";
};

TEST_F(SaveHostileInput, ProfilesFiles)
{
    char const* const files[] = { "profiles_truncated.xml", "profiles_unscrambled.xml", "profiles_save_path_quote.xml",
        "profiles_save_path_dotdot.xml", "profiles_save_path_absolute.xml", "profiles_save_number_twice.xml",
        "profiles_save_number_out_of_range.xml", "profiles_play_time_nan.xml" };
    CProfileManager& manager = CProfileManager::Instance();
    CPlayerInfo& player = Player();
    for (char const* name : files) {
        SCOPED_TRACE(name);
        std::filesystem::remove_all(Saves());
        std::filesystem::create_directories(Saves());
        std::string const text = Hostile(name);
        // This one is stored as plain text, so the loader meets a file without the scrambling it
        // expects.
        if (std::string(name) == "profiles_unscrambled.xml")
            Engine::Testing::WriteFile(Saves() / "profiles.xml", text);
        else
            WriteScrambled(Saves() / "profiles.xml", text);
        std::map<std::string, std::string> const before = Outside();

        manager.Load(0);
        std::set<int32_t> numbers;
        for (CProfile const& profile : manager.m_Profiles) {
            EXPECT_EQ(profile.m_LevelInfos.size(), static_cast<size_t>(kLevels));
            EXPECT_GE(profile.m_MaxLevel, 0);
            EXPECT_LT(profile.m_MaxLevel, kLevels);
            EXPECT_GE(profile.m_PlayTime, 0.0f);
            // -1 stands for no number and may repeat; any other number must be in range and belong
            // to one profile only.
            if (profile.m_SaveFileNum != -1) {
                EXPECT_GE(profile.m_SaveFileNum, 0);
                EXPECT_LE(profile.m_SaveFileNum, CProfile::kMaxSaveFileNum);
                EXPECT_TRUE(numbers.insert(profile.m_SaveFileNum).second);
            }
        }
        // A saved game that is not there loads as none.
        if (manager.m_CurrentProfile) {
            // The folder was emptied above and holds only the profiles file.
            EXPECT_FALSE(manager.LoadCurrentGame(player));
        }
        for (int32_t i = 0; i < manager.GetProfileCount(); ++i) {
            manager.SetCurrentIndex(i);
            manager.SaveCurrentGame(player);
            manager.m_CurrentProfile->ResetSavedGame();
            manager.SaveCurrentGame(player);
        }
        manager.Save();
        // Deleting the first until none is left also empties the singleton for the next file.
        while (manager.GetProfileCount() > 0)
            manager.DeleteProfile(manager.GetProfile(0)->m_Name);
        EXPECT_EQ(Outside(), before);
        EXPECT_EQ(Engine::Testing::ReadFile(m_Sentinel), "sentinel");
    }
}

TEST_F(SaveHostileInput, SavedGames)
{
    CProfile& profile = AddCurrent("Anna");
    CPlayerInfo& player = Player();
    for (char const* name : { "game_two_bonus_counts.xml", "game_level_2000000000.xml" }) {
        SCOPED_TRACE(name);
        // The file name is the number given to the profile below.
        WriteScrambled(Saves() / "0", Hostile(name));
        profile.m_SaveFileNum = 0;
        profile.m_IsSaved = true;
        std::map<std::string, std::string> const before = Outside();
        // A fresh player keeps values of the previous file from passing for loaded ones.
        player = CPlayerInfo();
        profile.LoadGame(player);
        EXPECT_TRUE(player.m_LevelNumber == 0 || player.m_LevelNumber == kLevels - 1);
        EXPECT_EQ(player.m_Statistic.m_PlayTime, 0.0f);
        EXPECT_EQ(player.m_BonusCount.size(), 5u);
        EXPECT_GE(CPlayerInfo::s_LevelStartState.m_LevelNumber, 0);
        EXPECT_LT(player.m_StartLevel, kLevels);
        profile.SaveGame(player);
        profile.ResetSavedGame();
        EXPECT_EQ(Outside(), before);
    }
}

TEST_F(SaveHostileInput, RecordsFile)
{
    WriteScrambled(Saves() / "records.xml", Hostile("records_500_local.xml"));
    std::map<std::string, std::string> const before = Outside();
    CRecordTable& table = CRecordTable::Instance();
    table.Load(0);
    // The local table keeps its ten rows whatever the file holds, while the queue takes 500
    // entries.
    EXPECT_EQ(table.m_Local.size(), 10u);
    EXPECT_EQ(table.m_LastRecord, -1);
    EXPECT_EQ(table.m_SendQueue.size(), 500u);
    EXPECT_EQ(table.Save(), 0);
    EXPECT_EQ(Outside(), before);
}

}
