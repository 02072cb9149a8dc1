// DisplaySample [--mode 8888|565|555] [--seconds N] [--write file.png]: shows the
// sample scene in a window of the system's video driver (windowed on the 32-bit
// desktop, or full screen in an emulated 16-bit mode), presenting it every 20 ms
// for N seconds (0: once), and writes the screen image as a PNG when asked.
// Exit 1 when the display cannot be set up or the file cannot be written.
#include "tests/support/SampleScene.h"
#include "tests/support/SceneCapture.h"
#include "tests/support/TestDisplay.h"

#include "engine/graphics/imagefile/PngCodec.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace Engine;
using namespace Engine::Testing;

int main(int argc, char** argv)
{
    TestMode mode = TestMode::Windowed8888;
    int seconds = 0;
    char const* output = nullptr;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string option = argv[i];
        std::string value = argv[i + 1];
        if (option == "--mode")
            mode = value == "565" ? TestMode::FullScreen565
                : value == "555"  ? TestMode::FullScreen555
                                  : TestMode::Windowed8888;
        else if (option == "--seconds")
            seconds = std::atoi(value.c_str());
        else if (option == "--write")
            output = argv[i + 1];
    }
    TestDisplay test(SampleScene::kWidth, SampleScene::kHeight, mode);
    if (test.InitResult() != DDInterface::RESULT_OK) {
        std::fprintf(stderr, "DisplaySample: %s %s\n", DDInterface::ResultCodeName(test.InitResult()).c_str(),
            test.Display().m_ErrorString.c_str());
        return 1;
    }
    test.Window().Show();
    SampleScene scene(&test.Display());
    scene.Draw(test.Screen());
    test.Display().Redraw();
    if (output && !ImageLib::WritePNG(output, CaptureImage(test.Screen()).get())) {
        std::fprintf(stderr, "DisplaySample: cannot write %s\n", output);
        return 1;
    }
    uint32_t end = plat::GetTickCount() + static_cast<uint32_t>(seconds) * 1000;
    while (static_cast<int32_t>(end - plat::GetTickCount()) > 0) {
        plat::Message message;
        while (plat::PeekMessage(message)) { }
        test.Display().Redraw();
        plat::Sleep(20);
    }
    std::printf("DisplaySample: showed the scene in %s\n", ModeName(mode));
    return 0;
}
