/*
 * Wraps the engine's movie control in a widget by passing updates, geometry and drawing on to it.
 * Loading starts the movie and, on request, sizes both widget and control from the movie's
 * variables; the update calls then advance it and mark the widget dirty. Drawing is held back by a
 * flag that Load raises and Draw lowers.
 */
#include "game/screens/FlashWidget.h"

#include <cstdlib>

#include "engine/controls/FlashWidget.h"

namespace kelvo {

namespace {
    // A movie variable read as a decimal number; text that is no number is 0.
    int IntVariable(Engine::FlashWidget& flash, char const* name)
    {
        return std::atoi(flash.GetVariable(name).c_str());
    }
}

CFlashWidget::CFlashWidget(std::string const& file, Engine::Vector2 const& pos)
    : m_Flash(std::make_shared<Engine::FlashWidget>(0, nullptr))
{
    // The position must be stored before Load, which hands m_X and m_Y on to Resize.
    m_X = static_cast<int>(pos.m_X);
    m_Y = static_cast<int>(pos.m_Y);
    Load(file, true);
}

CFlashWidget::~CFlashWidget() = default;

void CFlashWidget::Load(std::string const& file, bool resize)
{
    m_File = file;
    m_Flash->m_BackgroundColor = Engine::Color(255, 255, 255, 255);
    m_Flash->StartAnimation(file);
    // The variables are read after StartAnimation because they belong to the movie it starts;
    // without resize the old size stays.
    if (resize)
        Resize(m_X, m_Y, IntVariable(*m_Flash, "width"), IntVariable(*m_Flash, "height"));
    m_WaitFirstFrames = true;
}

void CFlashWidget::Update()
{
    m_Flash->Update();
    MarkDirty();
}

void CFlashWidget::UpdateF(float fraction)
{
    m_Flash->UpdateF(fraction);
    MarkDirty();
}

void CFlashWidget::Resize(int x, int y, int width, int height)
{
    Engine::Widget::Resize(x, y, width, height);
    m_Flash->Resize(x, y, width, height);
}

void CFlashWidget::Move(int x, int y)
{
    m_X = x;
    m_Y = y;
    m_Flash->m_X = x;
    m_Flash->m_Y = y;
}

void CFlashWidget::Draw(Engine::Graphics* g)
{
    if (m_WaitFirstFrames) {
        // The first frames of a fresh movie are never shown; without a player
        // the frame stays -1.
        if (m_Flash->GetCurrentFrame() < 2)
            return;
        m_WaitFirstFrames = false;
    }
    Engine::Point const pos = m_Flash->GetAbsPos();
    m_Flash->m_DirtyRect = Engine::Rect(pos.m_X, pos.m_Y, m_Flash->m_Width, m_Flash->m_Height);
    m_Flash->Draw(g);
}

}
