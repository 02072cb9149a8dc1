// The event script's questions about the level, the bonuses and the fire's
// prices, asked by an events.lua between levels, and the Flash hint it attaches
// with the game's Flash widget.
#include "game/play/features/LevelScriptFunctions.h"

#include <lua.hpp>
#include <string>
#include <vector>

#include "game/campaign/Campaign.h"
#include "game/core/script/EventLua.h"
#include "game/core/windows/Hint.h"
#include "game/core/windows/HintControl.h"
#include "game/play/features/Fire.h"
#include "game/screens/FlashWidget.h"
#include "tests/game/core/windows/WindowFixture.h"

namespace {

// m_Call does double duty: it is the Lua expression that the generated script runs and also the
// key its result is stored under. A call therefore has to be unique in the table and must not
// contain a single quote, which would end the key's string in the script.
struct Answer {
    char const* m_Call;
    char const* m_Expected;
};

// Without a level every question about it has its empty answer; the bonus
// prices come from the bonus rows (pufferfish 150, crab 40), the fire's from
// the fireplace's row (300, 600, 900).
Answer const kAnswers[] = {
    { "get_pearl_shell_center_pos(0)", "0 0" },
    { "get_pearl_shell_center_pos(enum_pearl_shells())", "0 0" },
    { "get_pearl_shell_center_pos(-1)", "0 0" },
    { "enum_pearl_shells()", "0" },
    { "get_fire_upgrade_cost(0)", "0" },
    { "get_fire_upgrade_cost(1)", "300" },
    { "get_fire_upgrade_cost(3)", "900" },
    { "get_fire_upgrade_cost(4)", "0" },
    { "get_bonus_cost(1)", "150" },
    { "get_bonus_cost(4)", "40" },
    { "get_bonus_cost(3)", "0" },
    { "get_bonus_cost(10)", "0" },
    { "get_bonus_cost(-1)", "0" },
    { "get_bonus_count(1)", "0" },
    { "get_bonus_count(7)", "0" },
    { "is_bonus_used(1)", "false" },
    { "is_bonus_used(7)", "false" },
    { "level_is_staring()", "false" },
    { "get_count_elements_in_water()", "0" },
    { "get_level()", "nil" },
    { "GetGridCompletePercent()", "0" },
};

class LevelScriptFunctions : public WindowFixture {
protected:
    LevelScriptFunctions()
    {
        AddHintPictures();
        // show() turns a result into text inside Lua, so one string comparison serves vectors,
        // numbers, booleans and nil. A nil is stored as the text "nil"; stored as it is, it would
        // leave no entry in answers at all.
        std::string script = "answers = {}\n"
                             "local function show(value)\n"
                             "    if type(value) == 'userdata' then return value.x .. ' ' .. value.y end\n"
                             "    return tostring(value)\n"
                             "end\n"
                             "function main()\n";
        for (Answer const& answer : kAnswers)
            script += std::string("    answers['") + answer.m_Call + "'] = show(" + answer.m_Call + ")\n";
        script += "    answers.flash = show(add_flash_hint_to_control(controls.fire, 'intro.swf', vector2(300, 400), "
                  "500, 0, false))\n"
                  "end\n";
        m_Scratch.Write("scripts/events.lua", script);
        Load();
        // Rows 0 to 4 exist and only 1 and 4 get a price. Question 3 thus meets a row without a
        // set price, while 10 and -1 lie outside the rows.
        kelvo::CCampaign::m_Bonuses.assign(5, kelvo::BonusInfo());
        kelvo::CCampaign::m_Bonuses[1].m_Cost = 150;
        kelvo::CCampaign::m_Bonuses[4].m_Cost = 40;
        // Upgrades are counted from one: 1 reads the first price, 300, and 3 the last, 900. Both 0
        // and 4 fall outside and answer 0.
        kelvo::CFire::m_Info.cost = { 300, 600, 900 };
        kelvo::CHint::s_MovieFactory = [](std::string const& movie, Engine::Vector2 const& pos) {
            return std::shared_ptr<Engine::Widget>(std::make_shared<kelvo::CFlashWidget>(movie, pos));
        };
        kelvo::CEventLua::AddRegistration(&kelvo::RegisterLevelScriptFunctions);
    }
    ~LevelScriptFunctions() override
    {
        // These are statics that outlive the fixture, so what the constructor put in is taken out
        // again for the tests that follow.
        kelvo::CHint::s_MovieFactory = nullptr;
        kelvo::CCampaign::m_Bonuses.clear();
        kelvo::CFire::m_Info.cost = {};
    }

    static std::string Answered(char const* call)
    {
        lua_State* state = kelvo::CEventLua::Instance().GetState();
        lua_getglobal(state, "answers");
        lua_getfield(state, -1, call);
        // lua_tostring gives null for a missing key, which becomes "(none)" and matches no
        // expected answer. The text is copied before the pop, since Lua guarantees the pointer
        // only while the value is on the stack. Two values were pushed, the table and the field,
        // so two are popped.
        char const* text = lua_tostring(state, -1);
        std::string const answer = text ? text : "(none)";
        lua_pop(state, 2);
        return answer;
    }
};

TEST_F(LevelScriptFunctions, EventsScriptGetsTheEmptyAnswersBetweenLevelsAndAttachesAFlashHint)
{
    // The control has to exist before Instance() is called, because main() reads controls.fire
    // while it fills the answers.
    kelvo::CHintControl fire(16);
    kelvo::CEventLua::Instance();
    for (Answer const& answer : kAnswers)
        EXPECT_EQ(Answered(answer.m_Call), answer.m_Expected) << answer.m_Call;

    EXPECT_EQ(Answered("flash"), "0");
    ASSERT_TRUE(fire.m_Hint);
    kelvo::CHint& hint = *fire.m_Hint;
    EXPECT_EQ(hint.m_Movie, "intro.swf");
    EXPECT_TRUE(hint.m_Pinned);
    EXPECT_EQ(hint.m_Anchor, Engine::Vector2(300, 400));
    // No Flash player plays the movie, so the box holds a movie of 0 x 0.
    auto* movie = dynamic_cast<kelvo::CFlashWidget*>(hint.m_Flash.get());
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->m_File, "intro.swf");
    EXPECT_EQ(hint.m_Back.m_Size, Engine::Vector2(34, 34));
}

}
