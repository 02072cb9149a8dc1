#include "particles/ParticleHost.h"

#include <cstdio>

#include <loki/Singleton.h>

#include "engine/support/pak/PakInterface.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "particles/library/Particle.h"

namespace gk::graphics {

CParticleHost& CParticleHost::Instance()
{
    return Loki::SingletonHolder<CParticleHost>::Instance();
}

bool CParticleHost::LoadAtlases(std::string const& path)
{
    m_AtlasPath = path;
    if (!m_Errors.empty() && m_Errors.front() == ERROR_NO_3D)
        return false;
    kelvo::CXmlDataReader reader;
    char const table[] = "Atlas";
    reader.DefineColumn(table, "FileName", "");
    reader.DefineColumn(table, "AtlasFile", "");
    reader.DefineColumn(table, "WOffset", "0.f");
    reader.DefineColumn(table, "HOffset", "0.f");
    reader.DefineColumn(table, "Width", "0.f");
    reader.DefineColumn(table, "Height", "0.f");
    try {
        reader.LoadFile(path);
    } catch (kelvo::CDataError const&) {
        m_Errors.push_back(ERROR_ATLAS_TABLE);
        return false;
    }
    for (int32_t row = 0; row < reader.GetRowCount(table); ++row) {
        std::string name;
        std::string atlasFile;
        AtlasFrameT frame;
        reader.GetRow(table, row, name, atlasFile, frame.m_X, frame.m_Y, frame.m_Width, frame.m_Height);
        auto texture = m_Textures.find(atlasFile);
        if (texture == m_Textures.end()) {
            std::unique_ptr<CDdsTexture> loaded = LoadDDSTexture(atlasFile);
            if (!loaded) {
                m_Errors.push_back(ERROR_TEXTURE_MISSING);
                continue;
            }
            texture = m_Textures.emplace(atlasFile, std::move(loaded)).first;
        }
        frame.m_Texture = texture->second.get();
        m_Frames.emplace(name, frame);
    }
    return true;
}

std::unique_ptr<CDdsTexture> CParticleHost::LoadDDSTexture(std::string const& fileName)
{
    PakFileHandle* file = PakFileOpen(fileName.c_str(), "rb");
    if (!file) {
        m_Errors.push_back(ERROR_TEXTURE_MISSING);
        return nullptr;
    }
    std::vector<uint8_t> bytes;
    if (PakFileSeek(file, 0, SEEK_END) == 0) {
        int const length = PakFileTell(file);
        if (length > 0 && PakFileSeek(file, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(length));
            bytes.resize(PakFileRead(bytes.data(), 1, length, file));
        }
    }
    PakFileClose(file);

    auto texture = std::make_unique<CDdsTexture>();
    DdsResult const result = DecodeDds(bytes.data(), bytes.size(), kLargestTextureSide, *texture);
    if (result != DDS_OK) {
        m_Errors.push_back(result);
        return nullptr;
    }
    // FIXME: the 3D renderer's texture upload makes the GL texture from these
    // pixels on the main thread once the batch renderer exists.
    return texture;
}

bool CParticleHost::ReloadTextures()
{
    m_Frames.clear();
    m_Textures.clear();
    return LoadAtlases(m_AtlasPath);
}

void CParticleHost::Init(int32_t flags, int32_t vertexCapacity)
{
    m_Flags = flags;
    m_VertexCapacity = vertexCapacity;
    m_Initialised = true;
}

bool CParticleHost::AddParticle(CParticle const& particle)
{
    QuadT quad;
    quad.m_Position = particle.GetPosition();
    quad.m_Size = particle.GetSize();
    quad.m_Scale = particle.GetScale();
    quad.m_Angle = particle.GetAngle();
    quad.m_Additive = particle.IsAdditiveDrawing();
    quad.m_Color = particle.GetColor();
    quad.m_Image = particle.GetImage();
    m_Quads.push_back(quad);
    return true;
}

bool CParticleHost::AddParticle(boost::shared_ptr<CParticle> const& particle)
{
    return particle && AddParticle(*particle);
}

void CParticleHost::Render()
{
    m_Quads.clear();
}

}
