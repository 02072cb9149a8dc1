#include "game/screens/Loading.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"

namespace kelvo {

namespace {

    // The progress bar, centred near the bottom of the screen.
    Engine::Rect const kBar(312, 660, 400, 16);

}

CLoading::CLoading()
    : m_Background("IMAGE_LOADING_BACKGROUND", 0, 0)
{
    m_Branch.ShowButtons("loading_logos");
}

CLoading::~CLoading()
{
    m_Branch.HideButtons();
}

void CLoading::Draw(Engine::Graphics* g)
{
    g->SetColor(Engine::Color(8, 24, 48));
    g->FillRect(0, 0, m_Width, m_Height);
    m_Background.DrawAtPos(*g);

    double const progress = Engine::gAppBase ? Engine::gAppBase->GetLoadingThreadProgress() : 0.0;
    g->SetColor(Engine::Color(200, 228, 255));
    g->DrawRect(kBar.m_X, kBar.m_Y, kBar.m_Width, kBar.m_Height);
    g->FillRect(kBar.m_X + 2, kBar.m_Y + 2, static_cast<int>((kBar.m_Width - 3) * progress), kBar.m_Height - 3);
}

}
