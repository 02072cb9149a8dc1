/*
 * Renders short debug texts into small images, each repainted only when its own timing rule
 * allows. Every painter first has MakeImage supply its image and font, then formats its text and
 * hands all three to Paint. The frame rate and the mouse position share one image and one text
 * member, so the later paint replaces the earlier.
 */
#include "engine/app/DebugOverlays.h"

#include "engine/fonts/SysFont.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/support/StringHelpers.h"
#include "platform/Clock.h"

namespace Engine {

namespace {
    constexpr int OverlayWidth = 50;
    constexpr double FrameRateWindowMs = 1000.0;
}

DebugOverlays::DebugOverlays(FontHost* host, DDInterface* display)
    : m_Host(host)
    , m_Display(display)
{
}

// Defaulted here rather than in the header, where DDImage and SysFont are only declared:
// unique_ptr needs the complete types to delete them.
DebugOverlays::~DebugOverlays() = default;

void DebugOverlays::RestartFrameRate()
{
    m_FPSTimer.Start();
    m_FPSFrameCount = 0;
    m_FPSValue = 0;
    m_FPSReset = true;
}

void DebugOverlays::MakeImage(
    std::unique_ptr<DDImage>& image, std::unique_ptr<SysFont>& font, FontHost* host, DDInterface* display)
{
    // Font and image are checked separately, because the mouse position brings its own font to an
    // image the frame rate may already have made.
    if (!font)
        font = std::make_unique<SysFont>(host, "Tahoma", 8, 0, false, false, false);
    if (image)
        return;
    image = std::make_unique<DDImage>(display);
    image->Create(OverlayWidth, font->GetHeight() + 4);
    image->ForceTransparencyMode(false, false);
    image->SetVolatile(true);
    image->ReleaseBitsAfterUpload();
}

void DebugOverlays::Paint(DDImage& image, SysFont& font, std::string const& text)
{
    Graphics graphics(&image);
    graphics.SetFont(&font);
    graphics.SetColor(Color(0, 0, 0));
    graphics.FillRect(0, 0, image.GetWidth(), image.GetHeight());
    graphics.SetColor(Color(255, 255, 255));
    graphics.DrawString(text, 2, font.GetAscent());
    // A change the texture copy of the image must see, whichever path drew it.
    ++image.m_BitsChangedCount;
}

void DebugOverlays::DrawFPS()
{
    ++m_FPSFrameCount;
    MakeImage(m_FPSImage, m_FPSFont, m_Host, m_Display);
    // The image exists even when this returns early. After a restart the reset flag skips the
    // wait, so a 0 is painted at once.
    if (m_FPSTimer.GetDuration() < FrameRateWindowMs && !m_FPSReset)
        return;
    m_FPSTimer.Stop();
    if (m_FPSReset) {
        m_FPSReset = false;
        m_FPSValue = 0;
    } else {
        // Adding 0.5 rounds to nearest: 119 frames in 2000 ms are 59.5, shown as 60. The duration
        // is at least 1000 ms here, so the division is sound.
        m_FPSValue = static_cast<int32_t>(m_FPSFrameCount * 1000 / m_FPSTimer.GetDuration() + 0.5);
    }
    m_FPSTimer.Start();
    m_FPSFrameCount = 0;
    m_FPSText = FormatString("FPS: %d", m_FPSValue);
    Paint(*m_FPSImage, *m_FPSFont, m_FPSText);
}

void DebugOverlays::DrawMousePosition(int x, int y)
{
    // The mouse shares the frame-rate image but has a font of its own.
    MakeImage(m_FPSImage, m_MouseFont, m_Host, m_Display);
    m_FPSText = FormatString("%d,%d", x, y);
    Paint(*m_FPSImage, *m_MouseFont, m_FPSText);
}

void DebugOverlays::DrawDemoTime(double updateMultiplier, int32_t secondsLeft)
{
    MakeImage(m_DemoTimeImage, m_DemoTimeFont, m_Host, m_Display);
    // A stopped replay (time scale 0) keeps the time it shows.
    uint32_t now = plat::GetTickCount();
    // Testing the multiplier first keeps zero out of the division. The unsigned difference stays
    // right when the tick count wraps.
    if (updateMultiplier <= 0 || now - m_DemoTimeLastPaint < 1000.0 / updateMultiplier)
        return;
    m_DemoTimeLastPaint = now;
    // 3725 seconds become 01:02:05.
    m_DemoTimeText = FormatString("%02d:%02d:%02d", secondsLeft / 3600, (secondsLeft / 60) % 60, secondsLeft % 60);
    Paint(*m_DemoTimeImage, *m_DemoTimeFont, m_DemoTimeText);
}

}
