/*
 * Turns the rows of the image table into the menu's scenery and runs the script behind its clouds
 * and birds. Reading only fills g_MainMenuImages; Build later turns each entry into either a
 * widget or a layer picture, depending on its layer. The widget manager is handed plain pointers
 * to the top pictures and the snow, so they have to be taken out of it before they are destroyed.
 * Widgets advance through their own updates, everything else through Update.
 */
#include "game/screens/MainMenuBack.h"

#include "engine/app/AppBase.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/data/Conversions.h"
#include "game/core/data/XmlDataReader.h"

namespace kelvo {

namespace {

    char const kTable[] = "mainmenu_image";
    // The layer of the clouds and birds.
    int32_t const kBackLayer = 100;
    // A fixed update is 10 ms.
    float const kUpdateTime = 10.0f;

    // Null without an application or while it has no widget manager, so callers test the result.
    Engine::WidgetManager* Widgets()
    {
        return Engine::gAppBase ? Engine::gAppBase->m_WidgetManager.get() : nullptr;
    }

    // The widgets of the scene sit at the top-left corner, 1 x 1, and draw
    // wherever their pictures are.
    void PlaceAtCorner(Engine::Widget& widget)
    {
        widget.Resize(0, 0, 1, 1);
        // Clipped to its own 1 x 1 area, the widget would show next to nothing of its picture.
        widget.m_Clip = false;
        widget.m_MouseVisible = false;
    }

    // "top" lies above every widget; any other text is a layer, its leading
    // decimal integer (0 without one).
    int32_t ReadLayer(std::string const& z)
    {
        if (z == "top")
            return -1;
        int32_t layer = 0;
        return StringToInt(z, layer);
    }

}

std::vector<MainMenuImageInfo> g_MainMenuImages;

void DeclareMainMenuImageSchema(CXmlDataReader& reader)
{
    reader.DefineTable(kTable);
    for (char const* column : { "image", "pos", "z", "state", "oscillation" })
        reader.DefineColumn(kTable, column, "");
}

void ReadMainMenuImages(CXmlDataReader& reader, CApplication*)
{
    int32_t const count = reader.GetRowCount(kTable);
    for (int32_t row = 0; row < count; ++row) {
        MainMenuImageInfo info;
        std::string z;
        std::string state;
        reader.GetRow(kTable, row, info.m_Image, info.m_Pos, z, state, info.m_Oscillation);
        if (state == "abra")
            continue;
        info.m_Z = ReadLayer(z);
        g_MainMenuImages.push_back(info);
    }
}

CMainMenuBack::CWidgetImage::CWidgetImage(MainMenuImageInfo const& info)
    : m_Image(info.m_Image, static_cast<int32_t>(info.m_Pos.m_X), static_cast<int32_t>(info.m_Pos.m_Y))
{
    PlaceAtCorner(*this);
}

// Copies the picture only. The widget part starts fresh, so the copy does not take over the
// original's place in a widget tree and has to be put at the corner itself.
CMainMenuBack::CWidgetImage::CWidgetImage(CWidgetImage const& other)
    : m_Image(other.m_Image)
{
    PlaceAtCorner(*this);
}

void CMainMenuBack::CWidgetImage::Update()
{
    Engine::Widget::Update();
    m_Image.Update(kUpdateTime);
}

void CMainMenuBack::CWidgetImage::Draw(Engine::Graphics* g)
{
    m_Image.DrawAtPos(*g);
}

// The members are built in the order of their declaration, so m_Script exists before the birds and
// clouds receive its address, and it outlives them and the pictures on destruction.
CMainMenuBack::CMainMenuBack()
    : CLayerRenderable(true, kBackLayer)
    , m_Snow("scripts/main_snow.lua", "IMAGE_GUI_MAIN_SNOW")
    , m_Script("scripts/mainmenu.lua", "")
    , m_Birds("birds_init", "birds_update", &m_Script, false)
    , m_Clouds("clouds_init", "clouds_update", &m_Script, false)
{
    // The snow lies over everything: no pixel of it may take a click.
    m_Snow.m_MouseVisible = false;
    // The bindings have to be in the Lua state before the script runs, and the script has to run
    // before the init functions it defines can be called.
    CParticleSystem::RegisterLua(m_Script.GetState());
    CImage::RegisterLua(m_Script.GetState());
    m_Script.Run();
    m_Clouds.CallInitScript();
    m_Birds.CallInitScript();
}

CMainMenuBack::~CMainMenuBack()
{
    RemoveWidgets();
}

// Also runs at the start of the first Build, when the snow has not been added yet.
void CMainMenuBack::RemoveWidgets()
{
    Engine::WidgetManager* widgets = Widgets();
    if (!widgets)
        return;
    for (CWidgetImage& image : m_TopImages)
        widgets->RemoveWidget(&image);
    widgets->RemoveWidget(&m_Snow);
}

void CMainMenuBack::Build()
{
    // A second build (the menu entering the tree again) replaces the first's widgets.
    RemoveWidgets();
    // Only now may the top pictures go: until the removal above, the manager still points at them.
    m_TopImages.clear();
    m_LayerImages.clear();
    Engine::WidgetManager* widgets = Widgets();
    for (MainMenuImageInfo const& info : g_MainMenuImages) {
        CImage* sprite = nullptr;
        // A "z" of "top" was read as -1 and becomes a widget; "50" becomes a picture on layer 50,
        // under the clouds on layer 100.
        if (info.m_Z == -1) {
            // The address goes to the manager, and a std::list keeps it valid while further
            // pictures are appended.
            CWidgetImage& image = m_TopImages.emplace_back(info);
            sprite = &image.m_Image;
            if (widgets)
                widgets->AddWidget(&image);
        } else {
            CLayerImage& image = m_LayerImages.emplace_back(info.m_Image, info.m_Pos, info.m_Z, "", "");
            image.m_Image.AddFlags(CImage::SMOOTH_ANIMATION);
            sprite = &image.m_Image;
        }
        if (!info.m_Oscillation.empty()) {
            sprite->SetDrawParamsFromString(info.m_Oscillation);
            sprite->m_ScriptState = &m_Script;
        }
    }
    if (widgets)
        widgets->AddWidget(&m_Snow);
}

// The top pictures and the snow are left out: as widgets they are updated by the widget tree, and
// would otherwise advance twice.
void CMainMenuBack::Update(float elapsed)
{
    for (CLayerImage& image : m_LayerImages)
        image.Update(elapsed);
    m_Clouds.Update(elapsed);
    m_Birds.Update(elapsed);
}

void CMainMenuBack::Draw(Engine::Graphics& g)
{
    m_Clouds.Draw(g);
    m_Birds.Draw(g);
}

void CMainMenuBack::CopySnowflakes(CSnowEffect const& other)
{
    m_Snow.m_Effect.CopySnowflakes(other);
}

}
