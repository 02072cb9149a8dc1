/*
 * Runs the countdown to each creation attempt and carries the attempt out. Update decides when;
 * CreateNext picks a table, draws a type and routes it, with ordinary types going through
 * AddDrawnElement, which settles kind and bonus. An element that does not get into the stream
 * leaves m_SkippedCreation set, and on normal levels the next Update then tries again without
 * waiting. Init or Load has to come first, since both take the tables, speeds and interval from
 * the level's record through TakeLevel.
 */
#include "game/play/creator/ElementCreator.h"

#include "game/core/app/Random.h"
#include "game/core/data/Constants.h"
#include "game/play/creator/CreatorRecords.h"
#include "game/play/creator/ElementCreatorSettings.h"
#include "game/play/element/Element.h"
#include "game/play/grid/GridContainer.h"
#include "game/play/stream/Pipeline.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    // A creation draws at most this often to avoid repeating a type too often.
    constexpr int kDraws = 5;
    // Changing and rainbow elements in play are each held below this count.
    constexpr int32_t kKindLimit = 5;
    // The grid fill from which the level's one animal element may come.
    constexpr float kAnimalFill = 0.5f;

    // The types listed here never become rainbow elements; when the percentage draw asks for one,
    // AddDrawnElement falls through to its bonus or plain element.
    bool CanBeRainbow(int32_t type)
    {
        switch (type) {
        case 0:
        case 1:
        case 2:
        case 7:
        case 15:
        case 16:
        case 17: return false;
        default: return true;
        }
    }

    float Constant(char const* group, char const* name)
    {
        return CConstants::Instance().GetFloatValue(group, name);
    }

}

CElementCreator::CElementCreator(CPipeline* pipeline, CGridContainer* grids)
    : m_Pipeline(pipeline)
    , m_GridContainer(grids)
    , m_Groups(ChanceReductionGroups::FromConstants())
{
}

void CElementCreator::Init(CCampaign::CLevelInfo& level)
{
    m_Enabled = true;
    // Only a starting value: SetChances, reached through TakeLevel, replaces it with the table's
    // own limit.
    m_MaxRepeat = -1;
    m_LastElem = -1;
    // Set before TakeLevel, because ComputeDynamicChances looks up the water and fire percentages
    // by this index.
    m_LevelIndex = level.m_Number - 1;
    m_ForceElems = -1;
    TakeLevel(level);
    m_TimeLeftToCreate = m_Interval;
}

void CElementCreator::TakeLevel(CCampaign::CLevelInfo& level)
{
    // Both branches end in SetChances, which fills the normal and the critical table.
    if (level.m_ChancesComputed)
        ComputeDynamicChances(level);
    else
        SetChances(level.m_Chances);
    m_ElementVel = level.m_ElementVel;
    m_ElementAcc = level.m_ElementAcc;
    m_Interval = level.m_CreateInterval;
    m_IsBonusLevel = level.m_IsBonus;
}

void CElementCreator::Update(float dt)
{
    // Bonus levels have no countdown: each call makes one attempt while the pipeline has room.
    if (m_IsBonusLevel) {
        if (m_Pipeline->CanAddBonusElement())
            CreateNext(false);
        return;
    }
    // Zeroing the countdown before dt is subtracted makes the creation happen in this same call.
    if (m_Pipeline->get_full_percents() == 0.0f)
        m_TimeLeftToCreate = 0.0f;
    m_TimeLeftToCreate -= dt;
    if (m_TimeLeftToCreate <= 0.0f || m_SkippedCreation) {
        // Any overshoot is dropped: a countdown at -5 restarts at m_Interval, not at m_Interval -
        // 5.
        m_TimeLeftToCreate = m_Interval;
        CreateNext(false);
    }
}

void CElementCreator::CreateNext(bool inWater)
{
    if (m_Chances.m_Total == 0 || !m_Enabled)
        return;
    ElementCreatorSettings const& settings = ElementCreatorSettings::s_Current;
    float const fill = m_GridContainer->GetCompletePercent();
    bool const critical
        = fill >= settings.grid_full_percents && m_Pipeline->get_full_percents() >= settings.pipeline_full_percents;
    ElementChances& table = critical ? m_CriticalChances : m_Chances;
    // Cut before the range is computed, so that this attempt already draws from the reduced total.
    ApplyFillReduction(table);
    // Cleared ahead of the returns below: an attempt that finds no type waits for the next
    // interval, and only an element that was not added asks for a quick retry.
    m_SkippedCreation = false;

    float const waterMax = Constant("water_element", "max_count");
    float const fireMax = Constant("fire_element", "max_count");
    // At the limit the weight counts as 0 for this attempt only; the table keeps its own. With a
    // total of 100, water at its limit and a fire weight of 5, the draw runs over 0..104.
    int32_t const water
        = static_cast<float>(m_Pipeline->CountElementsOfType(kWaterType)) < waterMax ? table.m_WaterWeight : 0;
    int32_t const fire
        = static_cast<float>(m_Pipeline->CountElementsOfType(kFireType)) < fireMax ? table.m_FireWeight : 0;

    int32_t type = m_ForceElems;
    if (type == -1) {
        int32_t const range = table.m_Total + (m_IsBonusLevel ? 0 : water + fire);
        // A table cut to nothing has no value to draw; the attempt is skipped.
        if (range < 1)
            return;
        // Draws again while the type equals the last one and its repeats are used up. With
        // m_MaxRepeat 2 a type can come three times in a row before a redraw. The fifth draw
        // stands whatever it is, so a table with a single type still yields elements.
        for (int draw = 0; draw < kDraws; ++draw) {
            type = FindDrawnType(table, Rand() % range, water, fire);
            if (type != m_LastElem || m_LastElem == -1 || m_MaxRepeat > m_RepeatNum)
                break;
        }
    }
    if (type == -1)
        return;

    bool added = false;
    if (m_IsBonusLevel) {
        CElement element(type, 0, CElement::PLAIN);
        added = m_Pipeline->AddBonusElement(element);
    } else if (type == kWaterType || type == kFireType) {
        bool const isWater = type == kWaterType;
        float const needed = Constant(isWater ? "water_element" : "fire_element", "fill_percent");
        // A constant of 40 admits the element from a fill of 0.4; below that nothing is added and
        // the attempt counts as skipped.
        if (fill >= needed / 100.0f) {
            CElement element(type, 0, isWater ? CElement::WATER : CElement::FIRE);
            added = AddToStream(element, inWater);
        }
    } else {
        added = AddDrawnElement(type, fill, inWater);
    }

    // Counts the chosen type whether or not it was added, and forced types too.
    if (type == m_LastElem) {
        ++m_RepeatNum;
    } else {
        m_LastElem = type;
        m_RepeatNum = 0;
    }
    if (!added)
        m_SkippedCreation = true;
}

bool CElementCreator::AddDrawnElement(int32_t type, float fill, bool inWater)
{
    // One draw decides both kinds. With 10 percent changing and 5 percent rainbow, 1..10 asks for
    // a changing element and 11..15 for a rainbow one; once the changing limit is reached, 1..10
    // passes on to the rainbow test as well.
    int32_t const p = Rand() % 100 + 1;
    CreationPercents const percents = CreationPercentsOf(m_LevelIndex);
    int32_t const carriedKind = CarriedElementKind();
    int32_t const carriedChanging = carriedKind == CElement::CHANGING ? 1 : 0;
    int32_t const carriedRainbow = carriedKind == CElement::RAINBOW ? 1 : 0;
    int32_t const placedRainbows = m_GridContainer->CountRainbowElements();

    if (p <= percents.m_Changing && placedRainbows + m_Pipeline->CountKind1Elements() + carriedChanging < kKindLimit) {
        CElement element(type, 0, CElement::CHANGING);
        return AddToStream(element, inWater);
    }
    if (p <= percents.m_Rainbow + percents.m_Changing && CanBeRainbow(type)
        && placedRainbows + m_Pipeline->CountKind2Elements() + carriedRainbow < kKindLimit) {
        CElement element(type, 0, CElement::RAINBOW);
        return AddToStream(element, inWater);
    }

    CPlayerInfo& player = CPlayerInfo::Instance();
    int32_t bonus = CBonus::NONE;
    bool animal = false;
    if (fill >= kAnimalFill && !player.m_Statistic.m_SpecialElementGiven) {
        // Gives one of the bonus numbers 6, 7 and 8.
        bonus = Rand() % 3 + 6;
        animal = true;
    } else {
        // A condition of 30 asks for a random bonus up to a fill of 0.3 and for none above it.
        bonus = Constant("bonus_element", "grid_condition") / 100.0f >= fill ? CBonus::kRandom : CBonus::NONE;
    }
    CElement element(type, bonus, CElement::PLAIN);
    bool const added = AddToStream(element, inWater);
    if (animal)
        player.m_Statistic.m_SpecialElementGiven = true;
    // Asks the built element, since the local value may only have been the request kRandom.
    if (element.m_Bonus.GetType() != CBonus::NONE)
        player.StatAddAnimals(1);
    return added;
}

bool CElementCreator::AddToStream(CElement& element, bool inWater)
{
    return m_Pipeline->AddElement(element, m_ElementVel, m_ElementAcc, inWater);
}

// Leaves the tables, the repeat count and the skip mark alone, so an element the pipeline refuses
// is not tried again.
void CElementCreator::Create(int32_t type, int32_t kind, int32_t bonus)
{
    if (type == kWaterType) {
        CElement element(kWaterType, 0, CElement::WATER);
        AddToStream(element, false);
    } else if (type == kFireType) {
        CElement element(kFireType, 0, CElement::FIRE);
        AddToStream(element, false);
    } else {
        CElement element(type, bonus, kind);
        AddToStream(element, false);
    }
}

}
