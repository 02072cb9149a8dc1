/*
 * Draws the water as rows of animated tiles and computes the height of its surface. Both depend on
 * m_Time: it picks the frame of each strip and sets the phase of the moving wave in GetSurfaceY,
 * so the height changes along with the picture. Saving the time with the amplitude and the water
 * line lets a loaded level go on from the same point of the wave.
 */
#include "game/play/stream/Water.h"

#include <cmath>
#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "game/core/data/XmlDataReader.h"
#include "game/core/data/XmlDataWriter.h"
#include "game/core/save/SaveLists.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

namespace {

    char const kElement[] = "water";
    char const* const kColumns[] = { "amplitude", "y", "time" };
    char const kImageId[] = "IMAGE_WATER_ANIM";

    // One strip of equal tiles from startX to the screen's right edge, every
    // tile showing the same frame.
    void DrawStrip(Engine::Graphics& g, Engine::Image* image, int32_t frame, int32_t alpha, int32_t startX, int32_t y,
        int32_t height)
    {
        int32_t const width = image->GetCelWidth();
        int32_t const cel = image->GetCelHeight();
        // With a width of 0 the loop below would never move on.
        if (width <= 0)
            return;
        g.SetColor(Engine::Color(255, 255, 255, alpha));
        // Frame 3 of cels 40 pixels high starts at y 120 of the image.
        Engine::Rect const source(0, frame * cel, width, cel);
        for (int32_t x = startX; x <= 1024; x += width)
            g.DrawImageToRect(image, Engine::Rect(x, y, width, height), source);
    }

    // The strips are squeezed by the single-precision factors, widened.
    int32_t Squeezed(int32_t height, float factor)
    {
        // The cast cuts off the fraction, so the precision matters: 0.7f is slightly under 0.7,
        // and a height of 10 gives 6 here, while a single-precision product would round to 7.
        return static_cast<int32_t>(static_cast<double>(height) * static_cast<double>(factor));
    }

}

// The cycle lasts 22 * 50 = 1100 ms. At time 1000 an offset of 400 gives 1400 / 50 = 28, which
// wraps to frame 6.
int32_t CWater::FrameAt(float offset) const
{
    return (static_cast<int32_t>(m_Time + offset) / kFrameTime) % kFrameCount;
}

void CWater::Draw(Engine::Graphics* g)
{
    Engine::Image* image = FindImageResource(kImageId);
    if (!image || !g)
        return;
    g->SetTintImages(true);
    int32_t const height = image->GetCelHeight();
    // The 400 ms offset shows this strip eight frames ahead of the next one, which is drawn over
    // it. The early return stands before the tint is switched on, so no path leaves it on.
    DrawStrip(*g, image, FrameAt(400.0f), 120, -100, m_Y - 5, Squeezed(height, 0.7f));
    DrawStrip(*g, image, FrameAt(0.0f), 200, -252, m_Y, Squeezed(height, 0.85f));
    g->SetTintImages(false);
}

void CWater::DrawFront(Engine::Graphics* g)
{
    Engine::Image* image = FindImageResource(kImageId);
    if (!image || !g)
        return;
    g->SetTintImages(true);
    DrawStrip(*g, image, FrameAt(800.0f), 120, 0, m_Y + 10, image->GetCelHeight());
    g->SetTintImages(false);
}

int32_t CWater::GetSurfaceY(int32_t x) const
{
    Engine::Image* image = FindImageResource(kImageId);
    if (!image || image->GetCelWidth() <= 0)
        return -1;
    int32_t const width = image->GetCelWidth();
    // Two waves: one runs with the time along the tiles, the other stands
    // twice per tile; the single-precision constants are those of the wave
    // frames, widened to double.
    int32_t const k = (x / width + static_cast<int32_t>(m_Time) / kFrameTime) % kFrameCount;
    // The 22 values of k go once round the circle, so the step from 21 back to 0 is as small as
    // the others. At k = 11 the cosine is close to -1 and the wave is turned over.
    float const p1 = static_cast<float>(k * static_cast<double>(6.283f) / 22.0);
    float const c1 = static_cast<float>(std::cos(static_cast<double>(p1)));
    float const a1 = c1 * static_cast<float>(m_Amplitude);
    float const p2
        = static_cast<float>(static_cast<double>(x - 48 % width) / width * 4.0 * static_cast<double>(3.1415f));
    float const c2 = static_cast<float>(std::cos(static_cast<double>(p2)));
    float const r = static_cast<float>(static_cast<double>(c2) * static_cast<double>(a1));
    return m_Y - static_cast<int32_t>(r) + m_Amplitude + 10;
}

int32_t CWater::Save()
{
    if (!save::g_Writer || !save::g_Writer->IsOpen())
        return 0;
    return save::g_Writer->WriteRow(kElement, m_Amplitude, m_Y, m_Time);
}

void CWater::Load(int32_t row)
{
    if (!save::g_Reader || !save::g_Reader->IsLoaded() || row < 0 || row >= save::g_Reader->GetRowCount(kElement))
        return;
    save::g_Reader->GetRow(kElement, row, m_Amplitude, m_Y, m_Time);
    // The time is cast to an integer for the frame and the wave, and that cast is undefined for a
    // value that is not finite.
    save::RefuseNonFinite({ m_Time }, std::string(kElement) + " " + std::to_string(row));
}

void CWater::DeclareWriterSchema(CXmlDataWriter& writer)
{
    save::DeclareColumns(writer, kElement, kColumns);
}

void CWater::DeclareReaderSchema(CXmlDataReader& reader)
{
    save::DeclareColumns(reader, kElement, kColumns);
}

void CWater::RegisterSaveType()
{
    save::RegisterType(kTypeId, nullptr, &DeclareReaderSchema, &DeclareWriterSchema);
}

}
