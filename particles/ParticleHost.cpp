/*
 * Collects particles as plain quads, then turns them into triangles and draws them in one pass.
 * Loading an atlas table fills two maps: decoded textures by file name, and frames by image name
 * that point into those textures. Device textures form a third map, filled during drawing and
 * keyed by the decoded texture's address. The stored generation ties that map to one device; when
 * the number differs at Render, everything is rebuilt from the remembered flags, capacity and
 * path. Init must have succeeded before quads are drawn, and a missing 3D path is recognised by
 * its error standing first in the list.
 */
#include "particles/ParticleHost.h"

#include <cmath>
#include <cstdio>

#include <loki/Singleton.h>

#include "engine/support/DebugPrint.h"
#include "engine/support/pak/PakInterface.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "particles/D3DParticleDevice.h"
#include "particles/library/Particle.h"

namespace gk::graphics {

namespace {

    // The quad's colour as the vertices carry it: the low byte of each channel.
    uint32_t PackedColor(Engine::Color const& color)
    {
        // Alpha goes to the top byte, then red, green and blue: 255, 128, 64, 0 gives 0xFF804000.
        // The masks keep a channel beyond 255 from spilling into its neighbour.
        return (static_cast<uint32_t>(color.GetAlpha()) & 0xFF) << 24
            | (static_cast<uint32_t>(color.GetRed()) & 0xFF) << 16
            | (static_cast<uint32_t>(color.GetGreen()) & 0xFF) << 8 | (static_cast<uint32_t>(color.GetBlue()) & 0xFF);
    }

}

CParticleHost::CParticleHost()
    : m_OwnDevice(std::make_unique<CD3DParticleDevice>())
    , m_Device(m_OwnDevice.get())
{
    Reset();
}

// At exit the display and its device are gone before the host: their
// textures went with them.
CParticleHost::~CParticleHost() = default;

CParticleHost& CParticleHost::Instance()
{
    return Loki::SingletonHolder<CParticleHost>::Instance();
}

CParticleDevice& CParticleHost::Device()
{
    return *m_Device;
}

void CParticleHost::SetDevice(CParticleDevice* device)
{
    // The textures must go while m_Device is still the device that made them; afterwards their ids
    // would be handed to another one.
    ReleaseDeviceTextures();
    m_Device = device ? device : m_OwnDevice.get();
    Reset();
}

bool CParticleHost::LoadAtlases(std::string const& path)
{
    // The path is stored even when loading stops below, so that a later restart on a 3D device can
    // read the table.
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
    } catch (kelvo::CDataError const& error) {
        Engine::DebugPrint("Particle atlases: %s\n", error.what());
        m_Errors.push_back(ERROR_ATLAS_TABLE);
        return false;
    }
    for (int32_t row = 0; row < reader.GetRowCount(table); ++row) {
        std::string name;
        std::string atlasFile;
        AtlasFrameT frame;
        reader.GetRow(table, row, name, atlasFile, frame.m_X, frame.m_Y, frame.m_Width, frame.m_Height);
        // Many rows may name one atlas file; the first row that loads it enters it, and the others
        // share that entry.
        auto texture = m_Textures.find(atlasFile);
        if (texture == m_Textures.end()) {
            std::unique_ptr<CDdsTexture> loaded = LoadDDSTexture(atlasFile);
            if (!loaded) {
                m_Errors.push_back(ERROR_TEXTURE_MISSING);
                // A failed atlas costs only its own rows: the loop goes on and the result stays
                // true.
                continue;
            }
            texture = m_Textures.emplace(atlasFile, std::move(loaded)).first;
        }
        // The frame borrows the texture from m_Textures, so frames must not outlive that map's
        // entries.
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
            // The buffer shrinks to what was really read. An empty file or a failed seek leaves it
            // empty, and the decoder is then given a size of 0.
            bytes.resize(PakFileRead(bytes.data(), 1, length, file));
        }
    }
    PakFileClose(file);

    auto texture = std::make_unique<CDdsTexture>();
    // The device's largest side goes into the decoding, so the check happens before any device
    // texture is made.
    DdsResult const result = DecodeDds(bytes.data(), bytes.size(), Device().GetMaxTextureSide(), *texture);
    if (result != DDS_OK) {
        m_Errors.push_back(result);
        return nullptr;
    }
    // The device's texture is made from these pixels when a quad first needs it.
    return texture;
}

bool CParticleHost::ReloadTextures()
{
    // Device textures are keyed by the address of the decoded ones, so they are released before
    // those are freed. A stale key could otherwise match a new texture at the same address.
    ReleaseDeviceTextures();
    m_Frames.clear();
    m_Textures.clear();
    return LoadAtlases(m_AtlasPath);
}

void CParticleHost::Init(int32_t flags, uint32_t vertexCapacity)
{
    // A capacity of 0 keeps the earlier number but does not make the host ready.
    if (vertexCapacity != 0)
        m_VertexCapacity = vertexCapacity;
    m_Flags = flags;
    // A missing or bad atlas leaves its particles without frames; it does not
    // keep the others from being drawn. Only a display without a 3D path does.
    bool const no3D = !m_Errors.empty() && m_Errors.front() == ERROR_NO_3D;
    if (Device().Is3D() && !no3D && vertexCapacity != 0) {
        m_Vertices.clear();
        // Render never writes more than this capacity, so the array does not have to move while a
        // frame is built.
        m_Vertices.reserve(m_VertexCapacity);
        m_Ready = true;
    }
}

void CParticleHost::Reset()
{
    // This has to come before m_Generation is overwritten, since the release compares that number
    // with the device's.
    ReleaseDeviceTextures();
    m_Vertices = {};
    m_Errors.clear();
    m_Ready = false;
    m_Generation = Device().Is3D() ? Device().GetGeneration() : 0;
    // A software display and a 3D display without a usable renderer both end here. The list has
    // just been emptied, so this error is at the front, where Init and LoadAtlases look for it.
    if (m_Generation == 0)
        m_Errors.push_back(ERROR_NO_3D);
}

void CParticleHost::Restart()
{
    // Reset comes first because it picks up the new generation and clears the old errors that
    // would block the next two calls. The collected quads are left alone, so Render can still draw
    // them after a restart.
    Reset();
    Init(m_Flags, m_VertexCapacity);
    ReloadTextures();
}

void CParticleHost::ReportNotReady()
{
    if (m_NotReadyReported)
        return;
    // Nothing clears this flag, so a program that forgets Init gets one message box and not one
    // per particle.
    m_NotReadyReported = true;
    Device().ShowError("Call CParticleHost::Init first!", "Error!");
}

bool CParticleHost::AddParticle(CParticle const& particle)
{
    // In software mode the particle is collected and the result is true, although Render will
    // discard it.
    if (!m_Ready && Device().Is3D()) {
        // Generation 0 means there was no device at the last Reset, so the host tries again now
        // that the display is in 3D. The particle of this call is lost either way.
        if (m_Generation == 0)
            Restart();
        else
            ReportNotReady();
        return false;
    }
    RenderQuadT quad;
    quad.m_X = particle.GetPosition().m_X;
    quad.m_Y = particle.GetPosition().m_Y;
    // The scaled size counts from the centre to the edge: size 16 at scale 2 gives a quad 64 wide.
    quad.m_HalfWidth = particle.GetSize().m_X * particle.GetScale();
    quad.m_HalfHeight = particle.GetSize().m_Y * particle.GetScale();
    quad.m_Angle = particle.GetAngle();
    quad.m_Additive = particle.IsAdditiveDrawing();
    quad.m_Color = particle.GetColor();
    quad.m_Image = particle.GetImage();
    m_RenderList.push_back(std::move(quad));
    return true;
}

bool CParticleHost::AddParticle(boost::shared_ptr<CParticle> const& particle)
{
    return particle && AddParticle(*particle);
}

void CParticleHost::WriteQuad(RenderQuadT const& quad, AtlasFrameT const& frame)
{
    // Degrees to radians with 3.14 for a half turn, as the effects were tuned with.
    float const radians = static_cast<float>(static_cast<double>(quad.m_Angle) * static_cast<double>(3.14f) / 180.0);
    float const c = std::cos(radians);
    float const s = std::sin(radians);
    float const w = quad.m_HalfWidth;
    float const h = quad.m_HalfHeight;
    float const left = frame.m_X;
    float const top = frame.m_Y;
    float const right = left + frame.m_Width;
    float const bottom = top + frame.m_Height;
    // The corners are offsets from the centre, so the quad turns about its middle. The two
    // triangles share the diagonal from top right to bottom left and wind in opposite directions,
    // so back-face culling would drop one of them.
    struct Corner {
        float a, b, u, v;
    } const corners[6] = {
        { -w, -h, left, top },
        { w, -h, right, top },
        { -w, h, left, bottom },
        { w, -h, right, top },
        { -w, h, left, bottom },
        { w, h, right, bottom },
    };
    uint32_t const color = PackedColor(quad.m_Color);
    size_t const first = m_Vertices.size();
    m_Vertices.resize(first + kVerticesPerQuad);
    // The pointer is taken after the resize, because growing a vector may move its elements.
    Engine::D3DVertex* vertex = &m_Vertices[first];
    for (Corner const& corner : corners) {
        // With half extents of 10 and an angle of 90, the corner (-10, -10) lands at about (10,
        // -10) from the centre.
        vertex->x = c * corner.a - s * corner.b + quad.m_X;
        vertex->y = s * corner.a + c * corner.b + quad.m_Y;
        vertex->z = 0.0f;
        vertex->rhw = 1.0f;
        vertex->color = color;
        vertex->specular = 0xFFFFFFFF;
        vertex->u = corner.u;
        vertex->v = corner.v;
        ++vertex;
    }
}

bool CParticleHost::Render()
{
    CParticleDevice& device = Device();
    if (!device.Is3D()) {
        // The list is emptied here too, or it would grow with every frame in software mode.
        m_RenderList.clear();
        return true;
    }
    // The restart rebuilds the frame table, so it must happen before the loop takes pointers into
    // it.
    if (device.GetGeneration() != m_Generation)
        Restart();
    if (!m_Ready) {
        ReportNotReady();
        m_RenderList.clear();
        return false;
    }

    m_Vertices.clear();
    m_Batches.clear();
    // Neighbouring quads mostly show the same image: its frame is looked up
    // once for the run of them.
    std::string const* lastImage = nullptr;
    AtlasFrameT const* frame = nullptr;
    for (RenderQuadT const& quad : m_RenderList) {
        // The whole quad must fit: a capacity of 100 holds 16 quads (96 vertices), and the 17th
        // ends the loop. The quads written before it are still drawn.
        if (m_Vertices.size() + kVerticesPerQuad > m_VertexCapacity) {
            std::fputs("Ошибка: выход за границу буфера вершин.\n", stdout);
            break;
        }
        if (!lastImage || quad.m_Image != *lastImage) {
            auto const found = m_Frames.find(quad.m_Image);
            frame = found == m_Frames.end() ? nullptr : &found->second;
            // The pointer refers to a string in the render list, which does not change during the
            // loop. An image without a frame is remembered as well, so a run of such quads costs
            // one lookup.
            lastImage = &quad.m_Image;
        }
        if (!frame)
            continue;
        // The start index is read before WriteQuad makes the array longer.
        uint32_t const first = static_cast<uint32_t>(m_Vertices.size());
        WriteQuad(quad, *frame);
        // Only the latest batch may grow, which keeps the drawing order: textures A, B, A make
        // three batches. A quad skipped for want of a frame does not split a run.
        if (!m_Batches.empty() && m_Batches.back().m_Additive == quad.m_Additive
            && m_Batches.back().m_Texture == frame->m_Texture)
            m_Batches.back().m_VertexCount += kVerticesPerQuad;
        else
            m_Batches.push_back({ quad.m_Additive, first, kVerticesPerQuad, frame->m_Texture });
    }
    for (BatchT const& batch : m_Batches) {
        CParticleDevice::TextureId const texture = DeviceTexture(batch.m_Texture);
        // A batch whose texture could not be made is left out, and the others are still drawn.
        if (texture != 0)
            device.DrawTriangles(
                texture, batch.m_Additive, &m_Vertices[batch.m_FirstVertex], static_cast<int32_t>(batch.m_VertexCount));
    }
    m_Batches.clear();
    m_RenderList.clear();
    return true;
}

CParticleDevice::TextureId CParticleHost::DeviceTexture(CDdsTexture const* texture)
{
    auto made = m_DeviceTextures.find(texture);
    // A failed creation is stored as 0 too, so it is not tried again until the map is cleared.
    if (made == m_DeviceTextures.end())
        made = m_DeviceTextures.emplace(texture, Device().CreateTexture(*texture)).first;
    return made->second;
}

void CParticleHost::ReleaseDeviceTextures()
{
    // The textures of an earlier device went with it; only the current
    // device's are deleted.
    bool const sameDevice = m_Generation != 0 && Device().GetGeneration() == m_Generation;
    for (auto const& made : m_DeviceTextures)
        if (sameDevice && made.second != 0)
            Device().DeleteTexture(made.second);
    m_DeviceTextures.clear();
}

}
