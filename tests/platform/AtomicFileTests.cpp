/*
 * Checks that a file replaced through WriteFileAtomically can be loaded again whatever happens on
 * the way. A write keeps the previous contents as a backup; LoadFileWithBackup tries the main
 * file, then the backup, and reports which one it used. An optional check on the bytes lets the
 * caller refuse a file. The last test kills a writing process at each step in turn and loads what
 * is left.
 */
#include "platform/AtomicFile.h"

#include "tests/support/ScratchFolder.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using Engine::Testing::ReadFile;

namespace {

class AtomicFileTest : public Engine::Testing::ScratchFolderTest {
protected:
    // The base class is constructed first, so m_Root is ready when this path is built from it.
    std::string const m_Path = (m_Root / "slot.dat").string();
};

TEST_F(AtomicFileTest, WriteReplacesAndKeepsThePreviousAsBackup)
{
    ASSERT_TRUE(plat::WriteFileAtomically(m_Path, "first"));
    // The first write has nothing to replace, so no backup appears until the second.
    EXPECT_FALSE(fs::exists(plat::BackupFileName(m_Path)));
    ASSERT_TRUE(plat::WriteFileAtomically(m_Path, "second"));
    EXPECT_EQ(ReadFile(m_Path), "second");
    EXPECT_EQ(ReadFile(plat::BackupFileName(m_Path)), "first");

    // Only the file and its backup remain: no temporary files are left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_Root), fs::directory_iterator()), 2);
    auto const permissions = fs::status(m_Path).permissions();
    EXPECT_EQ(permissions & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(AtomicFileTest, RefusedFileFallsBackToBackupAndIsKeptAsDamaged)
{
    ASSERT_TRUE(plat::WriteFileAtomically(m_Path, "good"));
    ASSERT_TRUE(plat::WriteFileAtomically(m_Path, "broken"));
    std::string contents;
    auto const accept = [](std::string const& bytes) { return bytes == "good"; };
    // The check refuses "broken" in the main file, so the load goes on to "good" in the backup.
    // The refused file is moved to the damaged name, which leaves the main path empty; loading
    // does not put the backup there.
    EXPECT_EQ(plat::LoadFileWithBackup(m_Path, contents, accept), plat::AtomicLoadSource::Backup);
    EXPECT_EQ(contents, "good");
    EXPECT_EQ(ReadFile(plat::DamagedFileName(m_Path)), "broken");
    EXPECT_FALSE(fs::exists(m_Path));
}

TEST_F(AtomicFileTest, LoadReportsWhereItFoundTheFile)
{
    // Starts with old text to show that a load which finds nothing also clears the output.
    std::string contents = "stale";
    EXPECT_EQ(plat::LoadFileWithBackup(m_Path, contents), plat::AtomicLoadSource::None);
    EXPECT_EQ(contents, "");

    ASSERT_TRUE(plat::WriteFileAtomically(m_Path, "only"));
    EXPECT_EQ(plat::LoadFileWithBackup(m_Path, contents), plat::AtomicLoadSource::Main);
    EXPECT_EQ(contents, "only");

    // Both refused: nothing is loaded, and the backup is left where it was.
    ASSERT_TRUE(plat::WriteFileAtomically(m_Path, "next"));
    EXPECT_EQ(plat::LoadFileWithBackup(m_Path, contents, [](std::string const&) { return false; }),
        plat::AtomicLoadSource::None);
    EXPECT_TRUE(fs::exists(plat::BackupFileName(m_Path)));
}

TEST_F(AtomicFileTest, WriteIntoMissingFolderFails)
{
    // The folder is not created on demand; the write returns false.
    EXPECT_FALSE(plat::WriteFileAtomically((m_Root / "absent" / "slot.dat").string(), "x"));
}

// The hook is given only the step it has reached, so the step to stop at is passed through this
// variable. It must be set before the child process starts.
plat::AtomicWriteStep gKillStep;

void KillAtStep(plat::AtomicWriteStep step)
{
    if (step == gKillStep)
        std::raise(SIGKILL);
}

// A process killed after any step of a write leaves the old or the new file
// loadable, never a mix and never nothing.
TEST_F(AtomicFileTest, KilledWriterLeavesOldOrNewFile)
{
    // Different letters and lengths, so that a cut-off or mixed file equals neither.
    std::string const oldContents(10000, 'o');
    std::string const newContents(20000, 'n');
    for (int step = static_cast<int>(plat::AtomicWriteStep::TemporaryCreated);
         step <= static_cast<int>(plat::AtomicWriteStep::FolderFlushed); ++step) {
        SCOPED_TRACE(step);
        for (bool const hadBackup : { false, true }) {
            // The killed writer of the round before may have left temporary files or a backup,
            // which could change the result of this one.
            fs::remove_all(m_Root);
            fs::create_directories(m_Root);
            if (hadBackup) {
                ASSERT_TRUE(plat::WriteFileAtomically(m_Path, "older"));
            }
            ASSERT_TRUE(plat::WriteFileAtomically(m_Path, oldContents));

            gKillStep = static_cast<plat::AtomicWriteStep>(step);
            // The hook is set inside the child, so the writes of the test itself are not stopped.
            // If no step raises the signal, the exit with 0 makes the expectation fail.
            EXPECT_EXIT(
                {
                    plat::SetAtomicWriteHook(KillAtStep);
                    plat::WriteFileAtomically(m_Path, newContents);
                    std::exit(0);
                },
                ::testing::KilledBySignal(SIGKILL), "");

            std::string contents;
            // The "older" contents are refused too, so falling back to a backup from two writes
            // ago would count as a loss.
            auto const whole = [&](std::string const& bytes) { return bytes == oldContents || bytes == newContents; };
            EXPECT_NE(plat::LoadFileWithBackup(m_Path, contents, whole), plat::AtomicLoadSource::None);
            EXPECT_TRUE(contents == oldContents || contents == newContents);
            // From the rename on, the main file must hold the new contents. Before that step
            // either version is accepted.
            if (step >= static_cast<int>(plat::AtomicWriteStep::Renamed)) {
                EXPECT_EQ(contents, newContents);
            }
        }
    }
}

}
