#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/support/Color.h"
#include "engine/support/Vector2.h"
#include "game/core/app/AppState.h"
#include "game/core/app/Branch.h"
#include "game/core/sprites/Image.h"
#include "game/creatures/SnowWidget.h"

namespace Engine {
class Font;
class Image;
}

namespace kelvo {

// The alpha of a loading-screen picture at the progress p (0 to 1): with a
// fade-in point above 0 it is 0 before that point and rises linearly to 255 at
// p = 1; otherwise it is 255 before the fade-out point and falls linearly to 0
// at p = 1. A fade point of exactly 1 gives 0 once p has reached it.
int32_t LoadingFadeAlpha(float startFadeIn, float startFadeOut, float progress);

// The loading screen, the first application state, shown while the start-up
// groups load: from back to front the background (the first "loading_image"
// row), the melt picture growing more opaque with the progress, the further
// rows' pictures and texts fading at their progress points, the progress strip,
// the falling snow and the branch's logos of the section "loading_logos". It
// keeps running while the window is inactive; the main menu takes over its snow.
class CLoading : public CAppState {
public:
    // One picture of the loading screen, made from a row of g_LoadingImages.
    struct CItem {
        CImage m_Image{ nullptr, 0, 0 };
        float m_StartFadeOut = 0.0f;
        float m_StartFadeIn = 0.0f;
        Engine::Vector2 m_Size;
        // The row's text with its references to the string table resolved.
        std::string m_Text;
        // Null without one: the text is then not drawn.
        Engine::Font* m_Font = nullptr;
        Engine::Color m_Color;
    };

    // Builds the items from g_LoadingImages, looks up the melt and progress
    // pictures and shows the logos.
    CLoading();
    ~CLoading() override;

    bool UpdatesWhileInactive() override { return true; }
    // Redraws the whole screen and advances the pictures and the snow.
    void UpdateF(float fraction) override;
    // Draws everything inside the display's lock, after a short sleep outside
    // it that leaves the lock to the loading thread.
    void Draw(Engine::Graphics* g) override;

    // The snow that the main menu goes on with.
    CSnowEffect& GetSnowEffect() { return m_Snow.m_Effect; }

private:
    void DrawScene(Engine::Graphics& g);
    void DrawItem(Engine::Graphics& g, CItem& item, float progress);

    std::vector<CItem> m_Items;
    CSnowWidget m_Snow{ "scripts/main_snow.lua", "IMAGE_GUI_LOADING_SNOW" };
    CBranch m_Branch{ "branch/branch.xml" };
    // The resource manager's; null when it does not know the id.
    Engine::Image* m_ProgressImage = nullptr;
    Engine::Image* m_MeltImage = nullptr;
};

}
