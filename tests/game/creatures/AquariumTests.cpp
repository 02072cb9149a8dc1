/*
 * Saves aquariums to text, loads them back and checks that the animals return as they were, also
 * when the text has been altered to hold bad values or missing rows. A new aquarium makes itself
 * the current one and clones join whichever is current, so the order in which a test builds
 * aquariums and calls Make decides where an animal goes. Loading takes two steps: the shared
 * reader gets the text, then the aquarium reads the row that saving reported. The later tests
 * cover trimming, picking by position and the list of infos. Prototypes and player info are shared
 * state, which the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/core/data/XmlDataReader.h"
#include "game/creatures/AnimalSave.h"
#include "game/creatures/Aquarium.h"
#include "game/creatures/ConcreteAnimal.h"
#include "game/player/PlayerInfo.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/core/TestResources.h"

using kelvo::CAnimal;
using kelvo::CAquarium;

namespace {

// One prototype of every kind over a 40 x 20 picture of four cels: "crab",
// "fish", "octopus" and "shark" among the plain prototypes, "bonus_crab",
// "bonus_fish" and "bonus_octopus" among the bonus ones.
class Aquarium : public TestResources {
protected:
    // The save types are registered once for the whole suite, before any test saves or loads.
    static void SetUpTestSuite()
    {
        kelvo::CImage::RegisterSaveType();
        CAnimal::AnimalInfoT::RegisterSaveType();
        kelvo::RegisterAnimalSaveTypes();
        CAquarium::RegisterSaveType();
    }

    Aquarium()
    {
        AddImage(
            "BLOCK", 160, 20, [](int, int) { return 0xFF406080u; }, "cols=\"4\" anim=\"loop\" framedelay=\"100\"");
        Load();
        // The tables are static, so entries left by another fixture would otherwise mix with the
        // seven added below.
        CAnimal::ClearPrototypes();
        kelvo::CPlayerInfo::Instance() = kelvo::CPlayerInfo();
        Add<kelvo::CCreeperAnimal>("crab", "50 20 30", "BLOCK 30 1 3 1", false);
        Add<kelvo::CFishAnimal>("fish", "60 20 20 4 0.002", "BLOCK 40 2 4 1", false);
        Add<kelvo::COctopusAnimal>("octopus", "50 20 30", "BLOCK BLOCK 40 -20 2 4 10", false);
        Add<kelvo::CSharkAnimal>("shark", "70 20 10 3 0.001", "BLOCK BLOCK 60 2 4", false);
        Add<kelvo::CBonusCreeperAnimal>("bonus_crab", "50 20 30", "BLOCK 30 1 3 1", true);
        Add<kelvo::CBonusFishAnimal>("bonus_fish", "60 20 20 4 0.002", "BLOCK 40 2 4 1", true);
        Add<kelvo::CBonusOctopusAnimal>("bonus_octopus", "50 20 30", "BLOCK BLOCK 40 -20 2 4 10", true);
    }

    ~Aquarium() override
    {
        CAnimal::ClearPrototypes();
        kelvo::CPlayerInfo::Instance() = kelvo::CPlayerInfo();
    }

    template <typename Kind>
    static void Add(std::string const& id, std::string const& behavior, std::string const& move, bool bonus)
    {
        // Prototypes are built directly from their set-up texts, without going through the XML
        // table, so the columns a row would fill are set by hand below.
        auto prototype = std::make_unique<Kind>(behavior, move, "BLOCK", "BLOCK 300 600 2 1");
        prototype->m_Id = id;
        // Tests rely on this position: an animal whose saved position cannot be read comes back at
        // (300, 500).
        prototype->m_Pos = Engine::Vector2(300, 500);
        prototype->m_MinY = 480;
        prototype->m_MaxY = 560;
        (bonus ? CAnimal::s_BonusPrototypes : CAnimal::s_Prototypes)[id] = std::move(prototype);
        // Bonus ids are also kept in a list, beside the table that holds their prototypes.
        if (bonus)
            CAnimal::s_BonusNames.push_back(id);
    }

    static CAnimal* Make(std::string const& id)
    {
        // Searching backwards from position 0 can match at the very start only, which makes this a
        // test for the prefix.
        bool const bonus = id.rfind("bonus_", 0) == 0;
        // The flag stays as the last call left it, so updates that follow run on the kind of level
        // the latest animal belongs to.
        kelvo::CPlayerInfo::Instance().m_IsBonusLevel = bonus;
        return bonus ? CAnimal::CreateBonusByName(id) : CAnimal::CreateByName(id);
    }

    std::string SaveText(CAquarium& aquarium, int32_t& row)
    {
        // The row of the saved aquarium comes back through the reference; Loaded needs it to find
        // the aquarium in the text.
        return SaveToText(
            m_Root / "game.sav", [&] { return aquarium.Save(); }, row);
    }

    // The text loaded into a new aquarium; the aquarium is left current.
    static std::unique_ptr<CAquarium> Loaded(std::string const& text, int32_t row)
    {
        kelvo::save::g_Reader->LoadText(text, "game.sav");
        auto aquarium = std::make_unique<CAquarium>(nullptr);
        aquarium->Load(row);
        return aquarium;
    }

    // Places the animal's sprite, a 40 x 20 cel, around the point.
    static void Place(CAnimal& animal, float x, float y, int32_t layer)
    {
        // A fresh image gives the hit rectangle a known size whatever the animal was showing: with
        // the position in its centre it reaches 20 pixels to each side and 10 up and down.
        animal.m_Image = kelvo::CImage("BLOCK", 0, 0);
        animal.m_Pos = Engine::Vector2(x, y);
        animal.m_Layer = layer;
    }

    static std::vector<std::string> Ids(CAquarium const& aquarium)
    {
        std::vector<std::string> ids;
        for (auto const& animal : aquarium.m_Animals)
            ids.push_back(animal->m_Id);
        return ids;
    }
};

}

TEST_F(Aquarium, EveryKindComesBackMidFallMidTurnAndMidThought)
{
    char const* const kinds[] = { "crab", "fish", "octopus", "shark", "bonus_crab", "bonus_fish", "bonus_octopus" };
    for (char const* kind : kinds) {
        // The loop counts through the states as plain numbers, so it relies on them being
        // consecutive from MOVE to THINK.
        for (int32_t state = CAnimal::MOVE; state <= CAnimal::THINK; ++state) {
            std::string const what = std::string(kind) + " in state " + std::to_string(state);
            // A new aquarium for each round keeps the count at one and takes over from the
            // aquarium loaded in the round before.
            CAquarium aquarium(nullptr);
            CAnimal* animal = Make(kind);
            ASSERT_NE(animal, nullptr) << what;
            // The first update picks the size and starts the move; the second one carries the
            // animal into it, so that there is progress to save.
            animal->Update(10);
            animal->Update(40);
            if (state != CAnimal::MOVE) {
                animal->SetState(state);
                animal->Update(35);
            }
            // The short update must not have finished the turn or the thought, or the round would
            // save a different state than it names.
            ASSERT_EQ(animal->m_State, state) << what;
            int32_t row = -1;
            std::string const saved = SaveText(aquarium, row);
            std::unique_ptr<CAquarium> loaded = Loaded(saved, row);
            ASSERT_EQ(loaded->GetCount(), 1u) << what << "\n" << saved;
            CAnimal& back = *loaded->m_Animals.front();
            EXPECT_EQ(back.m_State, state) << what;
            EXPECT_EQ(back.m_Pos, animal->m_Pos) << what;
            int32_t again = -1;
            // Saving the loaded aquarium again must give the same text, which also covers the
            // saved members that are not compared one by one here.
            EXPECT_EQ(SaveText(*loaded, again), saved) << what;
            // It goes on from where it was.
            for (int frame = 0; frame < 50; ++frame)
                back.Update(20);
        }
    }
}

TEST_F(Aquarium, RowsCountPerElementAndReferencesNameThem)
{
    CAquarium aquarium(nullptr);
    Make("fish");
    Make("fish");
    Make("crab");
    Make("bonus_fish");
    int32_t row = -1;
    std::string const text = SaveText(aquarium, row);
    // Rows are counted separately for each element name, so the one aquarium has row 0.
    EXPECT_EQ(row, 0);
    // Each id is followed by the number of its animal row. The count runs on across the kinds: two
    // fish take 0 and 1, the crab 2 and the bonus fish 3.
    EXPECT_NE(
        text.find("<aquarium animals=\"'fish' '0' 'fish' '1' 'crab' '2' 'bonus_fish' '3'  \"/>"), std::string::npos)
        << text;
    // Each fish's fall is stored just before its mover; the bonus fish has none.
    EXPECT_NE(text.find("fall=\"0\""), std::string::npos);
    EXPECT_NE(text.find("fall=\"1\""), std::string::npos);
    EXPECT_EQ(text.find("fall=\"2\""), std::string::npos);
    // Each animal stores two images, its current one and its logo, so the first uses rows 0 and 1
    // and the second rows 2 and 3.
    EXPECT_NE(text.find("image=\"0\" logoimage=\"1\""), std::string::npos);
    EXPECT_NE(text.find("image=\"2\" logoimage=\"3\""), std::string::npos);
    EXPECT_NE(text.find("<creeper_controller/>"), std::string::npos);
    EXPECT_NE(text.find("<bonus_fish_mover time="), std::string::npos);

    // An empty aquarium lists a single blank and writes no animal rows.
    CAquarium empty(nullptr);
    std::string const none = SaveText(empty, row);
    EXPECT_NE(none.find("<aquarium animals=\" \"/>"), std::string::npos) << none;
    EXPECT_EQ(none.find("<animal "), std::string::npos);
    // The blank list must load as no animals rather than as one with an empty id.
    EXPECT_EQ(Loaded(none, row)->GetCount(), 0u);
}

TEST_F(Aquarium, AReferenceToARowThatIsNotThereLeavesTheMemberAsCloned)
{
    CAquarium aquarium(nullptr);
    CAnimal* animal = Make("crab");
    animal->Update(10);
    animal->SetState(CAnimal::TURN);
    animal->Update(20);
    auto& turning = static_cast<kelvo::CCreeperAnimal&>(*animal);
    // The turn must have advanced before saving; with a time of 0 the check after loading could
    // not tell a kept member from a loaded one.
    ASSERT_GT(turning.m_Rotater.m_Time, 0.0f);
    int32_t row = -1;
    std::string const text = SaveText(aquarium, row);
    // There is one rotater row, number 0, so 7 points at nothing.
    std::unique_ptr<CAquarium> loaded = Loaded(ReplaceOnce(text, "rotater=\"0\"", "rotater=\"7\""), row);
    auto& back = static_cast<kelvo::CCreeperAnimal&>(*loaded->m_Animals.front());
    // The rotater keeps the clone's untouched time of 0, while the state, which stands in the
    // animal's own row, is still read as TURN.
    EXPECT_EQ(back.m_Rotater.m_Time, 0.0f);
    EXPECT_EQ(back.m_State, CAnimal::TURN);
    // Saved before its first update, it still picks its size at the first.
    CAquarium fresh(nullptr);
    Make("fish");
    std::string const early = SaveText(fresh, row);
    EXPECT_NE(early.find("isfirsttime=\"1\""), std::string::npos);
    std::unique_ptr<CAquarium> const loadedEarly = Loaded(early, row);
    EXPECT_TRUE(static_cast<kelvo::CFishAnimal&>(*loadedEarly->m_Animals.front()).m_IsFirstTime);
}

TEST_F(Aquarium, HostileRowsLoadWithinBounds)
{
    // The shark is made first and its rows take the edits below; the fish behind it shows that the
    // rest of the list still loads.
    CAquarium aquarium(nullptr);
    Make("shark")->Update(10);
    Make("fish")->Update(10);
    int32_t row = -1;
    std::string text = SaveText(aquarium, row);
    // No number keeps the prototype's value; states beyond their phases are
    // brought into them; an id no prototype has is skipped with the item after it.
    text = ReplaceOnce(text, "'shark' '0'", "'nosuch' '0' 'shark' '0'");
    // The new value is put in front and the old one is pushed into an attribute with another name.
    // This keeps the XML well formed without having to know which value was saved.
    text = ReplaceOnce(text, " scale=\"", " scale=\"nan\" old_scale=\"");
    text = ReplaceOnce(text, " pos=\"", " pos=\"nan 3\" old_pos=\"");
    text = ReplaceOnce(text, " state=\"0\" image=", " state=\"9\" image=");
    text = ReplaceOnce(text, "<thinker state=\"", "<thinker state=\"9\" was=\"");
    // The mover gets a state below its range, as the animal and the thinker got one above theirs.
    text = ReplaceOnce(text, " state=\"0\" fall=\"0\"/>", " state=\"-4\" fall=\"0\"/>");
    std::unique_ptr<CAquarium> loaded = Loaded(text, row);
    ASSERT_EQ(Ids(*loaded), (std::vector<std::string>{ "shark", "fish" }));
    auto& shark = static_cast<kelvo::CSharkAnimal&>(*loaded->m_Animals.front());
    EXPECT_EQ(shark.m_Scale, CAnimal::s_Prototypes.at("shark")->m_Scale);
    // One unreadable coordinate rejects the pair: y is the prototype's 500, not the 3 from the
    // text.
    EXPECT_EQ(shark.m_Pos, Engine::Vector2(300, 500));
    // The animal's 9 comes down to its last state and the thinker's 9 to its last pause, while the
    // mover's -4 comes up to FALLING.
    EXPECT_EQ(shark.m_State, CAnimal::THINK);
    EXPECT_EQ(shark.m_Thinker.m_State, kelvo::CThinker::LAST_PAUSE);
    EXPECT_EQ(shark.m_Mover.m_State, kelvo::CSharkMover::FALLING);
    // Two seconds of updates run the corrected states onwards; there is nothing to compare, they
    // just have to get through.
    for (auto const& animal : loaded->m_Animals)
        for (int frame = 0; frame < 100; ++frame)
            animal->Update(20);

    // Ten thousand animals fill the aquarium to its limit and no further.
    std::string many;
    // Every entry names the same animal row, since several entries may share one and still give an
    // animal each.
    for (int i = 0; i < 10000; ++i)
        many += "'fish' '1' ";
    // The text to replace is the list as the first edit left it, with 'nosuch' in it.
    text = ReplaceOnce(text, "'nosuch' '0' 'shark' '0' 'fish' '1'", many);
    loaded = Loaded(text, row);
    EXPECT_EQ(loaded->GetCount(), CAquarium::kMostAnimals);
    EXPECT_TRUE(loaded->IsFull());
    // A full aquarium takes no more clones, and the create call reports that with null.
    EXPECT_EQ(Make("crab"), nullptr);
}

TEST_F(Aquarium, LoadingReplacesTheAnimalsAlreadyThere)
{
    CAquarium aquarium(nullptr);
    Make("fish");
    int32_t row = -1;
    std::string const text = SaveText(aquarium, row);
    kelvo::save::g_Reader->LoadText(text, "game.sav");
    // This aquarium is now the current one, so the crab and the shark go here and not beside the
    // saved fish.
    CAquarium other(nullptr);
    Make("crab");
    Make("shark");
    other.Load(row);
    EXPECT_EQ(Ids(other), std::vector<std::string>{ "fish" });
    // A row the reader does not hold leaves the aquarium empty.
    other.Load(row + 1);
    // The fish from the load before is gone as well: the old animals are removed even when there
    // is nothing to put in their place.
    EXPECT_EQ(other.GetCount(), 0u);
}

TEST_F(Aquarium, TrimKeepsTheNewestOfEachLimitedKind)
{
    CAquarium aquarium(nullptr);
    // The limits go by prototype id, whatever the kind behind it.
    Add<kelvo::CCreeperAnimal>("snail", "50 20 30", "BLOCK 30 1 3 1", false);
    std::vector<CAnimal*> sharks;
    // The crab is made after the fourth shark, which places it between sharks that will go and
    // sharks that will stay.
    for (int i = 0; i < 7; ++i) {
        sharks.push_back(Make("shark"));
        if (i == 3)
            Make("crab");
    }
    for (int i = 0; i < 6; ++i)
        Make("snail");
    for (int i = 0; i < 9; ++i)
        Make("fish");
    aquarium.Trim();
    // Sharks are cut from 7 to 2 and snails from 6 to 4, oldest first, while the crab and the nine
    // fish have no limit that bites. The sharks made before the crab are among those removed, so
    // the crab moves to the front.
    std::vector<std::string> expected{ "crab" };
    expected.insert(expected.end(), { "shark", "shark" });
    expected.insert(expected.end(), 4, "snail");
    expected.insert(expected.end(), 9, "fish");
    EXPECT_EQ(Ids(aquarium), expected);
    EXPECT_EQ(aquarium.m_Animals.begin()->get()->m_Id, "crab");
    // Comparing addresses proves that the sixth and seventh shark survived, which equal ids could
    // not show. The pointers to removed sharks are no longer valid and are not followed.
    EXPECT_EQ(std::next(aquarium.m_Animals.begin())->get(), sharks[5]);
    EXPECT_EQ(std::next(aquarium.m_Animals.begin(), 2)->get(), sharks[6]);
}

TEST_F(Aquarium, ThePickedAnimalIsOnTheHighestLayerAndTheOldestAmongEquals)
{
    CAquarium aquarium(nullptr);
    CAnimal* first = Make("crab");
    CAnimal* second = Make("crab");
    CAnimal* third = Make("crab");
    // The first two rectangles overlap: one spans x 80 to 120 and the other 90 to 130, both on
    // layer 45.
    Place(*first, 100, 100, 45);
    Place(*second, 110, 100, 45);
    Place(*third, 300, 100, 59);
    // The rectangle is 40 x 20 around the position: left and top inside.
    EXPECT_EQ(aquarium.GetAnimalAt(95, 95), first);
    EXPECT_EQ(aquarium.GetAnimalAt(80, 90), first);
    // x 120 is just past the first rectangle's right edge, so the second is hit although it is
    // younger.
    EXPECT_EQ(aquarium.GetAnimalAt(120, 90), second);
    EXPECT_EQ(aquarium.GetAnimalAt(130, 90), nullptr);
    // One layer higher is enough to beat the older animal at the same point.
    second->m_Layer = 46;
    EXPECT_EQ(aquarium.GetAnimalAt(95, 95), second);
    // The third rectangle runs from y 90 to 110, so row 109 is the last one inside.
    EXPECT_EQ(aquarium.GetAnimalAt(300, 109), third);
    EXPECT_EQ(aquarium.GetAnimalAt(300, 110), nullptr);
    aquarium.MouseMove(300.0f, 95.0f);
    EXPECT_TRUE(third->m_IsUnderMouse);
    EXPECT_FALSE(first->m_IsUnderMouse);
}

TEST_F(Aquarium, TheInfosFollowTheCurrentAquarium)
{
    // No aquarium exists yet, and the static call has to cope with that by giving an empty list.
    EXPECT_TRUE(CAquarium::GetAnimalInfos().empty());
    auto older = std::make_unique<CAquarium>(nullptr);
    Make("crab");
    // From here on the newer aquarium is current, so the crab in the older one must not appear
    // among the infos.
    CAquarium current(nullptr);
    Place(*Make("fish"), 12, 34, 50);
    std::vector<CAnimal::AnimalInfoT> const infos = CAquarium::GetAnimalInfos();
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].m_Id, "fish");
    EXPECT_EQ(infos[0].m_Pos, Engine::Vector2(12, 34));
    EXPECT_EQ(infos[0].m_Layer, 50);
    // The older aquarium's going leaves the current one current.
    older.reset();
    // An aquarium that is destroyed may clear the current pointer only if it is the current one
    // itself.
    EXPECT_EQ(CAquarium::s_Current, &current);
}
