#pragma once

#include <string>

#include "game/campaign/Campaign.h"
#include "game/campaign/ElementType.h"
#include "game/core/data/XmlDataReader.h"
#include "game/player/PlayerInfo.h"
#include "tests/game/core/TestResources.h"

// Element pictures and a fresh catalogue: "PIECE" is a 60 x 35 two-cell piece
// (opaque only in its left 40 columns' first 20 rows, so that the depth image
// shows which pixels it takes), "PIECE_LIGHT" its eight light cels,
// "IMAGE_DEPTH_ALFA" a 30 x 30 depth colour smaller than the piece.
class ElementFixture : public TestResources {
protected:
    static constexpr uint32_t kDepthColour = 0xFF102030u;

    ElementFixture()
    {
        kelvo::g_ElementTypes.clear();
        kelvo::CCampaign::m_CreationConfigs.clear();
        kelvo::CCampaign::m_Levels.clear();
        kelvo::CCampaign::m_Bonuses.clear();
        kelvo::CPlayerInfo::Instance() = kelvo::CPlayerInfo();
        AddImage("PIECE", 60, 35, [](int x, int y) { return x < 40 && y < 20 ? 0xFFFFFFFFu : 0u; });
        AddImage(
            "PIECE_LIGHT", 480, 35, [](int, int) { return 0xFFFFFFFFu; }, "cols=\"8\"");
        AddImage("IMAGE_DEPTH_ALFA", 30, 30, [](int, int) { return kDepthColour; });
    }

    // The catalogue's depth images go before the application that hosts them.
    ~ElementFixture() override { kelvo::g_ElementTypes.clear(); }

    kelvo::CXmlDataReader& Reader()
    {
        if (m_Reader.GetSchema().empty())
            kelvo::DeclareElementTypeSchema(m_Reader);
        return m_Reader;
    }

    // Reads the rows (the inside of a "data" element) as one property file.
    void ReadTypes(std::string const& rows, std::string const& name = "data.xml")
    {
        Reader().LoadText("<data>" + rows + "</data>", name);
        kelvo::ReadElementTypes(m_Reader, nullptr);
        m_Reader.Clear();
    }

    // A row of the piece with the shape text for every rotation position.
    static std::string Row(std::string const& grid, std::string const& extra = "")
    {
        std::string row = "<element image=\"PIECE\" color=\"10 20 30\" ";
        for (int i = 1; i <= 6; ++i)
            row += "grid" + std::to_string(i) + "=\"" + grid + "\" ";
        return row + extra + "/>";
    }

private:
    kelvo::CXmlDataReader m_Reader;
};
