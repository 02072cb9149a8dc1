/*
 * Checks how saved objects refer to one another: a reference is a text with a type number and an
 * object number, and loading it creates an object of that type from that row. The fixture's tests
 * work on the global reader, which is filled anew before each of them, and on the global writer,
 * whose rows number the objects. The last test covers the similar blank-closed texts for lists of
 * numbers and flags.
 */
#include "game/core/save/SaveObject.h"

#include <gtest/gtest.h>

#include "game/core/data/DataError.h"
#include "tests/game/core/SaveTypes.h"
#include "tests/support/ScratchFolder.h"

namespace {

using savetest::CMapScreen;
using savetest::CRecord;

class SaveObjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        savetest::RegisterSaveTypes();
        // Registering declares the columns, so it has to come before the load. Row 0 holds 4 and
        // row 1 holds 9, so the loaded value tells which row was read.
        kelvo::save::g_Reader->LoadText("<data><map light_dot=\"4\" new_game=\"0\"/><map light_dot=\"9\"/></data>");
    }
};

TEST_F(SaveObjectTest, ReferenceWithTwoNumbersCreatesAndLoadsTheObject)
{
    std::unique_ptr<kelvo::save::CSaveObject> screen;
    kelvo::save::LoadObjectReference("2 1 ", screen);
    auto const* map = dynamic_cast<CMapScreen*>(screen.get());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->m_LightDot, 9);

    // Without the closing blank the second number is not taken: nothing loads.
    for (char const* text : { "2 0", "2 ", "", "2 0 5 " }) {
        // The last text carries a third number and is passed over as well: exactly two closed
        // numbers make a reference.
        std::unique_ptr<kelvo::save::CSaveObject> unchanged;
        kelvo::save::LoadObjectReference(text, unchanged);
        EXPECT_EQ(unchanged, nullptr) << text;
    }
}

TEST_F(SaveObjectTest, TypeThatCannotBeCreatedIsADataError)
{
    // 7 is not registered; 2001 is registered without a creator.
    for (char const* text : { "7 0 ", "2001 0 " }) {
        std::unique_ptr<kelvo::save::CSaveObject> object;
        // A malformed reference is ignored without a word, but a well-formed one whose type cannot
        // be created throws and leaves the pointer empty.
        EXPECT_THROW(kelvo::save::LoadObjectReference(text, object), kelvo::CDataError) << text;
        EXPECT_EQ(object, nullptr);
    }
}

TEST_F(SaveObjectTest, SecondRegistrationKeepsTheFirstCreatorButDeclaresAgain)
{
    // The creator passed here would make a CRecord, so the class that loads below shows which
    // registration is in force.
    kelvo::save::RegisterType(
        CMapScreen::kTypeId, [] { return static_cast<kelvo::save::CSaveObject*>(new CRecord); },
        [](kelvo::CXmlDataReader& reader) { reader.DefineTable("map_extra"); },
        [](kelvo::CXmlDataWriter& writer) { writer.DefineElement("map_extra"); });
    EXPECT_EQ(kelvo::save::g_Reader->GetSchema().count("map_extra"), 1u);
    std::unique_ptr<kelvo::save::CSaveObject> screen;
    kelvo::save::LoadObjectReference("2 0 ", screen);
    EXPECT_NE(dynamic_cast<CMapScreen*>(screen.get()), nullptr);
}

TEST_F(SaveObjectTest, ObjectsOfOneTypeAreNumberedInTheOrderTheySave)
{
    Engine::Testing::ScratchFolder folder;
    ASSERT_TRUE(kelvo::save::g_Writer->Open(folder.Path("slot.sav"), 0, ""));
    CRecord first;
    CRecord second;
    CMapScreen map;
    EXPECT_EQ(first.Save(), 0);
    EXPECT_EQ(map.Save(), 0);
    // The number counts only objects of the same type, so the map saved in between does not move
    // the second record beyond 1.
    EXPECT_EQ(second.Save(), 1);
    std::string reference;
    // The map was saved above as number 0, yet the reference says 1: formatting a reference names
    // a new number and not the one from the earlier Save.
    kelvo::save::FormatObjectReference(reference, map);
    EXPECT_EQ(reference, "2 1 ");
    EXPECT_TRUE(kelvo::save::g_Writer->Close());

    // A closed writer: the objects write nothing.
    EXPECT_EQ(first.Save(), -1);
}

TEST(SaveListsTest, ListsEndInABlankAndReadBackWhole)
{
    // A blank follows each number and one more closes the list, so even an empty list is not an
    // empty text.
    EXPECT_EQ(kelvo::save::FormatIntList({}), " ");
    EXPECT_EQ(kelvo::save::FormatIntList({ 3, -1, 20 }), "3 -1 20  ");
    EXPECT_EQ(kelvo::save::FormatFlagList({ true, false, true }), "1 0 1  ");

    // The 5 is there to show that reading replaces the contents instead of adding to them.
    std::vector<int32_t> numbers = { 5 };
    kelvo::save::ReadIntListField(" ", numbers);
    EXPECT_TRUE(numbers.empty());
    // The 3 has no blank behind it and is not taken, just as in a reference.
    kelvo::save::ReadIntListField("1 2 3", numbers);
    EXPECT_EQ(numbers, (std::vector<int32_t>{ 1, 2 }));
    std::deque<bool> flags;
    kelvo::save::ReadFlagListField(kelvo::save::FormatFlagList({ true, false, true }), flags);
    EXPECT_EQ(flags, (std::deque<bool>{ true, false, true }));

    // The join takes its numbers from GetValue and accepts a vector of objects as well as one of
    // pointers.
    struct Value {
        int32_t GetValue() const { return m_Value; }
        int32_t m_Value;
    };
    std::vector<Value> values = { { 4 }, { 0 } };
    EXPECT_EQ(kelvo::save::JoinListAttribute(values), "4 0  ");
    EXPECT_EQ(kelvo::save::JoinListAttribute(std::vector<Value*>{ &values[1] }), "0  ");
}

}
