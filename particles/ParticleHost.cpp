#include "particles/ParticleHost.h"

#include <loki/Singleton.h>

#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"

namespace gk::graphics {

CParticleHost& CParticleHost::Instance()
{
    return Loki::SingletonHolder<CParticleHost>::Instance();
}

bool CParticleHost::LoadAtlases(std::string const& path)
{
    m_AtlasPath = path;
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
        return false;
    }
    for (int32_t row = 0; row < reader.GetRowCount(table); ++row) {
        std::string name;
        AtlasFrameT frame;
        reader.GetRow(table, row, name, frame.m_AtlasFile, frame.m_X, frame.m_Y, frame.m_Width, frame.m_Height);
        m_Frames.emplace(name, frame);
    }
    return true;
}

void CParticleHost::Init(int32_t flags, int32_t vertexCapacity)
{
    m_Flags = flags;
    m_VertexCapacity = vertexCapacity;
    m_Initialised = true;
}

}
