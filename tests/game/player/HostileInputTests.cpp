// The game against damaged user files, runaway scripts and answers cut short:
// each input of tests/data/hostile (or one made here where it is large) goes
// through the real loaders, and the test checks that nothing crashes or hangs,
// that the user's bytes stay as they were or are kept as ".bad", and the line
// the log gets.
#include <sys/file.h>

#include <fcntl.h>
#include <tinyxml.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/support/HTTPAnswerParser.h"
#include "game/campaign/ElementType.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDocument.h"
#include "game/core/script/Lua.h"
#include "game/core/sprites/Image.h"
#include "game/core/text/TextUtilities.h"
#include "game/play/stream/Pipeline.h"
#include "platform/AtomicFile.h"
#include "platform/Settings.h"
#include "tests/game/player/PlayerFixture.h"

namespace fs = std::filesystem;
using kelvo::CProfile;
using kelvo::CProfileManager;
using kelvo::CRecordTable;

namespace {

fs::path Fixture(std::string const& name)
{
    return fs::path(FLOEWARD_TEST_DATA) / "hostile" / name;
}

// What a call wrote to standard output, the log that the game sends to
// output.txt.
template <typename Call>
std::string LogOf(Call const& call)
{
    testing::internal::CaptureStdout();
    call();
    return testing::internal::GetCapturedStdout();
}

// XML elements nested that deep, as a file of about seven bytes a level.
std::string NestedXml(int depth)
{
    std::string text = "<?xml version=\"1.0\"?>\n<data>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</data>";
}

class HostileFiles : public PlayerTest {
protected:
    CProfileManager& m_Manager = CProfileManager::Instance();
};

// profiles.xml, records.xml and a saved game that the game may not read hold
// the player's data all the same: the game runs without them, says so, and
// writes nothing over them. A folder in the file's place cannot be read by any
// user, root included; a file without permissions is tried when the tests do
// not run as root.
TEST_F(HostileFiles, AFileThatCannotBeReadIsLeftAsItIs)
{
    for (bool const asFolder : { true, false }) {
        SCOPED_TRACE(asFolder ? "a folder in its place" : "no permission");
        if (!asFolder && geteuid() == 0)
            continue; // every file is readable to root
        fs::remove_all(Saves());
        fs::create_directories(Saves());
        m_Manager.m_Profiles.clear();
        m_Manager.m_CurrentProfile = nullptr;
        auto const makeUnreadable = [&](fs::path const& file) {
            if (asFolder) {
                fs::create_directories(file);
            } else {
                Engine::Testing::WriteFile(file, "the player's bytes");
                fs::permissions(file, fs::perms::none);
            }
        };
        for (char const* name : { "profiles.xml", "records.xml", "0" })
            makeUnreadable(Saves() / name);

        std::string const log = LogOf([&] {
            m_Manager.Load(0);
            CRecordTable::Instance().Load(0);
        });
        EXPECT_EQ(m_Manager.GetProfileCount(), 0);
        EXPECT_NE(log.find((Saves() / "profiles.xml").string() + " cannot be read ("), std::string::npos) << log;
        EXPECT_NE(log.find((Saves() / "records.xml").string() + " cannot be read ("), std::string::npos) << log;

        // The profile that names saved game 0 cannot load it, and its next save
        // goes to another number.
        CProfile& anna = AddCurrent("Anna");
        anna.m_SaveFileNum = 0;
        anna.m_IsSaved = true;
        std::string const gameLog = LogOf([&] { EXPECT_FALSE(anna.LoadGame(Player())); });
        EXPECT_NE(gameLog.find("cannot be read"), std::string::npos) << gameLog;
        EXPECT_TRUE(anna.SaveGame(Player()));
        EXPECT_EQ(anna.m_SaveFileNum, 1);

        std::string const saveLog = LogOf([&] {
            EXPECT_EQ(m_Manager.Save(), -1);
            EXPECT_EQ(CRecordTable::Instance().Save(), -1);
        });
        EXPECT_NE(saveLog.find("profiles.xml is not written"), std::string::npos) << saveLog;

        for (char const* name : { "profiles.xml", "records.xml", "0" }) {
            SCOPED_TRACE(name);
            fs::path const file = Saves() / name;
            EXPECT_FALSE(fs::exists(file.string() + ".bad"));
            EXPECT_FALSE(fs::exists(file.string() + ".bak"));
            if (asFolder) {
                EXPECT_TRUE(fs::is_directory(file));
            } else {
                fs::permissions(file, fs::perms::owner_read);
                EXPECT_EQ(Engine::Testing::ReadFile(file), "the player's bytes");
            }
        }
    }
}

// A profile list that is not a list of rows damages the whole file: it is kept
// as ".bad" and the backup is read, or, without one, the game starts with no
// profiles and says so.
TEST_F(HostileFiles, ADamagedProfileListIsKeptAsBadAndTheBackupLoads)
{
    fs::path const file = Saves() / "profiles.xml";
    for (char const* name : { "profiles_list_not_numbers.xml", "profiles_list_row_zero_equals.xml" }) {
        for (bool const withBackup : { true, false }) {
            SCOPED_TRACE(std::string(name) + (withBackup ? " with a backup" : " alone"));
            fs::remove_all(Saves());
            fs::create_directories(Saves());
            m_Manager.m_Profiles.clear();
            if (withBackup) {
                m_Manager.AddProfile("Anna", true);
                ASSERT_EQ(m_Manager.Save(), 0);
                fs::rename(file, file.string() + ".bak");
                m_Manager.m_Profiles.clear();
            }
            WriteScrambled(file, Engine::Testing::ReadFile(Fixture(name)));
            std::string const damaged = Engine::Testing::ReadFile(file);

            std::string const log = LogOf([&] { m_Manager.Load(0); });
            EXPECT_NE(log.find(file.string() + " is damaged ("), std::string::npos) << log;
            EXPECT_NE(log.find("not a list of numbers"), std::string::npos) << log;
            EXPECT_EQ(Engine::Testing::ReadFile(file.string() + ".bad"), damaged);
            ASSERT_EQ(m_Manager.GetProfileCount(), withBackup ? 1 : 0);
            if (withBackup) {
                EXPECT_EQ(m_Manager.GetProfile(0)->m_Name, "Anna");
            }
        }
    }
}

// A listed row that the file does not hold makes no profile: no nameless
// profile is written back or sent.
TEST_F(HostileFiles, AListedProfileRowTheFileDoesNotHoldIsLeftOut)
{
    WriteScrambled(Saves() / "profiles.xml", Engine::Testing::ReadFile(Fixture("profiles_list_row_not_held.xml")));
    std::string const log = LogOf([&] { m_Manager.Load(0); });
    ASSERT_EQ(m_Manager.GetProfileCount(), 1);
    EXPECT_EQ(m_Manager.GetProfile(0)->m_Name, "Anna");
    EXPECT_NE(log.find("names profile row 5, which it does not hold"), std::string::npos) << log;
}

// A save nested tens of thousands deep would overflow the stack inside the
// XML library at every start: it is refused before, kept as ".bad", and the
// game starts without it.
TEST_F(HostileFiles, ASaveNestedTooDeepIsRefusedBeforeTheParserRecurses)
{
    std::string const deep = NestedXml(50000);
    for (char const* name : { "profiles.xml", "records.xml", "0" })
        WriteScrambled(Saves() / name, deep);
    std::string const log = LogOf([&] {
        m_Manager.Load(0);
        CRecordTable::Instance().Load(0);
        CProfile& anna = AddCurrent("Anna");
        anna.m_SaveFileNum = 0;
        anna.m_IsSaved = true;
        EXPECT_FALSE(anna.LoadGame(Player()));
    });
    EXPECT_NE(log.find("elements nested deeper than"), std::string::npos) << log;
    for (char const* name : { "profiles.xml", "records.xml", "0" }) {
        EXPECT_TRUE(fs::exists(Saves() / (std::string(name) + ".bad"))) << name;
    }
}

// NaN or an infinity in a saved game's stream would reach the conversions to
// whole pixels of the play and the water: the saved game is refused.
TEST(HostileSavedGames, NumbersThatAreNotFiniteRefuseTheSavedStream)
{
    kelvo::CImage::RegisterSaveType();
    kelvo::CElement::RegisterSaveType();
    kelvo::CPipeline::RegisterSaveTypes();
    for (int32_t slots : { 1, 1, 2, 3 }) {
        kelvo::ElementTypeRecord record;
        record.m_Shapes[0][0] = 1;
        record.m_ElementSize = slots;
        kelvo::g_ElementTypes.push_back(record);
    }
    kelvo::CPipeline pipeline(nullptr, nullptr);
    kelvo::save::g_Reader->LoadText(
        Engine::Testing::ReadFile(Fixture("saved_stream_nan_and_inf.xml")), "saved_stream_nan_and_inf.xml");
    try {
        pipeline.Load(0);
        ADD_FAILURE() << "no error";
    } catch (kelvo::CDataError const& error) {
        EXPECT_NE(std::string(error.what()).find("holds a number that is not finite"), std::string::npos)
            << error.what();
    }
    pipeline.DestroyElements();
    kelvo::save::g_Reader->Clear();
    kelvo::g_ElementTypes.clear();
}

TEST(HostileXml, NestingPastTheLimitIsRefusedWithItsLine)
{
    struct Case {
        char const* m_Name;
        std::string m_Text;
        bool m_Parses;
    };
    std::string const atLimit = NestedXml(kelvo::kMaxXmlNesting - 1); // <data> is one level
    std::string const overLimit = NestedXml(kelvo::kMaxXmlNesting);
    std::string manyEmpty = "<data>";
    for (int i = 0; i < 1000; ++i)
        manyEmpty += "<a/>";
    manyEmpty += "</data>";
    std::string const markupInside = "<data><!-- <a><a><a> --><![CDATA[<b><b>]]><c x=\"<d>\" y='>'/></data>";
    // Every level's tag holds quotes with '>' and "/>" in them, at lengths that
    // put the marks at every place of the scan's blocks.
    auto const quotedLevels = [](int depth) {
        std::string text = "<data>";
        for (int i = 0; i < depth; ++i)
            text += "<a x=\"" + std::string(static_cast<size_t>(i % 17), '>') + "\" y='/>" + "\"'>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        return text + "</data>";
    };
    Case const cases[] = {
        { "at the limit", atLimit, true },
        { "one past it", overLimit, false },
        { "a thousand empty elements side by side", manyEmpty, true },
        { "tags in comments, character data and attributes", markupInside, true },
        { "quoted marks on every level, at the limit", quotedLevels(kelvo::kMaxXmlNesting - 1), true },
        { "quoted marks on every level, one past it", quotedLevels(kelvo::kMaxXmlNesting), false },
        { "a multi-byte sequence begun in the last byte", "<data/>\xF0", true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        TiXmlDocument document;
        EXPECT_EQ(kelvo::ParseXmlText(document, c.m_Text), c.m_Parses);
        if (!c.m_Parses) {
            EXPECT_EQ(document.RootElement(), nullptr);
        }
    }
    TiXmlDocument document;
    try {
        kelvo::ParseXmlTextOrThrow(document, "<data>\n" + overLimit, "saves/deep.xml");
        ADD_FAILURE() << "no error";
    } catch (kelvo::CDataError const& error) {
        EXPECT_STREQ(error.what(),
            "Unable to load XML document into the parser (saves/deep.xml, line 3: elements nested deeper than 256)");
    }
}

// An empty settings file is a write that did not finish, not a key without
// values: the good backup is read, and the empty file is kept as ".bad".
TEST(HostileSettings, AnEmptySettingsFileFallsBackToItsBackup)
{
    Engine::Testing::ScratchFolder scratch;
    char const* const previous = std::getenv("XDG_CONFIG_HOME");
    std::string const saved = previous ? previous : "";
    setenv("XDG_CONFIG_HOME", scratch.Path().c_str(), 1);
    fs::path const file = scratch.Root() / "Studio" / "Game" / "settings.txt";
    Engine::Testing::WriteFile(file.string() + ".bak", "MusicVolume=dword:12\n");
    fs::copy_file(Fixture("settings_empty.txt"), file);

    plat::SettingValue value;
    std::string const log = LogOf([&] { EXPECT_TRUE(plat::ReadSetting("Studio\\Game", "MusicVolume", value)); });
    EXPECT_EQ(value.m_Data, std::string("\x0c\0\0\0", 4));
    EXPECT_NE(log.find("/Studio/Game/settings.txt is damaged (empty)"), std::string::npos) << log;
    EXPECT_TRUE(fs::exists(file.string() + ".bad"));
    EXPECT_EQ(Engine::Testing::ReadFile(file.string() + ".bak"), "MusicVolume=dword:12\n");
    if (previous)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// A killed write leaves its temporary file: the next load of that file deletes
// it, and the staged backup link beside it, but not the temporary file of a
// write that is still running (it holds its lock).
TEST(HostileTemporaries, StaleTemporaryFilesGoAndARunningWritersStays)
{
    Engine::Testing::ScratchFolder scratch;
    std::string const path = scratch.Write("records.xml", "good");
    std::string const stale = scratch.Write("records.xml.Ab12Cd", "half");
    std::string const staged = scratch.Write("records.xml.Ab12Cd.bak", "old");
    std::string const running = scratch.Write("records.xml.Zz99Yy", "writing");
    std::string const other = scratch.Write("records.xml.notours", "kept");
    int const writer = open(running.c_str(), O_RDONLY);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(flock(writer, LOCK_EX), 0);

    std::string contents;
    EXPECT_EQ(plat::LoadFileWithBackup(path, contents), plat::AtomicLoadSource::Main);
    EXPECT_EQ(contents, "good");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(staged));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(other));
    close(writer);
}

// A script that never returns, at load or in a call, or that eats memory, is
// stopped with a message naming it; later calls into its state do nothing at
// once, and the game goes on.
TEST(HostileScripts, RunawayScriptsAreStoppedAndNamed)
{
    struct Case {
        char const* m_File;
        char const* m_Call; // empty: the file's run is what runs away
        char const* m_Reason;
    };
    Case const cases[] = {
        { "mainmenu_endless_loop.lua", "", "instructions without returning" },
        { "update_endless_loop.lua", "update", "instructions without returning" },
        { "runaway_memory.lua", "", "MB of memory" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_File);
        std::string const name = Fixture(c.m_File).string();
        CLua script(name, "");
        std::string const log = LogOf([&] {
            script.Run();
            if (*c.m_Call)
                script.CallFunction(c.m_Call);
        });
        EXPECT_NE(log.find("the script " + name + " is stopped: "), std::string::npos) << log;
        EXPECT_NE(log.find(c.m_Reason), std::string::npos) << log;
        // The stopped state runs nothing more.
        EXPECT_FALSE(script.TryCallFunction("other"));
        EXPECT_NE(script.PopErrorMessage().find("is stopped"), std::string::npos);
    }
}

// A damaged font description leaves a text without a font: it draws and
// measures nothing, and the log hears of it once.
TEST(HostileFonts, TextWithoutAFontDrawsNothingAndIsReportedOnce)
{
    Engine::Graphics graphics(nullptr);
    std::string const log = LogOf([&] {
        int width = 7;
        EXPECT_EQ(graphics.GetWrappedTextHeight(100, "Play", -1, &width), 0);
        EXPECT_EQ(width, 0);
        EXPECT_EQ(graphics.DrawColorCodedString("Quit", 0, 0, 100, -1, true, 0, -1, -1), 0);
    });
    EXPECT_EQ(log, "A text is drawn without a font; it is left out\n");
}

// Names from the score server are as long as it likes: the records table cuts
// each to its column.
TEST(HostileAnswers, ALongNameIsCutToItsColumn)
{
    // Every character is 10 pixels wide.
    class FixedFont : public Engine::Font {
    public:
        int StringWidth(std::string const& text) override { return static_cast<int>(text.size()) * 10; }
    } font;
    struct Case {
        std::string m_Name;
        int m_Width;
        std::string m_Cut;
    };
    Case const cases[] = {
        { "Anna", 40, "Anna" },
        { "Anna", 39, "Ann" },
        { std::string(100000, 'W'), 95, std::string(9, 'W') },
        { "Anna", 0, "" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(kelvo::CutToWidth(font, c.m_Name, c.m_Width), c.m_Cut) << c.m_Width;
}

// An answer that ends before its length, inside its header or before its last
// chunk is no answer: the transfer fails and the scores stay queued.
TEST(HostileAnswers, AnAnswerCutShortFails)
{
    struct Case {
        char const* m_Name;
        std::string m_Bytes;
        Engine::HTTPAnswerParser::State m_State;
    };
    using State = Engine::HTTPAnswerParser::State;
    Case const cases[] = {
        { "nothing", "", State::Failed },
        { "inside the header", "HTTP/1.1 200 OK\r\nContent-Le", State::Failed },
        { "short of its length", "HTTP/1.1 200 OK\r\nContent-Length: 20\r\n\r\n1;Anna;900", State::Failed },
        { "before the last chunk", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nabc\r\n", State::Failed },
        { "a body without a length ends at the close", "HTTP/1.1 200 OK\r\n\r\n1;Anna;900", State::Done },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.m_Name);
        Engine::HTTPAnswerParser parser;
        parser.Feed(c.m_Bytes.data(), c.m_Bytes.size());
        EXPECT_EQ(parser.Finish(), c.m_State);
        if (c.m_State == State::Failed) {
            EXPECT_EQ(parser.GetFailureCode(), Engine::HTTPAnswerParser::CutShort);
        }
    }
}

}
