#pragma once

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "engine/widgets/Insets.h"
#include "engine/widgets/Point.h"
#include "engine/widgets/WidgetContainer.h"

#include <string>
#include <vector>

namespace Engine {

class Image;

// Widget text honours colour codes while this is set (it always is).
extern bool WidgetColorCodes;

// Every screen, dialog, control and overlay: a rectangle in its parent with
// visibility, a disabled state, focus, hover and pressed state, a colour table,
// mouse insets and tab neighbours, and the input and drawing hooks controls
// override. Mouse coordinates given to the hooks are relative to the widget's
// top-left corner. Button numbers of the four-argument mouse forms: 0 left,
// 1 right, 2 middle; click codes of the Clicks forms: 1 or 2 left single or
// double, -1 or -2 right, 3 middle.
class Widget : public WidgetContainer {
public:
    Widget() = default;
    Widget(Widget const& other) = default;
    ~Widget() override = default;

    void Update() override;

    // Called after a re-ordering moved the widget.
    virtual void OrderInManagerChanged();
    virtual void SetVisible(bool visible);
    // count rows of r, g, b, a (or r, g, b with alpha 255).
    virtual void SetColorsRGBA(int const (*table)[4], int count);
    virtual void SetColorsRGB(int const (*table)[3], int count);
    virtual void SetColor(int index, Color const& color);
    virtual Color GetColor(int index, Color const& defaultColor);
    // Opaque black for an index beyond the table.
    virtual Color const& GetColor(int index);
    virtual void SetDisabled(bool disabled);
    virtual void ShowHandCursor(bool show);
    virtual void ResizeRect(Rect const& rect);
    virtual void Resize(int x, int y, int width, int height);
    virtual void Move(int x, int y);
    virtual bool WantsFocus();
    virtual void DrawOverlay(Graphics* g, int priority);
    virtual void DrawOverlay(Graphics* g);
    virtual void GotFocus();
    virtual void LostFocus();
    virtual void KeyChar(char character);
    // Tab moves the focus to the tab neighbours (Shift+Tab to m_TabPrev).
    virtual void KeyDown(int keyCode);
    virtual void KeyUp(int keyCode);
    virtual void MouseEnter();
    virtual void MouseLeave();
    virtual void MouseMove(int x, int y);
    virtual void MouseDown(int x, int y, int button, int clickCount);
    // Turns a click code into MouseDown's button and click count.
    virtual void MouseDownClicks(int x, int y, int clickCode);
    virtual void MouseUp(int x, int y, int button, int clickCount);
    // MouseUpAt, then the click code turned into MouseUp's button and click count.
    virtual void MouseUpClicks(int x, int y, int clickCode);
    virtual void MouseUpAt(int x, int y);
    virtual void MouseDrag(int x, int y);
    virtual void MouseWheel(int delta);
    // False for see-through parts: the hit test then looks further back.
    virtual bool IsPointVisible(int x, int y);

    // Text and numbers (WidgetText.cpp). y is a baseline.
    // A line centred in the widget's width over its shadow; the rectangle
    // covering both. The context's colour is textColor afterwards.
    virtual Rect WriteCenteredLine(Graphics* g, int y, std::string const& text, Color const& textColor,
        Color const& shadowColor, Point const& shadowOffset);
    virtual Rect WriteCenteredLine(Graphics* g, int y, std::string const& text);
    // Colour-coded text justified in width (0 centre, 1 right, else left);
    // the width of characters offset .. offset + length - 1.
    virtual int WriteString(Graphics* g, std::string const& text, int x, int y, int width, int justification,
        bool drawString = true, int offset = 0, int length = -1);
    // Word-wrapped into the rectangle; the block's height. lineSpacing -1 is the font's.
    virtual int WriteWordWrapped(
        Graphics* g, Rect const& rect, std::string const& text, int lineSpacing, int justification);
    virtual int GetWordWrappedHeight(Graphics* g, int width, std::string const& text, int lineSpacing);
    // Decimal digits of the number; 1 for every number below 10. Numbers of ten
    // digits are counted correctly too.
    virtual int GetNumDigits(int number);
    // The number's digits side by side from a strip of ten equal cells 0..9,
    // spacing pixels apart. A negative number draws nothing: the strip has no sign.
    virtual void WriteNumberFromStrip(Graphics* g, int number, int x, int y, Image* stripImage, int spacing);

    // Half-open, in the parent's coordinates.
    virtual bool Contains(int x, int y);
    // The rectangle less the insets: where the mouse hits the widget.
    virtual Rect GetInsetRect();

    bool m_Visible = true;
    // The hit test may return this widget itself; its children are searched either way.
    bool m_MouseVisible = true;
    bool m_Disabled = false;
    bool m_HasFocus = false;
    bool m_IsDown = false;
    bool m_IsOver = false;
    // Never counts as covering what lies behind it.
    bool m_SeeThrough = false;
    std::vector<Color> m_Colors;
    Insets m_Insets;
    bool m_HandCursor = false;
    // A mouse-down on the widget gives it the keyboard focus.
    bool m_WantsFocus = false;
    Widget* m_TabPrev = nullptr;
    Widget* m_TabNext = nullptr;
};

}
