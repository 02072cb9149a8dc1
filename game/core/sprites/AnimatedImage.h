#pragma once

#include <memory>
#include <string>

#include "engine/support/Vector2.h"
#include "game/core/sprites/Image.h"

namespace Engine {
class Graphics;
class Image;
}

namespace kelvo {

// A scenery piece of the main menu and the locations: a sprite drawn at an
// anchor, optionally as a vertically scrolling strip, with an optional frame
// animation on top that is composed once, when the piece is built, from a
// colour strip and its "_MASK" image. Its settings are groups of the constants
// registry, read on every draw (the composed frames keep the values they were
// built with):
//   animation group (named like the colour strip): "frame_delay", "cols",
//     "alpha", "smooth_anim", "anim_x", "anim_y", "mode_additive";
//   scroll group: "time", "alpha", "additive_mode", "rect" ("x y width height"),
//     "direct" (-1: the texture moves down through the strip, else up).
class CAnimatedImage : public CImage {
public:
    // Empty group names mean no animation and no scrolling.
    CAnimatedImage(std::string const& id, Engine::Vector2 const& anchor, std::string const& animationGroup,
        std::string const& scrollGroup);

    void Update(float elapsed);
    void Draw(Engine::Graphics& g);

    std::string m_ScrollGroup;
    float m_ScrollTime = 0.0f;
    Engine::Vector2 m_Anchor;
    std::string m_AnimGroup;
    // The composed animation; copies of the piece share its image.
    CImage m_AnimSprite;
    std::shared_ptr<Engine::Image> m_AnimImage;

private:
    // Composes frame k as the colour strip moved down by k / cols of its height
    // (wrapping round), cut out by the mask: a mask pixel of alpha 0xFF gives a
    // transparent pixel, any other alpha is the frame pixel's alpha. Nothing is
    // composed when a picture is missing, the strip is smaller than the mask or
    // there are no frames.
    void LoadFrames();
    void DrawScrollStrip(Engine::Graphics& g);
};

}
