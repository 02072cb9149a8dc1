/*
 * Builds the campaign's derived pictures at run time: texts drawn into an image of their own, and
 * shapes filled with a repeating texture. The overload that takes names looks both images up and
 * hands them to the overload that takes pointers, which works pixel by pixel; the depth variant is
 * the same path with a fixed texture name. Failure is reported as a null result rather than an
 * exception, so callers have to accept null.
 */
#include <string>

#include "engine/app/AppBase.h"
#include "engine/graphics/Font.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/MemoryImage.h"
#include "engine/resources/ResourceManager.h"
#include "engine/support/Color.h"
#include "game/campaign/Campaign.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

std::unique_ptr<Engine::MemoryImage> CCampaign::MakeTextImage(
    std::string const& text, Engine::Font* font, Engine::Color const& color)
{
    // Without a font there are no measurements to size the image by, so the caller gets null.
    if (!font)
        return nullptr;
    auto image = std::make_unique<Engine::MemoryImage>();
    image->Create(font->StringWidth(text), font->GetHeight());
    Engine::Graphics g(image.get());
    g.SetFont(font);
    g.SetColor(color);
    g.DrawString(text, 0, font->GetHeight());
    return image;
}

std::unique_ptr<Engine::MemoryImage> CCampaign::MakeTexturedImage(std::string const& shape, std::string const& texture)
{
    Engine::Image* shapeImage = FindImageResource(shape);
    Engine::Image* textureImage = FindImageResource(texture);
    // Without resources (tools and tests that load only the property files)
    // there is nothing to build from and nothing to report.
    if (!shapeImage || !textureImage) {
        // The warning is limited to runs that have a resource manager. When both images are
        // missing, the shape is the one named as being no image.
        if (Engine::gAppBase && Engine::gAppBase->m_ResourceManager)
            Warn("resources: \"" + (shapeImage ? texture : shape) + "\" is no image; the image textured from \"" + shape
                + "\" with \"" + texture + "\" is left out");
        return nullptr;
    }
    return MakeTexturedImage(shapeImage, textureImage);
}

std::unique_ptr<Engine::MemoryImage> CCampaign::MakeTexturedImage(Engine::Image* shape, Engine::Image* texture)
{
    // The casts also turn a null argument into null, and the size tests come after them, so the
    // texture is not dereferenced before it is known to exist. An empty texture is refused because
    // its width and height are divisors below.
    auto* shapePixels = dynamic_cast<Engine::MemoryImage*>(shape);
    auto* texturePixels = dynamic_cast<Engine::MemoryImage*>(texture);
    if (!shapePixels || !texturePixels || texture->GetWidth() <= 0 || texture->GetHeight() <= 0)
        return nullptr;
    int const width = shape->GetWidth();
    int const height = shape->GetHeight();
    int const textureWidth = texture->GetWidth();
    int const textureHeight = texture->GetHeight();
    auto image = std::make_unique<Engine::MemoryImage>();
    image->Create(width, height);
    Engine::ARGB const* from = shapePixels->GetBits();
    Engine::ARGB const* pattern = texturePixels->GetBits();
    Engine::ARGB* to = image->GetBits();
    // The texture repeats across and, when it is shorter than the shape, down.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Engine::ARGB const pixel = from[y * width + x];
            // The shape's alpha acts as a yes or no mask: a pixel with alpha 1 takes the texture's
            // pixel whole, including the texture's alpha. With a texture 4 wide and 3 high, the
            // pixel x = 6, y = 5 reads index (5 % 3) * 4 + 6 % 4 = 10.
            to[y * width + x] = (pixel >> 24) != 0 ? pattern[(y % textureHeight) * textureWidth + x % textureWidth] : 0;
        }
    }
    image->MarkBitsChanged();
    // The result has the shape's size, so the same rows and columns divide it into the same cels.
    image->m_NumRows = shape->m_NumRows;
    image->m_NumCols = shape->m_NumCols;
    // Copied rather than shared, so the new image owns its animation.
    if (shape->m_Animation)
        image->m_Animation = std::make_unique<Engine::CelAnimation>(*shape->m_Animation);
    return image;
}

std::unique_ptr<Engine::MemoryImage> CCampaign::MakeDepthAlphaImage(std::string const& image)
{
    return MakeTexturedImage(image, "IMAGE_DEPTH_ALFA");
}

// Null means either that the name was never entered or that its image could not be built. The map
// keeps ownership, so the pointer is good until Clear empties the map.
Engine::MemoryImage* CCampaign::GetNameValue(std::string const& image)
{
    auto const found = m_BonusAnimalImages.find(image);
    return found == m_BonusAnimalImages.end() ? nullptr : found->second.get();
}

}
