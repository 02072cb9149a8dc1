// The trophy room on test profiles: how it opens from the menu and over a
// level, held, new and gray trophies, the hidden last trophy, the texts under
// the mouse, the medals, the keys, and the presentation of new trophies.
#include "game/screens/player/TrophyRoom.h"

#include <gtest/gtest.h>

#include <lua.hpp>
#include <sstream>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "game/campaign/Campaign.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/screens/GameState.h"
#include "tests/game/screens/FrontEndFixture.h"
#include "tests/support/SceneCapture.h"

using kelvo::CTrophyRoom;

namespace {

// A screen that writes down what the room tells its activation hook.
class CWatchingState : public kelvo::CGameState {
public:
    CWatchingState()
        : CGameState(nullptr)
    {
    }
    // Keeps the arguments in call order, so a test can compare the whole sequence: { true, false }
    // means opened, then closed.
    void OnActivation(bool active) override { m_Calls.push_back(active); }

    std::vector<bool> m_Calls;
};

// Colours are packed with alpha in the top byte, then red, green and blue.
constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// Red as drawn: the copies and blends may round a channel by a step.
bool IsRed(uint32_t pixel)
{
    // Alpha is ignored. White fails on its green of 0xFF, and so does a gray, whose channels are
    // equal and cannot be both at least 0xF0 and below 0x10.
    return (pixel >> 16 & 0xFF) >= 0xF0 && (pixel >> 8 & 0xFF) < 0x10 && (pixel & 0xFF) < 0x10;
}

// Four trophies of 20 x 20 red pixels at x = 100, 200, 300, 400 (y = 100; the
// fourth is the campaign's last), two medals of 10 x 10 at (100, 300) and
// (200, 300), and the room's constants: no fade of the room, trophies that
// fade to 200 over 10 steps, a presentation of 1000, 500 and 1000 ms.
class TrophyRoom : public FrontEndTest {
protected:
    // Builds everything a room reads when it is made: scripts, strings, pictures, sounds,
    // constants, campaign and profile. No room is made here, so a test can still change constants
    // or profile flags first.
    void SetUp() override
    {
        FrontEndTest::SetUp();
        m_Scratch.Write("scripts/main_snow.lua", "function init(snow, image) end\nfunction update(snow, image) end\n");
        // The two particle functions only count their calls. Global() reads the counters back to
        // show that the room's script really ran.
        m_Scratch.Write("scripts/effects/trophy.lua",
            "flights = 0\nwaits = 0\n"
            "function update_particles_1(particle, dt, velocity, position, size) flights = flights + 1 end\n"
            "function update_particles_2(particle, dt, position, size) waits = waits + 1 end\n");
        m_Scratch.Write("properties/strings.xml", "<strings><string id=\"371\">Not yet:</string></strings>");
        kelvo::CStringTable::Instance().Load("properties/strings.xml");
        std::string manifest = "<ResourceManifest><Resources id=\"Room\">";
        for (char const* id : { "CUP", "MEDAL", "IMAGE_TROPHY_FOCUS", "IMAGE_TROPHY_AWARD_GLOW" }) {
            // Only CUP is red. The other pictures are white and leave no mark on the white canvas,
            // so a red pixel must come from a trophy.
            int const side = std::string(id) == "MEDAL" ? 10 : 20;
            uint32_t const colour = std::string(id) == "CUP" ? kRed : kWhite;
            ImageLib::WritePNG(m_Scratch.Path(std::string(id) + ".png").c_str(),
                ImageTest::MakeImage(side, side, [colour](int, int) { return colour; }).get());
            manifest += std::string("<Image id=\"") + id + "\" path=\"" + id + "\" a8r8g8b8=\"true\"/>";
        }
        for (char const* id :
            { "SOUND_MOUSE_ON_TROPHY", "SOUND_MOUSE_ON_CROWN", "SOUND_TROPHY_GET", "SOUND_TROPHY_ROOM_APEAR" }) {
            // Empty files are enough here, since the tests count requests by sound id through
            // Played() and hear nothing.
            m_Scratch.Write(std::string(id) + ".ogg", "");
            manifest += std::string("<Sound id=\"") + id + "\" path=\"" + id + "\"/>";
        }
        m_Scratch.Write("room.xml", manifest + "</Resources></ResourceManifest>");
        // The manifest has to be parsed before its group "Room" can be loaded. A failed ASSERT in
        // SetUp also keeps the test body from running.
        ASSERT_TRUE(m_App->m_ResourceManager->ParseResourcesFile("room.xml"));
        ASSERT_TRUE(m_App->m_ResourceManager->LoadResources("Room"));
        SetConstants({});

        // The campaign's lists are static and outlive a test, so they are emptied before being
        // filled.
        kelvo::CCampaign::m_Trophies.clear();
        for (int i = 0; i < 4; ++i) {
            kelvo::CCampaign::TrophyT& trophy = kelvo::CCampaign::m_Trophies.emplace_back();
            trophy.m_Image = "CUP";
            trophy.m_Pos = Engine::Vector2(100.0f * static_cast<float>(i + 1), 100.0f);
            trophy.m_Scale = 1.0f;
            // Three kinds of text: index 2 takes a number, index 1 has a conversion that takes
            // none, and the others are plain.
            trophy.m_Text = i == 2 ? "Collect %d pearls" : i == 1 ? "Keep %s" : "Trophy " + std::to_string(i);
        }
        kelvo::CCampaign::m_Medals = { { "MEDAL", Engine::Vector2(100.0f, 300.0f), 1.0f, "Fish medal" },
            { "MEDAL", Engine::Vector2(200.0f, 300.0f), 1.0f, "Star medal" } };
        kelvo::CCampaign::m_TrophyRoomImages.clear();
        // The fixture only points at the profile and doesn't own it. Changes made through the
        // pointer must come before the room is constructed, which is when the flags are taken.
        m_Profile = &AddCurrentProfile("Ann", false);
        // Three levels, because the medal test writes to the infos 0 and 2.
        m_Profile->m_LevelInfos.resize(3);
    }

    void TearDown() override
    {
        kelvo::CCampaign::m_Trophies.clear();
        kelvo::CCampaign::m_Medals.clear();
        FrontEndTest::TearDown();
    }

    // The room's constants with the changes given (group, key, value).
    void SetConstants(std::vector<std::array<char const*, 3>> const& changes)
    {
        // The full set is written on each call, so a second call starts again from these defaults
        // and not from the changes of the call before.
        std::vector<std::array<char const*, 3>> values = {
            { "trophy_room", "time_alpha", "0" },
            { "trophy_room", "shadow_alpha", "200" },
            { "trophy_room", "ok_x", "400" },
            { "trophy_room", "ok_y", "700" },
            { "trophy", "time_alpha", "10" },
            { "trophy", "alpha", "200" },
            { "trophy", "saturation", "0" },
            { "trophy", "time_move_to_center", "1000" },
            { "trophy", "time_wait", "500" },
            { "trophy", "time_move_to_place", "1000" },
            { "trophy", "scale_apear", "2" },
            { "trophy", "back_image_time", "1000" },
            { "trophy", "front_image_time", "1000" },
            { "trophy", "back_image_max_alpha", "255" },
            { "conditions_get_trophy", "2", "7" },
            { "conditions_get_trophy", "3", "50" },
            { "current_state_trophy_text", "3", "You have %d" },
        };
        // Changes go behind the defaults, so a changed key stands in the file twice and the later
        // entry has to win. With "time_alpha" set to 20, the default 0 comes first and 20 counts.
        values.insert(values.end(), changes.begin(), changes.end());
        std::string file = "<data>";
        for (auto const& [group, key, value] : values)
            file += std::string("<constant group=\"") + group + "\" name=\"" + key + "\" value=\"" + value + "\"/>";
        m_Scratch.Write("properties/room.xml", file + "</data>");
        // ASSERT_TRUE returns without a value, so this helper has to be void.
        ASSERT_TRUE(kelvo::CConstants::Instance().Load("properties/room.xml"));
    }

    // The widget drawn over white.
    template <typename Drawn>
    static std::unique_ptr<ImageLib::Image> DrawOverWhite(Drawn& drawn)
    {
        // The canvas is 1024 wide, the row length Pixel() counts with. Filling it first means that
        // a pixel nothing was drawn on equals kWhite.
        Engine::MemoryImage canvas;
        canvas.Create(1024, 768);
        Engine::Graphics g(&canvas);
        g.SetColor(Engine::Color(255, 255, 255, 255));
        g.FillRect(0, 0, 1024, 768);
        drawn.Draw(&g);
        return Engine::Testing::CaptureImage(canvas);
    }
    static std::unique_ptr<ImageLib::Image> DrawRoom(CTrophyRoom& room) { return DrawOverWhite(room); }

    // Rows lie one after another: (110, 110) is entry 110 * 1024 + 110 = 112750.
    static uint32_t Pixel(ImageLib::Image const& image, int x, int y) { return image.GetBits()[y * 1024 + x]; }

    // Ten steps of 10 ms each.
    static void Steps(CTrophyRoom& room, int count)
    {
        for (int i = 0; i < count; ++i)
            room.UpdateF(1.0f);
    }

    // A global of the room's particle script, as Lua's tostring gives it.
    static std::string Global(CTrophyRoom& room, char const* name)
    {
        // Calls Lua's own tostring with the global as its one argument. A global that was never
        // set gives "nil", which std::stoi would reject with an exception.
        lua_State* state = room.m_Script.GetState();
        lua_getglobal(state, "tostring");
        lua_getglobal(state, name);
        lua_call(state, 1, 1);
        // Copied before the pop, because Lua guarantees the characters only while the value is on
        // its stack.
        std::string const text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    kelvo::CProfile* m_Profile = nullptr;
};

}

TEST_F(TrophyRoom, FromTheMenuEverythingShowsAtOnce)
{
    // The second argument is the alpha the room starts with. At 255 there is no fade to wait for,
    // so the trophies stand at their final 200 at once and not after their 10 steps.
    CTrophyRoom room(nullptr, 255);
    ASSERT_EQ(room.m_Trophies.size(), 4u);
    ASSERT_EQ(room.m_Medals.size(), 2u);
    ASSERT_TRUE(room.m_BackButton);
    EXPECT_TRUE(room.m_BackButton->m_Visible);
    EXPECT_EQ(room.m_Trophies[0].m_Alpha, 200);
    EXPECT_EQ(room.m_Medals[0].m_Alpha, 255);
    EXPECT_EQ(Played("SOUND_TROPHY_ROOM_APEAR"), 1);
    // The room's script is ours, without the blank the data names it with.
    EXPECT_EQ(room.m_Script.GetScriptName(), "scripts/effects/trophy.lua");
}

TEST_F(TrophyRoom, OverALevelItFadesInFirstAndTellsItsOwner)
{
    SetConstants({ { "trophy_room", "time_alpha", "20" } });
    // Declared before the room so that it is destroyed after it; the room holds a pointer to it.
    CWatchingState owner;
    CTrophyRoom room(&owner, 0);
    EXPECT_EQ(owner.m_Calls, std::vector<bool>{ true });
    EXPECT_FALSE(room.m_BackButton->m_Visible);
    EXPECT_EQ(room.m_Trophies[0].m_Alpha, 0);
    Steps(room, 10);
    // Half of the 20 steps: 255 * 10 / 20 = 127.5, cut to 127.
    EXPECT_EQ(room.m_Alpha, 127);
    EXPECT_FALSE(room.m_BackButton->m_Visible);
    EXPECT_EQ(room.m_Trophies[0].m_Alpha, 0);
    // Nothing of the trophies and medals is drawn while the room fades in.
    EXPECT_EQ(Pixel(*DrawRoom(room), 110, 110), kWhite);
    Steps(room, 10);
    EXPECT_EQ(room.m_Alpha, 255);
    EXPECT_TRUE(room.m_BackButton->m_Visible);
    // The trophies start their own 10 steps only when the room has reached 255, so they need these
    // further steps to come to 200.
    Steps(room, 10);
    EXPECT_EQ(room.m_Trophies[0].m_Alpha, 200);

    // Escape. With an owner the room sets its result and calls the hook with false, where a room
    // without one goes through the application.
    room.KeyDown(27);
    EXPECT_EQ(room.m_Result, 0);
    EXPECT_EQ(owner.m_Calls, (std::vector<bool>{ true, false }));
    EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 1);
}

TEST_F(TrophyRoom, FromTheMenuTheKeysAskTheApplicationToCloseIt)
{
    CTrophyRoom room(nullptr, 255);
    room.KeyDown('A');
    EXPECT_FALSE(m_App->m_CloseWidgetRequested);
    room.KeyDown(13);
    EXPECT_TRUE(m_App->m_CloseWidgetRequested);
    EXPECT_EQ(m_App->m_PendingWidget, &room);
    // The room is a local of this test, so the application must not keep its address beyond the
    // end.
    m_App->m_PendingWidget = nullptr;
}

TEST_F(TrophyRoom, HeldNewAndGrayTrophies)
{
    // Bit i stands for trophy i. Trophies 0 and 1 are held, and 1 is also new.
    m_Profile->m_TrophyFlags = 0b0011;
    m_Profile->m_NewTrophyFlags = 0b0010;
    CTrophyRoom room(nullptr, 255);
    // Making the room uses up the new flags, so the next room would not present the same trophy
    // again.
    EXPECT_EQ(m_Profile->m_NewTrophyFlags, 0);
    auto const& trophies = room.m_Trophies;
    EXPECT_EQ(trophies[0].m_Held, 1);
    EXPECT_FALSE(trophies[0].m_New);
    // A new trophy is presented first and held only afterwards.
    EXPECT_EQ(trophies[1].m_Held, 0);
    EXPECT_TRUE(trophies[1].m_New);
    EXPECT_EQ(trophies[2].m_Held, 0);
    auto const pictureAt = [&](size_t index) {
        return static_cast<Engine::MemoryImage*>(trophies[index].m_Picture.get())->GetBits()[0];
    };
    EXPECT_TRUE(IsRed(pictureAt(0)));
    EXPECT_TRUE(IsRed(pictureAt(1)));
    // Saturation 0 makes the three colour channels equal, while alpha stays full.
    uint32_t const gray = pictureAt(2);
    EXPECT_EQ(gray >> 24, 0xFFu);
    EXPECT_EQ((gray >> 16) & 0xFF, gray & 0xFF);
    EXPECT_EQ((gray >> 8) & 0xFF, gray & 0xFF);

    std::unique_ptr<ImageLib::Image> const picture = DrawRoom(room);
    // Red at alpha 200 over white would keep about 255 - 200 = 55 in green and blue and fail
    // IsRed. The held and the new cup are therefore drawn at full strength.
    EXPECT_TRUE(IsRed(Pixel(*picture, 110, 110)));
    EXPECT_TRUE(IsRed(Pixel(*picture, 210, 110)));
    EXPECT_NE(Pixel(*picture, 310, 110), kWhite);
    EXPECT_FALSE(IsRed(Pixel(*picture, 310, 110)));
}

TEST_F(TrophyRoom, TheLastTrophyIsHiddenUntilHeld)
{
    {
        CTrophyRoom room(nullptr, 255);
        EXPECT_EQ(Pixel(*DrawRoom(room), 410, 110), kWhite);
        room.MouseMove(410, 110);
        EXPECT_EQ(room.m_DescriptionText.GetText(), "");
        EXPECT_EQ(Played("SOUND_MOUSE_ON_CROWN"), 0);
    }
    // Bit 3 is the fourth and last trophy. The flags are read in the constructor, so the change
    // needs a new room.
    m_Profile->m_TrophyFlags = 0b1000;
    CTrophyRoom room(nullptr, 255);
    EXPECT_TRUE(IsRed(Pixel(*DrawRoom(room), 410, 110)));
    room.MouseMove(410, 110);
    EXPECT_EQ(room.m_DescriptionText.GetText(), "Trophy 3");
    EXPECT_EQ(Played("SOUND_MOUSE_ON_CROWN"), 1);
    // Still inside the same 20 x 20 picture: the sound belongs to entering a trophy, not to each
    // move over it.
    room.MouseMove(411, 111);
    EXPECT_EQ(Played("SOUND_MOUSE_ON_CROWN"), 1);
}

TEST_F(TrophyRoom, TheTextUnderTheMouse)
{
    m_Profile->m_TrophyFlags = 0b0001;
    // Three entries here give the 3 in "You have 3" below.
    m_Profile->m_LevelsWithFreeAllAnimals = { 1, 2, 3 };
    // A zero means the medal was won. Level 0 has the first medal and level 2 the first two, which
    // makes the counts 2 and 1.
    m_Profile->m_LevelInfos[0].m_NoMedal = { 0, 1, 1 };
    m_Profile->m_LevelInfos[2].m_NoMedal = { 0, 0, 1 };
    CTrophyRoom room(nullptr, 255);
    struct Case {
        int m_X;
        int m_Y;
        std::string m_Text;
    };
    // For index 2 the constants are looked up under "3", one higher: the condition 50 fills
    // "Collect %d pearls". The last point lies on nothing and must clear the text left by the
    // medal.
    Case const cases[] = {
        { 110, 110, "Not yet: \n Trophy 0" },
        // A text whose one conversion is no number shows as it stands.
        { 210, 110, "Not yet: \n Keep %s" },
        { 310, 110, "Not yet: \n Collect 50 pearls \n You have 3" },
        { 105, 305, "Fish medal" },
        { 150, 150, "" },
    };
    for (Case const& c : cases) {
        room.MouseMove(c.m_X, c.m_Y);
        EXPECT_EQ(room.m_DescriptionText.GetText(), c.m_Text) << c.m_X;
    }
    EXPECT_EQ(room.m_Medals[0].m_Count, 2);
    EXPECT_EQ(room.m_Medals[1].m_Count, 1);
    // Only a held trophy and a medal sound when the mouse comes over them.
    EXPECT_EQ(Played("SOUND_MOUSE_ON_TROPHY"), 2);
}

TEST_F(TrophyRoom, AWordWiderThanTheLineOverflowsOnALineOfItsOwn)
{
    // The text area is 60 pixels wide from x = 0, far too narrow for the word set below.
    SetConstants({ { "trophy_room", "text_rect", "0 600 60 100" }, { "trophy_room", "text_font", "FONT_DEFAULT" },
        { "trophy_room", "text_color", "0 0 0" } });
    CTrophyRoom room(nullptr, 255);
    room.m_DescriptionText.SetText("Unbreakablewordthatiswide");
    std::unique_ptr<ImageLib::Image> const picture = DrawRoom(room);
    int inked = 0;
    // Looks only to the right of the area and in the 20 rows from its top, so ink found here is
    // the word running over on the first line.
    for (int x = 60; x < 300; ++x) {
        for (int y = 600; y < 620; ++y)
            inked += Pixel(*picture, x, y) != kWhite;
    }
    EXPECT_GT(inked, 0);
}

TEST_F(TrophyRoom, NewTrophiesFlyInOneAfterAnother)
{
    SetConstants({ { "trophy_room", "time_alpha", "5" }, { "trophy", "time_alpha", "5" } });
    m_Profile->m_NewTrophyFlags = 0b0111;
    CTrophyRoom room(nullptr, 255);
    // The veil is still read after the room has dropped it as a widget, so m_Shadow must keep the
    // object alive.
    CTrophyRoom::CShadow& veil = *room.m_Shadow;
    ASSERT_TRUE(room.HasWidget(&veil));
    ASSERT_EQ(veil.m_Trophies.size(), 3u);
    EXPECT_FLOAT_EQ(veil.m_FadeTime, 100.0f);
    // One Update stands for 10 ms, so the times passed should be multiples of 10.
    auto const updates = [&veil](int milliseconds) {
        for (int i = 0; i < milliseconds / 10; ++i)
            veil.Update();
    };
    // A click while the veil fades in does nothing.
    veil.MouseDownClicks(500, 400, 1);
    updates(100);
    ASSERT_TRUE(veil.IsFadedIn());
    EXPECT_TRUE(room.HasWidget(&veil));
    Engine::Vector2 const start = veil.m_Trophies[0]->m_Start;
    for (int k = 0; k < 3; ++k) {
        auto const& twin = *veil.m_Trophies[static_cast<size_t>(k)];
        // A whole flight takes 1000 + 500 + 1000 = 2500 ms: to the centre, the wait, and on to the
        // place. The delays are thus 0, 2500 and 5000.
        EXPECT_FLOAT_EQ(twin.m_Delay, 2500.0f * static_cast<float>(k));
        // Each starts once the one before it has flown its whole way.
        updates(k == 0 ? 10 : 2500);
        EXPECT_NE(twin.m_Pos.m_X, start.m_X) << k;
        if (k < 2) {
            EXPECT_EQ(veil.m_Trophies[static_cast<size_t>(k + 1)]->m_Pos.m_X, start.m_X) << k;
        }
    }
    // Two flights are over and the third has just begun; the sound comes with each arrival.
    EXPECT_EQ(Played("SOUND_TROPHY_GET"), 2);
    EXPECT_GT(std::stoi(Global(room, "flights")), 0);
    EXPECT_GT(std::stoi(Global(room, "waits")), 0);
    updates(2490);
    EXPECT_EQ(Played("SOUND_TROPHY_GET"), 3);
    EXPECT_TRUE(veil.m_Trophies[2]->HasArrived());
    EXPECT_FLOAT_EQ(veil.m_Trophies[2]->m_Pos.m_X, 300.0f);
    // The veil fades out over its hold time, then the room takes over.
    updates(70);
    EXPECT_TRUE(room.HasWidget(&veil));
    // The trophies count as held only when the veil has gone, not when their twins arrive.
    EXPECT_EQ(room.m_Trophies[0].m_Held, 0);
    updates(10);
    EXPECT_FALSE(room.HasWidget(&veil));
    for (int k = 0; k < 3; ++k) {
        // The room's trophy takes over its twin's timer, so its animation goes on from the same
        // point without a jump.
        EXPECT_EQ(room.m_Trophies[static_cast<size_t>(k)].m_Held, 1);
        EXPECT_EQ(
            room.m_Trophies[static_cast<size_t>(k)].m_AnimationTime, veil.m_Trophies[static_cast<size_t>(k)]->m_Timer);
    }
}

TEST_F(TrophyRoom, TheLastTrophyJumpsToItsPlaceAndAClickEndsThePresentation)
{
    SetConstants({ { "trophy_room", "time_alpha", "5" }, { "trophy", "time_alpha", "5" } });
    m_Profile->m_NewTrophyFlags = 0b1001;
    CTrophyRoom room(nullptr, 255);
    CTrophyRoom::CShadow& veil = *room.m_Shadow;
    ASSERT_EQ(veil.m_Trophies.size(), 2u);
    auto const& last = *veil.m_Trophies[1];
    // Fade-in, the first trophy's 2500 ms and all but the last 10 ms of the
    // last one's flight to the centre.
    for (int i = 0; i < 9 + 349; ++i)
        veil.Update();
    // After 358 updates the trophy is one short of the centre.
    EXPECT_FALSE(last.HasArrived());
    // 384 is half the height of 768.
    EXPECT_LT(last.m_Pos.m_Y, 384.0f - 10.0f);
    veil.Update();
    // The next update puts it straight at x = 400, without the wait and the flight back that other
    // trophies get.
    EXPECT_TRUE(last.HasArrived());
    EXPECT_FLOAT_EQ(last.m_Pos.m_X, 400.0f);
    EXPECT_TRUE(room.HasWidget(&veil));
    // Once the veil has faded in, a click closes it and hands over all its trophies, unlike a
    // click during the fade-in.
    veil.MouseDownClicks(500, 400, 1);
    EXPECT_FALSE(room.HasWidget(&veil));
    EXPECT_EQ(room.m_Trophies[0].m_Held, 1);
    EXPECT_EQ(room.m_Trophies[3].m_Held, 1);
}

TEST_F(TrophyRoom, AVeilWithoutFadeTimeIsDrawnAtFullStrength)
{
    // Alpha 255 makes the veil cover the white completely; the default 200 would let some of it
    // through.
    SetConstants({ { "trophy_room", "shadow_alpha", "255" }, { "trophy", "time_alpha", "0" } });
    m_Profile->m_NewTrophyFlags = 0b0001;
    CTrophyRoom room(nullptr, 255);
    // Drawn before any Update, so a fade time of zero must count as a finished fade. The mask
    // drops the alpha byte.
    EXPECT_EQ(Pixel(*DrawOverWhite(*room.m_Shadow), 5, 5) & 0xFFFFFF, 0u);
}

TEST_F(TrophyRoom, RecordsItCannotShowAreLeftOut)
{
    kelvo::CCampaign::m_Trophies.resize(34);
    for (size_t i = 4; i < 34; ++i) {
        kelvo::CCampaign::m_Trophies[i].m_Image = "CUP";
        kelvo::CCampaign::m_Trophies[i].m_Scale = 1.0f;
    }
    kelvo::CCampaign::m_Trophies[1].m_Image = "NO_SUCH_PICTURE";
    kelvo::CCampaign::m_Medals[0].m_Image = "NO_SUCH_PICTURE";
    // All bits set: every trophy a profile has a flag for is held.
    m_Profile->m_TrophyFlags = -1;
    CTrophyRoom room(nullptr, 255);
    // A profile holds 32 trophies; the second has no picture.
    ASSERT_EQ(room.m_Trophies.size(), 31u);
    // 34 records less 2 beyond the 32 flags less 1 without a picture leaves 31. m_Index keeps the
    // campaign's number, so after the gap the position and the index differ by one.
    EXPECT_EQ(room.m_Trophies[1].m_Index, 2);
    EXPECT_EQ(room.m_Trophies.back().m_Index, 31);
    EXPECT_TRUE(room.m_Trophies.back().IsLast());
    ASSERT_EQ(room.m_Medals.size(), 1u);
    EXPECT_EQ(room.m_Medals[0].m_Text, "Star medal");
}

TEST_F(TrophyRoom, TheScriptNamedWithItsBlankComesFirst)
{
    // SetUp has already written the script without the blank, so both files exist and the name
    // decides. The global "named" is set only in this one.
    m_Scratch.Write("scripts/effects/trophy.lua ", "named = true\n");
    CTrophyRoom room(nullptr, 255);
    EXPECT_EQ(room.m_Script.GetScriptName(), "scripts/effects/trophy.lua ");
    EXPECT_EQ(Global(room, "named"), "true");
}

TEST(TrophyPulse, APeriodBelowOneHoldsTheEndOfTheCycle)
{
    struct Case {
        float m_Time;
        float m_Period;
        float m_Phase;
    };
    // Time is cut to whole milliseconds: 250.7 becomes 250 and gives 0.25. 1500 leaves 500 of a
    // 1000 period, so 0.5. A period of 1 is still valid and leaves no remainder, hence 0.
    Case const cases[] = {
        { 0.0f, 1000.0f, 0.0f },
        { 250.7f, 1000.0f, 0.25f },
        { 1500.0f, 1000.0f, 0.5f },
        { 300.0f, 0.0f, 1.0f },
        { 300.0f, 0.5f, 1.0f },
        { 300.0f, -10.0f, 1.0f },
        { 300.0f, 1.0f, 0.0f },
    };
    for (Case const& c : cases)
        EXPECT_FLOAT_EQ(kelvo::PulsePhase(c.m_Time, c.m_Period), c.m_Phase) << c.m_Time << " " << c.m_Period;
}

TEST_F(TrophyRoom, AMissingParticleFunctionIsReportedOnce)
{
    m_Scratch.Write("scripts/effects/trophy.lua", "-- no particles\n");
    m_Profile->m_NewTrophyFlags = 0b0011;
    testing::internal::CaptureStdout();
    {
        // The inner scope destroys the room while output is still captured, so what it prints on
        // closing is included.
        CTrophyRoom room(nullptr, 255);
        // 600 updates are 6000 ms, longer than the two flights of 2500 ms, so the missing function
        // is called for again and again.
        for (int i = 0; i < 600; ++i)
            room.m_Shadow->Update();
    }
    std::string const output = testing::internal::GetCapturedStdout();
    // Once when it fails first; the closing count of repeats aside.
    size_t reports = 0;
    // Counts the lines that name the function, leaving out those that contain "repeated".
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        reports += line.find("update_particles_1") != std::string::npos && line.find("repeated") == std::string::npos;
    EXPECT_EQ(reports, 1u) << output;
}
