#pragma once

#include <functional>

#include "particles/ParticleDevice.h"

namespace Engine {
class DDInterface;
}

namespace gk::graphics {

// The particle device on a display's 3D renderer. The display is asked for
// at every call, so a rebuilt display is followed at once.
class CD3DParticleDevice : public CParticleDevice {
public:
    // The application's display, in 3D mode or not.
    CD3DParticleDevice();
    // A display of the caller's; null while there is none.
    explicit CD3DParticleDevice(std::function<Engine::DDInterface*()> display);

    bool Is3D() override;
    uint64_t GetGeneration() override;
    int32_t GetMaxTextureSide() override;
    TextureId CreateTexture(CDdsTexture const& pixels) override;
    void DeleteTexture(TextureId texture) override;
    void DrawTriangles(TextureId texture, bool additive, Engine::D3DVertex const* vertices, int32_t count) override;
    void ShowError(std::string const& text, std::string const& title) override;

private:
    std::function<Engine::DDInterface*()> m_Display;
};

}
