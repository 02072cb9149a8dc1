/*
 * Keeps an off-screen image of the widget's size and paints it into the picture. Resize makes the
 * image, InvalidateRect and SysColorChanged set m_FlashDirty, Update turns that flag into a redraw
 * request, and Draw renders the background into the image, clears the flag and copies the image
 * out. Until Resize or RebuildImage has run there is no image and Draw returns at once.
 */
#include "engine/controls/FlashWidget.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"

namespace Engine {

FlashWidget::FlashWidget(int id, FlashListener* listener)
    : m_Id(id)
    , m_Listener(listener)
{
}

FlashWidget::~FlashWidget() = default;

bool FlashWidget::StartAnimation(std::string const& fileName)
{
    return false;
}

std::string FlashWidget::GetVariable(std::string const& name)
{
    return std::string();
}

int FlashWidget::GetCurrentFrame()
{
    return -1;
}

void FlashWidget::PauseAnimation()
{
    ++m_PauseCount;
    if (m_State != 2)
        m_State = 0;
}

void FlashWidget::ResumeAnimation()
{
    if (m_PauseCount > 0)
        --m_PauseCount;
}

void FlashWidget::Update()
{
    Widget::Update();
    if (m_AutoPause && gAppBase) {
        if (!gAppBase->m_Active) {
            // Inactivity adds one pause and later takes one back, so a caller's own pause outlives
            // it: the count goes from 1 to 2 and back to 1.
            if (!m_PausedForInactivity) {
                PauseAnimation();
                m_PausedForInactivity = true;
            }
            // m_FlashDirty stays set meanwhile, so the redraw is requested once the application is
            // active again.
            return;
        }
        if (m_PausedForInactivity) {
            ResumeAnimation();
            m_PausedForInactivity = false;
        }
    }
    if (m_FlashDirty)
        MarkDirty();
}

void FlashWidget::RebuildImage()
{
    DDInterface* display = gAppBase ? gAppBase->m_DDInterface.get() : nullptr;
    m_DrawImage = std::make_unique<DDImage>(display);
    m_DrawImage->Create(m_Width, m_Height);
    m_DrawImage->m_HasTrans = false;
    m_DrawImage->m_HasAlpha = false;
}

void FlashWidget::InvalidateRect(Rect const* rect)
{
    if (!rect) {
        m_DirtyRect = GetRect();
    } else if (!m_FlashDirty) {
        // Draw clears the flag but not m_DirtyRect, so the first area after a draw replaces the
        // old one. Later ones are united with it: 0 to 10 and 20 to 30 across give 0 to 30.
        m_DirtyRect = *rect;
    } else {
        m_DirtyRect = m_DirtyRect.Union(*rect);
    }
    m_FlashDirty = true;
}

void FlashWidget::SysColorChanged()
{
    m_DirtyRect = GetRect();
    m_FlashDirty = true;
    Widget::MarkDirty();
}

void FlashWidget::Resize(int x, int y, int width, int height)
{
    Widget::Resize(x, y, width, height);
    m_DirtyRect = Rect(x, y, width, height);
    RebuildImage();
}

void FlashWidget::MouseLeave()
{
    if (gAppBase) {
        gAppBase->m_OverrideCursor = nullptr;
        gAppBase->SetCursor(0);
    }
}

void FlashWidget::DrawBackground(Graphics* g)
{
    if (m_BackgroundColor.m_Alpha == 0)
        return;
    g->SetColor(m_BackgroundColor);
    g->FillRect(0, 0, m_Width, m_Height);
}

void FlashWidget::Draw(Graphics* g)
{
    if (!m_DrawImage)
        return;
    if (m_FlashDirty) {
        // Without a movie the background is all there is to render.
        Graphics image(m_DrawImage.get());
        DrawBackground(&image);
        m_FlashDirty = false;
    }
    g->DrawImage(m_DrawImage.get(), 0, 0);
}

}
