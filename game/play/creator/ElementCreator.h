#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/campaign/Campaign.h"
#include "game/core/save/SaveObject.h"
#include "game/play/creator/ChanceTables.h"

struct lua_State;

namespace kelvo {

class CElement;
class CGridContainer;
class CPipeline;

// Decides which element comes next into the stream and when. At fixed
// intervals, and at once whenever the stream is empty or the previous attempt
// added nothing, it draws a type from the level's weighted chance table (a
// critical copy serves while grids and stream are both nearly full), decides
// the element's kind (plain, changing, rainbow, water, fire) and bonus, and
// hands it to the pipeline. The tables are boosted after the player has lost
// and cut once per fill band at 85, 90 and 95 percent grid fill.
class CElementCreator : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 113;
    static constexpr int32_t kWaterType = 18;
    static constexpr int32_t kFireType = 19;

    // The reduction groups are read from the constants here.
    CElementCreator(CPipeline* pipeline, CGridContainer* grids);
    ~CElementCreator() override = default;
    CElementCreator(CElementCreator const&) = delete;
    CElementCreator& operator=(CElementCreator const&) = delete;

    // Prepares the creator for the level of the record: its tables (computed
    // when the record asks for it), its creation values and a full interval.
    // The repeat count, the skip mark and the band marks stay as they are.
    void Init(CCampaign::CLevelInfo& level);
    // dt: the level's scaled frame time in milliseconds.
    void Update(float dt);
    // One creation attempt; inWater goes unchanged to the pipeline.
    void CreateNext(bool inWater);

    // Fills both tables from the level's table and applies the loss boosts of
    // the player data as it stands.
    void SetChances(ElementChances const& levelChances);
    // Computes the record's table in place from how well each type fits the
    // level's grids and the location's coefficients, then SetChances with it.
    void ComputeDynamicChances(CCampaign::CLevelInfo& level);
    // Cuts the table once per fill band the grids have reached.
    void ApplyFillReduction(ElementChances& table);

    // Script methods of "element_creator".
    void SkipPause() { m_TimeLeftToCreate = 0.0f; }
    // Builds one element of the caller's choice (types 18 and 19 always as
    // water and fire elements) and adds it to the stream; draws nothing.
    void Create(int32_t type, int32_t kind, int32_t bonus);
    // Every creation takes this type from now on; -1 returns to drawing.
    void ForceElements(int32_t type) { m_ForceElems = type; }

    // Saving (ElementCreatorSave.cpp). Load refuses (CDataError) a row the file
    // does not hold, a forced type the catalogue lacks and a level index the
    // campaign does not know.
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    int32_t WriteSaveRow();
    static void RegisterSaveType();

    // Registers "element_creator" (CreatorBindings.cpp).
    static void RegisterLua(lua_State* state);

    bool m_Enabled = true;
    CPipeline* m_Pipeline;
    CGridContainer* m_GridContainer;
    ElementChances m_Chances;
    ElementChances m_CriticalChances;
    float m_ElementVel = 0.0f;
    float m_ElementAcc = 0.0f;
    float m_Interval = 0.0f;
    int32_t m_LastElem = -1;
    int32_t m_MaxRepeat = 0;
    int32_t m_RepeatNum = 0;
    bool m_SkippedCreation = false;
    int32_t m_ForceElems = -1;
    float m_TimeLeftToCreate = 0.0f;
    bool m_IsBonusLevel = false;
    int32_t m_LevelIndex = -1;
    // m_TypeGroups and m_GroupPercents.
    ChanceReductionGroups m_Groups;
    bool m_Was85Percent = false;
    bool m_Was90Percent = false;
    bool m_Was95Percent = false;

private:
    // Takes the record's creation values and tables (Init and Load).
    void TakeLevel(CCampaign::CLevelInfo& level);
    // The element of a drawn type that is neither water nor fire: changing,
    // rainbow, the level's animal element, a bonus element or a plain one.
    bool AddDrawnElement(int32_t type, float fill, bool inWater);
    bool AddToStream(CElement& element, bool inWater);
};

}
