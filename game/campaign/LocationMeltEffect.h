#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/support/Vector2.h"
#include "game/core/sprites/Image.h"
#include "game/core/sprites/LayerRenderable.h"

namespace Engine {
class Graphics;
class Image;
}

namespace kelvo {

// Replaces one scenery picture while its ice melts. The effect is drawn by the
// layer list in the picture's place; its owner updates it every frame and drops
// it once it is finished. Times are milliseconds.
class CLocationMeltEffect : public CLayerRenderable {
public:
    // The melt kinds of the map's pictures and of the location's scenery.
    enum Kind : int32_t { LINE = 0, GLOW = 1, FLASH = 2, GLOW_WITH_PARTICLES = 3, PARTICLES = 4, FADE = 5 };

    // The picture of the id with its top-left corner at pos, drawn on the layer.
    CLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer);
    virtual ~CLocationMeltEffect();
    CLocationMeltEffect(CLocationMeltEffect const&) = delete;
    CLocationMeltEffect& operator=(CLocationMeltEffect const&) = delete;

    void Draw(Engine::Graphics& g) override { DrawEffect(g); }
    virtual void Update(float elapsed) { }
    virtual void DrawEffect(Engine::Graphics& g) { }
    bool IsFinished() const { return m_Finished; }

    std::string m_ImageId;
    std::shared_ptr<Engine::Image> m_Work;
    Engine::Vector2 m_Pos;
    int32_t m_Time = 0;
    bool m_Finished = false;
};

// The plain fade: the picture's opacity falls from full to nothing over the
// constant "melt_time" of group "fade_melt_effect". A time of 0 or less (or
// none) finishes at the first update.
class CFadeLocationMeltEffect : public CLocationMeltEffect {
public:
    CFadeLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer);

    void Update(float elapsed) override;
    void DrawEffect(Engine::Graphics& g) override;

    int32_t m_MeltTime = 0;
    CImage m_Sprite;
};

}
