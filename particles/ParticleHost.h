#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/graphics/d3d/D3DVertex.h"
#include "engine/support/Color.h"
#include "particles/ParticleDevice.h"
#include "particles/library/DdsTexture.h"

namespace gk::graphics {

class CParticle;

// The process-wide particle renderer. Trees hand their drawn particles over
// one by one; an effect that has drawn its trees calls Render, which writes
// every collected particle as a turned, tinted quad of its atlas frame into
// one vertex array and draws them in the order they came, each with its own
// blend. Neighbouring quads of one texture and blend go to the device as one
// draw. The host also owns the atlas textures and the frame table.
//
// It draws on the display's 3D path only; in software mode Render throws the
// collected particles away. It follows a rebuilt display by the device's
// generation: textures of the old device are forgotten and made again.
class CParticleHost {
public:
    // One image's rectangle on its atlas, in texture coordinates, and the
    // atlas texture (owned by the texture table).
    struct AtlasFrameT {
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_Width = 0.0f;
        float m_Height = 0.0f;
        CDdsTexture const* m_Texture = nullptr;
    };

    // What the host keeps of a particle handed over for drawing: its place,
    // half extents (size times scale), angle in degrees, blend, colour, image.
    struct RenderQuadT {
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_HalfWidth = 0.0f;
        float m_HalfHeight = 0.0f;
        float m_Angle = 0.0f;
        bool m_Additive = false;
        Engine::Color m_Color;
        std::string m_Image;
    };

    // A run of the vertex array drawn with one texture and blend.
    struct BatchT {
        bool m_Additive = false;
        uint32_t m_FirstVertex = 0;
        uint32_t m_VertexCount = 0;
        CDdsTexture const* m_Texture = nullptr;
    };

    // The error codes of the error list.
    enum ErrorT : int32_t {
        ERROR_NO_3D = 1,
        ERROR_ATLAS_TABLE = 2,
        ERROR_TEXTURE_MISSING = 3,
        ERROR_TEXTURE_BAD = 4,
    };

    CParticleHost();
    ~CParticleHost();
    CParticleHost(CParticleHost const&) = delete;
    CParticleHost& operator=(CParticleHost const&) = delete;

    // Created on first use, destroyed at exit.
    static CParticleHost& Instance();

    // Draws with the device from now on (null: the application's display)
    // and starts again on it as Reset does; the textures are made anew.
    void SetDevice(CParticleDevice* device);

    // Stores the path and reads the "Atlas" table: each row's atlas file is
    // loaded once, and its frame entered under the row's image name (the first
    // row of a name counts). False when the table did not load (error 2) or
    // the display has no 3D path (error 1 first).
    bool LoadAtlases(std::string const& path);
    // Reads a DDS file through the data files (pak or folder); none after
    // recording error 3 (missing or short header) or 4 (not a usable DDS file).
    std::unique_ptr<CDdsTexture> LoadDDSTexture(std::string const& fileName);
    // Empties both tables and loads the stored atlas table again.
    bool ReloadTextures();
    // Stores the flags and a capacity other than 0; in 3D mode, with no 3D
    // fault recorded, makes the vertex array of that many vertices and the
    // host is ready to draw.
    void Init(int32_t flags, uint32_t vertexCapacity);
    // Drops the vertex array and the device's textures, empties the error
    // list and takes the display's current device (error 1 without one).
    void Reset();
    bool IsReady() const { return m_Ready; }

    // Collects a particle for the next Render: false (not collected) while
    // the host in 3D mode is not ready; a null one is ignored (false).
    bool AddParticle(CParticle const& particle);
    bool AddParticle(boost::shared_ptr<CParticle> const& particle);
    // Draws the collected particles and empties the list; false when it gave
    // up because the host is not ready.
    bool Render();

    // The quads of a frame beyond what the vertex array holds are dropped.
    static constexpr uint32_t kVerticesPerQuad = 6;

    std::map<std::string, std::unique_ptr<CDdsTexture>> m_Textures;
    std::map<std::string, AtlasFrameT> m_Frames;
    std::vector<int32_t> m_Errors;
    std::vector<RenderQuadT> m_RenderList;

private:
    CParticleDevice& Device();
    // Starts again on the display's current device: Reset, Init, ReloadTextures.
    void Restart();
    // Tells once a run that the program forgot Init.
    void ReportNotReady();
    // The device's texture of an atlas, made on first use; 0 when it fails.
    CParticleDevice::TextureId DeviceTexture(CDdsTexture const* texture);
    void ReleaseDeviceTextures();
    // Writes the quad's six vertices at the end of the vertex array.
    void WriteQuad(RenderQuadT const& quad, AtlasFrameT const& frame);

    std::unique_ptr<CParticleDevice> m_OwnDevice;
    CParticleDevice* m_Device = nullptr;
    std::map<CDdsTexture const*, CParticleDevice::TextureId> m_DeviceTextures;
    std::vector<Engine::D3DVertex> m_Vertices;
    std::vector<BatchT> m_Batches;
    std::string m_AtlasPath;
    uint64_t m_Generation = 0;
    int32_t m_Flags = 0;
    uint32_t m_VertexCapacity = 0;
    bool m_Ready = false;
    bool m_NotReadyReported = false;
};

}
