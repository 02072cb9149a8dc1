/*
 * Loads small XML files into the one shared CConstants object and checks what its getters and
 * group readers then see. A successful Load first merges the rows into the constants already held
 * and then runs the registered readers, each with its whole group. Values therefore build up from
 * one Load to the next, which the later steps rely on.
 */
#include "game/core/data/Constants.h"

#include <gtest/gtest.h>

#include "tests/support/ScratchFolder.h"

namespace {

TEST(ConstantsTest, RowsLoadAndGroupReadersRunInNameOrder)
{
    Engine::Testing::ScratchFolder folder;
    kelvo::CConstants& constants = kelvo::CConstants::Instance();
    std::vector<std::string> calls;
    kelvo::CConstants::Group seen;
    // Registered out of order on purpose: readers run by group name.
    kelvo::CConstants::RegisterGroupReader(
        "weather", [&](kelvo::CConstants::Group const&) { calls.push_back("weather"); });
    constants.AddGroupReader("player", [&](kelvo::CConstants::Group const& group) {
        calls.push_back("player");
        // The group is copied so that it can still be examined after Load has returned.
        seen = group;
    });

    // The rows hold a repeated name, where the later 600 replaces 500, a number with text around
    // it, and a constant without a group.
    ASSERT_TRUE(constants.Load(folder.Write("constants.xml",
        "<data><constant group=\"player\" name=\"score_to_pearl\" value=\"500\"/>"
        "<constant group=\"player\" name=\"speed\" value=\" 2.5x\"/>"
        "<constant group=\"player\" name=\"score_to_pearl\" value=\"600\"/>"
        "<constant name=\"loose\" value=\"ungrouped\"/></data>")));
    EXPECT_EQ(calls, (std::vector<std::string>{ "player", "weather" }));
    EXPECT_EQ(seen.at("score_to_pearl"), "600");

    int32_t score = 0;
    EXPECT_EQ(constants.GetInt("player", "score_to_pearl", score), 600);
    // Leading blanks are skipped and reading stops at the x, so " 2.5x" gives 2.5.
    EXPECT_EQ(constants.GetFloatValue("player", "speed"), 2.5f);
    std::string text;
    // A row without a group attribute is filed under the empty group name.
    constants.GetString("", "loose", text);
    EXPECT_EQ(text, "ungrouped");

    // A missing constant reads 0 and from then on exists, empty.
    float missing = 9.0f;
    constants.GetFloat("player", "absent", missing);
    EXPECT_EQ(missing, 0.0f);
    calls.clear();
    // The file has no rows, yet the readers run again and receive everything held so far,
    // including the entry that reading "absent" created.
    ASSERT_TRUE(constants.Load(folder.Write("more.xml", "<data/>")));
    EXPECT_EQ(seen.count("absent"), 1u);
    EXPECT_EQ(seen.at("absent"), "");
    EXPECT_EQ(seen.at("score_to_pearl"), "600");

    // A file that cannot be loaded changes nothing and runs no reader.
    calls.clear();
    // The text breaks off inside a tag, so parsing fails before any constant is touched.
    EXPECT_FALSE(constants.Load(folder.Write("broken.xml", "<data><constant group=")));
    EXPECT_FALSE(constants.Load(folder.Path("absent.xml")));
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(constants.GetInt("player", "score_to_pearl", score), 600);
}

}
