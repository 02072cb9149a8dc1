/*
 * Turns the control, image and label entries of a window description into live objects for a host
 * widget. The constructor copies the labels and builds the images at once, while controls are made
 * one at a time on request: the Add methods hand a building function to Create, which looks the
 * entry up and stores the result in m_Controls. The host then passes its container to
 * AddWidgetsTo, shifts the controls with OffsetWidgets and draws the rest through DrawImages. The
 * container receives plain pointers, so RemoveWidgetsFrom has to run while the controls still
 * exist.
 */
#include "game/core/windows/WidgetController.h"

#include <algorithm>

#include "engine/graphics/Graphics.h"
#include "engine/graphics/Image.h"
#include "engine/widgets/WidgetContainer.h"
#include "game/core/windows/MyDialogButton.h"
#include "game/core/windows/MyEditWidget.h"
#include "game/core/windows/WindowSupport.h"

namespace kelvo {

namespace {
    // AddList passes the row count 6 as a literal, so a change in the number of rows must be made
    // there too.
    constexpr int kListColors[6][3] = {
        { 65, 132, 185 },
        { 255, 255, 255 },
        { 0, 66, 127 },
        { 255, 255, 255 },
        { 190, 233, 241 },
        { 0, 66, 127 },
    };
    // AddEditWidget passes the row count 5 as a literal, which must follow this table.
    constexpr int kEditColors[5][3] = {
        { 65, 132, 185 },
        { 255, 255, 255 },
        { 255, 255, 255 },
        { 190, 233, 241 },
        { 0, 66, 127 },
    };
}

// m_Desc points at the shared description and is read again by each later Add call, so the
// description must outlive that use. The labels are a copy and can be changed per window.
CWidgetController::CWidgetController(std::string const& windowId)
    : m_Desc(FindWindowDesc(CWindowDescList::Instance(), windowId))
{
    if (!m_Desc)
        return;
    m_Labels = m_Desc->m_Labels;
    // Reserving the full count first keeps the images from being moved in memory while the loop
    // appends them.
    m_Images.reserve(m_Desc->m_Images.size());
    for (CWindowDesc::CImageDesc const& desc : m_Desc->m_Images) {
        CImage& image = m_Images.emplace_back(desc.m_Id, 0, 0);
        image.SetPos(static_cast<int32_t>(desc.m_X), static_cast<int32_t>(desc.m_Y));
        // An alpha outside the byte range is pulled to its nearer end: 300 becomes 255 and -5
        // becomes 0.
        image.SetAlpha(std::clamp(desc.m_Alpha, 0, 255));
    }
}

// The controls go at once, not through the deferred deletion: the host has
// taken them out of their container already.
CWidgetController::~CWidgetController() = default;

CWindowDesc::CControlDesc const* CWidgetController::Find(std::string const& controlId) const
{
    return m_Desc ? m_Desc->FindControl(controlId) : nullptr;
}

// With sizedByImage a width or height of exactly -1 is replaced by that of firstImage. Without it
// the description's numbers are used as they stand and the centring flag has no effect.
void CWidgetController::Place(
    Engine::Widget& widget, CWindowDesc::CControlDesc const& desc, Engine::Image* firstImage, bool sizedByImage)
{
    float width = desc.m_Width;
    float height = desc.m_Height;
    float x = desc.m_X;
    if (sizedByImage) {
        if (firstImage && width == -1.0f)
            width = static_cast<float>(firstImage->GetWidth());
        if (firstImage && height == -1.0f)
            height = static_cast<float>(firstImage->GetHeight());
        // Centring needs the final width, so it comes after the -1 replacement. With x 400 and an
        // image 120 wide the left edge becomes 400 - 60 = 340.
        if (desc.m_XCentered)
            x -= width * 0.5f;
    }
    widget.Resize(static_cast<int>(x), static_cast<int>(desc.m_Y), static_cast<int>(width), static_cast<int>(height));
}

void CWidgetController::AdoptControl(std::unique_ptr<Engine::Widget> control)
{
    m_Controls.push_back(std::move(control));
}

// Callers get a plain pointer that stays valid as long as the controller keeps the control. The
// building function runs only once the entry is found, so a failed lookup uses up no control id.
template <typename Control, typename Make>
bool CWidgetController::Create(Control*& control, std::string const& controlId, Make const& make)
{
    // Cleared before the lookup, so that a failure leaves null instead of an old pointer.
    control = nullptr;
    CWindowDesc::CControlDesc const* desc = Find(controlId);
    if (!desc)
        return false;
    std::unique_ptr<Control> made = make(*desc);
    // The pointer has to be taken before the move, which leaves made empty.
    control = made.get();
    AdoptControl(std::move(made));
    return true;
}

bool CWidgetController::AddDialogButton(CMyDialogButton*& button, std::string const& controlId)
{
    return Create(button, controlId, [this](CWindowDesc::CControlDesc const& desc) {
        auto made = std::make_unique<CMyDialogButton>(TakeControlId(), this);
        made->m_ButtonImage = FindImageResource(desc.m_Image);
        made->m_OverImage = FindImageResource(desc.m_ImageOver);
        made->m_DownImage = FindImageResource(desc.m_ImagePress);
        made->m_DisabledImage = FindImageResource(desc.m_ImageOff);
        if (Engine::Font* font = FindButtonFont())
            made->SetFont(font);
        // These are the same three colours that MakeStandardButton sets; change both together to
        // keep the buttons alike.
        made->SetColor(0, Engine::Color(0, 97, 146));
        made->SetColor(1, Engine::Color(0, 95, 202));
        made->SetColor(6, Engine::Color(0, 157, 206, 128));
        made->m_Label = desc.m_Label.GetResolved();
        made->m_HandCursor = true;
        // The normal look decides the size of the button; the other three looks are not measured.
        Place(*made, desc, made->m_ButtonImage, true);
        return made;
    });
}

bool CWidgetController::AddSlider(Engine::Slider*& slider, std::string const& controlId)
{
    return Create(slider, controlId, [this](CWindowDesc::CControlDesc const& desc) {
        Engine::Image* track = FindImageResource(desc.m_Image);
        auto made = std::make_unique<Engine::Slider>(track, FindImageResource(desc.m_ImageOver), TakeControlId(), this);
        // The first image gives the slider its size when the description leaves it at -1.
        Place(*made, desc, track, true);
        return made;
    });
}

bool CWidgetController::AddCheckbox(Engine::Checkbox*& checkbox, std::string const& controlId)
{
    return Create(checkbox, controlId, [this](CWindowDesc::CControlDesc const& desc) {
        Engine::Image* unchecked = FindImageResource(desc.m_Image);
        auto made
            = std::make_unique<Engine::Checkbox>(unchecked, FindImageResource(desc.m_ImageOver), TakeControlId(), this);
        Place(*made, desc, unchecked, true);
        return made;
    });
}

bool CWidgetController::AddList(Engine::ListWidget*& list, std::string const& controlId)
{
    return Create(list, controlId, [this](CWindowDesc::CControlDesc const& desc) {
        auto made = std::make_unique<Engine::ListWidget>(TakeControlId(), FindFontResource("FONT_DEFAULT"), this);
        made->SetColorsRGB(kListColors, 6);
        // A list has no image to measure, so its description must give a real size.
        Place(*made, desc, nullptr, false);
        return made;
    });
}

bool CWidgetController::AddEditWidget(MyEditWidget*& edit, std::string const& controlId, Engine::Widget* keyTarget)
{
    // keyTarget is only passed on to the edit widget; the controller neither keeps nor owns it.
    return Create(edit, controlId, [this, keyTarget](CWindowDesc::CControlDesc const& desc) {
        auto made = std::make_unique<MyEditWidget>(TakeControlId(), this, keyTarget);
        if (Engine::Font* font = FindFontResource("FONT_TEXT"))
            made->SetFont(font);
        made->SetColorsRGB(kEditColors, 5);
        Place(*made, desc, nullptr, false);
        return made;
    });
}

void CWidgetController::AddWidgetsTo(Engine::WidgetContainer* container)
{
    for (auto& control : m_Controls)
        container->AddWidget(control.get());
}

void CWidgetController::RemoveWidgetsFrom(Engine::WidgetContainer* container)
{
    for (auto& control : m_Controls)
        container->RemoveWidget(control.get());
}

// The shift is relative to the present position, so calls add up: two calls with dx 10 move a
// control by 20. Images and labels stay where they are.
void CWidgetController::OffsetWidgets(int dx, int dy)
{
    for (auto& control : m_Controls)
        control->Resize(control->m_X + dx, control->m_Y + dy, control->m_Width, control->m_Height);
}

void CWidgetController::DrawImages(Engine::Graphics& g)
{
    for (CImage& image : m_Images)
        image.DrawAtPos(g);
    DrawLabels(g);
}

// Only the colour is put back at the end; the font of the last drawn label stays set in the
// context.
void CWidgetController::DrawLabels(Engine::Graphics& g)
{
    Engine::Color const before = g.GetColor();
    for (CWindowDesc::CLabelDesc const& label : m_Labels) {
        if (!label.m_Font)
            continue;
        g.SetColor(label.m_Color);
        g.SetFont(label.m_Font);
        // The text is resolved at each draw and not stored.
        g.DrawString(label.m_Text.GetResolved(), static_cast<int>(label.m_X), static_cast<int>(label.m_Y));
    }
    g.SetColor(before);
}

}
