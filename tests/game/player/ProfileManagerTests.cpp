/*
 * Drives the profile manager against real files in the Saves() folder and checks both the list in
 * memory and what lands on disk. The names and the current profile travel through Save and Load in
 * a scrambled profiles.xml, while the game of a profile goes through a save object into a numbered
 * file of its own. A tiny game type with one number stands in for the real game, and it has to be
 * registered before the first game is saved. Several tests damage or remove files to see which
 * state survives, relying on the second write of a file leaving the first as its backup.
 */
#include <filesystem>

#include "game/core/data/Base64.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "platform/AtomicFile.h"
#include "tests/game/player/PlayerFixture.h"

using kelvo::CProfile;
using kelvo::CProfileManager;

namespace {

// A game state that saves one row with a number and reads it back.
class TestGame : public kelvo::save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 4242;

    static void RegisterSaveType()
    {
        // Reading and writing are defined separately, so element and attribute must be spelled
        // alike in both lambdas and in the calls of Save and Load.
        kelvo::save::RegisterType(
            kTypeId, nullptr, [](kelvo::CXmlDataReader& reader) { reader.DefineColumn("test_game", "value", ""); },
            [](kelvo::CXmlDataWriter& writer) { writer.DefineAttribute("test_game", "value"); });
    }

    // Works only while a save is running and g_Writer is set. The row number it returns is what
    // Load is given later.
    int32_t Save() override { return kelvo::save::g_Writer->WriteRow("test_game", m_Value); }
    void Load(int32_t row) override
    {
        // GetRow answers 0 when the row does not exist. The exception turns that into a failed
        // load instead of a game with a stale value.
        if (kelvo::save::g_Reader->GetRow("test_game", row, m_Value) == 0)
            throw kelvo::CDataError("no test_game row");
    }

    int32_t m_Value = 0;
};

class Manager : public PlayerTest {
protected:
    static void SetUpTestSuite()
    {
        // Registered once for the suite rather than per test, after the base has done its own
        // setup.
        PlayerTest::SetUpTestSuite();
        TestGame::RegisterSaveType();
    }

    CProfileManager& m_Manager = CProfileManager::Instance();
};

TEST_F(Manager, OrderCurrentAndExactNames)
{
    m_Manager.AddProfile("Anna", false);
    m_Manager.AddProfile("Ben", true);
    m_Manager.AddProfile("anna", false);
    EXPECT_EQ(m_Manager.m_CurrentProfile->m_Name, "Ben");
    EXPECT_EQ(m_Manager.GetProfile(0)->m_Name, "Anna");
    EXPECT_EQ(m_Manager.GetProfile(2)->m_Name, "anna");
    // Valid indices run from 0 to 2 here. Outside of them GetProfile gives null and
    // SetCurrentIndex leaves the current profile alone.
    EXPECT_EQ(m_Manager.GetProfile(-1), nullptr);
    EXPECT_EQ(m_Manager.GetProfile(3), nullptr);
    m_Manager.SetCurrentIndex(3);
    m_Manager.SetCurrentIndex(-1);
    EXPECT_EQ(m_Manager.m_CurrentProfile->m_Name, "Ben");
    // Neither another letter case nor the beginning of a name is a match.
    EXPECT_EQ(m_Manager.FindProfile("ANNA"), nullptr);
    EXPECT_EQ(m_Manager.FindProfile("Ann"), nullptr);
    m_Manager.SelectProfile("anna");
    EXPECT_EQ(m_Manager.m_CurrentProfile, m_Manager.GetProfile(2));
    m_Manager.SelectProfile("nobody");
    EXPECT_EQ(m_Manager.m_CurrentProfile, m_Manager.GetProfile(2));

    // Save returns the row that Load takes, 0 here; a write that fails gives -1.
    ASSERT_EQ(m_Manager.Save(), 0);
    m_Manager.Load(0);
    ASSERT_EQ(m_Manager.GetProfileCount(), 3);
    EXPECT_EQ(m_Manager.GetProfile(1)->m_Name, "Ben");
    // The load rebuilds the list, so the current profile is compared with a freshly fetched
    // pointer.
    EXPECT_EQ(m_Manager.m_CurrentProfile, m_Manager.GetProfile(2));
}

TEST_F(Manager, ACurrentNameNoProfileHasLeavesNoneCurrent)
{
    m_Manager.AddProfile("Anna", true);
    ASSERT_EQ(m_Manager.Save(), 0);
    std::string text = Unscrambled(Saves() / "profiles.xml");
    std::string anna;
    kelvo::EncodeBase64(anna, "Anna");
    std::string other;
    kelvo::EncodeBase64(other, "Anne");
    // The name occurs twice, in the profile's own row and in the current attribute of the list
    // row, which comes last. rfind hits the latter, so the profile is still called Anna while the
    // file names Anne as current.
    text.replace(text.rfind(anna), anna.size(), other);
    WriteScrambled(Saves() / "profiles.xml", text);
    m_Manager.Load(0);
    EXPECT_EQ(m_Manager.GetProfileCount(), 1);
    EXPECT_EQ(m_Manager.m_CurrentProfile, nullptr);
}

TEST_F(Manager, WithoutAFileTheListIsEmpty)
{
    m_Manager.Load(0);
    EXPECT_EQ(m_Manager.GetProfileCount(), 0);
    EXPECT_EQ(m_Manager.m_CurrentProfile, nullptr);
    TestGame game;
    // Without a current profile, saving is a silent no-op and loading reports false. The folder
    // stays empty, so neither call creates a file.
    m_Manager.SaveCurrentGame(game);
    EXPECT_FALSE(m_Manager.LoadCurrentGame(game));
    EXPECT_TRUE(std::filesystem::is_empty(Saves()));
}

TEST_F(Manager, SavedGamesTakeTheSmallestFreeNumber)
{
    EXPECT_EQ(m_Manager.GetFreeSaveFileNumber(), 0);
    m_Manager.AddProfile("A", false);
    m_Manager.AddProfile("B", false);
    m_Manager.AddProfile("C", true);
    // Numbers 0 and 2 are in use, so the third profile gets the gap at 1 and not 3.
    m_Manager.GetProfile(0)->m_SaveFileNum = 0;
    m_Manager.GetProfile(1)->m_SaveFileNum = 2;
    TestGame game;
    game.m_Value = 77;
    m_Manager.SaveCurrentGame(game);
    CProfile& current = *m_Manager.m_CurrentProfile;
    EXPECT_EQ(current.m_SaveFileNum, 1);
    EXPECT_TRUE(current.m_IsSaved);
    EXPECT_EQ(current.m_SavePath, (Saves() / "1").string());
    EXPECT_NE(Unscrambled(Saves() / "1").find("<test_game value=\"77\"/>"), std::string::npos);

    // Later saves reuse the number, also after the profiles were read again.
    ASSERT_EQ(m_Manager.Save(), 0);
    m_Manager.Load(0);
    game.m_Value = 78;
    // Set after the reload and right before the save, so the 0 checked below comes from saving the
    // game. The reference from above is not used any more because Load has rebuilt the list.
    m_Manager.m_CurrentProfile->m_NewTrophyFlags = 5;
    m_Manager.SaveCurrentGame(game);
    EXPECT_EQ(m_Manager.m_CurrentProfile->m_SaveFileNum, 1);
    EXPECT_EQ(m_Manager.m_CurrentProfile->m_NewTrophyFlags, 0);
    TestGame loaded;
    EXPECT_TRUE(m_Manager.LoadCurrentGame(loaded));
    EXPECT_EQ(loaded.m_Value, 78);
}

TEST_F(Manager, AFailedWriteKeepsTheOldGame)
{
    CProfile& profile = AddCurrent("Anna");
    TestGame game;
    game.m_Value = 5;
    m_Manager.SaveCurrentGame(game);
    ASSERT_TRUE(profile.m_IsSaved);
    // A game whose save throws writes nothing, here or into the next file.
    class ThrowingGame : public TestGame {
    public:
        int32_t Save() override
        {
            // Writes its row first and throws afterwards, which leaves a half-finished document
            // behind. That row must not turn up in profiles.xml, the next file written.
            TestGame::Save();
            throw std::runtime_error("the game cannot be saved");
        }
    } broken;
    // The exception stops inside SaveGame and comes out as false; the earlier game with the value
    // 5 still counts as saved.
    EXPECT_FALSE(profile.SaveGame(broken));
    EXPECT_TRUE(profile.m_IsSaved);
    ASSERT_EQ(m_Manager.Save(), 0);
    EXPECT_EQ(Unscrambled(Saves() / "profiles.xml").find("test_game"), std::string::npos);
    TestGame loaded;
    EXPECT_TRUE(profile.LoadGame(loaded));
    EXPECT_EQ(loaded.m_Value, 5);

    // No folder to write to: no saved game.
    CProfile& other = AddCurrent("Ben");
    std::filesystem::remove_all(Saves());
    EXPECT_FALSE(other.SaveGame(game));
    EXPECT_FALSE(other.m_IsSaved);
    EXPECT_EQ(m_Manager.Save(), -1);
}

TEST_F(Manager, ADamagedSavedGameFallsBackToItsBackup)
{
    CProfile& profile = AddCurrent("Anna");
    TestGame game;
    game.m_Value = 1;
    ASSERT_TRUE(profile.SaveGame(game));
    game.m_Value = 2;
    // The second save moves the first to the backup: the file holds 2 and the backup 1, which is
    // the value loaded once the file is damaged.
    ASSERT_TRUE(profile.SaveGame(game));
    std::string const path = (Saves() / "0").string();
    Engine::Testing::WriteFile(path, "not a save");
    TestGame loaded;
    EXPECT_TRUE(profile.LoadGame(loaded));
    EXPECT_EQ(loaded.m_Value, 1);
    // The unreadable content is kept under another name, not thrown away.
    EXPECT_EQ(Engine::Testing::ReadFile(plat::DamagedFileName(path)), "not a save");

    // Neither loads: the profile has no saved game, and nothing is deleted.
    Engine::Testing::WriteFile(path, "not a save");
    Engine::Testing::WriteFile(plat::BackupFileName(path), "nor this");
    EXPECT_FALSE(profile.LoadGame(loaded));
    EXPECT_FALSE(profile.m_IsSaved);
    EXPECT_EQ(profile.m_SaveFileNum, -1);
    EXPECT_TRUE(profile.m_SavePath.empty());
    EXPECT_TRUE(std::filesystem::exists(plat::BackupFileName(path)));
}

TEST_F(Manager, DeletingAProfileDeletesOnlyItsSavedGame)
{
    TestGame game;
    m_Manager.AddProfile("A", true);
    m_Manager.SaveCurrentGame(game);
    // Saved twice so that a backup exists, whose removal is checked along with that of the file.
    m_Manager.SaveCurrentGame(game);
    m_Manager.AddProfile("B", true);
    m_Manager.SaveCurrentGame(game);
    Engine::Testing::WriteFile(Saves() / "keep.txt", "mine");
    ASSERT_TRUE(std::filesystem::exists(Saves() / "0.bak"));

    m_Manager.DeleteProfile("A");
    EXPECT_EQ(m_Manager.m_CurrentProfile->m_Name, "B");
    EXPECT_FALSE(std::filesystem::exists(Saves() / "0"));
    EXPECT_FALSE(std::filesystem::exists(Saves() / "0.bak"));
    EXPECT_TRUE(std::filesystem::exists(Saves() / "1"));
    // Names are matched exactly here too, so "b" deletes nothing.
    m_Manager.DeleteProfile("b");
    EXPECT_EQ(m_Manager.GetProfileCount(), 1);
    m_Manager.DeleteProfile("B");
    EXPECT_EQ(m_Manager.m_CurrentProfile, nullptr);
    EXPECT_EQ(m_Manager.GetProfileCount(), 0);
    EXPECT_FALSE(std::filesystem::exists(Saves() / "1"));
    EXPECT_TRUE(std::filesystem::exists(Saves() / "keep.txt"));
}

TEST_F(Manager, TheListHoldsAtMostItsLimit)
{
    for (size_t i = 0; i < CProfile::kMaxProfiles + 3; ++i)
        m_Manager.AddProfile(std::to_string(i), false);
    // The three surplus calls are ignored without an error.
    EXPECT_EQ(m_Manager.m_Profiles.size(), CProfile::kMaxProfiles);
}

TEST_F(Manager, ADamagedProfilesFileFallsBackToItsBackup)
{
    m_Manager.AddProfile("Anna", true);
    ASSERT_EQ(m_Manager.Save(), 0);
    m_Manager.AddProfile("Ben", true);
    ASSERT_EQ(m_Manager.Save(), 0);
    std::string const path = (Saves() / "profiles.xml").string();
    // Cut off in the middle of a tag. The backup dates from before Ben was added, so Anna is alone
    // and current again.
    Engine::Testing::WriteFile(path, "<?xml version=\"1.0\"?>\n<data>\n\t<profile");
    m_Manager.Load(0);
    ASSERT_EQ(m_Manager.GetProfileCount(), 1);
    EXPECT_EQ(m_Manager.m_CurrentProfile->m_Name, "Anna");
    EXPECT_TRUE(std::filesystem::exists(plat::DamagedFileName(path)));
}

}
