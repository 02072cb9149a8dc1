#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "game/campaign/Campaign.h"
#include "game/core/save/SaveObject.h"
#include "game/creatures/LightningCloud.h"

struct lua_State;

namespace Engine {
class Graphics;
}

namespace kelvo {

class CApplication;
class CGridContainer;
class CXmlDataReader;
class CXmlDataWriter;

// The lightning clouds of one level. Every "creation_time" milliseconds it
// may bring a cloud, by the level's chance, while none is there, the grids
// are filled at least "fill_percent" per cent and the level's record gives
// clouds shots, a strike size and rings; it updates, draws, hit-tests and
// saves its clouds and drops those that have left. It also fills the clouds'
// class-wide settings from the constants group "lightning_cloud" and from the
// level's record. Saved as the element "lightning_cloud_controller".
class CLightningCloudController : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 1117;
    // A saved game keeps at most this many clouds.
    static constexpr size_t kMostSavedClouds = 16;

    // One kind of cloud, a row of the property table "lightning_cloud".
    struct CloudInfoT {
        std::string image;
        int32_t miny = 0;
        int32_t maxy = 0;
        int32_t score = 0;
    };

    // Reads the group's constants (which set the clouds' class-wide settings).
    explicit CLightningCloudController(CGridContainer& grids);

    // Takes the level's five lightning settings; the clouds of an earlier
    // level on the same play field are gone.
    void StartLevel(CCampaign::CLevelInfo const& level);
    void Update(float elapsed, bool paused);
    // A cloud of the kind when the kind is in the table, the kind's pictures
    // are there and at least three placed pieces lie where it would hunt.
    void CreateCloud(int32_t kind);
    void Draw(Engine::Graphics& g);
    // The first cloud that the point hits, or none.
    CLightningCloud* GetCloudAt(int32_t x, int32_t y);
    // The next due cloud comes whatever the chance says.
    void ForceOneCloud() { m_ForceOneCloud = true; }

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);
    // Registers both the controller's and the clouds' saved rows.
    static void RegisterSaveType();

    // Appends one kind per row of "lightning_cloud", in row order.
    static void LoadProperties(CXmlDataReader& reader, CApplication* application);
    // Registers "CLightningCloudController" and "CLightningCloud"
    // (LightningCloudBindings.cpp).
    static void RegisterLua(lua_State* state);

    static std::vector<CloudInfoT> s_CloudInfos;

    std::list<CLightningCloud> m_Clouds;
    float m_Time = 0.0f;
    bool m_Disable = false;
    int32_t m_Chance = 0;
    int32_t m_CreationTime = 0;
    int32_t m_FillPercent = 0;
    CGridContainer* m_GridContainer;
    bool m_ForceOneCloud = false;

private:
    void TakeSettings(CCampaign::CLevelInfo const& level);
    // Shots, strike size and rings above 0 and a kind to make.
    static bool LevelHasClouds();
};

}
