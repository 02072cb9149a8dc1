#pragma once

#include <vector>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"

namespace kelvo {

// A coloured point light that lights the elements; its alpha is its strength.
// Owners put the scene's lights into m_Registry; short-lived lights of the
// element effects are used directly and never registered.
class CLightSource {
public:
    CLightSource(Engine::Vector2 const& position, Engine::Color const& color);
    CLightSource(CLightSource const&) = delete;
    CLightSource& operator=(CLightSource const&) = delete;
    // Removes every registry entry that names this light (none for a light
    // that was never registered).
    virtual ~CLightSource();

    void SetPosition(Engine::Vector2 const& position) { m_Position = position; }
    Engine::Vector2 const& GetPosition() const { return m_Position; }
    Engine::Color const& GetColor() const { return m_Color; }

    // The scene's lights in the order their owners added them (not owned).
    static std::vector<CLightSource*> m_Registry;

    Engine::Vector2 m_Position;
    Engine::Color m_Color;
};

}
