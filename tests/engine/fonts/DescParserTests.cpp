/*
 * Feeds small descriptor texts to DescParser and checks the commands, errors and converted values
 * that come out. The base class splits a text and hands each command to RecordingParser's
 * HandleCommand, which notes it and, for Define, stores a value that later commands and the tests
 * look up by name. Errors and definitions live in the parser object, so independent texts get a
 * parser of their own.
 */
#include "engine/fonts/DescParser.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Engine;

namespace {

// Records every command as "line: (parameters)" and executes "Define" as the
// font data does, so that names can be resolved.
class RecordingParser : public DescParser {
public:
    bool HandleCommand(ListDataElement const& params) override
    {
        m_Commands.push_back(std::to_string(m_CurrentLineNum) + ": " + DataElementToString(&params));
        // The cast needs a word as first element; "(Cmd) 1" is expected to end in "Missing
        // Command" instead.
        std::string const& word = static_cast<SingleDataElement const&>(*params.m_Values[0]).m_Value;
        if (word == "Fail")
            return Error("Failed");
        if (word != "Define" || params.m_Values.size() != 3)
            return true;
        DataElement const& value = *params.m_Values[2];
        if (!value.m_IsList)
            return StoreDefinition(DataElementToString(params.m_Values[1].get()), value.Duplicate());
        // Names in a list are resolved when it is defined, not when it is read: (1 Foo 'x') is
        // stored as (1, (1, 2), x). An undefined name makes GetValues fail, which ends the load.
        auto resolved = std::make_unique<ListDataElement>();
        if (!GetValues(static_cast<ListDataElement const&>(value), resolved.get()))
            return false;
        return StoreDefinition(DataElementToString(params.m_Values[1].get()), std::move(resolved));
    }

    bool Load(std::string const& text)
    {
        Testing::ScratchFolder folder;
        return LoadDescriptor(folder.Write("font.txt", text));
    }

    std::vector<std::string> m_Commands;
};

std::vector<std::string> CommandsOf(std::string const& text)
{
    RecordingParser parser;
    EXPECT_TRUE(parser.Load(text)) << parser.m_Error;
    return parser.m_Commands;
}

}

TEST(DescParserTests, SplitsCommandsIntoTokensAndLists)
{
    using Commands = std::vector<std::string>;
    EXPECT_EQ(
        CommandsOf("Define A 5; Define B (1, 2 3)"), (Commands{ "1: (Define, A, 5)", "1: (Define, B, (1, 2, 3))" }));
    EXPECT_EQ(CommandsOf("\n\nCmd a\n  b\n  c;\nNext"), (Commands{ "3: (Cmd, a, b, c)", "6: (Next)" }));
    // A # opens a comment only where a command would start; later it is an ordinary token.
    EXPECT_EQ(CommandsOf("  # note\nDefine X 5 # note\n"), (Commands{ "2: (Define, X, 5, #, note)" }));
    // Quotes shield blanks and semicolons and stay in the token; a backslash turns the next
    // bracket or comma into plain text.
    EXPECT_EQ(
        CommandsOf("A 'a b' \"c;d\" \\( x\\,y ((1) ())"), (Commands{ "1: (A, 'a b', \"c;d\", (, x,y, ((1), ()))" }));
    EXPECT_EQ(CommandsOf("A 'it\\'s';B"), (Commands{ "1: (A, 'it's')", "1: (B)" }));
    EXPECT_EQ(CommandsOf(";;  ;\n"), Commands{});
    EXPECT_EQ(CommandsOf("Cmd a\r\n  b;\r\n# c\r\nNext\r\n"), CommandsOf("Cmd a\n  b;\n# c\nNext\n"));
}

TEST(DescParserTests, ReportsLanguageErrors)
{
    struct Case {
        char const* text;
        char const* error;
    };
    Case const cases[] = {
        { "abc(1)", "Unexpected List Start" },
        { ")", "Unexpected List End" },
        { "Cmd (1 2", "Unterminated List" },
        { "Cmd 'abc", "Unterminated Single Quotes" },
        { "Cmd \"abc", "Unterminated Double Quotes" },
        { "(Cmd) 1", "Missing Command" },
        { "Define L (1 Undefined)", "Unable to Dereference \"Undefined\"" },
    };
    for (Case const& c : cases) {
        RecordingParser parser;
        EXPECT_FALSE(parser.Load(c.text)) << c.text;
        EXPECT_EQ(parser.m_Error, c.error) << c.text;
    }

    // The first failing command stops the file; the ones before it count.
    RecordingParser parser;
    EXPECT_FALSE(parser.Load("Define A 1;\nFail;\nDefine B 2"));
    EXPECT_NE(parser.Dereference("A"), nullptr);
    EXPECT_EQ(parser.Dereference("B"), nullptr);
    EXPECT_EQ(parser.m_CurrentLineNum, 0);
}

TEST(DescParserTests, BoundsNestingAndCopying)
{
    RecordingParser deep;
    // The list is also unterminated, but the depth limit must strike first.
    EXPECT_FALSE(deep.Load("Cmd " + std::string(100000, '(')));
    EXPECT_EQ(deep.m_Error, "List Nested Too Deep");

    // Each definition nests the one before it a level deeper.
    std::string chain = "Define D0 (1);";
    // The text nests one level only, so the limit must count the resolved value: D0 is (1), D1
    // becomes ((1)), and D99 would be 100 levels deep.
    for (int i = 1; i < 100; ++i)
        chain += "Define D" + std::to_string(i) + " (D" + std::to_string(i - 1) + ");";
    RecordingParser nested;
    EXPECT_FALSE(nested.Load(chain));
    EXPECT_EQ(nested.m_Error, "List Nested Too Deep");

    // Each definition holds eight copies of the one before it.
    std::string doubling = "Define C0 (1 2 3 4 5 6 7 8);";
    // Sizes grow eightfold: C0 holds 8 numbers, C1 64, and C11 would hold about 69 billion, at a
    // depth of just 12 levels.
    for (int i = 1; i < 12; ++i) {
        std::string previous = " C" + std::to_string(i - 1);
        std::string copies;
        for (int k = 0; k < 8; ++k)
            copies += previous;
        doubling += "Define C" + std::to_string(i) + " (" + copies + ");";
    }
    RecordingParser wide;
    EXPECT_FALSE(wide.Load(doubling));
    EXPECT_EQ(wide.m_Error, "List Too Long");
}

TEST(DescParserTests, ResolvesNamesAndConvertsValues)
{
    RecordingParser parser;
    ASSERT_TRUE(parser.Load("Define Foo (1 2); Define Word 'quoted'; Define Mixed (1 Foo 'x')"));
    EXPECT_EQ(parser.Dereference("FOO"), parser.Dereference("foo"));
    EXPECT_EQ(DescParser::DataElementToString(parser.Dereference("mixed")), "(1, (1, 2), x)");

    SingleDataElement word("Word");
    SingleDataElement bare("Bare");
    SingleDataElement foo("Foo");
    std::string text;
    EXPECT_TRUE(parser.DataToString(&word, &text));
    EXPECT_EQ(text, "quoted");
    EXPECT_TRUE(parser.DataToString(&bare, &text));
    EXPECT_EQ(text, "Bare");
    EXPECT_FALSE(parser.DataToString(&foo, &text));

    std::vector<int> ints;
    EXPECT_TRUE(parser.DataToIntVector(&foo, &ints));
    EXPECT_EQ(ints, (std::vector<int>{ 1, 2 }));
    std::vector<std::string> strings;
    // Unlike DataToString, which accepts an undefined word as it stands, this conversion needs a
    // list.
    EXPECT_FALSE(parser.DataToStringVector(&bare, &strings));
    EXPECT_EQ(parser.m_Error, "Unable to Dereference \"Bare\"");
    // The nested list makes the conversion fail, and the valid 1 in front of it is not left
    // behind.
    EXPECT_FALSE(parser.DataToStringVector(parser.Dereference("Mixed"), &strings));
    EXPECT_TRUE(strings.empty());

    ListDataElement list;
    EXPECT_TRUE(parser.DataToList(&foo, &list));
    EXPECT_EQ(DescParser::DataElementToString(&list), "(1, 2)");
    EXPECT_FALSE(parser.DataToList(&bare, &list));

    ListDataElement numbers;
    ASSERT_TRUE(parser.ParseToList("(0x1F -3 +5 1.5)", &numbers, false, nullptr));
    std::vector<double> doubles;
    EXPECT_FALSE(parser.DataToIntVector(numbers.m_Values[0].get(), &ints)); // 1.5 and +5 are no ints
    // ParseToList adds to the list it is given, so this second list becomes element 1.
    ASSERT_TRUE(parser.ParseToList("(0x1F -3 0xffffffff)", &numbers, false, nullptr));
    EXPECT_TRUE(parser.DataToIntVector(numbers.m_Values[1].get(), &ints));
    // The earlier contents of ints are replaced, and 0xffffffff wraps to -1.
    EXPECT_EQ(ints, (std::vector<int>{ 31, -3, -1 }));
}

TEST(DescParserTests, UnquotesAndClassifiesTokens)
{
    struct Case {
        char const* text;
        char const* unquoted;
    };
    // A quote of the opening kind is kept only if the character before it is such a quote too. In
    // 'it''s' the second of the inner pair stays; in '' the second follows the opening one and
    // stays as well.
    Case const cases[] = {
        { "'abc'", "abc" },
        { "'it''s'", "it's" },
        { "''", "'" },
        { "''''", "'''" },
        { "\"a'b\"", "a'b" },
        { "abc'", "abc'" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(DescParser::Unquote(c.text), c.unquoted) << c.text;
    // The first character decides: a digit, sign or quote marks a value, while a letter or
    // underscore starts a name.
    for (char const* immediate : { "5", "-x", "+5", "'a", "\"a" })
        EXPECT_TRUE(DescParser::IsImmediate(immediate)) << immediate;
    for (char const* name : { "abc", "", "_5" })
        EXPECT_FALSE(DescParser::IsImmediate(name)) << name;
}
