#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <vector>

#include "game/core/save/SaveObject.h"
#include "game/play/element/Element.h"

struct lua_State;

namespace Engine {
class Graphics;
}

namespace kelvo {

class CFieldHost;
class CWater;
class CXmlDataReader;
class CXmlDataWriter;

namespace level_effects {
    class CLevelEffect;
}

// The stream of pieces along the top of a level. New pieces fall onto the
// water, land, and slide to their place in a row of 43 slots of 20 pixels,
// packed from the left; the player takes pieces out and may drop them back, and
// the pieces behind a gap close up. A piece that finds no room waits where it
// lands, which makes the stream nearly full; once such a piece lands the stream
// is full and the level is lost. On bonus levels the same object carries a
// continuous row of pieces that flows from the right edge to the left.
//
// Pieces are passed in and found by identity: the record holding a piece is the
// one whose element is that very object, so every container keeps its
// elements at stable addresses.
class CPipeline : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 112;
    static constexpr int32_t kSlotCount = 43;
    static constexpr int32_t kSlotWidth = 20;

    // The pipeline of the running level, for the animals and the bonus choice;
    // set and cleared by the level.
    static CPipeline* s_Current;

    // One piece of the stream.
    class CPipelineElement : public save::CSaveObject {
    public:
        static constexpr int32_t kTypeId = 1121;

        // The piece is copied and placed at (x, y).
        CPipelineElement(CPipeline* owner, CElement const& element, float x, float y, float vel, float acc,
            int32_t spacePos, float targetX);

        // Falls, lands, turns back, slides to target_x and rides the waves.
        void Update(float dt, bool paused);
        // Gives the record another piece in place, releasing the old one's
        // bonus at the water line.
        void ReplaceElement(CElement const& element);

        int32_t Save() override;
        void Load(int32_t row) override;
        int32_t GetTypeId() const override { return kTypeId; }

        CElement m_Element;
        // Downward speed (pixels per second) and acceleration while falling.
        float m_Vel = 0.0f;
        float m_Acc = 0.0f;
        CPipeline* m_Owner = nullptr;
        bool m_InWater = false;
        // The first slot held, or -1 while the piece waits for room.
        int32_t m_SpacePos = -1;
        float m_TargetX = 0.0f;
        // Put back by the player rather than new.
        bool m_Inserted = false;
        bool m_FallPaused = false;
    };

    // A piece that the player dropped on a bonus level, falling into the row.
    class CBonusPipelineElement : public save::CSaveObject {
    public:
        static constexpr int32_t kTypeId = 1122;

        CBonusPipelineElement(CPipeline* owner, CElement const& element, float vel, float acc);

        // Falls; lands only once turned back to its first rotation step.
        void Update(float dt, bool paused);

        int32_t Save() override;
        void Load(int32_t row) override;
        int32_t GetTypeId() const override { return kTypeId; }

        CPipeline* m_Owner = nullptr;
        CElement m_Element;
        float m_Vel = 0.0f;
        float m_Acc = 0.0f;
        bool m_InWater = false;
    };

    struct Slot {
        bool m_Free = true;
        CPipelineElement* m_Owner = nullptr;
    };

    // The water and the level (the field's host) are borrowed; either may be
    // null in tools and tests (no surface: pieces land at once; no level: no
    // effects).
    CPipeline(CWater* water, CFieldHost* level);
    ~CPipeline() override;
    CPipeline(CPipeline const&) = delete;
    CPipeline& operator=(CPipeline const&) = delete;

    // A new piece enters the stream, falling from above the screen or, with
    // inWater, on the water line. Refused while fading or while a piece waits.
    bool AddElement(CElement const& element, float vel, float acc, bool inWater);
    // A piece the player dropped outside every grid goes back to the nearest
    // place in the stream, pushing the pieces behind it right. Refused while
    // fading or when fewer slots are free than the piece needs.
    bool ReturnElement(CElement& element, float vel, float acc);
    // Takes the piece out of whichever container holds it, with a fade effect
    // and its bonus awarded when asked; the pieces behind close up.
    bool RemoveElement(CElement const* element, bool fade, bool award);
    // The piece under the point; none while fading.
    CElement* GetElementAt(int32_t x, int32_t y);
    // Gives waiting pieces the run at the end when they fit.
    void AssignWaitingElements();
    // Recounts the free slots and publishes them and the number of pieces.
    void UpdateFreeSpace();

    float get_full_percents() const;
    int32_t EnumElements() const { return static_cast<int32_t>(m_Elements.size()); }
    // The piece of the record at that position, from 0; none past the end.
    CElement* GetElement(int32_t index);
    int32_t GetElementIndex(CElement const* element) const;
    bool IsInserted(CElement const* element) const;
    bool IsElementInWater(CElement const* element) const;
    bool HasElementsInWater() const;
    // Whether a stream piece carries an animal bonus.
    bool HasBonusElements() const;
    int32_t GetCountElementsInWater() const;
    int32_t CountElementsOfType(int32_t type) const;
    int32_t CountKind1Elements() const;
    int32_t CountKind2Elements() const;
    // Of the landed stream pieces whose x lies between x1 and x2 (toward x2
    // when direction is 1, the other way otherwise), leaves the one nearest x1
    // in found; found is emptied first.
    void FindNearestElement(int32_t x1, int32_t x2, int32_t direction, std::vector<CElement*>& found);

    // Empties the stream, the row and the falling pieces; the fading mark and
    // the level-begin flag stay.
    void Clear();
    // Fades every piece; from then on the stream takes and gives no pieces
    // until ResetFading.
    void FadeAllElements(int32_t time);
    void ResetFading() { m_Fading = false; }
    // Stops or restarts the falling pieces in the air.
    void PauseElementsFall(bool paused);
    bool IsFading() const { return m_Fading; }

    void Update(float dt, bool paused);
    void Draw(Engine::Graphics& g);

    // The crab: clears every landed piece of the stream with a spreading ring,
    // the score of its bonus and the release of that bonus.
    void DestroyElements();

    // The bonus-level row.
    bool CanAddBonusElement() const;
    bool AddBonusElement(CElement const& element);
    bool ReturnBonusElement(CElement& element, float vel, float acc);

    // Where a piece at x floats: the water surface at x plus its sink depth.
    float GetLandingHeight(CElement const& element, float x) const;

    int32_t Save() override;
    // Reads the row, rebuilds the slots from the records and publishes the
    // free space; a record whose slots are out of range or taken waits.
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);
    static void RegisterSaveTypes();

    // Registers "pipeline_class" (PipelineBindings.cpp).
    static void RegisterLua(lua_State* state);

    // The row speed of bonus levels, pixels per second along x (negative:
    // to the left); read from the constants by every constructor.
    static float s_BonusElementVel;

    std::list<CElement> m_BonusElements;
    std::list<std::unique_ptr<CBonusPipelineElement>> m_FallingBonusElements;
    std::array<Slot, kSlotCount> m_Slots;
    std::list<std::unique_ptr<CPipelineElement>> m_Elements;
    CWater* m_Water = nullptr;
    CFieldHost* m_Level = nullptr;
    bool m_IsFull = false;
    bool m_IsNearlyFull = false;
    int32_t m_FreeSpace = kSlotCount;
    bool m_Fading = false;
    bool m_LevelBegin = true;
    bool m_FallPaused = false;

private:
    bool OccupySlots(CPipelineElement& record, int32_t position);
    bool FreeSlots(CPipelineElement& record);
    // Moves the record by that many slots (negative: left) and retargets it.
    void ShiftRecord(CPipelineElement& record, int32_t slots);
    // Shifts every record owning a slot from first on by that many slots,
    // walking right to left for a move right and left to right for a move left.
    void ShiftRecordsFrom(int32_t first, int32_t slots, CPipelineElement const* skip);
    // Every piece: the stream's in order of arrival, the row's from the left,
    // then the falling ones.
    void ForEachElement(std::function<void(CElement&)> const& visit);
    // The number of stream records whose piece the predicate counts.
    int32_t CountRecords(std::function<bool(CElement const&)> const& counts) const;
    void FadeAndAward(CElement& element, bool fade, bool award);
    void AddLevelEffect(std::shared_ptr<level_effects::CLevelEffect> const& effect);
    // Step 2 and 3 of the update: the falling pieces join the row and the row flows.
    void InsertLandedBonusElements();
    void FlowBonusElements(float dt, bool paused);
};

}
