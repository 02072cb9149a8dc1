#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>

#include "game/campaign/Campaign.h"
#include "game/core/save/SaveObject.h"
#include "game/core/script/KelvoLua.h"
#include "game/core/sprites/LayerImage.h"

namespace kelvo {

class CLocationMeltEffect;

// A scenery image that melts at the end of the current level, by its kind.
class CMeltLayerImage : public CLayerImage {
public:
    CMeltLayerImage(std::string const& id, Engine::Vector2 const& anchor, int32_t layer, int32_t meltKind)
        : CLayerImage(id, anchor, layer, "", "")
        , m_MeltKind(meltKind)
    {
    }

    int32_t m_MeltKind = 0;
};

// The scenery of the location of the level in play: still and animated images,
// waving water, images whose scripted motion waits for the end of the level,
// and the images that melt when the level ends. Every image and melt effect is
// in the layer list while it lives, so the location draws nothing itself. It
// also keeps the location's resource group loaded.
class CLocation : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 1161;

    CLocation();
    ~CLocation() override;
    CLocation(CLocation const&) = delete;
    CLocation& operator=(CLocation const&) = delete;

    // Builds the scenery of the level; a level without a location changes nothing.
    void StartLevel(CCampaign::CLevelInfo const& level);
    void Update(float elapsed);
    // Turns the melt images into melt effects and starts the melt timer.
    void StartMelt(bool won);

    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void RegisterSaveType();

    std::list<CLayerImage> m_Images;
    std::list<CLayerImage> m_DelayedImages;
    std::list<CWaverImage> m_WaverImages;
    std::list<CMeltLayerImage> m_MeltImages;
    // The level index (0-based) once built, -1 before.
    int32_t m_Level = -1;
    CKelvoLua m_Script;
    bool m_MeltTimerRunning = false;
    int32_t m_MeltTimer = 0;
    std::list<std::shared_ptr<CLocationMeltEffect>> m_MeltEffects;

    // The number of the loaded "LOCATION" resource group, -1 for none; one for
    // the whole program, so a group stays loaded from one level to the next.
    static int32_t s_LoadedGroup;

private:
    void AddImage(CCampaign::CLocationInfo::ImageT const& record);
};

}
