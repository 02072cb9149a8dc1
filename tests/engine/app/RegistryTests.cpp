// The application's settings through the settings files, and their recording
// and replay.
#include "engine/app/AppBase.h"
#include "platform/Settings.h"
#include "tests/support/UserFolders.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace Engine::Testing;

namespace {

class SettingsApp : public AppBase {
public:
    SettingsApp()
    {
        m_CommandLineParsed = true;
        // Each backslash in the key becomes a folder level, so the settings land two folders down,
        // where KeyFile looks; the trailing one adds nothing.
        m_RegKey = "Halvane Studio\\Floeward 2\\";
    }
};

class RegistryTest : public UserFoldersTest {
protected:
    std::filesystem::path KeyFile() const { return Config() / "Halvane Studio" / "Floeward 2" / "settings.txt"; }
};

TEST_F(RegistryTest, TheApplicationsSettingsRoundTripThroughTheFile)
{
    {
        SettingsApp app;
        // Volumes are stored as whole hundredths and cut, not rounded: 0.999 becomes 99 in the
        // file and reads back as 0.99.
        app.m_MusicVolume = 0.999;
        app.m_SfxVolume = 0.5;
        // Automatic mutes are left out of the file: 2 mutes with 1 automatic store 1.
        app.m_MuteCount = 2;
        app.m_AutoMuteCount = 1;
        app.m_IsWindowed = false;
        app.m_PreferredX = -20;
        app.m_PreferredY = 40;
        app.m_WaitForVSync = true;
        app.WriteToRegistry();
    }
    std::string file = ReadFile(KeyFile());
    EXPECT_NE(file.find("MusicVolume=dword:99\n"), std::string::npos) << file;
    // A regular write clears the in-progress mark, which the next reader takes as a graceful
    // shutdown.
    EXPECT_NE(file.find("InProgress=dword:0\n"), std::string::npos) << file;

    SettingsApp app;
    app.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(app.m_MusicVolume, 0.99);
    EXPECT_DOUBLE_EQ(app.m_SfxVolume, 0.5);
    EXPECT_EQ(app.m_MuteCount, 1);
    EXPECT_FALSE(app.m_IsWindowed);
    EXPECT_EQ(app.m_PreferredX, -20);
    EXPECT_EQ(app.m_PreferredY, 40);
    EXPECT_TRUE(app.m_WaitForVSync);
    EXPECT_TRUE(app.m_LastShutdownWasGraceful);
    EXPECT_TRUE(app.m_SaveRegistryAtExit);
    // Reading marks the run as in progress, so a crash shows at the next start.
    EXPECT_NE(ReadFile(KeyFile()).find("InProgress=dword:1\n"), std::string::npos);
    // The second application has read but not written its settings back, so its mark is still 1
    // when this one starts.
    SettingsApp next;
    next.ReadFromRegistry();
    EXPECT_FALSE(next.m_LastShutdownWasGraceful);
}

TEST_F(RegistryTest, ADamagedSettingsFileGivesTheDefaults)
{
    // One bad line discards the whole file: the valid volume of 10 before it would read as 0.10,
    // yet the default of 0.85 stays.
    WriteFile(KeyFile(), "MusicVolume=dword:10\nthis is not a setting\n");
    SettingsApp app;
    app.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(app.m_MusicVolume, 0.85);
    EXPECT_EQ(app.m_PreferredX, -1);
    EXPECT_TRUE(app.m_IsWindowed);
    int32_t value = 0;
    EXPECT_TRUE(app.RegistryReadInteger("InProgress", &value));
    EXPECT_EQ(value, 1);
}

TEST_F(RegistryTest, AValueOfAnotherTypeLeavesTheFieldAlone)
{
    SettingsApp app;
    // An integer is expected under this name; the string is found but not converted, so the
    // default stays.
    app.RegistryWriteString("MusicVolume", "loud");
    app.ReadFromRegistry();
    EXPECT_DOUBLE_EQ(app.m_MusicVolume, 0.85);
}

TEST_F(RegistryTest, WithoutAKeyNothingIsReadWrittenOrRecorded)
{
    SettingsApp app;
    app.m_RegKey.clear();
    app.m_RecordingDemoBuffer = true;
    app.WriteToRegistry();
    app.ReadFromRegistry();
    int32_t value = 0;
    EXPECT_FALSE(app.RegistryReadInteger("MusicVolume", &value));
    // Recording is on, yet calls that fail for want of a key leave no entry.
    EXPECT_EQ(app.m_DemoBuffer.GetByteLength(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(Config()));
}

TEST_F(RegistryTest, ATextTableEntryReplacesTheKey)
{
    SettingsApp app;
    app.SetString("RegistryKey", u"Other Studio\\Other Game");
    app.ReadFromRegistry();
    EXPECT_EQ(app.m_RegKey, "Other Studio\\Other Game");
    // The file exists because reading writes the in-progress mark. It lies under the new key, so
    // the switch has to happen before that write.
    EXPECT_TRUE(std::filesystem::exists(Config() / "Other Studio" / "Other Game" / "settings.txt"));
}

TEST_F(RegistryTest, ANameWithABackslashAddressesASubKey)
{
    SettingsApp app;
    app.RegistryWriteString("Test3D\\RuntimeError", "no device");
    EXPECT_NE(ReadFile(KeyFile().parent_path() / "Test3D" / "settings.txt").find("RuntimeError=sz:no device"),
        std::string::npos);
    uint8_t text[32] = {};
    uint32_t type = 0;
    // The size goes in as the buffer's room (32) and comes out as the bytes stored (9 for this
    // text, with no terminator counted). That is why it is set again before the second read.
    uint32_t size = sizeof text;
    ASSERT_TRUE(app.RegistryReadKey("Test3D\\RuntimeError", &type, text, &size));
    EXPECT_EQ(type, plat::REG_SZ);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text), size), "no device");
    app.RegistryEraseValue("Test3D\\RuntimeError");
    size = sizeof text;
    EXPECT_FALSE(app.RegistryReadKey("Test3D\\RuntimeError", &type, text, &size));
}

TEST_F(RegistryTest, AReplayAnswersFromTheRecordingAndLeavesTheFilesAlone)
{
    Buffer recording;
    {
        SettingsApp app;
        app.m_RecordingDemoBuffer = true;
        app.RegistryWriteInteger("Score", 1234);
        int32_t score = 0;
        ASSERT_TRUE(app.RegistryReadInteger("Score", &score));
        ASSERT_FALSE(app.RegistryReadInteger("Missing", &score));
        app.RegistryWriteString("Name", "a long name that will not fit");
        recording.AssignBytes(app.m_DemoBuffer.GetBytes(), app.m_DemoBuffer.GetByteLength());
    }
    // Emptying the folder leaves the recording as the only source of answers and lets the later
    // check show that a replay writes no file.
    std::filesystem::remove_all(Config());
    std::filesystem::create_directories(Config());

    SettingsApp replay;
    replay.m_PlayingDemoBuffer = true;
    replay.m_DemoBuffer.AssignBytes(recording.GetBytes(), recording.GetByteLength());
    // A replay must make the same kinds of call in the same order, but the values written may
    // differ: 1 here against 1234 recorded, and the read below still gives 1234.
    replay.RegistryWriteInteger("Score", 1);
    int32_t score = 0;
    ASSERT_TRUE(replay.RegistryReadInteger("Score", &score));
    EXPECT_EQ(score, 1234);
    EXPECT_FALSE(replay.RegistryReadInteger("Missing", &score));
    replay.RegistryWriteString("Name", "x");
    EXPECT_FALSE(replay.m_DemoBroken);
    EXPECT_TRUE(std::filesystem::is_empty(Config()));
    // Once the window was closed the recording is not read any more.
    replay.m_ClosedByUser = true;
    EXPECT_FALSE(replay.RegistryReadInteger("Score", &score));
}

TEST_F(RegistryTest, AReplayedValueNeverLandsPastTheCallersBuffer)
{
    Buffer recording;
    {
        SettingsApp app;
        app.m_RecordingDemoBuffer = true;
        app.RegistryWriteString("Name", "twelve bytes");
        uint8_t buffer[64];
        uint32_t type = 0;
        uint32_t size = sizeof buffer;
        ASSERT_TRUE(app.RegistryReadKey("Name", &type, buffer, &size));
        recording.AssignBytes(app.m_DemoBuffer.GetBytes(), app.m_DemoBuffer.GetByteLength());
    }
    SettingsApp replay;
    replay.m_PlayingDemoBuffer = true;
    replay.m_DemoBuffer.AssignBytes(recording.GetBytes(), recording.GetByteLength());
    // The recording starts with a write, so the replay has to make one before its read matches;
    // the text itself does not matter.
    replay.RegistryWriteString("Name", "");
    uint8_t small[4] = { 1, 2, 3, 4 };
    uint32_t type = 0;
    uint32_t size = sizeof small;
    // The recorded text has 12 bytes and the buffer 4, so the read fails without a partial copy
    // and the size stays at 4.
    EXPECT_FALSE(replay.RegistryReadKey("Name", &type, small, &size));
    EXPECT_EQ(small[0], 1);
    EXPECT_EQ(size, 4u);
}

TEST_F(RegistryTest, AReplayThatAsksOtherQuestionsThanTheRecordingStops)
{
    Buffer recording;
    {
        SettingsApp app;
        app.m_RecordingDemoBuffer = true;
        app.RegistryWriteInteger("Score", 5);
        recording.AssignBytes(app.m_DemoBuffer.GetBytes(), app.m_DemoBuffer.GetByteLength());
    }
    SettingsApp replay;
    replay.m_PlayingDemoBuffer = true;
    replay.m_DemoBuffer.AssignBytes(recording.GetBytes(), recording.GetByteLength());
    int32_t score = 0;
    EXPECT_FALSE(replay.RegistryReadInteger("Score", &score)); // the recording holds a write here
    EXPECT_TRUE(replay.m_DemoBroken);
    // The break is lasting: a later read fails too instead of searching on for a match.
    EXPECT_FALSE(replay.RegistryReadInteger("Score", &score));
}

}
