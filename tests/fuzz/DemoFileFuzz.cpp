// Reads arbitrary bytes as a demo file and, when its header is accepted, walks
// its event stream the way a replay does; a file written back from what was
// read must read the same again.
#include "engine/app/DemoFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    Engine::DemoFile file;
    std::string error;
    // The version text of a file is whatever it says: take it from the file so
    // the stream behind it is reached.
    std::string version;
    if (size >= 14) {
        size_t length = std::min<size_t>(data[12] | (data[13] << 8), 255);
        version.assign(reinterpret_cast<char const*>(data) + 14, std::min(length, size - 14));
    }
    if (!Engine::ParseDemoFile(bytes, version, file, error)) {
        if (error.empty())
            std::abort();
        return 0;
    }
    Engine::Buffer stream;
    stream.AssignBytes(file.m_Events.data(), static_cast<int32_t>(file.m_Events.size()));
    Engine::DemoEvent event;
    while (Engine::ReadDemoEventHeader(stream, event) && Engine::ReadDemoEventPayload(stream, event)) {
        if (event.m_Data.size() > file.m_Events.size())
            std::abort();
    }

    Engine::DemoFile again;
    if (!Engine::ParseDemoFile(Engine::FormatDemoFile(file), file.m_ProductVersion, again, error))
        std::abort();
    if (again.m_Events != file.m_Events || again.m_Markers.size() != file.m_Markers.size()
        || again.m_DemoLength != file.m_DemoLength || again.m_RandSeed != file.m_RandSeed)
        std::abort();
    return 0;
}
