#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "particles/library/DdsTexture.h"

namespace gk::graphics {

class CParticle;

// The process-wide particle renderer: it holds the atlas textures and their
// frames, and collects the particles that trees hand over for drawing.
//
// FIXME: a stand-in until the batch renderer on the 3D path exists: it collects
// the handed-over particles as quads and its Render only empties the list.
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

    // What the host reads of a particle handed over for drawing.
    struct QuadT {
        Engine::Vector2 m_Position;
        Engine::Vector2 m_Size;
        float m_Scale = 1.0f;
        float m_Angle = 0.0f;
        bool m_Additive = false;
        Engine::Color m_Color;
        std::string m_Image;
    };

    // The error codes of the error list.
    enum ErrorT : int32_t {
        ERROR_NO_3D = 1,
        ERROR_ATLAS_TABLE = 2,
        ERROR_TEXTURE_MISSING = 3,
        ERROR_TEXTURE_BAD = 4,
    };

    // Created on first use, destroyed at exit.
    static CParticleHost& Instance();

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
    void Init(int32_t flags, int32_t vertexCapacity);

    // Collects a particle for the next Render; a null one is ignored (false).
    bool AddParticle(CParticle const& particle);
    bool AddParticle(boost::shared_ptr<CParticle> const& particle);
    // Empties the list of collected particles.
    void Render();

    // The largest side of an atlas texture that the loader accepts.
    // FIXME: the device's own largest texture side, once the batch renderer
    // uploads the atlases to the 3D renderer.
    static constexpr int32_t kLargestTextureSide = 4096;

    std::map<std::string, std::unique_ptr<CDdsTexture>> m_Textures;
    std::map<std::string, AtlasFrameT> m_Frames;
    std::vector<int32_t> m_Errors;
    std::vector<QuadT> m_Quads;
    std::string m_AtlasPath;
    int32_t m_Flags = 0;
    int32_t m_VertexCapacity = 0;
    bool m_Initialised = false;
};

}
