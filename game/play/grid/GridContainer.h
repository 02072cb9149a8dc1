#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/campaign/Campaign.h"
#include "game/core/save/SaveObject.h"
#include "game/play/grid/Grid.h"

struct lua_State;

namespace Engine {
class Graphics;
}

namespace kelvo {

// The grids of a level, one per layer of its record and in the layers'
// order (a grid's index is the layer number that conditions name). It builds
// them when the level starts, drives them every frame and answers for all of
// them. Scripts see it as "grids".
class CGridContainer : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 1115;

    CGridContainer() = default;
    ~CGridContainer() override = default;
    CGridContainer(CGridContainer const&) = delete;
    CGridContainer& operator=(CGridContainer const&) = delete;

    // Throws CDataError for a layer whose figure has no cell: such a level
    // cannot be played.
    void Build(CCampaign::CLevelInfo const& level);
    void Update(float elapsed);
    bool AreConditionsMet(size_t index) const;
    bool IsFull() const;
    bool AreAllCellsCovered() const;
    float GetCompletePercent() const;

    CGrid::grid_element* InsertElement(CElement& element, bool* pearlTaken, bool* outside);
    bool RemoveElement(CElement const* element);
    bool IsElementFit(CElement& element) const;
    int32_t GetPlacementPercent(CElement const& element) const;
    void DebugFillFreeCells();

    CElement* GetElementAt(int32_t x, int32_t y);
    CGrid::Cell* GetCellAt(int32_t x, int32_t y, bool layoutOnly);
    int32_t CountRainbowElements() const;
    std::vector<CElement> CopyGridElementsInRect(int32_t x, int32_t y, int32_t width, int32_t height) const;
    std::vector<CGrid::CoveredCell> GetCoveredCellsInRect(int32_t x, int32_t y, int32_t width, int32_t height) const;
    std::vector<CGrid::CoveredCell> GetElementsInRect(int32_t x, int32_t y, int32_t width, int32_t height) const
    {
        return GetCoveredCellsInRect(x, y, width, height);
    }

    void AddPearl(float minPercent);
    CGrid::Combos GetCombos(CElement const& element);
    std::vector<CGrid::Cell*> GetCellsAroundCorner(CGrid::Cell const& cell, int32_t rings, bool includeCovered);
    std::vector<CGrid::Cell*> FindFitPositions(CGrid::Cell const& cell, int32_t rings, bool includeCovered)
    {
        return GetCellsAroundCorner(cell, rings, includeCovered);
    }
    std::vector<CGrid::Cell*> GetCellsAroundPoint(Engine::Vector2 const& point, float radius);

    void Draw(Engine::Graphics& g);
    void DrawCoveredCells(Engine::Graphics& g) const;
    void FadeOut(int32_t time);
    void AddInsertEffects(int32_t firstDelay, int32_t lastDelay);
    void Clear();

    // Saving (GridSave.cpp). A save outside the format throws CDataError with
    // one line naming the row; the container then stays empty.
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }

    // Registers "grids" (GridBindings.cpp).
    static void RegisterLua(lua_State* state);

    std::vector<std::unique_ptr<CGrid>> grids;

private:
    // A condition on a missing layer is reported once per container.
    mutable bool m_ReportedMissingLayer = false;
};

}
