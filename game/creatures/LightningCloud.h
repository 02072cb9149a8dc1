#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"
#include "game/play/effects/LevelEffects.h"

struct lua_State;

namespace Engine {
class Graphics;
class MemoryImage;
}

namespace kelvo {

class CGridContainer;
class CXmlDataReader;
class CXmlDataWriter;

// The flash of a dark cloud: the cloud's "_DARK" picture with its colours
// inverted and the opacity of its "_MASK" picture, pulsed between the
// constants "flash_min_alpha" and "flash_max_alpha" of the group
// "lightning_cloud" over "flash_period" milliseconds. The picture is built
// once, so the 3D path makes one texture of it.
class CLightningCloudEffect {
public:
    // The kind's pictures must be there (CLightningCloud::HasPictures).
    explicit CLightningCloudEffect(std::string const& imageId);

    // m_Time runs from 0 up to the period and starts again.
    void Update(float dt);
    // The glow with its top-left corner at the position.
    void Draw(Engine::Graphics& g, Engine::Vector2 const& pos);
    // The opacity at the phase time: it climbs from min over the first half,
    // jumps at the half, peaks at 0.6 of the period and sinks back to min. A
    // period of 0 or less has no phase: the glow shows at max.
    int32_t GetAlpha(int32_t min, int32_t max) const;

    float m_Time = 0.0f;
    float m_Period = 0.0f;
    std::shared_ptr<Engine::MemoryImage> m_Image;
};

// A lightning cloud of a level: it drifts in from the left or the right edge
// of the play area, turns dark, strikes placed pieces below it and drifts
// off when its shots are used up, when nothing is left ahead of it or when
// the level ends. Between darkening and leaving it can be clicked away for
// its score. The controller (CLightningCloudController) makes, holds and saves
// the clouds and fills the class-wide settings below. Times are
// milliseconds, speeds pixels per second; the play area ends at x = 877.
// Saved as the element "lightning_cloud".
class CLightningCloud : public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 1118;
    static constexpr float kRightEdge = 877.0f;

    enum State : int32_t { Approaching = 0, Hunting = 1, Striking = 2, Leaving = 3 };

    // An empty cloud, for loading a saved one into.
    CLightningCloud() = default;
    // A new cloud of the kind's picture, fully light and approaching; one that
    // drifts right starts a picture's width left of pos. Without the kind's
    // pictures (HasPictures) the cloud is dead from the start.
    CLightningCloud(std::string const& imageId, Engine::Vector2 const& pos, Engine::Vector2 const& speed, int32_t score,
        CGridContainer* gridContainer);

    // One step of the cloud: dt in milliseconds; while paused only a leaving
    // cloud moves and changes its shade, and the strike effects run on.
    void Update(float dt, bool paused);
    void Draw(Engine::Graphics& g);
    // Only a cloud that is hunting or striking (and not dead) can be hit.
    bool HitTest(int32_t x, int32_t y) const;
    // The click that drives the cloud away.
    void Destroy();
    int32_t GetScore() const { return m_Score; }
    // The middle of the cloud's picture.
    Engine::Vector2 GetCenterPos() const;
    bool IsDead() const { return m_Dead; }
    void SetGridContainer(CGridContainer* gridContainer) { m_GridContainer = gridContainer; }

    // Whether the kind's picture, its "_DARK" and its "_MASK" pictures are all
    // there and of one size. A kind without them makes no cloud; each such
    // kind is reported once on standard output.
    static bool HasPictures(std::string const& imageId);

    // Saving: one "lightning_cloud" row. A row of a kind without its pictures,
    // or with a position, speed or target outside the play's range, loads as
    // a dead cloud (reported), which the controller drops; a state outside
    // the four loads as leaving.
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);
    static void RegisterSaveType();

    // Declares the property table "lightning_cloud" (one row per kind).
    static void DeclareProperties(CXmlDataReader& reader);

    // The class-wide settings, filled by the controller from the constants
    // and the level's record; the last level's values stay.
    static float s_DarkTime;
    static int32_t s_ShotCount;
    static int32_t s_StrikeSize;
    static int32_t s_StrikeRings;
    static float s_TimeBeginDark;
    static int32_t s_MinLengthLightning;
    static int32_t s_Saturation;
    static int32_t s_Luminosity;

    // One spreading-ring effect per piece a strike destroyed.
    std::vector<level_effects::LevelEffectPtr> m_StrikeEffects;
    Engine::Vector2 m_Speed;
    // The top-left corner of the picture.
    Engine::Vector2 m_Pos;
    CImage m_Image{ nullptr, 0, 0 };
    CImage m_DarkImage{ nullptr, 0, 0 };
    CImage m_LightningImage{ nullptr, 0, 0 };
    bool m_EventCalled = false;
    bool m_Dead = false;
    int32_t m_Score = 0;
    bool m_IsDarking = false;
    bool m_IsLightning = false;
    // How light the cloud is: s_DarkTime fully light, 0 fully dark.
    float m_LeftTimeCloud = 0.0f;
    // Whole milliseconds spent approaching.
    int32_t m_LeftTimeBeginDark = 0;
    int32_t m_LeftShootCount = 0;
    int32_t m_State = Approaching;
    // The point of the piece aimed at; an x of 0 means none.
    Engine::Vector2 m_Target;
    CGridContainer* m_GridContainer = nullptr;
    std::shared_ptr<CLightningCloudEffect> m_Effect;

private:
    void Move(float dt);
    // The plain and the dark picture and the bolt; false when the kind's
    // pictures are not there.
    bool SetImage(std::string const& imageId);
    void UpdateAlphas();
    void BeginDarkening();
    void StartLeaving();
    void RaiseDarkening();
    // Looks for a target ahead and strikes it once the cloud has reached it.
    void Hunt();
    void Shoot();
    // Runs the states of one update; the strike effects run after it.
    void UpdateStates(float dt);

    // The private copies behind m_Image and m_DarkImage, shared by copies of the cloud.
    std::shared_ptr<Engine::MemoryImage> m_Picture;
    std::shared_ptr<Engine::MemoryImage> m_DarkPicture;
};

// Passes a cloud to a script as a "CLightningCloud" reference (LightningCloudBindings.cpp).
void PushScriptObject(lua_State* state, CLightningCloud* cloud);

}
