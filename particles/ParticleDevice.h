#pragma once

#include <cstdint>
#include <string>

#include "engine/graphics/d3d/D3DVertex.h"

namespace gk::graphics {

struct CDdsTexture;

// What the particle host draws with: the display's 3D renderer in the game,
// a recording stand-in in tests. Every call comes from the main thread.
class CParticleDevice {
public:
    using TextureId = uint32_t;

    virtual ~CParticleDevice() = default;

    // Whether the display draws on its 3D path now.
    virtual bool Is3D() = 0;
    // Names the device the display draws with: it changes whenever the display
    // is rebuilt (window or full screen, a new 3D device); 0 without one.
    virtual uint64_t GetGeneration() = 0;
    // The largest texture side the device takes.
    virtual int32_t GetMaxTextureSide() = 0;
    // A texture of the device from the decoded pixels; 0 when it failed.
    virtual TextureId CreateTexture(CDdsTexture const& pixels) = 0;
    virtual void DeleteTexture(TextureId texture) = 0;
    // Draws a triangle list on the texture, added to the target when additive,
    // blended by source alpha otherwise, after every 2D draw still pending.
    virtual void DrawTriangles(TextureId texture, bool additive, Engine::D3DVertex const* vertices, int32_t count) = 0;
    // Tells the player about a fault of the program (a message box with OK).
    virtual void ShowError(std::string const& text, std::string const& title) = 0;
};

}
