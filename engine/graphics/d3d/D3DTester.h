#pragma once

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class GLContext;
class GLDevice;
class Window;
}

namespace Engine {

class D3DTestStore;
class DisplayHost;

// The read-back pixels of the 3D test's render target, as 0x00RRGGBB words.
class D3DTestImage {
public:
    virtual ~D3DTestImage() = default;

    // A new zeroed buffer; none for a size below 1.
    void Create(int width, int height);
    void FillRect(int x, int y, int width, int height, uint32_t color);
    // Columns alternately black (even) and white (odd).
    void FillStripes();
    // Counts the pixels of the top-left width x height area farther than 768
    // from expected; true when every pixel of the area equals the first.
    bool CheckUniformColor(uint32_t expected, int& errors, int width, int height) const;
    // Pixels of the area that are farther than 768 from the stripe expected there.
    int CountStripeErrors(int width, int height, int x, int y) const;
    // The squared distance of the red, green and blue channels.
    static int ColorDistance(uint32_t a, uint32_t b);

    uint32_t& At(int x, int y) { return m_Pixels[static_cast<size_t>(y * m_Width + x)]; }
    uint32_t At(int x, int y) const { return m_Pixels[static_cast<size_t>(y * m_Width + x)]; }

    std::vector<uint32_t> m_Pixels;
    int m_Width = 0;
    int m_Height = 0;
};

// Decides at start-up whether the display may draw through OpenGL: it names
// the driver and the card, checks the video memory where the driver tells it,
// looks the card up in the card lists ("vhwb.dat" refuses, "vhw.dat"
// accepts), then draws textured quads in five blend set-ups into a 100 x 100
// render target of its own context and compares the read-back pixels with the
// expected colours. The outcome is a failure reason (empty: the path may be
// used) and a warning (doubts). Results are stored and reused while the
// driver and the memory thresholds stay the same.
class D3DTester {
public:
    // Thrown inside the test when a GL call or a read-back fails.
    class TestException : public std::exception {
    public:
        explicit TestException(std::string text)
            : m_Text(std::move(text))
        {
        }
        char const* what() const noexcept override { return m_Text.c_str(); }

    private:
        std::string m_Text;
    };

    explicit D3DTester(DisplayHost* host);
    virtual ~D3DTester();
    D3DTester(D3DTester const&) = delete;
    D3DTester& operator=(D3DTester const&) = delete;

    void SetVidMemoryConstraints(int minMegabytes, int recommendedMegabytes);
    // Runs the whole test in a context of its own: on a hidden GL window
    // where there is a display, else without a window.
    void TestD3D();
    bool PrepareTest();
    bool RunBlendTests();
    bool ReadPreviousResults();
    void WriteResults();
    bool IsSupportedCard(std::string const& description);
    // Whether a line of the card list occurs in the description (case ignored).
    static bool IsCardInList(std::istream& list, std::string const& description);
    bool SetFailureReason(std::string const& text);
    bool SetWarning(std::string const& text);
    void CheckDXError(int32_t result, char const* operation);
    void Cleanup();
    void CopyPrimary();
    void DrawTestImage(D3DTestImage const& image, int x, int y, uint32_t color);

    std::string m_DriverName;
    std::string m_DisplayDescription;
    std::vector<uint8_t> m_DisplayGUID = std::vector<uint8_t>(16, 0);
    D3DTestImage m_TestImage;
    std::string m_FailureReason;
    std::string m_Warning;
    int m_MinVidMemory = 0;
    int m_RecVidMemory = 0;
    bool m_UseRegistry = true;
    bool m_ResultsChanged = false;
    bool m_NoStoredResults = false;
    int m_DriverYear = 0;
    // Where the card lists are read from.
    std::string m_ListFolder;
    // Desktop size and depth that count towards the video memory.
    int m_DesktopWidth = 0;
    int m_DesktopHeight = 0;
    int m_DesktopBitsPerPixel = 32;

private:
    // One of the four colour tests; additive selects the additive blend.
    bool RunColorTest(bool additive, uint32_t first, uint32_t second, uint32_t firstVertex, uint32_t secondVertex,
        uint32_t expected, char const* failure, char const* warning);
    bool RunClipTest();
    void BeginTestScene(bool additive);

    DisplayHost* m_Host = nullptr;
    D3DTestStore* m_Store = nullptr;
    std::unique_ptr<plat::Window> m_Window;
    std::unique_ptr<plat::GLContext> m_Context;
    std::unique_ptr<plat::GLDevice> m_Device;
    uint32_t m_Texture = 0;
};

}
