#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace gk::graphics {

// The process-wide particle renderer.
//
// FIXME: a stand-in until the particle library is built: it reads the frame
// table of the atlases and records its initialisation; it loads no textures and
// draws nothing.
class CParticleHost {
public:
    // One image's rectangle on its atlas, in texture coordinates.
    struct AtlasFrameT {
        float m_X = 0.0f;
        float m_Y = 0.0f;
        float m_Width = 0.0f;
        float m_Height = 0.0f;
        std::string m_AtlasFile;
    };

    // Created on first use, destroyed at exit.
    static CParticleHost& Instance();

    // Reads the "Atlas" table of the data-table file into the frame table (the
    // first row of an image name counts); false when the file does not load.
    bool LoadAtlases(std::string const& path);
    void Init(int32_t flags, int32_t vertexCapacity);

    std::map<std::string, AtlasFrameT> m_Frames;
    std::string m_AtlasPath;
    int32_t m_Flags = 0;
    int32_t m_VertexCapacity = 0;
    bool m_Initialised = false;
};

}
