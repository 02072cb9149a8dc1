/*
 * Feeds short documents to XMLParser and compares what it returns with an expected text. Dump does
 * most of the work: it writes the input to a scratch file, pulls elements until NextElement
 * returns false, and joins them into one line that ends with the error, if there was one. The
 * tables therefore fix the parser's exact behaviour, including its departures from standard XML,
 * and a change in the parser shows as a changed line. Byte order marks, illegal encodings and the
 * section path are checked as well.
 */
#include "engine/resources/XMLParser.h"

#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

namespace {

// Every element of the file in a compact form: S<name{attributes}>, E</name>,
// T"text", I?target|instruction; an error ends the list with !text@line.
std::string Dump(std::string const& bytes)
{
    // Folder and parser are new for each call, so no state passes from one input to the next.
    Engine::Testing::ScratchFolder folder;
    XMLParser parser;
    if (!parser.OpenFile(folder.Write("input.xml", bytes)))
        return "!" + parser.GetErrorText();
    std::string dump;
    XMLElement element;
    // False means either the end of the input or an error; HasFailed, asked after the loop, tells
    // which.
    while (parser.NextElement(&element)) {
        if (!dump.empty())
            dump += ' ';
        switch (element.m_Type) {
        case XMLElement::TYPE_START: {
            dump += "S<" + element.m_Value;
            std::string attributes;
            for (auto const& [name, value] : element.m_Attributes)
                attributes += (attributes.empty() ? "" : ",") + name + "=" + value;
            if (!attributes.empty())
                dump += "{" + attributes + "}";
            dump += ">";
            break;
        }
        case XMLElement::TYPE_END: dump += "E</" + element.m_Value + ">"; break;
        case XMLElement::TYPE_ELEMENT: dump += "T\"" + element.m_Value + "\""; break;
        case XMLElement::TYPE_INSTRUCTION: dump += "I?" + element.m_Value + "|" + element.m_Instruction; break;
        default: dump += "?";
        }
    }
    if (parser.HasFailed())
        dump += (dump.empty() ? "!" : " !") + parser.GetErrorText() + "@" + std::to_string(parser.GetLineNumber());
    return dump;
}

}

TEST(XMLParserTests, ReadsTagsAttributesTextAndInstructions)
{
    struct Case {
        char const* input;
        char const* expected;
    };
    // Some rules these rows fix: a slash just before the '>' closes the element even inside
    // quotes, so v="x/" gives x and an end tag. An equals sign within a value is dropped. An
    // unknown entity shrinks to a bare '&', and since an entity runs up to the next semicolon,
    // "AT&T and more; text" becomes "AT& text". Without a semicolon the '&' stays as text.
    Case const cases[] = {
        { "<a>hello</a>", "S<a> T\"hello\" E</a>" },
        { "<Image id=\"x\" path=\"y\"/>", "S<Image{id=x,path=y}> E</Image>" },
        { "<Image id=\"x\" path=\"y\" />", "S<Image{id=x,path=y}> E</Image>" },
        { "<Image/>", "S<Image> E</Image>" },
        // A value-less attribute directly before the slash keeps the slash in its
        // name and makes no empty element; with a space it is an empty value.
        { "<a><Image nobits/></a>", "S<a> S<Image{nobits/=}> !End 'a' Doesn't Match Start 'Image'@1" },
        { "<Image nobits />", "S<Image{nobits=}> E</Image>" },
        { "<a v=\"x/\">", "S<a{v=x}> E</a>" },
        { "<a v=\"x=y\"></a>", "S<a{v=xy}> E</a>" },
        { "<a v=it's w=1></a>", "S<a{v=it's,w=1}> E</a>" },
        { "<a v=\"1\" v=\"2\"></a>", "S<a{v=2}> E</a>" },
        { "<a v=\"&lt;&amp;&gt;&quot;&apos;&nbsp;&cr;&zz;\"></a>", "S<a{v=<&>\"' \n&}> E</a>" },
        { "<a>x &amp; y</a>", "S<a> T\"x & y\" E</a>" },
        { "<a>x &bogus; y</a>", "S<a> T\"x & y\" E</a>" },
        { "<a>AT&T and more; text</a>", "S<a> T\"AT& text\" E</a>" },
        { "<a>a & b</a>", "S<a> T\"a & b\" E</a>" },
        { "<a>  \n two \n\n  words  \n</a>", "S<a> T\"two words\" E</a>" },
        { "<a>say \"  spaced  \" here</a>", "S<a> T\"say \"  spaced  \" here\" E</a>" },
        { "<?xml version=\"1.0\"?><a/>", "I?xml| version=\"1.0\" S<a> E</a>" },
        { "<a><!-- note --><b/></a>", "S<a> S<b> E</b> E</a>" },
        { "<a><!--note--></a>", "S<a> S<!--note--> !End 'a' Doesn't Match Start '!--note--'@1" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(Dump(c.input), c.expected) << c.input;
}

TEST(XMLParserTests, ReportsErrorsWithTheirLine)
{
    struct Case {
        char const* input;
        char const* expected;
    };
    Case const cases[] = {
        { "<a>\n<b>\n</a>", "S<a> S<b> !End 'a' Doesn't Match Start 'b'@3" },
        { "</a>", "!Unexpected End@1" },
        { "<a <b>", "!Unexpected '<'@1" },
        { "text > more", "!Unexpected '>'@1" },
        { "<a>\n\ntext", "S<a> !Unexpected End of File@3" },
        { "<a", "!Unexpected End of File@1" },
        { "<a\x01>", "!Illegal Character@1" },
        { "", "" },
        { "  \n ", "" },
    };
    for (Case const& c : cases)
        EXPECT_EQ(Dump(c.input), c.expected) << c.input;
    // The length of 8 is given because the text holds a zero byte, where a plain C string would
    // end after "<a>".
    EXPECT_EQ(Dump(std::string("<a>\0</a>", 8)), "S<a> !Illegal Character@1");
}

TEST(XMLParserTests, ReportsAFileThatCannotBeOpened)
{
    XMLParser parser;
    EXPECT_FALSE(parser.OpenFile("no/such/file.xml"));
    EXPECT_TRUE(parser.HasFailed());
    EXPECT_EQ(parser.GetErrorText(), "Unable to open file no/such/file.xml");
    // Nothing was read, so the line count has not started.
    EXPECT_EQ(parser.GetLineNumber(), 0);
}

// With a mark the input is decoded to characters before parsing. The bytes C5 81 are U+0141, whose
// low 8 bits are 0x41, so the text comes out as "A"; without the mark the same two bytes pass
// through.
TEST(XMLParserTests, DecodesByteOrderMarkedFiles)
{
    std::string const plain = "<a v=\"1\">t</a>";
    EXPECT_EQ(Dump("\xEF\xBB\xBF" + plain), Dump(plain));

    // With the mark, a character above U+00FF keeps its low 8 bits in names and
    // texts and empties the attribute value it stands in.
    EXPECT_EQ(Dump("\xEF\xBB\xBF<a v=\"\xC4\x80x\" w=\"ok\">\xC5\x81</a>"), "S<a{v=,w=ok}> T\"A\" E</a>");
    // Without it, bytes reach the text unchanged.
    EXPECT_EQ(Dump("<a>\xC5\x81</a>"), "S<a> T\"\xC5\x81\" E</a>");

    // Illegal UTF-8: a stray continuation byte, an overlong form, a surrogate.
    for (char const* bad : { "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xE0\x80\x80", "\xFE" }) {
        // An illegal sequence ends the input. Inside <a> that is an unexpected end of file, and
        // the "x" read before it is not delivered; right after the mark it is an illegal
        // character.
        EXPECT_EQ(Dump(std::string("\xEF\xBB\xBF<a>x") + bad + "</a>"), "S<a> !Unexpected End of File@1") << bad;
        EXPECT_EQ(Dump(std::string("\xEF\xBB\xBF") + bad), "!Illegal Character@1") << bad;
    }

    // Writes each unit as two bytes in the chosen order: 'a' becomes 61 00, or 00 61 for
    // big-endian. The leading U+FEFF goes the same way and so becomes the matching mark.
    auto utf16 = [](std::u16string const& text, bool bigEndian) {
        std::string bytes;
        for (char16_t unit : text) {
            char low = static_cast<char>(unit & 0xFF);
            char high = static_cast<char>(unit >> 8);
            bytes += bigEndian ? std::string{ high, low } : std::string{ low, high };
        }
        return bytes;
    };
    EXPECT_EQ(Dump(utf16(u"\uFEFF<a v=\"1\">t</a>", false)), Dump(plain));
    EXPECT_EQ(Dump(utf16(u"\uFEFF<a v=\"1\">t</a>", true)), Dump(plain));
    // A surrogate pair is consumed whole; a broken pair ends the input.
    EXPECT_EQ(Dump(utf16(u"\uFEFF<a>\U0001F600z</a>", false)), "S<a> T\"" + std::string(1, '\0') + "z\" E</a>");
    // D800 opens a pair but 'y' can't complete it, so reading ends there as it does for illegal
    // UTF-8.
    EXPECT_EQ(Dump(utf16(u"\uFEFF<a>x\xD800y</a>", false)), "S<a> !Unexpected End of File@1");
}

TEST(XMLParserTests, KeepsTheSectionPath)
{
    Engine::Testing::ScratchFolder folder;
    XMLParser parser;
    ASSERT_TRUE(parser.OpenFile(folder.Write("input.xml", "<a><b><c/></b>t</a>")));
    // A start tag reports the path around it, without its own name, while an end tag still
    // includes its name: <c/> gives "a/b" and then "a/b/c". Text reports the elements it stands
    // in.
    char const* expected[] = { "", "a", "a/b", "a/b/c", "a/b", "a", "a" };
    XMLElement element;
    for (char const* section : expected) {
        ASSERT_TRUE(parser.NextElement(&element));
        EXPECT_EQ(element.m_Section, section) << element.m_Value;
    }
    EXPECT_FALSE(parser.NextElement(&element));
    EXPECT_FALSE(parser.HasFailed());
    EXPECT_FALSE(parser.NextElement(&element));
}
