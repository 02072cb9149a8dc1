/*
 * Passes the particle host's requests on to the 3D renderer of whatever display the stored
 * function returns at that moment. Each request that needs the renderer goes through one check
 * first; if that fails, queries and texture creation answer with a fallback value, while deleting
 * and drawing do nothing. No renderer pointer is kept between calls, so textures are the only
 * thing that ties a caller to one device, and the generation number tells it when they are out of
 * date.
 */
#include "particles/D3DParticleDevice.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/DrawMode.h"
#include "engine/graphics/d3d/D3DInterface.h"
#include "engine/graphics/display/DDInterface.h"
#include "particles/library/DdsTexture.h"
#include "platform/MessageBox.h"

namespace gk::graphics {

namespace {

    // The display's renderer while the display draws on its 3D path.
    Engine::D3DInterface* RendererOf(Engine::DDInterface* display)
    {
        // The 3D flag alone is not enough: the renderer must also exist and be initialized.
        if (!display || !display->m_Is3D || !display->m_D3DInterface || !display->m_D3DInterface->IsInitialized())
            return nullptr;
        return display->m_D3DInterface.get();
    }

}

CD3DParticleDevice::CD3DParticleDevice()
    : m_Display([] { return Engine::gAppBase ? Engine::gAppBase->GetDisplay() : nullptr; })
{
}

CD3DParticleDevice::CD3DParticleDevice(std::function<Engine::DDInterface*()> display)
    : m_Display(std::move(display))
{
}

bool CD3DParticleDevice::Is3D()
{
    Engine::DDInterface* display = m_Display();
    // This looks at the flag only, so it can be true while GetGeneration still returns 0 for want
    // of a usable renderer.
    return display && display->m_Is3D;
}

uint64_t CD3DParticleDevice::GetGeneration()
{
    Engine::D3DInterface* renderer = RendererOf(m_Display());
    return renderer ? renderer->GetGeneration() : 0;
}

int32_t CD3DParticleDevice::GetMaxTextureSide()
{
    // Without a device the loader still checks against the side every
    // OpenGL 2.1 driver takes.
    Engine::D3DInterface* renderer = RendererOf(m_Display());
    return renderer ? renderer->GetDevice()->GetMaxTextureSize() : 4096;
}

CParticleDevice::TextureId CD3DParticleDevice::CreateTexture(CDdsTexture const& pixels)
{
    Engine::D3DInterface* renderer = RendererOf(m_Display());
    if (!renderer)
        return 0;
    // Every format other than A4R4G4B4 is uploaded as A8R8G8B8, so the decoded pixels must be in
    // one of these two layouts.
    plat::GLTextureFormat const format = pixels.m_Format == Engine::TEXTURE_FORMAT_A4R4G4B4
        ? plat::GLTextureFormat::A4R4G4B4
        : plat::GLTextureFormat::A8R8G8B8;
    plat::GLDevice& device = *renderer->GetDevice();
    plat::GLTexture texture = 0;
    // CheckDXError is true when the call failed; 0 then stands for no texture.
    if (renderer->CheckDXError(
            device.CreateTexture(pixels.m_Width, pixels.m_Height, format, texture), "CreateSurface (particles)"))
        return 0;
    if (renderer->CheckDXError(device.UploadTexture(texture, format, pixels.m_Width, pixels.m_Height,
                                   pixels.m_Pixels.data(), pixels.m_Pitch),
            "Blt (particles)")) {
        // The texture already exists when the upload fails, so it is deleted here or it would
        // leak.
        device.DeleteTexture(texture);
        return 0;
    }
    return texture;
}

void CD3DParticleDevice::DeleteTexture(TextureId texture)
{
    if (Engine::D3DInterface* renderer = RendererOf(m_Display()))
        renderer->GetDevice()->DeleteTexture(texture);
}

void CD3DParticleDevice::DrawTriangles(
    TextureId texture, bool additive, Engine::D3DVertex const* vertices, int32_t count)
{
    if (Engine::D3DInterface* renderer = RendererOf(m_Display()))
        renderer->DrawTextureTriangles(
            texture, vertices, count, additive ? Engine::DRAWMODE_ADDITIVE : Engine::DRAWMODE_NORMAL);
}

void CD3DParticleDevice::ShowError(std::string const& text, std::string const& title)
{
    if (Engine::gAppBase)
        Engine::gAppBase->MsgBox(text, title, plat::MB_OK);
}

}
