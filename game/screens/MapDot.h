#pragma once

#include <cstdint>
#include <string>

#include "engine/support/Vector2.h"
#include "game/core/sprites/Image.h"

namespace Engine {
class Graphics;
class Image;
}

namespace kelvo {

// One level's dot on the map: a small, big or star dot whose image shows
// whether it is the chosen one, locked, under the mouse or none of these, a
// picture inside it (a stand-in picture while locked) and, while chosen, a
// glow behind it that pulses and turns.
class CMapDot {
public:
    enum Type : int32_t { SMALL = 0, BIG = 1, STAR = 2 };

    // lockedImage names the picture shown inside a locked dot.
    CMapDot(Engine::Vector2 const& pos, int32_t type, std::string const& image, Engine::Vector2 const& imageOffset,
        std::string const& lockedImage);

    void SetOver(bool over);
    void SetCurrent(bool current);
    void SetOff(bool off);
    // Whether the point lies on the dot's state image; never without one.
    bool Contains(int32_t x, int32_t y) const;

    // Advances the chosen dot's glow: its scale follows the constants of group
    // "glow_button_map", read at every update.
    void Update(float elapsed);
    // The glow (chosen dot only), the state image centred on the dot, then the
    // picture inside.
    void Draw(Engine::Graphics& g);

    int32_t m_Type = SMALL;
    Engine::Vector2 m_Pos;
    bool m_Over = false;
    bool m_Current = false;
    bool m_Off = false;
    Engine::Image* m_StateImage = nullptr;
    CImage m_Content;
    Engine::Image* m_ContentImage = nullptr;
    Engine::Image* m_LockedImage = nullptr;
    CImage m_Glow;
    float m_GlowTime = 0.0f;

private:
    // The state image and the picture inside for the flags.
    void UpdateImages();
};

}
