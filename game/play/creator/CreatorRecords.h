#pragma once

#include <cstdint>

#include "game/campaign/Campaign.h"

namespace kelvo {

// What the element creator reads of the records around it: the level's
// creation record, the level's location and the element the cursor carries.

// The creation record's percentages: changing and rainbow elements (compared
// with a draw of 1..100) and the water and fire values (percentages of the
// total for computed tables). All 0 for a level without a creation record.
struct CreationPercents {
    int32_t m_Changing = 0;
    int32_t m_Rainbow = 0;
    int32_t m_Water = 0;
    int32_t m_Fire = 0;
};
CreationPercents CreationPercentsOf(int32_t levelIndex);

// The number of the level's location, which names the constants group
// "element_chance_koef_loc%d" (0 for a level without a location).
int32_t LocationNumberOf(CCampaign::CLevelInfo const& level);

// The kind of the element the running level's cursor carries; the empty
// element's kind, 0, when it carries none.
int32_t CarriedElementKind();

}
