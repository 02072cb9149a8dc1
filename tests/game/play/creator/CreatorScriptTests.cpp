#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <lua.hpp>
#include <luabind/luabind.hpp>

#include "game/core/script/EventLua.h"
#include "tests/game/play/creator/CreatorFixture.h"

using kelvo::CElement;

namespace {

// "steer" forces a type, skips the waiting time and makes a water piece with
// a kind and a bonus that a water piece never takes.
char const kEvents[] = R"(function steer(creator)
    creator:ForceElements(7)
    creator:SkipPause()
    creator:Create(18, 2, 5)
end
function main() end
)";

class CreatorScript : public CreatorFixture {
protected:
    CreatorScript()
    {
        std::filesystem::create_directory(m_Root / "scripts");
        std::ofstream(m_Root / "scripts" / "events.lua") << kEvents;
        kelvo::CEventLua::AddRegistration(&CElement::RegisterLua);
        kelvo::CEventLua::AddRegistration(&kelvo::CElementCreator::RegisterLua);
    }
};

}

TEST_F(CreatorScript, ScriptsSteerTheCreator)
{
    StartLevel(Chances({ { 3, 10 } }));
    luabind::call_function<void>(kelvo::CEventLua::Instance().GetState(), "steer", m_Creator.get());
    EXPECT_EQ(m_Creator->m_ForceElems, 7);
    EXPECT_EQ(m_Creator->m_TimeLeftToCreate, 0.0f);
    ASSERT_EQ(LastType(), kelvo::CElementCreator::kWaterType);
    EXPECT_EQ(Last()->GetTypeElement(), CElement::WATER);
    EXPECT_EQ(Last()->m_Bonus.GetType(), kelvo::CBonus::NONE);
}
