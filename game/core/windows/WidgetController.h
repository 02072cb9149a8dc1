#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/controls/Checkbox.h"
#include "engine/controls/EditWidget.h"
#include "engine/controls/ListWidget.h"
#include "engine/controls/Slider.h"
#include "engine/widgets/ButtonListener.h"
#include "game/core/data/WindowDesc.h"
#include "game/core/sprites/Image.h"

namespace Engine {
class Graphics;
class Widget;
class WidgetContainer;
}

namespace kelvo {

class CMyDialogButton;
class MyEditWidget;

// Builds a widget's controls, images and labels from a window description,
// owns them and listens to all of them. Controls take the ids 0, 1, 2 in the
// order they are created; their positions are relative to the host until the
// host moves them. The host adds them to and removes them from its container,
// removing them before the controller is destroyed.
class CWidgetController : public Engine::SliderListener,
                          public Engine::CheckboxListener,
                          public Engine::ListListener,
                          public Engine::EditListener,
                          public Engine::ButtonListener {
public:
    // A window id without description gives a controller without images,
    // labels or controls, whose creation operations all fail.
    explicit CWidgetController(std::string const& windowId);
    ~CWidgetController() override;

    // Each creates the control described under the id and returns true, or
    // stores null and returns false when there is no such control. The new
    // control is placed and owned, but in no container yet.
    bool AddDialogButton(CMyDialogButton*& button, std::string const& controlId);
    bool AddSlider(Engine::Slider*& slider, std::string const& controlId);
    bool AddCheckbox(Engine::Checkbox*& checkbox, std::string const& controlId);
    bool AddList(Engine::ListWidget*& list, std::string const& controlId);
    bool AddEditWidget(MyEditWidget*& edit, std::string const& controlId, Engine::Widget* keyTarget);

    void AddWidgetsTo(Engine::WidgetContainer* container);
    void RemoveWidgetsFrom(Engine::WidgetContainer* container);
    void OffsetWidgets(int dx, int dy);
    // The images at their own positions, then the labels.
    void DrawImages(Engine::Graphics& g);
    // The labels with a font, each in its colour; the context's colour is kept.
    void DrawLabels(Engine::Graphics& g);

    // The controller's defaults: nothing, and every edit allowed.
    using Engine::ButtonListener::ButtonPress;

    CWindowDesc const* m_Desc = nullptr;
    std::vector<std::unique_ptr<Engine::Widget>> m_Controls;
    std::vector<CWindowDesc::CLabelDesc> m_Labels;
    std::vector<CImage> m_Images;
    int32_t m_NextControlId = 0;

protected:
    // The id the next control takes.
    int32_t TakeControlId() { return m_NextControlId++; }
    // Appends a control the host made itself.
    void AdoptControl(std::unique_ptr<Engine::Widget> control);

private:
    CWindowDesc::CControlDesc const* Find(std::string const& controlId) const;
    // The common steps of the creation operations: find the description, let
    // make build and dress the control, keep it.
    template <typename Control, typename Make>
    bool Create(Control*& control, std::string const& controlId, Make const& make);
    // Sizes and places a control from its description; buttons, sliders and
    // check boxes take -1 sizes from their first image and may be centred.
    void Place(
        Engine::Widget& widget, CWindowDesc::CControlDesc const& desc, Engine::Image* firstImage, bool sizedByImage);
};

}
