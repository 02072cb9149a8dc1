#pragma once

#include "engine/support/Color.h"
#include "engine/support/TRect.h"
#include "engine/widgets/Widget.h"

namespace Engine {

class Graphics;
class Image;

class CheckboxListener {
public:
    virtual ~CheckboxListener() = default;

    virtual void CheckboxChecked(int id, bool checked) { }
};

// A two-state box: two images, two rectangles of one sheet (the unchecked
// image), or, without images, a flat box with a cross. Every press of any
// mouse button toggles it, each press of a double click too.
class Checkbox : public Widget {
public:
    Checkbox(Image* uncheckedImage, Image* checkedImage, int id, CheckboxListener* listener);

    void Draw(Graphics* g) override;
    void MouseDown(int x, int y, int button, int clickCount) override;

    // With notify the listener hears the state even when it did not change.
    virtual void SetChecked(bool checked, bool notify);
    virtual bool IsChecked();

    CheckboxListener* m_Listener = nullptr;
    int32_t m_Id = 0;
    bool m_Checked = false;
    Image* m_UncheckedImage = nullptr;
    Image* m_CheckedImage = nullptr;
    Rect m_CheckedRect;
    Rect m_UncheckedRect;
    Color m_FrameColor{ 255, 255, 255 };
    Color m_FillColor{ 80, 80, 80 };
    Color m_CheckColor{ 255, 255, 0 };
};

}
