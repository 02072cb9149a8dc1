#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "engine/support/Vector2.h"
#include "engine/widgets/Widget.h"
#include "game/core/script/KelvoLua.h"
#include "game/core/sprites/Image.h"
#include "game/core/sprites/LayerImage.h"
#include "game/core/sprites/LayerRenderable.h"
#include "game/creatures/SnowWidget.h"
#include "particles/game/ParticleSystem.h"

namespace kelvo {

class CApplication;
class CXmlDataReader;

// One kept row of the table "mainmenu_image": a picture of the main menu's
// scenery, on a layer of the layer list or (m_Z -1, "top") above every widget.
struct MainMenuImageInfo {
    std::string m_Image;
    Engine::Vector2 m_Pos;
    int32_t m_Z = 0;
    // Empty, or the sprite's swing: "period value1 value2 pivot-x pivot-y".
    std::string m_Oscillation;
};

// The rows of "properties\mainmenu.xml", then those of "properties\branches",
// in row order; never cleared.
extern std::vector<MainMenuImageInfo> g_MainMenuImages;

// The table "mainmenu_image": image, pos, z, state, oscillation, each empty by
// default. Reading appends every row whose state is not "abra".
void DeclareMainMenuImageSchema(CXmlDataReader& reader);
void ReadMainMenuImages(CXmlDataReader& reader, CApplication* application);

// The main menu's winter scene: pictures on the layers of the layer list,
// clouds and birds that "scripts/mainmenu.lua" drives as particle systems (drawn
// on layer 100: pictures below 100 lie under them, the others over them),
// "top" pictures above every widget, and snow over everything. The main menu
// holds one, builds its widgets when it enters the widget tree and advances it.
class CMainMenuBack : public CLayerRenderable {
public:
    // One picture above the other widgets: a 1 x 1 widget at (0, 0) without
    // clipping whose sprite draws at its own position; it takes no mouse input.
    class CWidgetImage : public Engine::Widget {
    public:
        explicit CWidgetImage(MainMenuImageInfo const& info);
        CWidgetImage(CWidgetImage const& other);

        // Advances the sprite by one update, 10 ms.
        void Update() override;
        void Draw(Engine::Graphics* g) override;

        CImage m_Image;
    };

    // The snow over everything is the snowfall widget the loading screen and
    // the trophy room carry too.
    using CWidgetSnow = CSnowWidget;

    // Runs the script: the clouds and birds exist from the first frame.
    CMainMenuBack();
    // Takes the widgets out of the widget manager.
    ~CMainMenuBack();
    CMainMenuBack(CMainMenuBack const&) = delete;
    CMainMenuBack& operator=(CMainMenuBack const&) = delete;

    // Makes the pictures of g_MainMenuImages anew and adds the top pictures,
    // then the snow, to the application's widget manager.
    void Build();
    // Advances the layer pictures, then the clouds, then the birds.
    void Update(float elapsed);
    // Layer 100: the clouds, then the birds.
    void Draw(Engine::Graphics& g) override;
    // The snow goes on with a copy of the other effect's snowflakes.
    void CopySnowflakes(CSnowEffect const& other);

    CWidgetSnow m_Snow;
    CKelvoLua m_Script;
    CParticleSystem m_Birds;
    CParticleSystem m_Clouds;
    std::list<CLayerImage> m_LayerImages;
    std::list<CWidgetImage> m_TopImages;

private:
    void RemoveWidgets();
};

}
