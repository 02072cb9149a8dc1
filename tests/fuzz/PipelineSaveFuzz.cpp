// Reads arbitrary bytes as a saved game and loads its first stream row into
// a stream over a small catalogue, then runs a frame; neither may crash, and
// the slots the stream rebuilds stay inside its row.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/campaign/ElementType.h"
#include "game/core/data/DataError.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/sprites/Image.h"
#include "game/play/stream/Pipeline.h"

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static bool const registered = [] {
        kelvo::CImage::RegisterSaveType();
        kelvo::CElement::RegisterSaveType();
        kelvo::CPipeline::RegisterSaveTypes();
        for (int32_t slots : { 1, 1, 2, 3 }) {
            kelvo::ElementTypeRecord record;
            record.m_Shapes[0][0] = 1;
            record.m_ElementSize = slots;
            record.m_ImageCenter = Engine::Vector2(10.0f * static_cast<float>(slots), 20.0f);
            kelvo::g_ElementTypes.push_back(record);
        }
        return true;
    }();
    (void)registered;
    kelvo::CPipeline pipeline(nullptr, nullptr);
    try {
        kelvo::save::g_Reader->LoadText(std::string(reinterpret_cast<char const*>(data), size), "fuzz.sav");
        pipeline.Load(0);
    } catch (kelvo::CDataError const&) {
        return 0;
    }
    int32_t free = 0;
    for (kelvo::CPipeline::Slot const& slot : pipeline.m_Slots)
        free += slot.m_Free ? 1 : 0;
    if (free != pipeline.m_FreeSpace)
        std::abort();
    pipeline.Update(16.0f, false);
    pipeline.DestroyElements();
    return 0;
}
