/*
 * Packs files into archives with PakWriter and reads them back through PakInterface and the
 * PakFile functions, checking names, reads, seeks, searches and refusals. Most tests use the
 * fixture's own m_Pak in a fresh current folder, where AddArchive writes and registers an archive
 * and OpenEntry then opens a name from it. Tests of the free functions register their archive with
 * the global gPakInterface instead, because that is the instance those functions use. A handle
 * with m_Record set is served from an archive, one with m_File set from a plain file, and the
 * tests use this to tell where the bytes came from.
 */
#include "engine/support/pak/PakFormat.h"
#include "engine/support/pak/PakInterface.h"
#include "engine/support/pak/PakScramble.h"
#include "engine/support/pak/PakWriter.h"
#include "platform/FileSystem.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <filesystem>
#include <map>
#include <random>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Copies the characters without a terminating zero, so an entry's size equals the length of its
// text.
std::vector<uint8_t> Bytes(std::string const& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Each test runs in a fresh current folder, the data folder of the file layer.
class PakTest : public Engine::Testing::ScratchFolderTest {
protected:
    void SetUp() override { WorkInRoot(); }

    void WriteFile(std::string const& name, std::vector<uint8_t> const& bytes)
    {
        // The call is qualified because this member hides the namespace's function of the same
        // name.
        Engine::Testing::WriteFile(m_Root / name, bytes);
    }

    // Writes an archive of the given entries (name, text) and adds it to m_Pak.
    void AddArchive(std::string const& archive, std::vector<std::pair<std::string, std::string>> const& entries,
        uint64_t fileTime = 0)
    {
        // Archives count in the order of these calls, since a later one takes over the names it
        // shares with an earlier one. A failed ASSERT leaves only this helper, not the test that
        // called it.
        PakWriter writer;
        for (auto const& [name, text] : entries)
            writer.AddEntry(name, Bytes(text), fileTime);
        std::string error;
        ASSERT_TRUE(writer.Write(archive, error)) << error;
        ASSERT_TRUE(m_Pak.AddPakFile(archive));
    }

    // The entry's handle; fails the test when the name is not served from an archive.
    PakFileHandle* OpenEntry(char const* name)
    {
        PakFileHandle* handle = m_Pak.Open(name, "rb");
        // EXPECT and not ASSERT, because an ASSERT can only be used in a function that returns
        // void. The test therefore goes on with the handle even after a failure.
        EXPECT_TRUE(handle && handle->m_Record) << name;
        return handle;
    }

    // Reads from the current position until a read returns 0; the handle stays open and the caller
    // closes it.
    std::string ReadAll(PakFileHandle* handle)
    {
        std::string text;
        char buffer[7]; // an odd size, so reads end inside entries
        size_t length = 0;
        while ((length = m_Pak.Read(buffer, 1, sizeof(buffer), handle)) > 0)
            text.append(buffer, length);
        return text;
    }

    PakInterface m_Pak;
};

// A whole round trip: write a folder, pack it, delete it, then read each file back under six
// spellings of its name.
TEST_F(PakTest, PackedFolderReadsBackByteForByteThroughTheFileLayerUnderAnyName)
{
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::vector<uint8_t> everyByte(256);
    for (int i = 0; i < 256; ++i)
        everyByte[i] = static_cast<uint8_t>(i);
    std::vector<uint8_t> large(100'000);
    for (uint8_t& value : large)
        value = static_cast<uint8_t>(random());
    // The files cover every byte value, a length far beyond a small buffer, carriage returns that
    // a byte read must keep, and an entry with no bytes at all.
    std::map<std::string, std::vector<uint8_t>> const files = {
        { "packed/Images/Logo.png", everyByte },
        { "packed/Images/Sub/Deep/tiles.bin", large },
        { "packed/properties/resources.xml", Bytes("<Resources>\r\n</Resources>\r\n") },
        { "packed/empty.txt", {} },
    };
    for (auto const& [name, bytes] : files)
        WriteFile(name, bytes);
    // The time has to be taken now, as the folder is gone by the time the search result is
    // compared with it.
    plat::DirectoryEntry logoInfo;
    ASSERT_TRUE(plat::GetFileInfo("packed/Images/Logo.png", logoInfo));

    PakWriter writer;
    std::string error;
    ASSERT_TRUE(writer.AddFolder("packed", error)) << error;
    ASSERT_TRUE(writer.Write("data.pak", error)) << error;
    // Without the folder, every byte read must come from the archive.
    fs::remove_all(m_Root / "packed");
    ASSERT_TRUE(gPakInterface->AddPakFile((m_Root / "data.pak").string()));

    for (auto const& [path, bytes] : files) {
        // Entries are stored relative to the packed folder, so "packed/Images/Logo.png" is looked
        // up as "Images/Logo.png".
        std::string const stored = path.substr(std::string("packed/").size());
        std::string backslashed = stored;
        std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
        std::string upper = PakUpperCase(stored);
        std::string lower = stored;
        std::transform(
            lower.begin(), lower.end(), lower.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
        // "Images/Logo.png" becomes "Images/\/Logo.png", three separators in a row; "empty.txt"
        // has none and stays as it is.
        std::string doubled = stored;
        if (size_t const slash = doubled.find('/'); slash != std::string::npos)
            doubled.replace(slash, 1, "/\\/");
        for (std::string const& name : { stored, backslashed, upper, lower, doubled, (m_Root / stored).string() }) {
            PakFileHandle* handle = PakFileOpen(name.c_str(), "rb");
            ASSERT_TRUE(handle && handle->m_Record) << name;
            // Asking for 16 bytes more than the entry holds shows that the read stops at the
            // entry's end and doesn't run into the data that follows it in the archive.
            std::vector<uint8_t> read(bytes.size() + 16);
            EXPECT_EQ(PakFileRead(read.data(), 1, static_cast<int>(read.size()), handle), bytes.size()) << name;
            read.resize(bytes.size());
            EXPECT_EQ(read, bytes) << name;
            EXPECT_TRUE(PakFileAtEnd(handle));
            EXPECT_EQ(PakFileTell(handle), static_cast<int>(bytes.size()));
            EXPECT_EQ(PakFileClose(handle), 0);
        }
    }

    // The pattern differs from the stored name in case and separator, but the name found is the
    // stored spelling without its folder. The only match is used up by the first call, so the next
    // one returns false.
    PakFindData found;
    PakFindHandle* search = gPakInterface->FindFirstFile("images\\*.png", &found);
    ASSERT_NE(search, nullptr);
    EXPECT_EQ(found.m_FileName, "Logo.png");
    EXPECT_EQ(found.m_FileSize, 256u);
    EXPECT_EQ(found.m_LastWriteTime, FileTimeFromUnixSeconds(logoInfo.m_ModifiedSeconds));
    EXPECT_FALSE(gPakInterface->FindNextFile(search, &found));
    gPakInterface->FindClose(search);
}

// The key is what names are compared by, so two spellings reach the same entry only if this
// function gives the same text for both. In "a/b/../../c" the first ".." removes b and the second
// removes a, which leaves C.
TEST(PakNormalizeName, GivesOneKeyForEveryWayOfWritingAName)
{
    struct Case {
        std::string m_Name;
        std::string m_Key;
    };
    // Taken at run time because the folder the tests start in is not fixed. One case below
    // upper-cases it, so the match with the current folder must ignore case as well.
    std::string const here = fs::current_path().string();
    Case const cases[] = {
        { "images/Foo.png", "IMAGES\\FOO.PNG" },
        { "IMAGES\\foo.PNG", "IMAGES\\FOO.PNG" },
        { "images//foo.png", "IMAGES\\FOO.PNG" },
        { "images\\/\\foo.png", "IMAGES\\FOO.PNG" },
        { "a/b/../c", "A\\C" },
        { "b/../a/c", "A\\C" },
        { "a/b/../../c", "C" },
        { "a\\b\\..\\\\c", "A\\C" },
        // Only whole ".." segments after a folder go up; a leading one and other dots stay.
        { "../x", "..\\X" },
        { "./images/x.png", ".\\IMAGES\\X.PNG" },
        { "a/..x/y", "A\\..X\\Y" },
        { "a/.../y", "A\\...\\Y" },
        // Only a to z change case.
        { "caf\xe9_\xc9t\xe9.txt", "CAF\xe9_\xc9T\xe9.TXT" },
        // A name from the root inside the current folder is relative to it.
        { here + "/images/x.png", "IMAGES\\X.PNG" },
        { PakUpperCase(here) + "\\images\\x.png", "IMAGES\\X.PNG" },
        { "/elsewhere/images/x.png", "\\ELSEWHERE\\IMAGES\\X.PNG" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(PakNormalizeName(c.m_Name), c.m_Key) << c.m_Name;
}

// The same name exists in the folder and in the archive, so the handle shows which one a mode
// chose. A '+' anywhere or a mode other than r goes to the folder, since archive entries cannot be
// written.
TEST_F(PakTest, OnlyReadModesLookInTheArchive)
{
    WriteFile("images/foo.png", Bytes("from the folder"));
    AddArchive("a.pak", { { "images\\foo.png", "from the archive" } });

    struct Case {
        char const* m_Mode;
        bool m_FromArchive;
    };
    Case const cases[] = {
        { "r", true },
        { "rb", true },
        { "rt", true },
        { "RB", true },
        { "Rt", true },
        { "r+", false },
        { "rb+", false },
        { "a", false },
        { "wb", false },
    };
    for (Case const& c : cases) {
        PakFileHandle* handle = m_Pak.Open("Images/Foo.PNG", c.m_Mode);
        ASSERT_NE(handle, nullptr) << c.m_Mode;
        // Exactly one of m_Record and m_File is set: the record for an archive entry, the file for
        // a plain one.
        EXPECT_EQ(handle->m_Record != nullptr, c.m_FromArchive) << c.m_Mode;
        EXPECT_EQ(handle->m_File == nullptr, c.m_FromArchive) << c.m_Mode;
        m_Pak.Close(handle);
    }
    // The write went to the folder's file (found regardless of case).
    EXPECT_EQ(fs::file_size(m_Root / "images" / "foo.png"), 0u);
    // Null comes back only when neither the archive nor the folder has the name.
    EXPECT_EQ(m_Pak.Open("images/none.png", "rb"), nullptr);
}

TEST_F(PakTest, ReadsWholeElementsAndCopiesTheTrailingPart)
{
    AddArchive("a.pak", { { "ten", "0123456789" } });
    PakFileHandle* handle = OpenEntry("ten");
    char buffer[16] = {};
    // Three elements of 4 bytes ask for 12, but the entry has 10. All 10 are copied and the result
    // counts whole elements, 10 / 4 = 2. The buffer starts zeroed, so the text is terminated for
    // the comparison.
    EXPECT_EQ(m_Pak.Read(buffer, 4, 3, handle), 2u);
    EXPECT_STREQ(buffer, "0123456789");
    EXPECT_EQ(m_Pak.Read(buffer, 4, 3, handle), 0u);

    m_Pak.Seek(handle, 0, SEEK_SET);
    EXPECT_EQ(m_Pak.Read(buffer, 0, 3, handle), 0u);
    EXPECT_EQ(m_Pak.Read(buffer, 4, -1, handle), 0u);
    // The product of -4 and -1 is a positive 4, so checking the product alone would copy bytes;
    // each factor has to be above zero.
    EXPECT_EQ(m_Pak.Read(buffer, -4, -1, handle), 0u);
    EXPECT_EQ(m_Pak.Tell(handle), 0);
    // A product beyond 32 bits is bounded by the entry.
    EXPECT_EQ(m_Pak.Read(buffer, INT_MAX, INT_MAX, handle), 0u);
    // The read returned 0 because no whole element fits, yet it copied the 10 bytes there were and
    // moved to the end.
    EXPECT_EQ(m_Pak.Tell(handle), 10);
    m_Pak.Close(handle);
}

// A decoder's whole file in one piece: the entry unscrambled, else the plain
// file, and nothing for a name that is neither or for a folder.
TEST_F(PakTest, WholeFileBytesComeFromTheEntryOrThePlainFile)
{
    std::mt19937 random(11);
    std::vector<uint8_t> packed(70'000);
    for (uint8_t& value : packed)
        value = static_cast<uint8_t>(random());
    // The plain file is the entry reversed: same size, different bytes, so a mix-up of the two
    // sources shows.
    std::vector<uint8_t> const plain(packed.rbegin(), packed.rend());
    std::vector<uint8_t> const empty;
    PakWriter writer;
    writer.AddEntry("whole\\entry.bin", packed, 0);
    writer.AddEntry("whole\\empty.bin", {}, 0);
    std::string error;
    ASSERT_TRUE(writer.Write("whole.pak", error)) << error;
    ASSERT_TRUE(gPakInterface->AddPakFile((m_Root / "whole.pak").string()));
    WriteFile("Whole/Plain.bin", plain);
    WriteFile("whole/plain-empty.bin", empty);
    fs::create_directories(m_Root / "whole" / "folder");

    struct Case {
        char const* m_Name;
        std::vector<uint8_t> const* m_Bytes; // null where nothing is found
    };
    Case const cases[] = {
        { "whole/entry.bin", &packed },
        { "whole/empty.bin", &empty },
        { "Whole\\Plain.bin", &plain },
        { "WHOLE/PLAIN.BIN", &plain },
        { "whole/plain-empty.bin", &empty },
        { "whole/none.bin", nullptr },
        { "whole/folder", nullptr },
    };
    for (Case const& c : cases) {
        PakFileBytes bytes;
        // A stale size must not survive. For a name that isn't found, the size has to become 0, or
        // the vector below would be built from a null pointer and 99 bytes.
        bytes.m_Size = 99;
        EXPECT_EQ(PakReadFileBytes(c.m_Name, bytes), c.m_Bytes != nullptr) << c.m_Name;
        // An empty file still gives a non-null pointer with size 0; only a name that isn't found
        // gives null. Callers can tell the two apart this way.
        EXPECT_EQ(bytes.m_Data != nullptr, c.m_Bytes != nullptr) << c.m_Name;
        std::vector<uint8_t> const read(bytes.m_Data.get(), bytes.m_Data.get() + bytes.m_Size);
        EXPECT_EQ(read, c.m_Bytes ? *c.m_Bytes : empty) << c.m_Name;
    }
}

// The block-wise unscrambling gives the byte-wise one at every length
// around the block sizes, around the length from which it streams its stores
// past the caches, and at every alignment of source and target (the target
// from a 32-byte boundary on), in place too.
TEST(PakDescramble, EqualsTheByteWiseFormAtEveryLengthAndAlignment)
{
    std::vector<size_t> lengths;
    for (size_t length = 0; length <= 300; ++length)
        lengths.push_back(length);
    // These lengths lie 1 below the streaming length, at it, and 30, 32 and 159 above it, so both
    // paths and the leftover bytes after whole blocks are run.
    for (size_t extra : { 0, 1, 31, 33, 160 })
        lengths.push_back(PakDescrambleStreamingLength() - 1 + extra);
    for (size_t length : lengths) {
        std::vector<uint8_t> source(length + 4);
        // 37 is odd, so the bytes repeat only after 256 positions, and a block read from the wrong
        // place gives different values.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = static_cast<uint8_t>(i * 37 + 11);
        for (size_t offset = 0; offset < 4; ++offset) {
            // The 36 spare bytes hold 0x5A in both buffers. Comparing the buffers whole also
            // catches a write before the target or past its end.
            std::vector<uint8_t> fast(length + 36, 0x5A), plain(length + 36, 0x5A);
            // The first part steps up to the next 32-byte boundary; its outer remainder turns 32
            // into 0 when the data is aligned already. Offsets 0 to 3 then put the target 3, 2, 1
            // and 0 bytes past the boundary. The start is at most 31 + 3 = 34, which stays inside
            // the spare room.
            size_t const start = (32 - reinterpret_cast<uintptr_t>(fast.data()) % 32) % 32 + 3 - offset;
            PakDescramble(fast.data() + start, source.data() + offset, length);
            PakDescramblePlain(plain.data() + start, source.data() + offset, length);
            ASSERT_EQ(fast, plain) << length << " from " << offset;
            // Works on a copy, because the next offset needs the source still scrambled.
            std::vector<uint8_t> inPlace = source;
            PakDescramble(inPlace.data() + offset, inPlace.data() + offset, length);
            ASSERT_TRUE(std::equal(plain.begin() + start, plain.begin() + start + length, inPlace.begin() + offset))
                << length;
        }
    }
}

TEST_F(PakTest, SeeksAreClampedToTheEntry)
{
    AddArchive("a.pak", { { "ten", "0123456789" } });
    struct Case {
        int m_From;
        long m_Offset;
        int m_Origin;
        int m_Position;
    };
    // The last three rows would overflow a long if the offset were simply added to 4 or to the
    // size of 10, so the limits must hold without such a sum. An unknown origin, 99, leaves the
    // position alone.
    Case const cases[] = {
        { 0, -5, SEEK_SET, 0 },
        { 0, 15, SEEK_SET, 10 },
        { 0, 3, SEEK_SET, 3 },
        { 4, 3, SEEK_CUR, 7 },
        { 4, -9, SEEK_CUR, 0 },
        { 4, 0, SEEK_END, 10 },
        { 4, -3, SEEK_END, 7 },
        { 4, 10, SEEK_END, 10 },
        { 4, 5, 99, 4 },
        { 4, LONG_MAX, SEEK_CUR, 10 },
        { 4, LONG_MIN, SEEK_END, 0 },
        { 4, LONG_MAX, SEEK_END, 10 },
    };
    PakFileHandle* handle = OpenEntry("ten");
    for (Case const& c : cases) {
        m_Pak.Seek(handle, c.m_From, SEEK_SET);
        // Seek reports success even where it had to clamp, so a caller learns the real position
        // only from Tell.
        EXPECT_EQ(m_Pak.Seek(handle, c.m_Offset, c.m_Origin), 0);
        EXPECT_EQ(m_Pak.Tell(handle), c.m_Position) << c.m_From << " " << c.m_Offset << " " << c.m_Origin;
        // The end is a matter of position alone: it is true as soon as 10 is reached, without a
        // read having failed first as feof needs.
        EXPECT_EQ(m_Pak.AtEnd(handle) != 0, c.m_Position == 10);
    }

    // Pushing back steps over the archive's byte and stores nothing; never below 0.
    m_Pak.Seek(handle, 0, SEEK_SET);
    EXPECT_EQ(m_Pak.UngetChar('x', handle), 'x');
    EXPECT_EQ(m_Pak.Tell(handle), 0);
    EXPECT_EQ(m_Pak.GetChar(handle), '0');
    // The pushed-back 'x' is returned but not kept: the position goes from 1 to 0 and the next
    // read gives the archive's own '0' again.
    EXPECT_EQ(m_Pak.UngetChar('x', handle), 'x');
    EXPECT_EQ(m_Pak.GetChar(handle), '0');
    m_Pak.Close(handle);
}

TEST_F(PakTest, CharactersAndLinesSkipCarriageReturns)
{
    AddArchive("a.pak", { { "crlf", "A\r\n" }, { "lines", "ab\r\ncd\r\r" }, { "empty", "" } });

    PakFileHandle* handle = OpenEntry("crlf");
    EXPECT_EQ(m_Pak.GetChar(handle), 'A');
    EXPECT_EQ(m_Pak.GetChar(handle), '\n');
    EXPECT_EQ(m_Pak.GetChar(handle), EOF);
    m_Pak.Seek(handle, 0, SEEK_SET);
    char bytes[8] = {};
    // Read hands over the raw bytes, carriage return included; only GetChar and GetLine skip it.
    EXPECT_EQ(m_Pak.Read(bytes, 1, 8, handle), 3u);
    EXPECT_STREQ(bytes, "A\r\n");
    m_Pak.Close(handle);

    handle = OpenEntry("lines");
    char line[10];
    // From "ab\r\ncd\r\r" the first line keeps its line feed. The second ends with the entry, so
    // it has none, and both trailing carriage returns vanish. The third call has nothing left and
    // returns null.
    ASSERT_NE(m_Pak.GetLine(line, sizeof(line), handle), nullptr);
    EXPECT_STREQ(line, "ab\n");
    ASSERT_NE(m_Pak.GetLine(line, sizeof(line), handle), nullptr);
    EXPECT_STREQ(line, "cd");
    EXPECT_EQ(m_Pak.GetLine(line, sizeof(line), handle), nullptr);
    m_Pak.Seek(handle, 0, SEEK_SET);
    // A size of 3 leaves room for two characters and the terminating zero, so the line is cut
    // before its line feed.
    ASSERT_NE(m_Pak.GetLine(line, 3, handle), nullptr);
    EXPECT_STREQ(line, "ab");
    m_Pak.Close(handle);

    handle = OpenEntry("empty");
    for (int origin : { SEEK_SET, SEEK_CUR, SEEK_END }) {
        m_Pak.Seek(handle, 5, origin);
        EXPECT_EQ(m_Pak.Tell(handle), 0);
    }
    EXPECT_EQ(m_Pak.GetChar(handle), EOF);
    EXPECT_EQ(m_Pak.GetLine(line, sizeof(line), handle), nullptr);
    EXPECT_TRUE(m_Pak.AtEnd(handle));
    m_Pak.Close(handle);
}

TEST_F(PakTest, TheArchiveAddedLastServesASharedName)
{
    AddArchive("first.pak", { { "shared.txt", "first" }, { "only_first.txt", "one" } });
    // Both names have the key SHARED.TXT, so within one archive the later entry also replaces the
    // earlier one.
    AddArchive("second.pak", { { "SHARED.TXT", "second" }, { "shared.txt", "second again" } });
    PakFileHandle* handle = OpenEntry("Shared.txt");
    EXPECT_EQ(ReadAll(handle), "second again");
    m_Pak.Close(handle);
    handle = OpenEntry("only_first.txt");
    EXPECT_EQ(ReadAll(handle), "one");
    m_Pak.Close(handle);
    // The archive itself is an entry of its own, read unscrambled.
    handle = OpenEntry("FIRST.PAK");
    uint8_t magic[4] = {};
    EXPECT_EQ(m_Pak.Read(magic, 1, 4, handle), 4u);
    // Puts the bytes together lowest first. The last one is made unsigned before the shift, since
    // as an int a value of 0x80 or more would be moved into the sign bit.
    EXPECT_EQ(magic[0] | magic[1] << 8 | magic[2] << 16 | static_cast<uint32_t>(magic[3]) << 24, kPakMagic);
    m_Pak.Close(handle);
}

TEST_F(PakTest, SearchesArchiveNamesInKeyOrderThenTheFolder)
{
    AddArchive("a.pak",
        { { "images\\b.png", "bb" }, { "images\\A.png", "a" }, { "images\\sub\\c.png", "ccc" }, { "images\\d.jpg", "" },
            { "other.png", "" } },
        1234);
    WriteFile("images/z.png", Bytes("zz"));
    WriteFile("images/A.png", Bytes("folder"));
    fs::create_directories(m_Root / "images" / "folder");

    // Collects the names in the order found and marks folders with a trailing slash. FindFirstFile
    // has already filled in the first result, hence the loop that tests at its end. A null handle
    // means no match and needs no FindClose.
    auto search = [this](char const* pattern) {
        std::vector<std::string> names;
        PakFindData found;
        PakFindHandle* handle = m_Pak.FindFirstFile(pattern, &found);
        if (!handle)
            return names;
        do
            names.push_back(found.m_FileName + (found.m_FileAttributes & kPakFileAttributeDirectory ? "/" : ""));
        while (m_Pak.FindNextFile(handle, &found));
        EXPECT_TRUE(m_Pak.FindClose(handle));
        return names;
    };
    using Names = std::vector<std::string>;
    // In archive names the star also matches separators, so c.png from images\sub is found, while
    // the search of the folder stays on one level. A.png appears twice because a name in both
    // places isn't merged.
    EXPECT_EQ(search("images/*.PNG"), (Names{ "A.png", "b.png", "c.png", "A.png", "z.png" }));
    EXPECT_EQ(search("IMAGES\\*"), (Names{ "A.png", "b.png", "d.jpg", "c.png", "A.png", "folder/", "z.png" }));
    EXPECT_EQ(search("images\\*.*"), (Names{ "A.png", "b.png", "d.jpg", "c.png", "A.png", "folder/", "z.png" }));
    // Without a wildcard the archive's entry is the whole answer; the folder has an A.png too, but
    // it isn't listed.
    EXPECT_EQ(search("images\\a.png"), (Names{ "A.png" }));
    EXPECT_EQ(search("images\\*.gif"), Names{});
    EXPECT_EQ(search("nowhere\\*"), Names{});

    PakFindData found;
    PakFindHandle* handle = m_Pak.FindFirstFile("images\\sub\\*", &found);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(found.m_FileSize, 3u);
    EXPECT_EQ(found.m_LastWriteTime, 1234u);
    EXPECT_EQ(found.m_FileAttributes, 0u);
    m_Pak.FindClose(handle);
}

// Each archive breaks one rule; it is refused whole and the folder serves its names.
TEST_F(PakTest, RefusesABadArchiveWholeAndTheFolderServes)
{
    struct Case {
        char const* m_File;
        char const* m_Reason;
    };
    // Each reason is a piece of the message that the refusal writes to the error stream, so
    // rewording those messages means changing this table.
    Case const cases[] = {
        { "pak_bad_magic.pak", "wrong magic" },
        { "pak_bad_version.pak", "version 1" },
        { "pak_truncated_header.pak", "too short" },
        { "pak_truncated_directory.pak", "record 2 is cut off" },
        { "pak_name_past_end.pak", "record 1 is cut off" },
        { "pak_entry_past_end.pak", "past the end" },
        { "pak_size_overflow.pak", "overflow" },
        { "pak_negative_size.pak", "negative size" },
    };
    // This plain file must stay reachable after each refusal; a record kept from a refused archive
    // under the same name would be served in its place.
    WriteFile("pak_probe.txt", Bytes("from the folder"));
    for (Case const& c : cases) {
        fs::copy_file(fs::path(FLOEWARD_TEST_DATA) / "pak" / c.m_File, m_Root / c.m_File);
        // The capture has to be ended by GetCapturedStderr before the next turn starts a new one,
        // as only one can be active at a time.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(m_Pak.AddPakFile(c.m_File)) << c.m_File;
        std::string const log = testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find(c.m_File), std::string::npos) << log;
        EXPECT_NE(log.find(c.m_Reason), std::string::npos) << log;

        PakFileHandle* handle = m_Pak.Open("pak_probe.txt", "rb");
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->m_Record, nullptr) << c.m_File;
        EXPECT_EQ(ReadAll(handle), "from the folder");
        m_Pak.Close(handle);
        // Not even the archive's own entry is kept.
        handle = m_Pak.Open(c.m_File, "rb");
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(handle->m_Record, nullptr) << c.m_File;
        m_Pak.Close(handle);
    }
    EXPECT_FALSE(m_Pak.AddPakFile("missing.pak"));
}

TEST_F(PakTest, WriterRefusesNamesTheFormatCannotHold)
{
    PakWriter writer;
    // 256 characters are one more than the format allows. AddEntry has no result to check, so the
    // refusal comes from Build.
    writer.AddEntry(std::string(256, 'n'), {}, 0);
    std::vector<uint8_t> archive;
    std::string error;
    EXPECT_FALSE(writer.Build(archive, error));
    EXPECT_NE(error.find("longer than 255"), std::string::npos) << error;
    EXPECT_FALSE(writer.AddFolder("nowhere", error));
}

// The global instance must stay the same while a second one is created and after it is destroyed,
// or the file functions would be left with a dangling pointer. Each fixture above creates such a
// second instance.
TEST(PakInstance, TheFirstInstanceServesTheFileFunctions)
{
    ASSERT_NE(gPakInterface, nullptr);
    EXPECT_EQ(GetPakInterface(), gPakInterface);
    {
        PakInterface later;
        EXPECT_EQ(GetPakInterface(), gPakInterface);
    }
    EXPECT_EQ(GetPakInterface(), gPakInterface);
    EXPECT_EQ(PakFileOggSeek(nullptr, 0, SEEK_SET), -1);
}

}
