#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/support/Vector2.h"
#include "game/core/script/KelvoLua.h"
#include "game/core/sprites/Image.h"
#include "game/core/sprites/LayerRenderable.h"

namespace Engine {
class Graphics;
class MemoryImage;
}

namespace gk::graphics {
class CParticle;
}

namespace kelvo {

// Replaces one scenery picture while its ice melts. The effect is drawn by the
// layer list in the picture's place; its owner updates it every frame and drops
// it once it is finished. Times are milliseconds; every kind advances its clock
// by the whole milliseconds of each update.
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
    std::shared_ptr<Engine::MemoryImage> m_Work;
    Engine::Vector2 m_Pos;
    int32_t m_Time = 0;
    bool m_Finished = false;
};

// The melt of a kind for the picture of the id. The line, glow, flash and glow
// with particles kinds work on the picture's pixels: for a picture without
// pixels (an unknown id, say) they fade instead. The two particle kinds run the
// script. Null for a kind outside 0..5.
std::shared_ptr<CLocationMeltEffect> MakeLocationMeltEffect(int32_t kind, std::string const& imageId,
    Engine::Vector2 const& pos, int32_t layer, std::string const& particleScript);

// The picture of the id as a memory image with pixels, or null.
Engine::MemoryImage* FindPixelImage(std::string const& imageId);

// The glow around a picture: twice its size, the picture in the middle, and
// every pixel at least 10 from the border white with 1.5 times the mean alpha
// of the 21 x 21 square around it (at most 255). A picture of 10 pixels or
// less across gets no blur.
std::shared_ptr<Engine::MemoryImage> MakeGlowImage(Engine::Image& picture);

// The glow's blur of the alpha bytes of width x height pixels into to (same
// size; the 10-pixel border is left alone), through a summed-area table.
void BlurGlow(uint32_t const* from, int32_t width, int32_t height, uint32_t* to);
// The same by summing all 441 alphas of every square: the reference the
// summed-area form must equal, for the tests and the benchmark.
void BlurGlowDirect(uint32_t const* from, int32_t width, int32_t height, uint32_t* to);

// A wavy edge eats the picture from the top down ("line_melt_effect").
class CLineLocationMeltEffect : public CLocationMeltEffect {
public:
    CLineLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer);
    // The same on the given picture and stripe (not owned; a null picture melts
    // nothing) with the given times.
    CLineLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer,
        Engine::MemoryImage* picture, Engine::MemoryImage* stripe, int32_t meltTime, int32_t moveTime);

    void Update(float elapsed) override;
    void DrawEffect(Engine::Graphics& g) override;

    std::shared_ptr<Engine::MemoryImage> m_Strip;
    int32_t m_MeltTime = 0;
    int32_t m_MoveTime = 0;

private:
    Engine::MemoryImage* m_Picture = nullptr;
    // Per strip column, the first row with an opaque pixel (the strip's height
    // when there is none): the band keeps a pixel from that row down.
    std::vector<int32_t> m_FirstOpaqueRow;
};

// The glow pulse shared by the two glow kinds: the glow image and the picture
// pulse in size and fade out by "melt_speed" per "melt_range" period.
class CGlowingMeltEffect : public CLocationMeltEffect {
public:
    CGlowingMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer);

    bool m_Active = true;

protected:
    // False without a glow image or a positive "melt_range" (the pulse's period).
    bool HasPulse(std::string const& group) const;
    // Draws the pulse with the constants of the group; with a begin constant
    // the fade starts only at that time. Leaves the drawing state pushed.
    void DrawPulse(Engine::Graphics& g, std::string const& group, bool withBegin);

    CImage m_Picture;
};

class CGlowLocationMeltEffect : public CGlowingMeltEffect {
public:
    CGlowLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer);

    void Update(float elapsed) override;
    void DrawEffect(Engine::Graphics& g) override;
};

// The scripted particles of the two particle kinds: the script runs once with
// the particle library and "image_class" registered, and its "update" gets the
// root particle, dt, the position and the sprite.
class CMeltParticles {
public:
    CMeltParticles(std::string const& imageId, std::string const& script);
    ~CMeltParticles();

    void Update(float elapsed, Engine::Vector2 const& pos, bool callScript);
    void Draw();
    bool HasParticles() const;

    CKelvoLua m_Script;
    boost::shared_ptr<gk::graphics::CParticle> m_Root;
    CImage m_Sprite;
};

class CFlashWithParticlesLocationMeltEffect : public CGlowingMeltEffect {
public:
    CFlashWithParticlesLocationMeltEffect(
        std::string const& imageId, Engine::Vector2 const& pos, int32_t layer, std::string const& script);

    void Update(float elapsed) override;
    void DrawEffect(Engine::Graphics& g) override;

    CMeltParticles m_Particles;
};

// The picture fades over "melt_time" while scripted particles fly.
class CParticleLocationMeltEffect : public CLocationMeltEffect {
public:
    CParticleLocationMeltEffect(
        std::string const& imageId, Engine::Vector2 const& pos, int32_t layer, std::string const& script);

    void Update(float elapsed) override;
    void DrawEffect(Engine::Graphics& g) override;

    int32_t m_MeltTime = 0;
    CMeltParticles m_Particles;
};

// The plain fade: the picture's opacity falls from full to nothing over the
// constant "melt_time" of group "fade_melt_effect".
class CFadeLocationMeltEffect : public CLocationMeltEffect {
public:
    CFadeLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer);

    void Update(float elapsed) override;
    void DrawEffect(Engine::Graphics& g) override;

    int32_t m_MeltTime = 0;
    CImage m_Sprite;
};

// The picture brightens to white over "light_time", then fades out over
// "remove_time" (group "flash_melt_effect").
class CFlashLocationMeltEffect : public CLocationMeltEffect {
public:
    CFlashLocationMeltEffect(std::string const& imageId, Engine::Vector2 const& pos, int32_t layer);

    void Update(float elapsed) override;
    void DrawEffect(Engine::Graphics& g) override;

    int32_t m_LightTime = 0;
    int32_t m_RemoveTime = 0;

private:
    Engine::MemoryImage* m_Picture = nullptr;
};

}
