/*
 * Checks that a saved game survives a round trip, damage to its file and a process killed in the
 * middle of writing. A test builds a small game, lets WriteSaveFile call its Save and LoadSaveFile
 * its Load, and compares the loaded objects with the saved ones. When the current file cannot be
 * loaded, the previous save is expected in its place, so several tests write two generations whose
 * names and sizes tell them apart.
 */
#include "game/core/save/SaveFile.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>

#include "game/core/data/ScrambleText.h"
#include "platform/AtomicFile.h"
#include "tests/game/core/SaveTypes.h"
#include "tests/support/ScratchFolder.h"

namespace {

using savetest::CGameRoot;
using savetest::CMapScreen;
using savetest::CRecord;

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registration has to come before saving or loading, because a saved reference names its
        // type by number and an unregistered number cannot be loaded.
        savetest::RegisterSaveTypes();
        m_Path = m_Folder.Path("game.sav");
    }

    // A game on its map screen with count records, each named after the generation.
    static CGameRoot MakeGame(std::string const& generation, int count)
    {
        CGameRoot game;
        auto map = std::make_unique<CMapScreen>();
        // The screen repeats the number of records, so a file that mixed the screen of one save
        // with the records of another would be noticed.
        map->m_LightDot = count;
        map->m_NewGame = false;
        game.m_Screen = std::move(map);
        for (int index = 0; index < count; ++index) {
            CRecord record;
            record.m_Name = generation + std::to_string(index);
            record.m_Score = index * 100;
            record.m_Levels = { index, index + 1 };
            game.m_Records.push_back(record);
        }
        return game;
    }

    bool Write(CGameRoot& game) const
    {
        return kelvo::save::WriteSaveFile(m_Path, [&game] { game.Save(); });
    }

    bool Read(CGameRoot& game, std::string& error) const
    {
        return kelvo::save::LoadSaveFile(
            m_Path, [&game] { game.Load(0); }, error);
    }

    Engine::Testing::ScratchFolder m_Folder;
    std::string m_Path;
};

TEST_F(SaveFileTest, ObjectsAndTheirReferencesLoadBack)
{
    CGameRoot saved = MakeGame("ann", 3);
    ASSERT_TRUE(Write(saved));
    // The file is scrambled on disk.
    EXPECT_EQ(Engine::Testing::ReadFile(m_Path).find("record"), std::string::npos);

    CGameRoot loaded;
    std::string error;
    ASSERT_TRUE(Read(loaded, error)) << error;
    // The cast gives null for an empty screen and for another type, so the next check also proves
    // that the right class was created.
    auto const* map = dynamic_cast<CMapScreen*>(loaded.m_Screen.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_LightDot, 3);
    EXPECT_FALSE(map->m_NewGame);
    ASSERT_EQ(loaded.m_Records.size(), 3u);
    EXPECT_EQ(loaded.m_Records[2].m_Name, "ann2");
    EXPECT_EQ(loaded.m_Records[2].m_Score, 200);
    EXPECT_EQ(loaded.m_Records[2].m_Levels, (std::vector<int32_t>{ 2, 3 }));
}

// A damaged save is refused as a whole, kept aside, and the previous save loads.
TEST_F(SaveFileTest, DamagedSaveFallsBackToThePreviousOne)
{
    CGameRoot older = MakeGame("old", 1);
    ASSERT_TRUE(Write(older));
    CGameRoot newer = MakeGame("new", 2);
    // The second write turns the first save into the previous one, which is what each damaged file
    // below has to fall back to.
    ASSERT_TRUE(Write(newer));

    struct Damage {
        char const* m_Name;
        std::string m_Text;
    };
    // A reference is a type number and an object number, each closed by a blank. The second text
    // is well-formed XML and fails only when type 77, which is not registered, has to be created.
    Damage const damages[] = {
        { "cut short", "<?xml version=\"1.0\"?>\n<data>\n\t<game screen=\"2 0 \" records=\"0 " },
        { "unknown type", "<?xml version=\"1.0\"?>\n<data>\n\t<game screen=\"77 0 \" records=\" \"/>\n</data>" },
        { "empty", "" },
    };
    for (Damage const& damage : damages) {
        SCOPED_TRACE(damage.m_Name);
        std::string text = damage.m_Text;
        // Save files are scrambled on disk, so the damaged text must be too. Otherwise each case
        // would already fail as unreadable XML and the unknown type would never be reached.
        kelvo::ScrambleText(text.data(), text.size());
        m_Folder.Write("game.sav", text);

        CGameRoot loaded;
        std::string error;
        ASSERT_TRUE(Read(loaded, error)) << error;
        ASSERT_EQ(loaded.m_Records.size(), 1u);
        // The newer save was overwritten by the damage, so the record must be "old0" and not
        // "new0".
        EXPECT_EQ(loaded.m_Records[0].m_Name, "old0");
        // The damaged bytes are kept unchanged under their own name, and each pass replaces what
        // the pass before left there.
        EXPECT_EQ(Engine::Testing::ReadFile(plat::DamagedFileName(m_Path)), text);
    }
}

TEST_F(SaveFileTest, NothingToLoadIsReported)
{
    CGameRoot loaded;
    std::string error;
    EXPECT_FALSE(Read(loaded, error));
    EXPECT_NE(error.find(m_Path), std::string::npos) << error;

    // This text is neither scrambled nor XML, and there is no previous save to fall back to, so
    // the parser's complaint is what gets reported.
    m_Folder.Write("game.sav", "not a save");
    EXPECT_FALSE(Read(loaded, error));
    EXPECT_NE(error.find("Unable to load XML document into the parser"), std::string::npos) << error;
}

// The step at which KillAtStep strikes. It is set before the death test starts, so that the child
// process sees it.
plat::AtomicWriteStep gKillStep;

void KillAtStep(plat::AtomicWriteStep step)
{
    // SIGKILL cannot be caught, so no destructor, buffer flush or exit handler gets a chance to
    // tidy up the half-written files.
    if (step == gKillStep)
        std::raise(SIGKILL);
}

// A process killed at any step of writing a save leaves the old or the new save
// loadable, never a mix of the two.
TEST_F(SaveFileTest, KilledWhileSavingLeavesTheOldOrTheNewSave)
{
    // Counting through the steps as numbers relies on the enumerators being consecutive from
    // TemporaryCreated to FolderFlushed.
    for (int step = static_cast<int>(plat::AtomicWriteStep::TemporaryCreated);
         step <= static_cast<int>(plat::AtomicWriteStep::FolderFlushed); ++step) {
        SCOPED_TRACE(step);
        // Each step starts in an empty folder, so that files left by the child killed before
        // cannot be the ones that load.
        std::filesystem::remove_all(m_Folder.Path());
        std::filesystem::create_directories(m_Folder.Path());
        CGameRoot older = MakeGame("old", 40);
        ASSERT_TRUE(Write(older));

        gKillStep = static_cast<plat::AtomicWriteStep>(step);
        // The block runs in a child process, so the hook and the kill do not touch the test
        // itself. If the step is never reached, the child exits with 0 and the expectation fails.
        EXPECT_EXIT(
            {
                plat::SetAtomicWriteHook(KillAtStep);
                CGameRoot newer = MakeGame("new", 60);
                Write(newer);
                std::exit(0);
            },
            ::testing::KilledBySignal(SIGKILL), "");

        CGameRoot loaded;
        std::string error;
        ASSERT_TRUE(Read(loaded, error)) << error;
        std::string const generation = loaded.m_Records.size() == 60 ? "new" : "old";
        ASSERT_TRUE(loaded.m_Records.size() == 60 || loaded.m_Records.size() == 40);
        for (size_t index = 0; index < loaded.m_Records.size(); ++index)
            EXPECT_EQ(loaded.m_Records[index].m_Name, generation + std::to_string(index));
        EXPECT_EQ(
            dynamic_cast<CMapScreen&>(*loaded.m_Screen).m_LightDot, static_cast<int32_t>(loaded.m_Records.size()));
        // Up to the rename either save may load. From then on the new file is in place, and coming
        // back with the old one would lose a finished save.
        if (step >= static_cast<int>(plat::AtomicWriteStep::Renamed)) {
            EXPECT_EQ(generation, "new");
        }
    }
}

}
