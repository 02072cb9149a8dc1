// Reads arbitrary bytes as a saved game and loads its first "fire",
// "pearl_creator" and "pearl" rows, then runs and draws the pearl; nothing may
// crash, the fire's out-time left stays inside 0 to 1.5 times its delay and
// the pearl's time inside its life.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/graphics/Graphics.h"
#include "game/campaign/Pearl.h"
#include "game/campaign/PearlCreator.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/sprites/Image.h"
#include "game/play/features/Fire.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static bool const registered = [] {
        kelvo::CImage::RegisterSaveType();
        kelvo::CFire::RegisterSaveType();
        kelvo::CPearlCreator::RegisterSaveType();
        kelvo::CPearl::RegisterSaveType();
        return true;
    }();
    (void)registered;
    try {
        kelvo::save::g_Reader->LoadText(std::string(reinterpret_cast<char const*>(data), size), "fuzz.sav");
    } catch (kelvo::CDataError const&) {
        return 0;
    }
    try {
        kelvo::CFire fire;
        fire.Load(0);
        float const most = 1.5f * static_cast<float>(std::max(fire.m_Delay, 0));
        if (!(fire.m_DelayTimeLeft >= 0.0f && fire.m_DelayTimeLeft <= most))
            std::abort();
    } catch (kelvo::CDataError const&) {
    }
    try {
        kelvo::CPearlCreator creator;
        creator.Load(0);
        for (int32_t level = -1; level <= static_cast<int32_t>(creator.GetPearlLevels().size()); ++level)
            creator.GetLevelPearls(level);
    } catch (kelvo::CDataError const&) {
    }
    try {
        kelvo::CPearl pearl;
        pearl.Load(0);
        if (!(pearl.m_TimeLeft >= 0.0f && pearl.m_TimeLeft <= kelvo::CPearl::kLifeTime))
            std::abort();
        Engine::Graphics g;
        pearl.Draw(g);
        pearl.Update(16.0f);
    } catch (kelvo::CDataError const&) {
    }
    return 0;
}
