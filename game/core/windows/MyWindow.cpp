/*
 * Runs a framed window together with the controls it owns. The constructor takes place and size
 * from the description, while controls are laid out relative to the window's corner.
 * AddedToManager hands them to the widget manager and shifts them to the window's position; from
 * then on Resize moves them by the same distance as the window.
 */
#include "game/core/windows/MyWindow.h"

#include "engine/app/AppBase.h"
#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/widgets/WidgetManager.h"
#include "game/core/app/Application.h"
#include "game/core/sprites/Image.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo {

namespace {
    constexpr char const* kFrameImage = "IMAGE_GUI_FRAME";
    constexpr char const* kOrnamentImage = "IMAGE_GUI_DEKOR";
    constexpr int kUpdateMilliseconds = 10;
}

CMyWindow::CMyWindow(int dialogId, std::string const& windowId, bool decorated)
    : Engine::Dialog(FindImageResource(kFrameImage), nullptr, dialogId, true, "", "", "", 0)
    , CWidgetController(windowId)
{
    PlaySoundResource("SOUND_WINDOW_OPEN");
    if (Engine::gAppBase)
        m_WidgetManager = Engine::gAppBase->m_WidgetManager.get();
    if (m_Desc) {
        float x = m_Desc->m_X;
        float y = m_Desc->m_Y;
        // Centring needs both values at -1; a single -1 is an ordinary coordinate. In a 1024 by
        // 768 game a window of 400 by 300 lands at (312, 234).
        if (x == -1.0f && y == -1.0f && Engine::gAppBase) {
            x = Engine::gAppBase->m_Width / 2 - m_Desc->m_Width * 0.5f;
            y = Engine::gAppBase->m_Height / 2 - m_Desc->m_Height * 0.5f;
        }
        Engine::Dialog::Resize(static_cast<int>(x), static_cast<int>(y), static_cast<int>(m_Desc->m_Width),
            static_cast<int>(m_Desc->m_Height));
    }
    if (decorated) {
        // The ornament is a disabled button, so it takes no input and always
        // shows its one picture; its upper 5/12 stand above the frame.
        auto ornament = std::make_unique<Engine::ButtonWidget>(TakeControlId(), nullptr);
        Engine::Image* image = FindImageResource(kOrnamentImage);
        ornament->m_ButtonImage = image;
        ornament->m_DownImage = image;
        ornament->m_DisabledImage = image;
        ornament->SetDisabled(true);
        int const width = image ? image->GetWidth() : 0;
        int const height = image ? image->GetHeight() : 0;
        // An ornament 48 high gets y = -20, leaving 28 pixels over the frame. Without the picture
        // it has no size but still uses up its control id, so later ids stay the same.
        ornament->Resize(m_Width / 2 - width / 2, -(5 * height) / 12, width, height);
        AdoptControl(std::move(ornament));
    }
}

CMyWindow::~CMyWindow()
{
    PlaySoundResource("SOUND_WINDOW_CLOSE");
}

void CMyWindow::AddedToManager(Engine::WidgetManager* manager)
{
    Engine::Dialog::AddedToManager(manager);
    AddWidgetsTo(manager);
    OffsetWidgets(m_X, m_Y);
    manager->SetFocus(this);
}

void CMyWindow::RemovedFromManager(Engine::WidgetManager* manager)
{
    RemoveWidgetsFrom(manager);
    Engine::Dialog::RemovedFromManager(manager);
}

void CMyWindow::Resize(int x, int y, int width, int height)
{
    // Both distances must be taken before the base call replaces m_X and m_Y.
    int const dx = x - m_X;
    int const dy = y - m_Y;
    Engine::Dialog::Resize(x, y, width, height);
    OffsetWidgets(dx, dy);
}

void CMyWindow::Update()
{
    Engine::Dialog::Update();
    for (CImage& image : m_Images)
        image.Update(kUpdateMilliseconds);
}

void CMyWindow::Draw(Engine::Graphics* g)
{
    Engine::Dialog::Draw(g);
    DrawImages(*g);
}

void CMyWindow::Close(int resultCode)
{
    // Stored first, so the result is in place when KillDialog runs; no member is touched after
    // that call.
    m_Result = resultCode;
    if (Engine::gAppBase)
        Engine::gAppBase->KillDialog(this);
    // The cast also gives null for a null gAppBase, so this needs no test of its own.
    if (auto* application = dynamic_cast<CApplication*>(Engine::gAppBase))
        application->FocusCurrentState();
}

void CMyWindow::ButtonRelease(int id)
{
    PlaySoundResource("SOUND_BUTTON_CLICK");
}

void CMyWindow::ListClicked(int id, int index, int clickCount)
{
    PlaySoundResource("SOUND_BUTTON_CLICK");
}

void CMyWindow::CheckboxChecked(int id, bool checked)
{
    PlaySoundResource("SOUND_BUTTON_CLICK");
}

}
