#include "game/core/text/FileWatcher.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/ScratchFolder.h"

namespace {

TEST(FileWatcherTest, PollingModeRecordsEachFileOnce)
{
    Engine::Testing::ScratchFolder folder;
    std::string const file = folder.Write("strings.xml", "<strings/>");
    kelvo::CFileWatcher watcher(false);
    EXPECT_TRUE(watcher.AddFile(file));
    EXPECT_TRUE(watcher.AddFile(file, true));
    // The second add found the record: its changed flag stays as the first made it.
    EXPECT_FALSE(watcher.IsChanged(file));

    // A file that cannot be read: false, and the record stays (a second add says true).
    std::string const missing = folder.Path("absent.xml");
    EXPECT_FALSE(watcher.AddFile(missing, true));
    EXPECT_TRUE(watcher.AddFile(missing));
    EXPECT_TRUE(watcher.IsChanged(missing));
    EXPECT_FALSE(watcher.IsChanged(folder.Path("never added")));
}

TEST(FileWatcherTest, WatchThreadSeesAChangeAndStopsAtOnce)
{
    Engine::Testing::ScratchFolder folder;
    std::string const file = folder.Write("strings.xml", "<strings/>");
    auto const start = std::filesystem::last_write_time(file);
    auto const started = std::chrono::steady_clock::now();
    {
        kelvo::CFileWatcher watcher(true);
        ASSERT_TRUE(watcher.AddFile(file));
        ASSERT_TRUE(watcher.AddFile(folder.Write("other.xml", "")));
        // Let the thread remember the first time, then change it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        std::filesystem::last_write_time(file, start + std::chrono::hours(1));
        auto const deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!watcher.IsChanged(file) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_TRUE(watcher.IsChanged(file));
        EXPECT_FALSE(watcher.IsChanged(folder.Path("other.xml")));
    }
    // The watcher's end woke its threads instead of waiting out their sleep.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
}

}
