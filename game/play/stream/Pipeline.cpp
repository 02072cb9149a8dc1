/*
 * Keeps the stream's pieces and the slot table in step. A record in m_Elements holds the piece,
 * and the slots it covers point back at that record, so taking, moving and freeing slots goes
 * through OccupySlots, FreeSlots and ShiftRecord. Adding, returning or removing a piece changes
 * the slots first and then calls UpdateFreeSpace, which passes the totals to CPlayerInfo. A record
 * with m_SpacePos -1 owns no slots until AssignWaitingElements finds it a run at the end. The
 * bonus row and its falling pieces use no slots and are handled here only for lookup, removal,
 * fading and drawing.
 */
#include "game/play/stream/Pipeline.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/core/data/Constants.h"
#include "game/core/script/EventLua.h"
#include "game/play/effects/FieldHost.h"
#include "game/play/effects/LevelEffects.h"
#include "game/play/stream/Water.h"
#include "game/player/PlayerInfo.h"

namespace kelvo {

namespace {

    float SlotX(int32_t slot)
    {
        return static_cast<float>(CPipeline::kSlotWidth * slot);
    }

    // A piece's position is its image centre, so the offset is added to the slot's left edge: slot
    // 3 with a centre offset of 30 gives 60 + 30 = 90.
    float AnchorX(CElement const& element, int32_t slot)
    {
        return SlotX(slot) + element.GetImageCenter().m_X;
    }

}

CPipeline* CPipeline::s_Current = nullptr;
float CPipeline::s_BonusElementVel = 0.0f;

CPipeline::CPipelineElement::CPipelineElement(
    CPipeline* owner, CElement const& element, float x, float y, float vel, float acc, int32_t spacePos, float targetX)
    : m_Element(element)
    , m_Vel(vel)
    , m_Acc(acc)
    , m_Owner(owner)
    , m_SpacePos(spacePos)
    , m_TargetX(targetX)
{
    m_Element.SetPos(x, y);
}

// The copy keeps the position it was dropped at; unlike a stream record it has no slot or target.
CPipeline::CBonusPipelineElement::CBonusPipelineElement(CPipeline* owner, CElement const& element, float vel, float acc)
    : m_Owner(owner)
    , m_Element(element)
    , m_Vel(vel)
    , m_Acc(acc)
{
}

CPipeline::CPipeline(CWater* water, CFieldHost* level)
    : m_Water(water)
    , m_Level(level)
{
    // The speed is shared by all pipelines, so constructing another one reads it again for those
    // already alive.
    s_BonusElementVel = CConstants::Instance().GetFloatValue("bonus_level", "element_vel");
}

CPipeline::~CPipeline()
{
    // Another pipeline may have become current in the meantime, and its pointer must survive this
    // destructor.
    if (s_Current == this)
        s_Current = nullptr;
}

// Marks the run from position on as owned by the record. A run reaching past the last slot counts
// as placed with the slots that exist: size 2 at position 42 takes slot 42 and returns true. A
// negative position, as a waiting piece has, takes nothing.
bool CPipeline::OccupySlots(CPipelineElement& record, int32_t position)
{
    if (position < 0)
        return false;
    int32_t const end = position + record.m_Element.get_element_size();
    for (int32_t i = position; i < end; ++i) {
        if (i >= kSlotCount)
            return true;
        if (!m_Slots[i].m_Free)
            return false;
        m_Slots[i].m_Free = false;
        m_Slots[i].m_Owner = &record;
    }
    return true;
}

// Finds the run by its owner rather than by m_SpacePos, so a waiting record, which owns no slot,
// changes nothing and returns false.
bool CPipeline::FreeSlots(CPipelineElement& record)
{
    int32_t first = 0;
    while (first < kSlotCount && m_Slots[first].m_Owner != &record)
        ++first;
    if (first == kSlotCount)
        return false;
    int32_t const end = std::min(kSlotCount, first + record.m_Element.get_element_size());
    for (int32_t i = first; i < end; ++i)
        m_Slots[i] = Slot();
    return true;
}

void CPipeline::ShiftRecord(CPipelineElement& record, int32_t slots)
{
    // The record's own slots must be free before it takes the new ones, because the two runs can
    // overlap: size 2 moved from slot 3 to 4 needs slot 4, which it held itself.
    FreeSlots(record);
    record.m_SpacePos += slots;
    record.m_TargetX = AnchorX(record.m_Element, record.m_SpacePos);
    OccupySlots(record, record.m_SpacePos);
}

void CPipeline::ShiftRecordsFrom(int32_t first, int32_t slots, CPipelineElement const* skip)
{
    // Moving right starts at the far end and moving left at the near one, so
    // every record moves into slots that are already free.
    CPipelineElement const* handled = skip;
    auto visit = [&](int32_t i) {
        // The slots are read afresh at each step, as earlier shifts have changed them. A record on
        // slots 10 and 11 moved right by 3 is met at 11 and goes to 13 and 14; slot 10 is then
        // free and the walk passes over it.
        CPipelineElement* owner = m_Slots[i].m_Owner;
        if (m_Slots[i].m_Free || owner == handled)
            return;
        ShiftRecord(*owner, slots);
        handled = owner;
    };
    if (slots > 0) {
        for (int32_t i = kSlotCount - 1; i >= std::max(first, 0); --i)
            visit(i);
    } else {
        for (int32_t i = std::max(first, 0); i < kSlotCount; ++i)
            visit(i);
    }
}

void CPipeline::UpdateFreeSpace()
{
    m_FreeSpace = 0;
    for (Slot const& slot : m_Slots)
        m_FreeSpace += slot.m_Free ? 1 : 0;
    CPlayerInfo& player = CPlayerInfo::Instance();
    player.m_FreeSpace = m_FreeSpace;
    // Waiting pieces are part of this number although they hold no slots; bonus row pieces are
    // not.
    player.m_ElementsNum = EnumElements();
}

// A fraction from 0 to 1, based on the last recount: with 33 slots free it is 10 / 43, about 0.23.
float CPipeline::get_full_percents() const
{
    return static_cast<float>(kSlotCount - m_FreeSpace) / static_cast<float>(kSlotCount);
}

float CPipeline::GetLandingHeight(CElement const& element, float x) const
{
    // Without water the surface is taken as -1 at any x.
    int32_t const surface = m_Water ? m_Water->GetSurfaceY(static_cast<int32_t>(x)) : -1;
    return static_cast<float>(surface + element.GetSinkDepth());
}

bool CPipeline::AddElement(CElement const& element, float vel, float acc, bool inWater)
{
    if (m_Fading)
        return false;
    // A waiting piece has to get its place or leave before another new piece may enter.
    for (auto const& record : m_Elements) {
        if (record->m_SpacePos == -1)
            return false;
    }
    int32_t const size = element.get_element_size();
    int32_t first = 0;
    while (first < kSlotCount && !m_Slots[first].m_Free)
        ++first;
    int32_t position = -1;
    float x = 0.0f;
    // The whole piece must fit: size 3 still goes in at slot 40, covering 40 to 42, but from slot
    // 41 it would have to wait.
    if (first + size <= kSlotCount) {
        position = first;
        x = SlotX(first);
    } else {
        m_IsNearlyFull = true;
        // A waiting piece is lined up with the right end of the row, over slots it does not own:
        // size 3 starts at 40 * 20 = 800.
        x = SlotX(kSlotCount - size);
    }
    Engine::Vector2 const offset = element.GetImageCenter();
    // A piece asked in the water starts on the landing height under its
    // anchor, where its first update lands it even on a wave's slope.
    float y = offset.m_Y * -2.0f;
    if (inWater)
        y = GetLandingHeight(element, x + offset.m_X) - offset.m_Y;
    m_Elements.push_back(std::make_unique<CPipelineElement>(
        this, element, x + offset.m_X, y + offset.m_Y, vel, acc, position, x + offset.m_X));
    CPipelineElement& record = *m_Elements.back();
    record.m_FallPaused = m_FallPaused;
    if (position != -1)
        OccupySlots(record, position);
    UpdateFreeSpace();
    // Called last and on the stored copy, when the record has its slots and the totals are
    // published.
    record.m_Element.FireOnCreate();
    return true;
}

// Works in three steps: pick the slot, push the records from there on right by the piece's size,
// then place a new record in the gap. The record starts at the drop point with the slot's anchor
// as its target. A refusal leaves the piece and the stream unchanged.
bool CPipeline::ReturnElement(CElement& element, float vel, float acc)
{
    if (m_Fading)
        return false;
    int32_t const size = element.get_element_size();
    int32_t free = 0;
    for (Slot const& slot : m_Slots)
        free += slot.m_Free ? 1 : 0;
    // Checked before anything moves, since the shift below needs that many free slots to push the
    // other records into.
    if (free < size)
        return false;

    // The candidates are the first slots of the stream's pieces and the first
    // free slot; the nearest wins, the earlier one on a tie.
    float best = 1754.0f;
    int32_t chosen = 0;
    for (int32_t i = 0; i < kSlotCount; ++i) {
        if (m_Slots[i].m_Free) {
            // Pieces are measured from their current centre, the free slot from its left edge.
            // With pieces at 20 and 60 on slots 0 and 2 and slot 4 free at 80, a drop at 45 gives
            // distances 25, 15 and 35, so slot 2 is chosen and its piece moves right.
            if (best > std::fabs(element.m_Pos.m_X - SlotX(i)))
                chosen = i;
            break;
        }
        CPipelineElement const& owner = *m_Slots[i].m_Owner;
        float const distance = std::fabs(element.m_Pos.m_X - owner.m_Element.m_Pos.m_X);
        if (best > distance) {
            best = distance;
            chosen = owner.m_SpacePos;
        }
    }
    ShiftRecordsFrom(chosen, size, nullptr);

    // Cleared on the caller's piece before the record copies it, so the stored copy starts with it
    // cleared too.
    element.m_StopChange = false;
    m_Elements.push_back(std::make_unique<CPipelineElement>(
        this, element, element.m_Pos.m_X, element.m_Pos.m_Y, vel, acc, chosen, AnchorX(element, chosen)));
    CPipelineElement& record = *m_Elements.back();
    record.m_Inserted = true;
    record.m_FallPaused = m_FallPaused;
    OccupySlots(record, chosen);
    UpdateFreeSpace();

    CRunningLevel const* level = CPlayerInfo::Instance().GetRunningLevel();
    // The script gets the stored piece, not the caller's, because later lookups go by that
    // address.
    if (level && level->IsTutorial())
        CEventLua::Instance().CallFunction("tutorial_on_drop_in_air", { &record.m_Element });
    return true;
}

void CPipeline::AddLevelEffect(std::shared_ptr<level_effects::CLevelEffect> const& effect)
{
    // With no level the effect is dropped, while a bonus asked for along with it is still awarded.
    if (m_Level)
        m_Level->AddEffect(effect);
}

void CPipeline::FadeAndAward(CElement& element, bool fade, bool award)
{
    if (fade)
        AddLevelEffect(std::make_shared<level_effects::CFadeElementEffect>(element, 100));
    if (award)
        element.AwardBonus();
}

// Compares addresses, so a copy of a piece is not found and gives false. Pieces of the bonus row
// or still falling into it hold no slots and need no closing up. The fade and the award use the
// stored piece and therefore come before the erase that destroys it.
bool CPipeline::RemoveElement(CElement const* element, bool fade, bool award)
{
    for (auto it = m_BonusElements.begin(); it != m_BonusElements.end(); ++it) {
        if (&*it == element) {
            FadeAndAward(*it, fade, award);
            m_BonusElements.erase(it);
            return true;
        }
    }
    for (auto it = m_FallingBonusElements.begin(); it != m_FallingBonusElements.end(); ++it) {
        if (&(*it)->m_Element == element) {
            FadeAndAward((*it)->m_Element, fade, award);
            m_FallingBonusElements.erase(it);
            return true;
        }
    }
    for (auto it = m_Elements.begin(); it != m_Elements.end(); ++it) {
        CPipelineElement& record = **it;
        if (&record.m_Element != element)
            continue;
        FreeSlots(record);
        // Position and size are saved because the record is gone by the time the gap is closed.
        // Removing a size 2 piece at slot 4 frees 4 and 5, and the piece at slot 6 moves to 4.
        int32_t const position = record.m_SpacePos;
        int32_t const size = record.m_Element.get_element_size();
        FadeAndAward(record.m_Element, fade, award);
        m_Elements.erase(it);
        if (position != -1 && position < kSlotCount)
            ShiftRecordsFrom(position, -size, nullptr);
        // A waiting piece taken away also changes what is published and
        // whether the stream is nearly full.
        AssignWaitingElements();
        UpdateFreeSpace();
        return true;
    }
    return false;
}

void CPipeline::AssignWaitingElements()
{
    if (m_Elements.empty()) {
        m_IsNearlyFull = false;
        return;
    }
    bool waiting = false;
    for (auto const& record : m_Elements) {
        if (record->m_SpacePos != -1)
            continue;
        // Only the free run after the last taken slot counts. If slot 39 is the last one taken,
        // end is 40: a piece of size 3 gets slots 40 to 42, one of size 4 keeps waiting. The run
        // is measured again for each waiting record, as an earlier one may have used it up.
        int32_t end = kSlotCount;
        while (end > 0 && m_Slots[end - 1].m_Free)
            --end;
        if (kSlotCount - end < record->m_Element.get_element_size()) {
            waiting = true;
            continue;
        }
        record->m_TargetX = AnchorX(record->m_Element, end);
        record->m_SpacePos = end;
        OccupySlots(*record, end);
    }
    m_IsNearlyFull = waiting;
}

// Where pieces overlap, the first match wins: stream pieces in order of arrival, then the row from
// the left, then the falling ones.
CElement* CPipeline::GetElementAt(int32_t x, int32_t y)
{
    if (m_Fading)
        return nullptr;
    float const px = static_cast<float>(x);
    float const py = static_cast<float>(y);
    constexpr float kMargin = 8.0f;
    for (auto const& record : m_Elements) {
        if (record->m_Element.ContainsPoint(px, py, kMargin))
            return &record->m_Element;
    }
    for (CElement& element : m_BonusElements) {
        if (element.ContainsPoint(px, py, kMargin))
            return &element;
    }
    for (auto const& record : m_FallingBonusElements) {
        if (record->m_Element.ContainsPoint(px, py, kMargin))
            return &record->m_Element;
    }
    return nullptr;
}

CElement* CPipeline::GetElement(int32_t index)
{
    if (index < 0 || index >= EnumElements())
        return nullptr;
    auto it = m_Elements.begin();
    std::advance(it, index);
    return &(*it)->m_Element;
}

// The counterpart of GetElement. An index holds only until an earlier piece is removed; a piece
// outside the stream's records gives -1.
int32_t CPipeline::GetElementIndex(CElement const* element) const
{
    int32_t index = 0;
    for (auto const& record : m_Elements) {
        if (&record->m_Element == element)
            return index;
        ++index;
    }
    return -1;
}

bool CPipeline::IsInserted(CElement const* element) const
{
    for (auto const& record : m_Elements) {
        if (&record->m_Element == element)
            return record->m_Inserted;
    }
    return false;
}

bool CPipeline::IsElementInWater(CElement const* element) const
{
    for (auto const& record : m_Elements) {
        if (&record->m_Element == element)
            return record->m_InWater;
    }
    for (CElement const& bonus : m_BonusElements) {
        // Pieces in the row float by definition. One dropped on a bonus level counts only once it
        // has been moved from the falling list into the row.
        if (&bonus == element)
            return true;
    }
    return false;
}

bool CPipeline::HasElementsInWater() const
{
    return GetCountElementsInWater() != 0;
}

bool CPipeline::HasBonusElements() const
{
    for (auto const& record : m_Elements) {
        int32_t const type = record->m_Element.m_Bonus.GetType();
        if (type != CBonus::NONE && type != CBonus::kRandom)
            return true;
    }
    return false;
}

int32_t CPipeline::GetCountElementsInWater() const
{
    int32_t count = static_cast<int32_t>(m_BonusElements.size());
    for (auto const& record : m_Elements)
        count += record->m_InWater ? 1 : 0;
    return count;
}

// Looks at the stream's records only, whether falling, landed or waiting, and leaves out the bonus
// pieces.
int32_t CPipeline::CountRecords(std::function<bool(CElement const&)> const& counts) const
{
    int32_t count = 0;
    for (auto const& record : m_Elements)
        count += counts(record->m_Element) ? 1 : 0;
    return count;
}

int32_t CPipeline::CountElementsOfType(int32_t type) const
{
    return CountRecords([type](CElement const& element) { return element.m_Type == type; });
}

int32_t CPipeline::CountKind1Elements() const
{
    return CountRecords([](CElement const& element) { return element.m_TypeElement == CElement::CHANGING; });
}

int32_t CPipeline::CountKind2Elements() const
{
    return CountRecords([](CElement const& element) { return element.m_TypeElement == CElement::RAINBOW; });
}

void CPipeline::FindNearestElement(int32_t x1, int32_t x2, int32_t direction, std::vector<CElement*>& found)
{
    found.clear();
    float const from = static_cast<float>(x1);
    // Orders the bounds for the comparison below; both ends are included. With x1 500, x2 300 and
    // direction 0 the range is 300 to 500, and of pieces at 310 and 450 the one at 450 is found.
    // On equal distance the earlier arrival stays.
    float const low = static_cast<float>(direction == 1 ? x1 : x2);
    float const high = static_cast<float>(direction == 1 ? x2 : x1);
    CElement* nearest = nullptr;
    float best = 0.0f;
    for (auto const& record : m_Elements) {
        float const x = record->m_Element.m_Pos.m_X;
        if (!record->m_InWater || x < low || x > high)
            continue;
        float const distance = std::fabs(x - from);
        if (!nearest || distance < best) {
            nearest = &record->m_Element;
            best = distance;
        }
    }
    if (nearest)
        found.push_back(nearest);
}

void CPipeline::Clear()
{
    m_FallPaused = false;
    m_IsFull = false;
    m_IsNearlyFull = false;
    // The slots point at the records, so they must be reset together with the lists. The totals in
    // CPlayerInfo stay as they were until the next UpdateFreeSpace.
    m_Slots.fill(Slot());
    m_Elements.clear();
    m_FallingBonusElements.clear();
    m_BonusElements.clear();
    m_FreeSpace = kSlotCount;
}

void CPipeline::ForEachElement(std::function<void(CElement&)> const& visit)
{
    for (auto const& record : m_Elements)
        visit(record->m_Element);
    for (CElement& element : m_BonusElements)
        visit(element);
    for (auto const& record : m_FallingBonusElements)
        visit(record->m_Element);
}

void CPipeline::FadeAllElements(int32_t time)
{
    // The mark makes AddElement, ReturnElement and GetElementAt refuse, along with the adding
    // operations of the bonus row; RemoveElement still works.
    m_Fading = true;
    ForEachElement([time](CElement& element) { element.fade(time); });
}

void CPipeline::PauseElementsFall(bool paused)
{
    // Kept on the pipeline as well, so that records created during the pause start out paused.
    // Falling bonus pieces are not touched.
    m_FallPaused = paused;
    for (auto const& record : m_Elements)
        record->m_FallPaused = paused;
}

void CPipeline::Draw(Engine::Graphics& g)
{
    ForEachElement([&g](CElement& element) { element.Draw(g); });
}

}
