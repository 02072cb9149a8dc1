/*
 * Draws and updates animated scenery; a released waver replaces the plain drawing with DrawRowWave
 * and advances its phase over time.
 */
#include "game/core/sprites/LayerImage.h"

namespace kelvo {

CLayerImage::CLayerImage(std::string const& id, Engine::Vector2 const& anchor, int32_t layer,
    std::string const& animationGroup, std::string const& scrollGroup)
    : CLayerRenderable(true, layer)
    , m_Image(id, anchor, animationGroup, scrollGroup)
{
}

void CLayerImage::Draw(Engine::Graphics& g)
{
    m_Image.Draw(g);
}

void CLayerImage::Update(float elapsed)
{
    m_Image.Update(elapsed);
}

CWaverImage::CWaverImage(
    float period, float amplitude, int32_t tag, std::string const& id, Engine::Vector2 const& anchor, int32_t layer)
    : CLayerImage(id, anchor, layer, "", "")
    , m_Amplitude(amplitude)
    , m_Tag(tag)
    , m_Period(period)
    , m_Phase(period * 0.5f)
{
}

void CWaverImage::Draw(Engine::Graphics& g)
{
    // A waver without a period has no wave to show: it stays as it is.
    if (m_Still || m_Period == 0.0f) {
        CLayerImage::Draw(g);
        return;
    }
    if (m_Image.m_Image)
        DrawRowWave(g, m_Image.m_Image, m_Image.m_Anchor, m_Phase, m_Period, m_Amplitude);
}

// Update is not virtual: called through a CLayerImage, it advances the animation but not the
// phase.
void CWaverImage::Update(float elapsed)
{
    CLayerImage::Update(elapsed);
    if (m_Still)
        return;
    m_Phase += elapsed;
    // The phase restarts at 0 and drops the excess: with period 2, a phase of 1.75 plus 0.5
    // becomes 0, not 0.25.
    if (m_Phase >= m_Period)
        m_Phase = 0.0f;
}

}
