#pragma once

#include <string>

#include "game/creatures/LightningCloudController.h"
#include "tests/game/play/level/LevelFixture.h"

// Lightning clouds over a running level of the level fixture. The kind
// "CLOUD" is a 40 x 20 grey picture with its dark twin and a mask of opacity
// 0x80; the bolt has four 8-pixel cels of 50 ms, 200 pixels high. The
// one-cell pieces count 1 towards a strike's size. The class-wide settings:
// 200 ms to darken, 100 ms of approach, two shots, strikes of size 10 over
// one ring, no shift of the dark picture. The event script counts
// "on_cloud_darkening" and keeps the centre x of the cloud it received.
class CloudFixture : public LevelFixture {
protected:
    using Cloud = kelvo::CLightningCloud;
    using Controller = kelvo::CLightningCloudController;

    static void SetUpTestSuite()
    {
        LevelFixture::SetUpTestSuite();
        kelvo::CEventLua::AddRegistration(&Controller::RegisterLua);
        Controller::RegisterSaveType();
    }

    CloudFixture()
    {
        AddImage("CLOUD", 40, 20, [](int, int) { return 0xFF808080u; });
        AddImage("CLOUD_DARK", 40, 20, [](int, int) { return 0xFF202040u; });
        AddImage("CLOUD_MASK", 40, 20, [](int, int) { return 0xFF000080u; });
        AddImage(
            "IMAGE_LIGHTNING", 32, 200, [](int, int) { return 0xFFFFFFFFu; },
            "cols=\"4\" anim=\"once\" framedelay=\"50\"");
        for (int32_t type = 0; type <= 20; ++type)
            kelvo::g_ElementTypes[static_cast<size_t>(type)].m_CellCount = 1;
        Controller::s_CloudInfos.clear();
    }

    ~CloudFixture() override { Controller::s_CloudInfos.clear(); }

    // A running level over the layer, with the fixture's cloud settings.
    void Start(Layer const& layer = MakeLayer(kGridX, kGridY, RowCells(0, 0, 7)))
    {
        Prepare(layer);
        m_Level.Start(false);
        RunScript("raised = {} cloud_x = nil function on_cloud_darkening(cloud) raised.on_cloud_darkening = "
                  "(raised.on_cloud_darkening or 0) + 1 cloud_x = cloud:GetCenterPos().x end");
        Cloud::s_DarkTime = 200.0f;
        Cloud::s_TimeBeginDark = 100.0f;
        Cloud::s_ShotCount = 2;
        Cloud::s_StrikeSize = 10;
        Cloud::s_StrikeRings = 1;
        Cloud::s_MinLengthLightning = 0;
        Cloud::s_Saturation = 0;
        Cloud::s_Luminosity = 0;
    }

    Cloud MakeCloud(float x, float speed, std::string const& kind = "CLOUD")
    {
        return Cloud(kind, Engine::Vector2(x, 100.0f), Engine::Vector2(speed, 0.0f), 50, &m_Level.m_GridContainer);
    }

    // A cloud turned fully dark and hunting at x.
    Cloud DarkCloud(float x, float speed)
    {
        Cloud cloud = MakeCloud(x, speed);
        cloud.m_Pos.m_X = x;
        cloud.m_State = Cloud::Hunting;
        cloud.m_LeftTimeCloud = 0.0f;
        return cloud;
    }

    // Places a one-cell piece on the cell of the level's grid.
    void Put(int32_t column, int32_t row = 0, int32_t type = 1)
    {
        kelvo::CElement piece = PieceOn(LevelCell(column, row), type);
        ASSERT_TRUE(m_Level.m_GridContainer.grids.at(0)->InsertElement(piece, nullptr, nullptr)) << column;
    }

    size_t PieceCount() const { return m_Level.m_GridContainer.grids.at(0)->elements.size(); }

    void ClearPieces()
    {
        kelvo::CGrid& grid = *m_Level.m_GridContainer.grids.at(0);
        while (!grid.elements.empty())
            ASSERT_TRUE(grid.RemoveElement(&grid.elements.front()->element));
    }
};
