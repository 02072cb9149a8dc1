#pragma once

#include <memory>
#include <vector>

#include "game/play/creator/ElementCreator.h"
#include "game/play/creator/ElementCreatorSettings.h"
#include "game/play/stream/Pipeline.h"
#include "tests/game/play/grid/GridFixture.h"

// A level of one row of 20 cells (each placed one-cell piece fills 5 percent),
// a stream without water (its pieces take no slots, so it never refuses one)
// and a creator made once the test's constants are loaded.
class CreatorFixture : public GridFixture {
protected:
    CreatorFixture() { kelvo::ElementCreatorSettings::s_Current = kelvo::ElementCreatorSettings(); }

    // Entries of the types with the widths, in order.
    static kelvo::ElementChances Chances(std::vector<std::pair<int32_t, int32_t>> const& typesAndWidths)
    {
        kelvo::ElementChances chances;
        for (auto const& [type, width] : typesAndWidths) {
            chances.m_Ranges.push_back({ type, chances.m_Total, chances.m_Total + width - 1 });
            chances.m_Total += width;
        }
        return chances;
    }

    // Loads the constants (once), builds the grid and starts a new creator on the level.
    kelvo::CCampaign::CLevelInfo& StartLevel(kelvo::ElementChances const& chances, float interval = 1000.0f)
    {
        if (!m_Loaded)
            Load();
        m_Loaded = true;
        Build({ MakeLayer(0, 0, RowCells(0, 0, 19)) });
        kelvo::CCampaign::CLevelInfo& level = kelvo::CCampaign::m_Levels[0];
        level.m_Number = 1;
        level.m_Chances = chances;
        level.m_ElementVel = 10.0f;
        level.m_ElementAcc = 100.0f;
        level.m_CreateInterval = interval;
        kelvo::CCampaign::m_CreationConfigs.assign(1, kelvo::CCampaign::CCreationConfig());
        m_Creator = std::make_unique<kelvo::CElementCreator>(&m_Pipeline, &m_Grids);
        m_Creator->Init(level);
        return level;
    }

    kelvo::CCampaign::CCreationConfig& Creation() { return kelvo::CCampaign::m_CreationConfigs.at(0); }

    // Covers the cells first..cells - 1 of the row.
    void Fill(int32_t cells, int32_t first = 0)
    {
        for (int32_t c = first; c < cells; ++c)
            ASSERT_NE(Place(0, c, 0), nullptr);
    }

    kelvo::CElement const* Last() const
    {
        return m_Pipeline.m_Elements.empty() ? nullptr : &m_Pipeline.m_Elements.back()->m_Element;
    }
    int32_t LastType() const { return Last() ? Last()->m_Type : -1; }

    kelvo::CPipeline m_Pipeline{ nullptr, nullptr };
    std::unique_ptr<kelvo::CElementCreator> m_Creator;

private:
    bool m_Loaded = false;
};
