/*
 * Holds the static list of scene lights and keeps it free of dangling pointers, as each light
 * erases itself when destroyed.
 */
#include "game/play/effects/LightSource.h"

#include <algorithm>

namespace kelvo {

std::vector<CLightSource*> CLightSource::m_Registry;

CLightSource::CLightSource(Engine::Vector2 const& position, Engine::Color const& color)
    : m_Position(position)
    , m_Color(color)
{
}

CLightSource::~CLightSource()
{
    m_Registry.erase(std::remove(m_Registry.begin(), m_Registry.end(), this), m_Registry.end());
}

}
