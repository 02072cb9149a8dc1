// Reads arbitrary bytes as an image font descriptor. A glyph sheet named
// sheet.png lies beside the input, so the layer image commands have an image
// to work on.
#include "engine/fonts/FontData.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "tests/fuzz/ImageFuzzInput.h"
#include "tests/support/FakeResourceHost.h"

#include <filesystem>

extern "C" int LLVMFuzzerTestOneInput(uint8_t const* data, size_t size)
{
    static Engine::Testing::FakeResourceHost* const host = [] {
        uint8_t const nothing = 0;
        char const* input = WriteImageFuzzInput(&nothing, 0, ".txt");
        std::string sheetPath = (std::filesystem::path(input).parent_path() / "sheet.png").string();
        ImageLib::Image sheet(16, 16);
        ImageLib::WritePNG(sheetPath.c_str(), &sheet);
        return new Engine::Testing::FakeResourceHost();
    }();
    auto* fontData = new Engine::FontData();
    fontData->AddRef();
    fontData->Load(host, WriteImageFuzzInput(data, size, ".txt"));
    fontData->Release();
    return 0;
}
