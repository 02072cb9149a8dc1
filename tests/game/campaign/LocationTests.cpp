// The scenery of a location: which records show in which level and how, the
// waves and scripted motions that wait for the end of a level, the melts at
// the end, the location's resource group, and the saved level.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/campaign/Location.h"
#include "game/campaign/LocationMeltEffect.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/core/TestResources.h"

using kelvo::CCampaign;
using kelvo::CLocation;
using kelvo::CLocationMeltEffect;
using ImageT = kelvo::CCampaign::CLocationInfo::ImageT;

namespace {

// Tests fill m_Info with records, wrap it in a level through Level() and hand that to StartLevel,
// then look at the lists into which the location sorted the records.
class Location : public TestResources {
protected:
    Location()
    {
        // The loaded group is static and outlives a single location. Without this reset a number
        // left by an earlier test could pass for a group already loaded, and StartLevel would not
        // load it.
        CLocation::s_LoadedGroup = -1;
        m_Scratch.Write("quiet.lua", "function update(root, dt, position, sprite) end\n");
    }

    void LoadScenery()
    {
        for (char const* id : { "IMAGE_A", "IMAGE_B", "IMAGE_C" })
            AddImage(id, 32, 16, [](int, int) { return 0xFF808080u; });
        // This is the countdown that StartMelt puts into m_MeltTimer and that holds back waves and
        // oscillations. It is separate from the effects' own times of 500 below.
        AddConstant("location_melt", "melt_time", "100");
        AddConstant("fade_melt_effect", "melt_time", "500");
        AddConstant("particle_melt_effect", "melt_time", "500");
        Load();
    }

    // A maxLevel of 0 means the record has no last level. A bonus of 0 shows it in ordinary
    // levels, 1 in bonus levels.
    static ImageT Record(std::string const& image, int32_t maxLevel = 0, int32_t bonus = 0)
    {
        ImageT record;
        record.m_Image = image;
        record.m_MaxLevel = maxLevel;
        record.m_Bonus = bonus;
        return record;
    }

    // Every call rewrites and returns the same m_Level, so a result holds only until the next call
    // and two levels cannot be kept side by side.
    CCampaign::CLevelInfo const& Level(int32_t number, bool bonus = false)
    {
        m_Level.m_Number = number;
        m_Level.m_IsBonus = bonus;
        m_Level.m_Location = &m_Info;
        return m_Level;
    }

    // The ids come in list order, which follows the order of the records, so the tests can compare
    // whole lists.
    static std::vector<std::string> Ids(std::list<kelvo::CLayerImage> const& images)
    {
        std::vector<std::string> ids;
        for (kelvo::CLayerImage const& image : images)
            ids.push_back(image.m_Image.m_Id);
        return ids;
    }

    CCampaign::CLocationInfo m_Info;
    CCampaign::CLevelInfo m_Level;
};

}

// The max_level test comes before the bonus test: a record of the level that
// ends melts whatever its bonus flag; records of levels over are gone.
TEST_F(Location, EachLevelShowsItsRecordsAndMeltsThoseOfItsNumber)
{
    LoadScenery();
    // In level 5, an ordinary one, IMAGE_C melts although its flag is for bonus levels, because 5
    // is its last level. In bonus level 6 it is gone and only IMAGE_B is left. The second IMAGE_A
    // shows up to level 6 and melts in level 7.
    m_Info.m_Images = { Record("IMAGE_A"), Record("IMAGE_B", 0, 1), Record("IMAGE_C", 5, 1), Record("IMAGE_A", 7) };
    struct Case {
        int32_t number;
        bool bonus;
        std::vector<std::string> shown;
        size_t melting;
    };
    Case const cases[] = {
        { 1, false, { "IMAGE_A", "IMAGE_A" }, 0 },
        { 4, true, { "IMAGE_B", "IMAGE_C" }, 0 },
        { 5, false, { "IMAGE_A", "IMAGE_A" }, 1 },
        { 6, true, { "IMAGE_B" }, 0 },
        { 7, false, { "IMAGE_A" }, 1 },
        { 8, false, { "IMAGE_A" }, 0 },
    };
    // One location runs through all the cases, so each StartLevel must also clear what the level
    // before it had put into the lists.
    CLocation location;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.number);
        location.StartLevel(Level(c.number, c.bonus));
        EXPECT_EQ(Ids(location.m_Images), c.shown);
        EXPECT_EQ(location.m_MeltImages.size(), c.melting);
        // The location keeps the index counted from 0, while the records count their numbers from
        // 1.
        EXPECT_EQ(location.m_Level, c.number - 1);
    }
    m_Level.m_Location = nullptr;
    location.StartLevel(m_Level);
    EXPECT_EQ(location.m_Level, 7) << "a level without a location changes nothing";
}

// A waver bound to level 3 stays still through level 3 and waves once the melt
// timer of level 3 has run out; one without a bound waves from the start. An
// oscillation of the current level waits for the same timer.
TEST_F(Location, WavesAndOscillationsOfTheLevelWaitForItsMeltTimer)
{
    LoadScenery();
    ImageT bound = Record("IMAGE_A");
    // The optional third value is the level whose end sets the picture waving.
    bound.m_Waver = "1000 4 3";
    ImageT free = Record("IMAGE_B");
    free.m_Waver = "1000 4";
    ImageT delayed = Record("IMAGE_C");
    // The first value is a level number, and only a match with the current level delays the
    // picture: this one waits in m_DelayedImages during level 3, but not in level 2.
    delayed.m_Oscillation = "3 2000 0.5 6";
    ImageT running = Record("IMAGE_A");
    // Level 9 is not the current one, so this picture swings at once in level 3. The last two
    // values are its pivot, (10, 20).
    running.m_Oscillation = "9 2000 0.5 6 10 20";
    ImageT shortText = Record("IMAGE_B");
    // The number matches level 3, but the values after the second are missing, so the picture is
    // neither delayed nor set swinging and stays among the plain ones.
    shortText.m_Oscillation = "3 2000";
    m_Info.m_Images = { bound, free, delayed, running, shortText };

    CLocation location;
    location.StartLevel(Level(2));
    ASSERT_EQ(location.m_WaverImages.size(), 2u);
    EXPECT_TRUE(location.m_WaverImages.front().m_Still);
    EXPECT_FALSE(location.m_WaverImages.back().m_Still);
    EXPECT_EQ(location.m_DelayedImages.size(), 0u);

    location.StartLevel(Level(3));
    EXPECT_TRUE(location.m_WaverImages.front().m_Still);
    ASSERT_EQ(Ids(location.m_DelayedImages), std::vector<std::string>{ "IMAGE_C" });
    EXPECT_FALSE(location.m_DelayedImages.front().m_Image.m_DrawParams.m_Present);
    ASSERT_EQ(Ids(location.m_Images), (std::vector<std::string>{ "IMAGE_A", "IMAGE_B" }));
    EXPECT_TRUE(location.m_Images.front().m_Image.m_DrawParams.m_Present);
    EXPECT_EQ(location.m_Images.front().m_Image.m_DrawParams.m_Pivot, Engine::Vector2(10, 20));
    EXPECT_FALSE(location.m_Images.back().m_Image.m_DrawParams.m_Present) << "a short text is no oscillation";

    location.StartMelt(true);
    // 60 and then 40 make up the melt timer of 100, so the first update must change nothing and
    // the second releases both kinds of picture.
    location.Update(60.0f);
    EXPECT_TRUE(location.m_WaverImages.front().m_Still);
    location.Update(40.0f);
    EXPECT_FALSE(location.m_WaverImages.front().m_Still);
    EXPECT_TRUE(location.m_DelayedImages.front().m_Image.m_DrawParams.m_Present);
    EXPECT_FALSE(location.m_MeltTimerRunning);

    // Level 4 is past the bound of 3, so the picture waves from the start without any melt.
    location.StartLevel(Level(4));
    EXPECT_FALSE(location.m_WaverImages.front().m_Still);
}

TEST_F(Location, MeltImagesBecomeTheEffectsOfTheirKinds)
{
    LoadScenery();
    for (int32_t kind = -1; kind <= 6; ++kind)
        m_Info.m_Images.push_back(Record("IMAGE_A", 3));
    // The kinds -1 to 6 sit at the indices 0 to 7, hence the shift by one. All eight records end
    // with level 3, so all of them are due to melt in it.
    for (int32_t kind = -1; kind <= 6; ++kind)
        m_Info.m_Images[static_cast<size_t>(kind + 1)].m_Melt = kind;
    for (bool won : { true, false }) {
        SCOPED_TRACE(won);
        // StartMelt empties the list of melting pictures, so each outcome needs a fresh location.
        CLocation location;
        location.StartLevel(Level(3));
        ASSERT_EQ(location.m_MeltImages.size(), 8u);
        location.StartMelt(won);
        // The list is emptied even of the two pictures whose kinds give no effect.
        EXPECT_TRUE(location.m_MeltImages.empty());
        // The location owns the effects; these plain pointers are good only while it lives. As
        // kind -1 gives no effect, the index in this list equals the kind.
        std::vector<CLocationMeltEffect*> effects;
        for (std::shared_ptr<CLocationMeltEffect> const& effect : location.m_MeltEffects)
            effects.push_back(effect.get());
        ASSERT_EQ(effects.size(), 6u) << "kinds -1 and 6 melt nothing";
        EXPECT_NE(dynamic_cast<kelvo::CLineLocationMeltEffect*>(effects[0]), nullptr);
        EXPECT_NE(dynamic_cast<kelvo::CGlowLocationMeltEffect*>(effects[1]), nullptr);
        EXPECT_NE(dynamic_cast<kelvo::CFlashLocationMeltEffect*>(effects[2]), nullptr);
        EXPECT_NE(dynamic_cast<kelvo::CFlashWithParticlesLocationMeltEffect*>(effects[3]), nullptr);
        EXPECT_NE(dynamic_cast<kelvo::CParticleLocationMeltEffect*>(effects[4]), nullptr);
        // The bonus kind scatters particles after a win and fades plainly otherwise.
        if (won)
            EXPECT_NE(dynamic_cast<kelvo::CParticleLocationMeltEffect*>(effects[5]), nullptr);
        else
            EXPECT_NE(dynamic_cast<kelvo::CFadeLocationMeltEffect*>(effects[5]), nullptr);
        EXPECT_EQ(effects[1]->m_Layer, 0);
        EXPECT_TRUE(location.m_MeltTimerRunning);
        EXPECT_EQ(location.m_MeltTimer, 100);
    }
}

// The locations with index 0 and 1 share group "LOCATION1"; a level of another
// location exchanges it.
TEST_F(Location, TheLocationsResourceGroupIsExchangedOnlyForAnotherLocation)
{
    LoadScenery();
    // LoadScenery has already called Load, so these two pictures become known only through the
    // groups file below. Whether an id is found therefore tells which group is loaded.
    AddImage("IMAGE_FIRST", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    AddImage("IMAGE_SECOND", 4, 4, [](int, int) { return 0xFFFFFFFFu; });
    m_Scratch.Write("groups.xml",
        "<ResourceManifest>\n"
        "<Resources id=\"LOCATION1\"><Image id=\"IMAGE_FIRST\" path=\"IMAGE_FIRST.png\"/></Resources>\n"
        "<Resources id=\"LOCATION2\"><Image id=\"IMAGE_SECOND\" path=\"IMAGE_SECOND.png\"/></Resources>\n"
        "</ResourceManifest>\n");
    ASSERT_TRUE(m_App.m_ResourceManager->ParseResourcesFile("groups.xml"));
    CLocation location;
    struct Case {
        int32_t index;
        int32_t group;
        bool first;
        bool second;
    };
    // The repeated groups cover the case where nothing is exchanged, and the last row goes back to
    // a group that was dropped before.
    Case const cases[] = { { 0, 1, true, false }, { 1, 1, true, false }, { 2, 2, false, true }, { 2, 2, false, true },
        { 1, 1, true, false } };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.index);
        // Level() points at m_Info, so changing the index here moves the same level to another
        // location.
        m_Info.m_Index = c.index;
        location.StartLevel(Level(1));
        EXPECT_EQ(CLocation::s_LoadedGroup, c.group);
        // Checking both pictures shows that the old group is released, not just that the new one
        // is added.
        EXPECT_EQ(kelvo::FindImageResource("IMAGE_FIRST") != nullptr, c.first);
        EXPECT_EQ(kelvo::FindImageResource("IMAGE_SECOND") != nullptr, c.second);
    }
}

// The saved row holds the level index; loading it builds that level's scenery,
// or restores only the index when the campaign has no such level.
TEST_F(Location, TheSavedLevelIsBuiltAgainOnLoad)
{
    LoadScenery();
    CLocation::RegisterSaveType();
    // IMAGE_B ends with level 2, the level that is saved, so it has to come back among the melting
    // pictures and not among the shown ones.
    m_Info.m_Images = { Record("IMAGE_A"), Record("IMAGE_B", 2) };
    CCampaign::m_Levels.assign(3, CCampaign::CLevelInfo());
    for (int32_t index = 0; index < 3; ++index) {
        CCampaign::m_Levels[static_cast<size_t>(index)].m_Number = index + 1;
        CCampaign::m_Levels[static_cast<size_t>(index)].m_Location = &m_Info;
    }
    CLocation saved;
    saved.StartLevel(CCampaign::m_Levels[1]);
    // SaveToText fills this in with the number of the saved row, which Load needs to find it
    // again.
    int32_t row = -1;
    std::string const text = SaveToText(
        m_Root / "game.sav", [&] { return saved.Save(); }, row);
    EXPECT_NE(text.find("<location level=\"1\""), std::string::npos) << text;
    kelvo::save::g_Reader->LoadText(text, "game.sav");
    CLocation loaded;
    loaded.Load(row);
    EXPECT_EQ(loaded.m_Level, 1);
    EXPECT_EQ(Ids(loaded.m_Images), std::vector<std::string>{ "IMAGE_A" });
    EXPECT_EQ(loaded.m_MeltImages.size(), 1u);
    // The next row does not hold a location, and Load reports that by throwing.
    EXPECT_THROW(loaded.Load(row + 1), kelvo::CDataError);

    // The campaign has only the indices 0 to 2, so 7 has no record to build from. A fresh location
    // is used, so its empty list cannot be hidden by earlier pictures.
    kelvo::save::g_Reader->LoadText(ReplaceOnce(text, "level=\"1\"", "level=\"7\""), "game.sav");
    CLocation unknown;
    unknown.Load(row);
    EXPECT_EQ(unknown.m_Level, 7);
    EXPECT_TRUE(unknown.m_Images.empty());
    // The static records point at this fixture's m_Info and must not be left behind when it goes.
    CCampaign::m_Levels.clear();
}
