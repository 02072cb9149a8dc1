// What events.lua sees: the "controls" enumeration and the global functions
// of sounds, texts and hints, called by a test script against a control and
// the test's resources.
#include "game/core/script/EventLua.h"

#include "game/core/windows/Hint.h"
#include "game/core/windows/HintControl.h"
#include "game/core/windows/PlayerDataHost.h"

#include "tests/game/core/windows/WindowFixture.h"
#include <set>

using kelvo::CHint;

namespace {

// Player data with a full pipeline, wood used, and a profile that shows hints.
struct FakePlayer : kelvo::PlayerDataHost {
    CScriptValues GetScriptValues() override
    {
        // The script prints these back as 7 pearls, level 3, free space 1 and wood used, so the 43
        // reaches it as 1. Of the flags it asks for, 32 sets the wood one and leaves bonus level,
        // fire and nextice false.
        CScriptValues values;
        values.m_Points = 7;
        values.m_LevelNumber = 3;
        values.m_FreeSpace = 43;
        values.m_Flags = 32;
        return values;
    }
    bool IsInCustomData(int32_t key) override { return m_Keys.count(key) != 0; }
    // The script inserts 5 twice; the set keeps one copy, so the comparison with { 5 } at the end
    // of the test holds.
    void InsertCustomData(int32_t key) override { m_Keys.insert(key); }
    int GetLevelMusicChannel() override { return -1; }
    bool FadeLevelMusic(float speed, float lowest) override { return false; }
    void SetLevelMusicVolume(float speed) override { }
    bool GetShowHints(bool& showHints) override
    {
        showHints = true;
        return true;
    }
    void SetShowHints(bool showHints) override { }
    std::set<int32_t> m_Keys;
};

// The constructor writes a script whose main() makes the calls, and the test then judges them in
// two ways: by the text main() printed and by the state left in the control, the hint and the
// player.
class ScriptInterface : public WindowFixture {
protected:
    ScriptInterface()
    {
        AddHintPictures();
        m_Scratch.Write("scripts/events.lua", R"(
function main()
    io.write("controls ", controls.button_menu, " ", controls.fire, " ", controls.level, "\n")
    io.write("sounds ", tostring(get_sound("SOUND_BUTTON_CLICK") >= 0), " ", get_sound("NO_SUCH_SOUND"), "\n")
    play_sound("SOUND_BUTTON_CLICK")
    play_sound(get_sound("SOUND_BUTTON_CLICK"))
    play_sound("NO_SUCH_SOUND")
    io.write("show ", tostring(show_hints()), " text ", local_string("plain"), "\n")
    insert_custom_data(5)
    insert_custom_data(5)
    io.write("player ", get_pearl_count(), " ", get_level_number(), " ", tostring(is_bonus_level()), " ",
        get_elements_count(), " ", get_free_space(), " ", get_fire_upgrade(), " ", tostring(is_fire_used()), " ",
        tostring(is_wood_used()), " ", tostring(is_nextice_used()), " ", tostring(is_in_custom_data(5)), " ",
        tostring(is_in_custom_data(6)), "\n")
    set_hint_color(1, 2, 3, 4)
    set_hint_font("NO_SUCH_FONT")
    set_showhints_text("tips")
    set_control_pause(controls.fire, 250)
    local pos = get_control_pos(controls.fire)
    io.write("pos ", pos.x, " ", pos.y, "\n")
    local index = add_hint_to_control(controls.fire, "Hello", vector2(300, 400), 100, 60, 1000, 0, false, false, false)
    add_image_to_hint(index, "IMAGE_GUI_HINTS_BACK", 1, 2)
    add_image_to_hint(index + 50, "IMAGE_GUI_HINTS_BACK", 1, 2)
    set_hint_sound_id(index, "hint_welcome")
    set_hint_offset(index, 3, 4)
    set_hint_after_dead(index, "hint_gone")
    remove_hint_from_control(controls.fire)
    io.write("index ", index, " ids ")
    debug_print_hint_ids()
    io.write("\n")
    io.flush()
end
function hint_gone(value)
    io.write("gone ", value, "\n")
    io.flush()
end
)");
        Load();
        kelvo::PlayerDataHost::Set(&m_Player);
    }
    // The host pointer is global while m_Player dies with the fixture. This body runs before the
    // members are destroyed, so the pointer is cleared while the player still exists.
    ~ScriptInterface() override { kelvo::PlayerDataHost::Set(nullptr); }

    FakePlayer m_Player;
};

TEST_F(ScriptInterface, EventsScriptReachesSoundsTextsAndHints)
{
    // 16 is the number the script sees as controls.fire, so its calls land on this control, which
    // must exist before main() runs.
    kelvo::CHintControl fire(16);
    fire.SetPosition(40, 60);
    // Created with -1, this control turns up as 100 in the list of ids the script prints.
    kelvo::CHintControl automatic(-1);
    testing::internal::CaptureStdout();
    // Creating the script object runs main(), so the capture opens before this line and is read
    // right after it.
    kelvo::CEventLua::Instance();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
        "controls 2 16 23\n"
        "sounds true -1\n"
        "show true text plain\n"
        "player 7 3 false 0 1 0 false true false true false\n"
        "pos 40 60\n"
        "index 0 ids 16 100 \n");
    // One play by name and one by the number get_sound() gave; the unknown name adds nothing to
    // this id.
    EXPECT_EQ(Played("SOUND_BUTTON_CLICK"), 2);
    EXPECT_EQ(CHint::s_Color, Engine::Color(1, 2, 3, 4));
    EXPECT_EQ(CHint::s_Font, nullptr);
    EXPECT_EQ(CHint::s_ShowHintsText.GetResolved(), "tips");
    EXPECT_EQ(fire.m_Pause, 250);
    EXPECT_EQ(m_Player.m_Keys, std::set<int32_t>{ 5 });

    ASSERT_TRUE(fire.m_Hint);
    // Use this reference before fire.Update() below: after that the control's m_Hint is empty, so
    // the checks of the hint itself come first.
    CHint& hint = *fire.m_Hint;
    EXPECT_EQ(hint.m_Anchor, Engine::Vector2(300, 400));
    EXPECT_EQ(hint.m_Offset, Engine::Vector2(3, 4));
    EXPECT_EQ(hint.m_SoundId, "hint_welcome");
    // The second add_image_to_hint() names index 50, where there is no hint, and its picture does
    // not end up here.
    EXPECT_EQ(hint.m_HintImages.size(), 1u);
    EXPECT_TRUE(hint.m_Closing);

    // The control lets the closing hint go, which calls its after-dead function.
    testing::internal::CaptureStdout();
    fire.Update(10.0f);
    // The function is handed 0, the index add_hint_to_control() returned.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "gone 0\n");
    EXPECT_FALSE(fire.m_Hint);
}

}
