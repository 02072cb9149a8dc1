#pragma once

#include "engine/support/PerformanceTimer.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class DDImage;
class DDInterface;
class FontHost;
class Image;
class SysFont;

// The developer's small text overlays in the lower right corner of the game
// area: the frame rate or the mouse position in one image, and the time left
// of a replayed demo in another. Each painter renders its text into its image
// (white on black, the engine's system font); the application draws the images
// after the widgets. The images and fonts are made by the first paint and live
// as long as the overlays, which must go before the display does.
class DebugOverlays {
public:
    DebugOverlays(FontHost* host, DDInterface* display);
    ~DebugOverlays();
    DebugOverlays(DebugOverlays const&) = delete;
    DebugOverlays& operator=(DebugOverlays const&) = delete;

    // Starts a fresh one-second window whose first paint shows a rate of 0.
    void RestartFrameRate();
    // Counts a frame; once a second (or right after a restart) repaints the
    // rate of the frames counted since the last repaint.
    void DrawFPS();
    // Repaints the mouse position into the frame-rate image at every call.
    void DrawMousePosition(int x, int y);
    // Repaints the time left as hh:mm:ss, at most once a second of game time:
    // at a time scale of 2 every 500 ms of real time.
    void DrawDemoTime(double updateMultiplier, int32_t secondsLeft);

    DDInterface* GetDisplay() const { return m_Display; }
    // Null until the painter made them.
    DDImage* GetFPSImage() const { return m_FPSImage.get(); }
    DDImage* GetDemoTimeImage() const { return m_DemoTimeImage.get(); }

    // The last computed frames per second.
    int32_t m_FPSValue = 0;
    // The texts the images show now.
    std::string m_FPSText;
    std::string m_DemoTimeText;

private:
    // The image of the font's height + 4, 50 wide, opaque, made on first use.
    static void MakeImage(
        std::unique_ptr<DDImage>& image, std::unique_ptr<SysFont>& font, FontHost* host, DDInterface* display);
    static void Paint(DDImage& image, SysFont& font, std::string const& text);

    FontHost* m_Host = nullptr;
    DDInterface* m_Display = nullptr;
    PerformanceTimer m_FPSTimer;
    int32_t m_FPSFrameCount = 0;
    bool m_FPSReset = false;
    uint32_t m_DemoTimeLastPaint = 0;
    std::unique_ptr<DDImage> m_FPSImage;
    std::unique_ptr<DDImage> m_DemoTimeImage;
    std::unique_ptr<SysFont> m_FPSFont;
    std::unique_ptr<SysFont> m_MouseFont;
    std::unique_ptr<SysFont> m_DemoTimeFont;
};

}
