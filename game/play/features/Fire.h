#pragma once

#include <cstdint>
#include <vector>

#include "engine/support/TRect.h"
#include "engine/support/Vector2.h"
#include "game/campaign/Campaign.h"
#include "game/campaign/FireSettings.h"
#include "game/core/save/SaveObject.h"
#include "game/core/sprites/Image.h"
#include "game/core/windows/HintControl.h"
#include "game/play/features/FireEffects.h"
#include "game/play/input/EventHandler.h"

namespace Engine {
class Graphics;
}

namespace kelvo {

class CCursor;
class CElement;
class CXmlDataReader;
class CXmlDataWriter;

// The fireplace of an ordinary level. Clicking the flame burns the piece the
// cursor carries: the piece leaves the game and the fire goes out for a while,
// then grows back. A fire piece flares a lit fire and relights one that is
// out. From a configured level on, clicking the wood with an empty cursor
// spends pearls to raise the fire level (0 to 3), which changes the pictures,
// enlarges the flame and sets how long the fire stays out. The flame and the
// wood are the scripts' controls 16 and 17.
//
// The level owns the fire, starts, updates and draws it outside bonus levels;
// the fire is an input handler registered after the level. Its timers run on
// the frame time that the play screen's pause factor does not slow. Saved as
// the element "fire" (FireSave.cpp).
class CFire : public CEventHandler, public save::CSaveObject {
public:
    static constexpr int32_t kTypeId = 114;
    static constexpr int32_t kFireControlId = 16;
    static constexpr int32_t kWoodControlId = 17;

    CFire();
    ~CFire() override;
    CFire(CFire const&) = delete;
    CFire& operator=(CFire const&) = delete;

    // Moves the fire to the level's location and ends a running outage at the
    // next update; the wood shows from the settings' level on, never in the
    // tutorial.
    void StartLevel(CCampaign::CLevelInfo const& level);
    // elapsed: the unslowed frame time; paused: the play screen is paused.
    void Update(float elapsed, bool paused);
    void Draw(Engine::Graphics& g);
    // Whether the point is over the flame.
    bool Contains(int32_t x, int32_t y) const { return m_Rect.Contains(x, y); }

    // A click on the flame burns the carried piece (or relights the fire with
    // a fire piece); a click on the wood with an empty cursor buys the next
    // fire level. Only a purchase consumes the click.
    bool OnMouseDown(int32_t x, int32_t y, int32_t clicks, CCursor* cursor) override;
    bool OnMouseUp(int32_t x, int32_t y, int32_t clicks, CCursor* cursor) override;
    // Hover over the flame and the wood; the first move after a mouse-down is
    // ignored.
    bool OnMouseMove(int32_t x, int32_t y, CCursor* cursor) override;

    // Sets the fire level 0..3 with its pictures and out-time; any other value
    // asks for the next level, which is nothing at level 3. A running outage is
    // rescaled to the new out-time.
    void SetFireLevel(int32_t level);
    // On: the fire goes out and stays out; off: the outage runs on from its
    // grow-back.
    void SetManualDropFire(bool manual);
    // A fire that is out starts growing back.
    void StartScale();

    // The player's fire level, kept within 0..3.
    static int32_t GetFireLevel();
    // The flame's base scale of the fire level: 0.85 + 0.1 per level.
    static float GetBaseScale(int32_t level);

    // Saving (FireSave.cpp): the fire's sprites' rows, then its own; returns
    // its row index, 0 when the writer is closed. Load throws CDataError for a
    // row the save does not hold; the out-time left is brought into 0 to 1.5
    // times the delay, so a damaged save cannot stop the fire's clock.
    int32_t Save() override;
    void Load(int32_t row) override;
    int32_t GetTypeId() const override { return kTypeId; }
    static void DeclareWriterSchema(CXmlDataWriter& writer);
    static void DeclareReaderSchema(CXmlDataReader& reader);
    static void RegisterSaveType();

    // The settings of the property table "fire", which the fire settings read.
    static FireInfoT& m_Info;

    Engine::Vector2 m_Pos;
    Engine::Vector2 m_FirePos;
    float m_AddY = 0.0f;
    // The flame's rectangle, the area that takes clicks.
    Engine::TRect<int32_t> m_Rect;
    int32_t m_Delay = 0;
    CImage m_Image;
    CImage m_Fireplace;
    CImage m_Glow;
    CImage m_Wood;
    CImage m_LightWood;
    bool m_IsLightWood = false;
    // Burns leave the fire lit (only a loaded save sets it).
    bool m_IsBonus = false;
    bool m_IsOverFire = false;
    bool m_IsOverWood = false;
    // The fire went out from a water piece: its outage is 1.5 times as long.
    bool m_IsDoused = false;
    bool m_ManualDropFire = false;
    bool m_WoodEnabled = true;
    float m_DelayTimeLeft = 0.0f;
    float m_FlareTime = 0.0f;
    bool m_IsFaded = false;
    float m_GlowTime = 0.0f;
    bool m_ClickGuard = false;
    std::vector<FireEffectPtr> m_Effects;
    CHintControl m_FireControl{ kFireControlId };
    CHintControl m_WoodControl{ kWoodControlId };

private:
    // The flame's look from the outage: shrinking, held small and invisible,
    // growing back.
    void ApplyFade();
    // The pulse of a lit flame while a flare runs.
    void ApplyFlare();
    void OnElementBurnt(CElement const& element);
    // Scales the flame and sets its rectangle with the bottom edge at the
    // fire position plus the rise.
    void PlaceFlame(float scale, float addY);
    // The out-time in effect: 1.5 times the delay while doused.
    float GetEffectiveDelay() const;
    Engine::TRect<int32_t> GetWoodRect() const;
    void PlaceControls();
    bool BurnOrRelight(int32_t x, int32_t y, CCursor& cursor);
};

}
