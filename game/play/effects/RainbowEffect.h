#pragma once

#include <cstdint>
#include <memory>

#include "game/core/sprites/Image.h"
#include "game/play/effects/ElementEffect.h"

namespace Engine {
class Image;
class MemoryImage;
}

namespace kelvo::element_effects {

// The animated rainbow inside a rainbow piece's outline: a private copy of
// "IMAGE_EFFECTS_RAINBOW" masked by the type image's transparency, drawn over
// the piece's black silhouette, turned and faded with it. It never finishes.
class CRainbowEffect : public CElementEffect {
public:
    explicit CRainbowEffect(CElement& element);
    void Update(float elapsed, CElement& element) override;
    void DrawOver(Engine::Graphics& g, CElement& element) override;

    CImage const& GetSprite() const { return m_Sprite; }

private:
    CImage m_Sprite{ nullptr, 0, 0 };
    std::unique_ptr<Engine::MemoryImage> m_Copy;
    int32_t m_Alpha = 0;
    int32_t m_DrawMode = 0;
    int32_t m_OffsetX = 0;
    int32_t m_OffsetY = 0;
};

// A private copy of the picture with its cel grid and animation; null when the
// display cannot make one.
std::unique_ptr<Engine::MemoryImage> CopyPicture(Engine::Image* source);

// Masks every cel of the rainbow picture by the element picture centred in it:
// a pixel keeps its colour and takes alpha max(0, element alpha + alpha - 255)
// where the element picture is not transparent, and alpha 0 elsewhere.
void MaskRainbow(Engine::MemoryImage& rainbow, int32_t columns, Engine::MemoryImage const& element, int32_t alpha);

}
