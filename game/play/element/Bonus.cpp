/*
 * A bonus settles its type and animal in its constructor and pays out in Award. A type of kRandom
 * is resolved by a weighted draw over the running level's chances, and the animal then comes from
 * that type's table row. Award leaves the type in place, so the owner has to replace the bonus
 * afterwards or a second call pays again.
 */
#include "game/play/element/Bonus.h"

#include <algorithm>
#include <array>

#include "engine/support/DebugPrint.h"
#include "game/campaign/Campaign.h"
#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/play/element/Element.h"
#include "game/play/stream/Pipeline.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // The largest draw of the game's random generator.
    constexpr int32_t kRandomMax = 32767;
    // How high above its owner a freed animal appears, in units of the owner's
    // type offset.
    constexpr float kAnimalRise = 0.7f;

}

CBonus::AnimalRelease CBonus::s_ReleaseAnimal = nullptr;

CBonus::CBonus(CElement* owner, int32_t type)
    : m_Owner(owner)
    , m_Type(type)
{
    // The owner may still be under construction here, so it must have set m_Type before it builds
    // its bonus.
    if (owner && owner->m_Type == 0) {
        m_Type = NONE;
        return;
    }
    if (m_Type == kRandom)
        m_Type = ChooseRandomType();
    if (m_Type >= 0 && static_cast<size_t>(m_Type) < CCampaign::m_Bonuses.size())
        m_Animal = PickAnimal(CCampaign::m_Bonuses[static_cast<size_t>(m_Type)]);
}

CBonus& CBonus::operator=(CBonus const& other)
{
    m_Animal = other.m_Animal;
    m_Type = other.m_Type;
    return *this;
}

void CBonus::Award()
{
    if (m_Type == NONE)
        return;
    CPlayerInfo& player = CPlayerInfo::Instance();
    ++player.m_Statistic.m_AnimalsFreed;
    player.StatCountFreeAnimal();
    if (s_ReleaseAnimal) {
        Engine::Vector2 pos;
        if (m_Owner)
            pos = Engine::Vector2(m_Owner->m_Pos.m_X, m_Owner->m_Pos.m_Y - kAnimalRise * m_Owner->GetTypeOffset().m_Y);
        // The point is a local variable, so the receiver must copy it to keep it. An owner at y
        // 200 with a type offset of 50 gives 200 - 0.7 * 50 = 165.
        s_ReleaseAnimal(m_Animal, m_Owner ? &pos : nullptr);
    }
    player.AddScore(GetScore(m_Type), 1);
    if (m_Type >= PUFFERFISH && m_Type <= CRAB)
        player.AddBonusCount(TypeToSlot(m_Type), 1);
}

int32_t CBonus::ChooseRandomType()
{
    CCampaign::CLevelInfo const* level = CCampaign::GetLevelInfo(CPlayerInfo::Instance().GetLevelIndex());
    if (!level)
        return NONE;
    // Between levels there is no stream, which counts as full.
    float const fill = CPipeline::s_Current ? CPipeline::s_Current->get_full_percents() : 1.0f;
    std::array<int64_t, 10> weights{};
    int64_t total = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        weights[i] = std::max(level->m_BonusChances[i], 0);
        total += weights[i];
    }
    if (total <= 0)
        return NONE;
    if (total > kRandomMax) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            Engine::DebugPrint("The bonus weights of level %d add up to %lld, past the draw's %d\n", level->m_Number,
                static_cast<long long>(total), kRandomMax);
        }
    }
    int64_t const r = Rand() % total;
    // The weights stand in the spreadsheet's order, which swaps snail and medusa.
    struct Range {
        int m_Weight;
        int32_t m_Type;
    };
    Range const ranges[] = { { 0, NONE }, { 1, PUFFERFISH }, { 3, SNAIL }, { 2, MEDUSA }, { 4, CRAB }, { 5, SHARK },
        { 6, GOLDY }, { 7, 7 }, { 8, 8 }, { 9, 9 } };
    int64_t start = 0;
    // Lays the weights end to end as half-open intervals. With weights 50, 10, 0, 20 and zeros, r
    // = 65 passes NONE (0 to 49) and PUFFERFISH (50 to 59) and lands on SNAIL, which uses the
    // fourth weight. A weight of 0 makes an empty interval.
    for (Range const& range : ranges) {
        int64_t const end = start + weights[static_cast<size_t>(range.m_Weight)];
        if (r >= start && r < end) {
            // A refused shark is not drawn again; the result is simply no bonus.
            if (range.m_Type == SHARK
                && CConstants::Instance().GetFloatValue("bonus_piranhas", "water_condition") > fill)
                return NONE;
            return range.m_Type;
        }
        start = end;
    }
    return NONE;
}

}
