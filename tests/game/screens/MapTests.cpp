// The map screen on test profiles: its configuration tables, the dots of the
// player's progress, hovering and choosing, the question before an earlier
// level, the melting of completed locations once per profile, the level
// window's texts, medals and bonus picture, and the saved record.
#include "game/screens/Map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/LocationMeltEffect.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/text/StringTable.h"
#include "game/core/text/TextUtilities.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/player/PlayerInfo.h"
#include "game/player/Profile.h"
#include "game/player/ProfileManager.h"
#include "tests/game/core/SaveText.h"
#include "tests/game/core/windows/WindowFixture.h"

using kelvo::CMap;
using kelvo::CMapConfig;
using kelvo::CMapDot;

namespace {

// Twenty levels fall into two locations of ten: index 12 is titled location 2, level 3. There are
// two dots more than levels, so dots 20 and 21 have no level behind them; the title test uses dot
// 21 for its missing-level case.
constexpr int kLevels = 20;
constexpr int kDots = 22;
// Packed as ARGB. Its alpha 0x40 is neither 255 nor 0, so a medal not won can be told from a won
// one (opaque white) and from a hidden one (alpha 0).
constexpr uint32_t kDarkMedal = 0x40102030;

// A map whose question before an earlier level is answered by the test.
class CAnsweringMap : public CMap {
public:
    using CMap::CMap;
    // Stands in for the question itself, so no window has to be answered. The result 0 means yes
    // and 1 means no; with the initial 1 a replay is refused until a test sets m_Answer to 0.
    int AskReplay() override
    {
        ++m_Asked;
        return m_Answer;
    }
    int m_Asked = 0;
    int m_Answer = 1;
};

// The dots are 20 x 20 and stand 30 pixels apart on one line, dot i centred at
// (15 + 30 i, 100); every state image has a colour of its own, counting up
// from 0xFF000010 in the order small, big, star and none, over, chosen, locked.
int DotX(int dot)
{
    // Dot 2 is centred at x 75 and covers 65 to 84; the gap of ten pixels runs from 85 to 94,
    // before dot 3 begins at 95. The hover test relies on these edges.
    return 15 + 30 * dot;
}
constexpr int kDotY = 100;

// Builds the campaign, the map configuration and a profile by hand, so each test knows every
// number it checks. The levels, the configuration and the current profile live in statics and
// singletons shared by all tests; the constructor fills them and the destructor has to empty them
// again.
class MapTest : public WindowFixture {
protected:
    MapTest()
    {
        uint32_t colour = 0xFF000010u;
        for (char const* kind : { "SMALLDOT", "BIGDOT", "STARDOT" }) {
            for (char const* state : { "", "_OVER", "_PRESS", "_OFF" }) {
                // The lambda takes the colour by value, so each image keeps the one it was given
                // although the variable moves on. The small dot's four states get 0xFF000010 to
                // 0xFF000040, and the last image, the locked star, 0xFF0000C0. Only the lowest
                // byte differs between them.
                AddImage(std::string("IMAGE_GUI_MAP_") + kind + state, 20, 20, [colour](int, int) { return colour; });
                colour += 0x10;
            }
        }
        AddImage("IMAGE_GUI_MAP_GLOW_ACTIVE_BUTTON", 8, 8, [](int, int) { return 0xFFFFFFFFu; });
        AddImage("IMAGE_DOT_PICTURE", 6, 6, [](int, int) { return 0xFF00FF00u; });
        AddImage("IMAGE_DOT_LOCKED", 6, 6, [](int, int) { return 0xFF404040u; });
        for (char const* picture : { "IMAGE_ICE_1", "IMAGE_ICE_1_RIM", "IMAGE_ICE_2", "IMAGE_SUN" })
            AddImage(picture, 4, 4, [](int, int) { return 0xFFE0F0FFu; });
        for (char const* medal : { "IMAGE_GUI_MEDALS_FISH", "IMAGE_GUI_MEDALS_STAR", "IMAGE_GUI_MEDALS_SUN" })
            AddImage(
                medal, 10, 10, [](int, int) { return 0xFFFFFFFFu; }, "cols=\"2\" anim=\"loop\" framedelay=\"100\"");
        AddImage("IMAGE_GUI_FISH_01", 10, 10, [](int, int) { return 0xFFFFFFFFu; });
        AddSound("SOUND_MAP_BUTTON_ON");
        AddSound("SOUND_MELT");
        // Both melt kinds last 100 ms here, while the tests step by 60 ms, so a melt spans several
        // updates and its end can be observed.
        AddConstant("fade_melt_effect", "melt_time", "100");
        AddConstant("particle_melt_effect", "melt_time", "100");
        // With a base scale of 2, a swing of 50 percent and a period of 1000 ms, the glow of a
        // small dot peaks at 2 * 1.5 = 3 after a quarter period, 250 ms.
        AddConstant("glow_button_map", "scale_for_small", "2");
        AddConstant("glow_button_map", "scale_for_big", "3");
        AddConstant("glow_button_map", "delta_scale", "50");
        AddConstant("glow_button_map", "period_scaling", "1000");
        AddConstant("glow_button_map", "period_rotating", "1000");
        Load();
        WriteStrings("Location %d, level %d: %s");

        kelvo::CWindowDesc window;
        window.m_Id = "map_window";
        window.m_Controls = { Button("menu", 700, 700), Button("play", 850, 700) };
        Describe(window);

        for (int index = 0; index < kLevels; ++index) {
            kelvo::CCampaign::CLevelInfo& level = kelvo::CCampaign::m_Levels.emplace_back();
            level.m_Number = index + 1;
            level.m_Name = "Level " + std::to_string(index + 1);
            // Levels 5 and 15 are the bonus levels. They sit at indexes 4 and 14, which is where
            // the star dots are placed below.
            level.m_IsBonus = level.m_Number % 10 == 5;
        }
        CMapConfig& config = CMap::s_Config;
        // Starts from a fresh configuration, because the dots below are appended: anything left in
        // the static table would shift their indexes.
        config = CMapConfig();
        for (int dot = 0; dot < kDots; ++dot) {
            CMapConfig::CDotRecord& record = config.m_Dots.emplace_back();
            record.m_Pos = Engine::Vector2(static_cast<float>(DotX(dot)), static_cast<float>(kDotY));
            // Dots 4 and 14 are stars and dots 9 and 19, the last of each location, are big; the
            // others are small.
            record.m_Type = dot % 10 == 4 ? CMapDot::STAR : dot % 10 == 9 ? CMapDot::BIG : CMapDot::SMALL;
            record.m_Image = "IMAGE_DOT_PICTURE";
        }
        config.m_GameplayElementUnknown = "IMAGE_DOT_LOCKED";
        // Deliberately above 255: the dot test expects the alpha of a locked dot's picture to be
        // limited to 255.
        config.m_GrayImageAlpha = 300;
        config.m_MedalDarkColor = Engine::Color::FromPackedARGB(kDarkMedal);
        config.m_FishDarkColor = Engine::Color(1, 2, 3, 4);
        // Location 1's two pictures end with level 10, location 2's with the
        // last; the sun shows once the campaign is won.
        config.m_Images = { Picture("IMAGE_ICE_1", 0, 9), Picture("IMAGE_ICE_1_RIM", 0, 9),
            Picture("IMAGE_ICE_2", 0, 19), Picture("IMAGE_SUN", 20, 20) };

        // One entry for each level, so that a test can set the medals of a level by its index.
        m_Profile.m_LevelInfos.resize(kLevels);
        kelvo::CProfileManager::Instance().m_CurrentProfile = &m_Profile;
    }

    ~MapTest() override
    {
        // The destructor's body runs before the members are destroyed, so the manager lets go of
        // m_Profile while it still exists.
        kelvo::CProfileManager::Instance().m_CurrentProfile = nullptr;
        // The constructor appends its levels to the static list; without this the next test would
        // start with twenty levels already there and end up with forty.
        kelvo::CCampaign::Clear();
        CMap::s_Config = CMapConfig();
    }

    // Both bounds are zero-based level indexes and inclusive: 0 to 9 covers levels 1 to 10. Index
    // 20 lies one past the last level and stands for the won campaign. The fields not set here,
    // such as the kind of melt, keep their defaults, which the melting test counts on.
    static CMapConfig::CImageRecord Picture(std::string const& image, int32_t from, int32_t to)
    {
        CMapConfig::CImageRecord record;
        record.m_Image = image;
        record.m_From = from;
        record.m_To = to;
        return record;
    }

    // Replaces the whole table, not just the title, so the other entries the level window and the
    // play button use are written again each time. The title goes into the XML unescaped and must
    // not hold markup characters.
    void WriteStrings(std::string const& title)
    {
        m_Scratch.Write("properties/strings.xml",
            "<strings><string id=\"92\">Score:</string><string id=\"110\">Play</string><string id=\"142\">" + title
                + "</string><string id=\"395\">Replay</string></strings>");
        ASSERT_TRUE(kelvo::CStringTable::Instance().Load("properties/strings.xml"));
    }

    // A map of the profile's progress, started as the game state starts it.
    std::unique_ptr<CAnsweringMap> StartedMap(bool newGame = false)
    {
        // Each call makes a new map over the same current profile. What one map records there,
        // such as a melted location, is seen by the next, and the tests use this to play a second
        // visit.
        auto map = std::make_unique<CAnsweringMap>(nullptr, newGame);
        map->Start();
        return map;
    }

    template <typename Picture>
    static std::vector<std::string> Ids(std::vector<Picture> const& images)
    {
        std::vector<std::string> ids;
        for (Picture const& image : images)
            ids.push_back(image.m_Id);
        return ids;
    }

    static std::vector<std::string> MeltingIds(CMap const& map)
    {
        std::vector<std::string> ids;
        for (auto const& effect : map.m_MeltEffects)
            ids.push_back(effect->m_ImageId);
        return ids;
    }

    kelvo::CProfile m_Profile;
};

// Level numbers count from 1 in the table and from 0 in the configuration, so 3 to 10 becomes 2 to
// 9. A to_level of zero or less means an open end and becomes 20, the index of the won campaign; a
// from_level of 0 stays at 0 instead of becoming -1. A row without a melt value gets kind 4, while
// an explicit 0 is kept.
TEST_F(MapTest, TheTablesConvertLevelNumbersToIndexesAndTheLastConfigRowCounts)
{
    kelvo::CXmlDataReader reader;
    kelvo::DeclareMapSchema(reader);
    reader.LoadText("<data>"
                    "<map_window_image image=\"A\" pos=\"1 2\" from_level=\"1\" to_level=\"0\"/>"
                    "<map_window_image image=\"B\" from_level=\"3\" to_level=\"10\" front=\"1\" melt=\"0\"/>"
                    "<map_window_image image=\"C\" from_level=\"0\" to_level=\"-5\"/>"
                    "<map_window_dot pos=\"5 6\" type=\"2\" image=\"D\" image_offset=\"1 -1\"/>"
                    "<config_map text_color=\"9 9 9 9\" gray_image_alpha=\"7\"/>"
                    "<config_map text_level_number_pos=\"10 20\" text_color=\"1 2 3 4\"/>"
                    "</data>");
    kelvo::ReadMapConfig(reader, nullptr);
    CMapConfig const& config = CMap::s_Config;
    ASSERT_EQ(config.m_Images.size(), 3u);
    EXPECT_EQ(config.m_Images[0].m_Pos, Engine::Vector2(1.0f, 2.0f));
    struct Range {
        int32_t m_From;
        int32_t m_To;
        int32_t m_Melt;
    };
    Range const expected[] = { { 0, kLevels, 4 }, { 2, 9, 0 }, { 0, kLevels, 4 } };
    for (size_t row = 0; row < 3; ++row) {
        EXPECT_EQ(config.m_Images[row].m_From, expected[row].m_From) << row;
        EXPECT_EQ(config.m_Images[row].m_To, expected[row].m_To) << row;
        EXPECT_EQ(config.m_Images[row].m_Melt, expected[row].m_Melt) << row;
    }
    EXPECT_TRUE(config.m_Images[1].m_Front);
    ASSERT_EQ(config.m_Dots.size(), 1u);
    EXPECT_EQ(config.m_Dots[0].m_Type, 2);
    EXPECT_EQ(config.m_Dots[0].m_ImageOffset, Engine::Vector2(1.0f, -1.0f));
    // Each row overwrites everything: the empty texts of the last row count.
    EXPECT_EQ(config.m_TextLevelNumberPos, Engine::Vector2(10.0f, 20.0f));
    EXPECT_EQ(config.m_TextColor.ToInt(), Engine::Color(1, 2, 3, 4).ToInt());
    // The first row's 7 does not survive: the second row leaves the alpha out, which reads as 0.
    // With no row at all the value is 255, as checked at the end of the test.
    EXPECT_EQ(config.m_GrayImageAlpha, 0);
    EXPECT_EQ(config.m_MedalDarkColor.ToInt(), 0xFFFFFFFFu);

    // Without a row the values of an empty table hold.
    reader.LoadText("<data/>");
    // Reading again replaces the earlier result, so the three pictures of the first text are gone.
    kelvo::ReadMapConfig(reader, nullptr);
    EXPECT_TRUE(CMap::s_Config.m_Images.empty());
    EXPECT_EQ(CMap::s_Config.m_TextColor.ToInt(), Engine::Color(0, 0, 0, 255).ToInt());
    EXPECT_EQ(CMap::s_Config.m_GrayImageAlpha, 255);
}

TEST_F(MapTest, FewerDotsThanLevelsAreWarned)
{
    // The check counts dots against the campaign's levels. As many dots as levels are enough, and
    // a second check drops the warnings of the first.
    CMap::s_Config.m_Dots.resize(3);
    kelvo::CheckMapConfig();
    ASSERT_EQ(CMap::s_Config.m_Warnings.size(), 1u);
    EXPECT_NE(CMap::s_Config.m_Warnings[0].find("3 dots for 20 levels"), std::string::npos);
    CMap::s_Config.m_Dots.resize(kLevels);
    kelvo::CheckMapConfig();
    EXPECT_TRUE(CMap::s_Config.m_Warnings.empty());
}

TEST_F(MapTest, DotsBeyondTheFurthestLevelAreLockedAndTheFurthestIsChosen)
{
    // The first level, a bonus level and the last one. Even with the last level reached, dots 20
    // and 21 stay locked, since their indexes lie beyond 19.
    for (int32_t furthest : { 0, 4, kLevels - 1 }) {
        m_Profile.m_MaxLevel = furthest;
        auto map = StartedMap();
        EXPECT_EQ(kelvo::CPlayerInfo::Instance().m_LevelNumber, furthest);
        ASSERT_EQ(map->m_Dots.size(), static_cast<size_t>(kDots));
        for (int32_t dot = 0; dot < kDots; ++dot) {
            CMapDot const& shown = map->m_Dots[static_cast<size_t>(dot)];
            EXPECT_EQ(shown.m_Off, dot > furthest) << furthest << " " << dot;
            EXPECT_EQ(shown.m_Current, dot == furthest) << furthest << " " << dot;
            // A locked dot shows the stand-in picture, faded by the limited alpha.
            EXPECT_EQ(shown.m_Content.m_Image,
                kelvo::FindImageResource(shown.m_Off ? "IMAGE_DOT_LOCKED" : "IMAGE_DOT_PICTURE"));
            EXPECT_EQ(shown.m_Content.m_Alpha, 255);
        }
    }
    m_Profile.m_MaxLevel = 3;
    auto map = StartedMap();
    // The first state that holds picks the image: chosen, locked, over, none.
    EXPECT_EQ(map->m_Dots[3].m_StateImage, kelvo::FindImageResource("IMAGE_GUI_MAP_SMALLDOT_PRESS"));
    EXPECT_EQ(map->m_Dots[4].m_StateImage, kelvo::FindImageResource("IMAGE_GUI_MAP_STARDOT_OFF"));
    EXPECT_EQ(map->m_Dots[9].m_StateImage, kelvo::FindImageResource("IMAGE_GUI_MAP_BIGDOT_OFF"));
    EXPECT_EQ(map->m_Dots[0].m_StateImage, kelvo::FindImageResource("IMAGE_GUI_MAP_SMALLDOT"));
    // Being under the mouse does not change the picture of a chosen dot; the hover image appears
    // only after the dot is no longer the chosen one.
    map->m_Dots[3].SetOver(true);
    EXPECT_EQ(map->m_Dots[3].m_StateImage, kelvo::FindImageResource("IMAGE_GUI_MAP_SMALLDOT_PRESS"));
    map->m_Dots[3].SetCurrent(false);
    EXPECT_EQ(map->m_Dots[3].m_StateImage, kelvo::FindImageResource("IMAGE_GUI_MAP_SMALLDOT_OVER"));
}

TEST_F(MapTest, EnteringADotPlaysItsSoundOnceAndLockedDotsIgnoreTheMouse)
{
    m_Profile.m_MaxLevel = 3;
    auto map = StartedMap();
    // The two positions, x 35 and x 54, are the first and the last column of dot 1. Moving between
    // them stays inside the dot, so its sound plays once.
    map->OnMouseMove(DotX(1) - 10, kDotY);
    map->OnMouseMove(DotX(1) + 9, kDotY + 5);
    EXPECT_EQ(Played("SOUND_MAP_BUTTON_ON"), 1);
    EXPECT_EQ(map->m_LightDot, 1);
    // Cursor 1 is the hand and 0 the arrow.
    EXPECT_EQ(m_App.GetCursor(), 1);
    EXPECT_EQ(map->m_Title, "Location 1, level 2: Level 2");
    // Straight onto the next dot: its own sound, and the hand stays.
    map->OnMouseDrag(DotX(2), kDotY);
    EXPECT_EQ(Played("SOUND_MAP_BUTTON_ON"), 2);
    EXPECT_EQ(m_App.GetCursor(), 1);
    EXPECT_FALSE(map->m_Dots[1].m_Over);
    // Off every dot (x 10 past the right edge is the gap), the arrow and the
    // player's level come back.
    map->OnMouseMove(DotX(2) + 10, kDotY);
    EXPECT_EQ(map->m_LightDot, -1);
    EXPECT_EQ(m_App.GetCursor(), 0);
    EXPECT_EQ(map->m_Title, "Location 1, level 4: Level 4");
    // A locked dot is passed over like open water.
    map->OnMouseMove(DotX(8), kDotY);
    EXPECT_EQ(map->m_LightDot, -1);
    EXPECT_FALSE(map->m_Dots[8].m_Over);
    EXPECT_EQ(Played("SOUND_MAP_BUTTON_ON"), 2);
    EXPECT_EQ(map->m_Title, "Location 1, level 4: Level 4");
}

TEST_F(MapTest, AnEarlierLevelIsChosenFirstAndStartedOnlyWhenTheReplayIsConfirmed)
{
    m_Profile.m_MaxLevel = 3;
    kelvo::CPlayerInfo& player = kelvo::CPlayerInfo::Instance();
    auto map = StartedMap(true);
    // No level has the index -7, so as long as this value stands, nothing has been started.
    player.m_StartLevel = -7;
    // A first single click on another reached dot only chooses it. Level index 1 lies before the
    // furthest, 3, so the play button now offers a replay.
    map->OnMouseDown(DotX(1), kDotY, 1);
    EXPECT_EQ(player.m_LevelNumber, 1);
    EXPECT_TRUE(map->m_Dots[1].m_Current);
    EXPECT_FALSE(map->m_Dots[3].m_Current);
    EXPECT_EQ(map->m_PlayButton->m_Label, "Replay");
    EXPECT_EQ(map->m_Asked, 0);
    // The second click asks; "no" (1) leaves the map as it was.
    map->OnMouseDown(DotX(1), kDotY, 1);
    EXPECT_EQ(map->m_Asked, 1);
    EXPECT_EQ(player.m_StartLevel, -7);
    // "Yes" starts the level: on a new game's map it becomes the first level.
    map->m_Answer = 0;
    map->OnMouseDown(DotX(1), kDotY, 1);
    EXPECT_EQ(map->m_Asked, 2);
    EXPECT_EQ(player.m_StartLevel, 1);
    // A double click on any reached dot starts at once, asking for an earlier one.
    map->OnMouseDown(DotX(2), kDotY, 2);
    EXPECT_EQ(map->m_Asked, 3);
    EXPECT_EQ(player.m_StartLevel, 2);
    // The furthest level is never asked about.
    map->OnMouseDown(DotX(3), kDotY, 1);
    EXPECT_EQ(map->m_PlayButton->m_Label, "Play");
    // Both ways of starting the furthest level, the play button and a double click, leave the
    // number of questions at 3.
    map->OnButton(map->m_PlayButton->m_Id);
    map->OnMouseDown(DotX(3), kDotY, 2);
    EXPECT_EQ(map->m_Asked, 3);
    EXPECT_EQ(player.m_StartLevel, 3);
    // A locked dot takes no click.
    map->OnMouseDown(DotX(5), kDotY, 1);
    EXPECT_EQ(player.m_LevelNumber, 3);
    // The count covers the whole test, in which six clicks landed on reached dots and the play
    // button was pressed once.
    EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 7);
}

TEST_F(MapTest, ACompletedLocationMeltsOnceAProfileAndNeverOnANewGamesMap)
{
    // Index 10 is the first level of location 2, so levels 0 to 9 are done and the pictures that
    // end with index 9 are due to melt.
    m_Profile.m_MaxLevel = 10;
    {
        auto map = StartedMap();
        // The first of the location's two pictures melts; the rest still show.
        EXPECT_EQ(MeltingIds(*map), std::vector<std::string>{ "IMAGE_ICE_1" });
        EXPECT_EQ(Ids(map->m_MapImages), std::vector<std::string>{ "IMAGE_ICE_2" });
        // Locations are recorded by zero-based index, so 0 is the one titled location 1.
        EXPECT_EQ(m_Profile.m_MeltedLocations, std::set<int32_t>{ 0 });
        EXPECT_EQ(Played("SOUND_MELT"), 1);
        EXPECT_TRUE(map->m_Melted);
        // The melt (the particle kind, the pictures' default) fades over its
        // 100 ms and leaves the list.
        for (int step = 0; step < 3; ++step)
            map->Update(60.0f);
        // After three updates, 180 ms in all, the effect is still in the list although its 100 ms
        // have passed; the fourth update takes it out.
        EXPECT_EQ(map->m_MeltEffects.size(), 1u);
        map->Update(60.0f);
        EXPECT_TRUE(map->m_MeltEffects.empty());
    }
    // The profile already holds location 0, so a second map starts without a melt and without its
    // sound.
    EXPECT_TRUE(StartedMap()->m_MeltEffects.empty());
    EXPECT_EQ(Played("SOUND_MELT"), 1);

    kelvo::CProfile other;
    other.m_MaxLevel = 10;
    kelvo::CProfileManager::Instance().m_CurrentProfile = &other;
    // A new game's map neither melts nor records the location. The ordinary map made next for the
    // same profile therefore still has its melt to show, which brings the sound's count to 2.
    EXPECT_TRUE(StartedMap(true)->m_MeltEffects.empty());
    EXPECT_TRUE(other.m_MeltedLocations.empty());
    EXPECT_EQ(MeltingIds(*StartedMap()), std::vector<std::string>{ "IMAGE_ICE_1" });
    EXPECT_EQ(Played("SOUND_MELT"), 2);
}

TEST_F(MapTest, TheWonCampaignMeltsTheLastLocationAndShowsWhatFollowsIt)
{
    m_Profile.m_MaxLevel = kLevels - 1;
    auto playing = StartedMap();
    // The last level is reached but not done, so location 2 keeps its picture. Location 1 does not
    // melt either, although this profile never recorded it: that melt belongs to the map on which
    // the player has just arrived at index 10.
    EXPECT_TRUE(playing->m_MeltEffects.empty());
    EXPECT_EQ(Ids(playing->m_MapImages), std::vector<std::string>{ "IMAGE_ICE_2" });

    // Bit 16 of the trophy flags tells the map that the campaign is won. The furthest level cannot
    // tell, since it stays at 19 both before and after the last level is done.
    m_Profile.m_TrophyFlags = 1 << 16;
    auto won = StartedMap();
    EXPECT_EQ(MeltingIds(*won), std::vector<std::string>{ "IMAGE_ICE_2" });
    EXPECT_EQ(Ids(won->m_MapImages), std::vector<std::string>{ "IMAGE_SUN" });
    EXPECT_EQ(m_Profile.m_MeltedLocations, std::set<int32_t>{ 1 });
    // Every level is done now, the last one too.
    EXPECT_EQ(won->m_PlayButton->m_Label, "Replay");
}

TEST_F(MapTest, TheLevelWindowTitleIsFormattedOnlyWhenTheEntryTakesTwoNumbersAndAText)
{
    m_Profile.m_MaxLevel = 12;
    struct Case {
        std::string m_Format;
        // The dot under the mouse, or -1 for none, in which case the title describes the player's
        // level. Index 12 gives location 12 / 10 + 1 = 2 and level 12 % 10 + 1 = 3, with the name
        // of level 13.
        int32_t m_Light;
        std::string m_Title;
    };
    Case const cases[] = {
        { "Location %d, level %d: %s", -1, "Location 2, level 3: Level 13" },
        { "%2i-%02i %.4s", 3, " 1-04 Leve" },
        // Conversions that do not fit the arguments are shown as they stand.
        { "%s in %d", -1, "%s in %d" },
        { "%d %d %s %n", -1, "%d %d %s %n" },
        // A dot without a level.
        { "%d %d %s", kDots - 1, "Error: level is missing!" },
        { std::string(1100, 'x') + "%d%d%s", -1, "Level name is too large!" },
    };
    for (Case const& test : cases) {
        WriteStrings(test.m_Format);
        auto map = StartedMap();
        // Set directly instead of by moving the mouse, because dot 21 is locked and hovering would
        // never light it.
        map->m_LightDot = test.m_Light;
        map->UpdateLevelWindow();
        EXPECT_EQ(map->m_Title, test.m_Title) << test.m_Format;
        // Entry 92 holds no trailing space; the window adds it before the score.
        EXPECT_EQ(map->m_ScoreCaption, "Score: ");
    }
}

TEST_F(MapTest, TheLevelWindowShowsTheMedalsWonOrTheBonusPictureUntilTheBonusLevelIsDone)
{
    m_Profile.m_MaxLevel = 12;
    // On level 3 the fish and the sun are won, the star is not.
    m_Profile.m_LevelInfos[2].m_NoMedal = { 0, 1, 0 };
    auto map = StartedMap();
    map->m_LightDot = 2;
    map->UpdateLevelWindow();
    uint32_t const expected[] = { 0xFFFFFFFFu, kDarkMedal, 0xFFFFFFFFu };
    for (size_t medal = 0; medal < 3; ++medal) {
        EXPECT_EQ(CMap::s_MedalColors[medal].ToInt(), expected[medal]) << medal;
        EXPECT_EQ(map->m_Medals[medal].m_Alpha, 255);
        // Only the missing medal stands still; the two won ones keep running their animation.
        EXPECT_EQ((map->m_Medals[medal].m_Flags & kelvo::CImage::STOP_ANIMATION) != 0, medal == 1) << medal;
    }
    // The window shows either medals or the fish. The side not in use is hidden by an alpha of 0,
    // here the fish and on the bonus level below all three medals.
    EXPECT_EQ(CMap::s_FishColor.m_Alpha, 0);

    // Level 5 is a bonus level: no medals, its fish dark until it is done.
    map->m_LightDot = 4;
    map->UpdateLevelWindow();
    EXPECT_EQ(map->m_Fish.m_Id, "IMAGE_GUI_FISH_01");
    EXPECT_EQ(CMap::s_FishColor.ToInt(), Engine::Color(1, 2, 3, 4).ToInt());
    for (size_t medal = 0; medal < 3; ++medal) {
        EXPECT_EQ(map->m_Medals[medal].m_Alpha, 0);
        EXPECT_EQ(CMap::s_MedalColors[medal].m_Alpha, 0);
    }
    // Completed bonus levels are kept by zero-based index, like the dots. The colour changes only
    // when the window is updated again.
    m_Profile.m_CompletedBonusLevels.insert(4);
    map->UpdateLevelWindow();
    EXPECT_EQ(CMap::s_FishColor.ToInt(), 0xFFFFFFFFu);
}

TEST_F(MapTest, TheChosenDotGlowsAndStandsStillWithoutAPeriod)
{
    auto map = StartedMap();
    CMapDot& dot = map->m_Dots[0];
    // A quarter of the 1000 ms period brings the glow to the top of its swing.
    dot.Update(250.0f);
    EXPECT_NEAR(dot.m_Glow.m_Scale, 2.0f * 1.5f, 1e-3f);
    // The map draws: the chosen dot's own image stands on top of its glow.
    Engine::MemoryImage target;
    target.Create(1024, 768);
    {
        Engine::Graphics g(&target);
        map->Draw(&g);
    }
    auto* chosen = dynamic_cast<Engine::MemoryImage*>(kelvo::FindImageResource("IMAGE_GUI_MAP_SMALLDOT_PRESS"));
    ASSERT_NE(chosen, nullptr);
    // The software blend of an opaque pixel may round one step down.
    uint32_t const drawn = target.GetBits()[kDotY * 1024 + DotX(0) + 8];
    EXPECT_EQ(drawn >> 8, chosen->GetBits()[0] >> 8);
    // A tolerance of 1 still identifies the image, because the state colours lie 16 apart in this
    // byte.
    EXPECT_NEAR(static_cast<int>(drawn & 0xFF), static_cast<int>(chosen->GetBits()[0] & 0xFF), 1);

    // A period of zero or below means no movement: the scale stays at its base value of 2 instead
    // of being worked out from a division by the period.
    m_Scratch.Write("still.xml",
        "<data><constant group=\"glow_button_map\" name=\"scale_for_small\" value=\"2\"/>"
        "<constant group=\"glow_button_map\" name=\"period_scaling\" value=\"0\"/>"
        "<constant group=\"glow_button_map\" name=\"period_rotating\" value=\"-3\"/></data>");
    ASSERT_TRUE(kelvo::CConstants::Instance().Load("still.xml"));
    dot.Update(250.0f);
    EXPECT_FLOAT_EQ(dot.m_Glow.m_Scale, 2.0f);
    Engine::Graphics g(&target);
    // Nothing is compared after this second drawing; it has to get through with a rotating period
    // of -3.
    map->Draw(&g);
}

TEST_F(MapTest, TheRecordKeepsTheLitDotAndTheFlagsAndALoadedMapStarts)
{
    m_Profile.m_MaxLevel = 3;
    kelvo::CMap::RegisterSaveType();
    auto map = StartedMap();
    map->m_LightDot = 2;
    int32_t row = -1;
    std::string const text = SaveToText(
        m_Scratch.Path("map.xml"), [&] { return map->Save(); }, row);
    EXPECT_EQ(row, 0);
    // The melted flag is 1 although nothing melts at level index 3. It says that the map has been
    // through its start, not that an effect was shown.
    EXPECT_NE(text.find("<map light_dot=\"2\" new_game=\"0\" melted=\"1\"/>"), std::string::npos) << text;
    EXPECT_TRUE(map->CanSaveGame());
    // The map of a new game is not one that can be saved.
    EXPECT_FALSE(StartedMap(true)->CanSaveGame());

    kelvo::save::g_Reader->LoadText(text);
    // Built as a new game's map on purpose, so that the recorded 0 has to overwrite the
    // constructor's value.
    CAnsweringMap loaded(nullptr, true);
    // Start is not called here. Loading alone must bring up the dots and the play button, and the
    // reader has to hold the saved text beforehand.
    loaded.Load(0);
    EXPECT_EQ(loaded.m_LightDot, 2);
    EXPECT_FALSE(loaded.m_NewGame);
    EXPECT_TRUE(loaded.m_Melted);
    EXPECT_EQ(loaded.m_Dots.size(), static_cast<size_t>(kDots));
    ASSERT_NE(loaded.m_PlayButton, nullptr);
    EXPECT_NE(loaded.m_PlayButton->m_BlinkFlags & kelvo::CMyDialogButton::BLINK_ON, 0u);
}

// The shipped data: a dot per level with stars on the bonus levels, every
// picture the map names in its resource group or the "General" one loaded
// since the start (the medals, which the records window shows too), the
// window's buttons, the replay question and the level window's strings.
TEST_F(MapTest, TheShippedMapNamesOnlyWhatTheDataHolds)
{
    // The relative paths below are resolved in the shipped data folder while this object lives.
    Engine::Testing::WorkingFolder data(std::filesystem::path(FLOEWARD_TEST_DATA) / ".." / ".." / "data");
    // A new manager takes the place of the one holding the fixture's test pictures, so that names
    // found below come from the shipped resources.
    m_App.m_ResourceManager = std::make_unique<Engine::ResourceManager>(&m_App);
    Engine::ResourceManager& resources = *m_App.m_ResourceManager;
    ASSERT_TRUE(resources.ParseResourcesFile("properties\\resources.xml")) << resources.GetErrorText();
    ASSERT_TRUE(resources.LoadResources("General")) << resources.GetErrorText();
    ASSERT_TRUE(resources.LoadResources("Map")) << resources.GetErrorText();
    kelvo::CXmlDataReader reader;
    kelvo::DeclareMapSchema(reader);
    kelvo::DeclareWindowSchema(reader);
    reader.LoadFile("properties/gui.xml");
    kelvo::ReadMapConfig(reader, nullptr);
    kelvo::CWindowDescList gui;
    kelvo::ReadWindowDescs(gui, reader, [](std::string const&) { return nullptr; });

    CMapConfig const& config = CMap::s_Config;
    // The shipped table has exactly one dot for each level, without the two spare dots of the
    // fixture.
    ASSERT_EQ(config.m_Dots.size(), static_cast<size_t>(kLevels));
    for (int32_t dot = 0; dot < kLevels; ++dot) {
        // The campaign is still the fixture's own, so the stars are expected on levels 5 and 15.
        bool const bonus = kelvo::CCampaign::m_Levels[static_cast<size_t>(dot)].m_IsBonus;
        EXPECT_EQ(config.m_Dots[static_cast<size_t>(dot)].m_Type == CMapDot::STAR, bonus) << dot;
        EXPECT_NE(kelvo::FindImageResource(config.m_Dots[static_cast<size_t>(dot)].m_Image), nullptr) << dot;
    }
    std::vector<std::string> pictures
        = { config.m_GameplayElementUnknown, "IMAGE_GUI_MAP_GLOW_ACTIVE_BUTTON", "IMAGE_GUI_MEDALS_FISH",
              "IMAGE_GUI_MEDALS_STAR", "IMAGE_GUI_MEDALS_SUN", "IMAGE_GUI_FISH_01", "IMAGE_GUI_FISH_02" };
    for (CMapConfig::CImageRecord const& record : config.m_Images)
        pictures.push_back(record.m_Image);
    for (char const* kind : { "SMALLDOT", "BIGDOT", "STARDOT" }) {
        for (char const* state : { "", "_OVER", "_PRESS", "_OFF" })
            pictures.push_back(std::string("IMAGE_GUI_MAP_") + kind + state);
    }
    for (std::string const& picture : pictures)
        EXPECT_NE(kelvo::FindImageResource(picture), nullptr) << picture;
    for (char const* sound : { "SOUND_MAP_BUTTON_ON", "SOUND_MELT" })
        EXPECT_GE(resources.GetSound(sound), 0) << sound;

    kelvo::CWindowDesc const* window = kelvo::FindWindowDesc(gui, "map_window");
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->FindControl("menu"), nullptr);
    EXPECT_NE(window->FindControl("play"), nullptr);
    EXPECT_NE(kelvo::FindDialogDesc(gui, "replay_from_map"), nullptr);

    kelvo::CStringTable strings("properties/strings.xml");
    // The title needs two integers and a text in this order; with any other conversions the window
    // would show the entry unformatted.
    EXPECT_TRUE(kelvo::FormatConversionsAre(strings.GetString(142), "iis"));
    for (int32_t entry : { 92, 110, 395 })
        EXPECT_NE(strings.FindString(entry), nullptr) << entry;
}

// Uses no map fixture, so each case loads its own constants before the effect is made. With a time
// of 100 the effect is unfinished after 60 and 120 ms and reports its end on the third update; a
// time of zero or below ends it on the first.
TEST(FadeLocationMelt, FadesOverItsTimeAndWithoutOneIsGoneAtOnce)
{
    struct Case {
        char const* m_Time;
        int m_UpdatesBeforeFinish;
    };
    for (Case const test : { Case{ "100", 2 }, Case{ "0", 0 }, Case{ "-5", 0 } }) {
        Engine::Testing::ScratchFolder folder;
        ASSERT_TRUE(kelvo::CConstants::Instance().Load(folder.Write("constants.xml",
            std::string("<data><constant group=\"fade_melt_effect\" name=\"melt_time\" value=\"") + test.m_Time
                + "\"/></data>")));
        kelvo::CFadeLocationMeltEffect effect("IMAGE_NONE", Engine::Vector2(), 0);
        for (int update = 0; update < test.m_UpdatesBeforeFinish; ++update) {
            effect.Update(60.0f);
            EXPECT_FALSE(effect.IsFinished()) << test.m_Time << " " << update;
        }
        effect.Update(60.0f);
        EXPECT_TRUE(effect.IsFinished()) << test.m_Time;
    }
}

}
