#pragma once

#include "engine/graphics/Font.h"
#include "engine/support/TRect.h"
#include "engine/widgets/ButtonListener.h"
#include "engine/widgets/Widget.h"

#include <memory>
#include <string>

namespace Engine {

class Graphics;
class Image;

// The engine's push button and the base of every clickable control: a label
// over one of four looks (normal, mouse over, pressed, disabled), drawn as a
// grey bevelled face while the button has neither a normal nor a pressed
// image, otherwise from images or from rectangles of one sheet image. The over
// look can fade in and out. Presses, releases over the button, held ticks and
// hovering are reported to the listener under the button's id; a button
// without a listener reports nothing.
//
// Colours: 0 label, 1 label while over (and on a pressed image look), 2 dark
// edge, 3 light edge, 4 medium edge, 5 face.
class ButtonWidget : public Widget {
public:
    ButtonWidget(int id, ButtonListener* listener);
    ~ButtonWidget() override;

    void Update() override;
    void Draw(Graphics* g) override;
    void SetDisabled(bool disabled) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;
    void MouseDown(int x, int y, int button, int clickCount) override;
    void MouseUp(int x, int y, int button, int clickCount) override;

    // Draws a look at (x, y): a rectangle of the sheet (m_ButtonImage) when the
    // rectangle has a width, else the look's own image.
    virtual void DrawButtonImage(Graphics* g, Image* image, Rect const& rect, int x, int y);
    // Keeps a copy of the font; the caller keeps its own.
    virtual void SetFont(Font* font);
    // Held down with the mouse over it, and enabled.
    virtual bool IsButtonDown();

    // A look is present when it has an image or a rectangle with a width.
    static bool HaveButtonImage(Image* image, Rect const& rect);

    int32_t m_Id = 0;
    std::string m_Label;
    // 0 centred, 1 right-aligned, anything else at the left edge.
    int32_t m_LabelAlign = 0;
    std::unique_ptr<Font> m_Font;
    // The normal look, and the sheet the four rectangles are cut from. Images
    // are borrowed.
    Image* m_ButtonImage = nullptr;
    Image* m_OverImage = nullptr;
    Image* m_DownImage = nullptr;
    Image* m_DisabledImage = nullptr;
    Rect m_NormalRect;
    Rect m_OverRect;
    Rect m_DownRect;
    Rect m_DisabledRect;
    // Swaps the pressed and the unpressed look.
    bool m_Inverted = false;
    // Draws nothing, still takes the mouse.
    bool m_NoDraw = false;
    // The plain look draws only the label.
    bool m_NoFrame = false;
    ButtonListener* m_Listener = nullptr;
    // How strongly the over look shows while it fades, 0 to 1, and how much it
    // gains per update while the mouse is over and loses while it is away (0:
    // no fading).
    double m_OverAlpha = 0;
    double m_OverFadeOutSpeed = 0;
    double m_OverFadeInSpeed = 0;

protected:
    // Makes the label's font on the first draw of a non-empty label without one.
    void EnsureLabelFont(int pointSize, int charSet);
    void MarkDirtyOnHover();
    // The pressed look: the pressed image at (0, 0), else the over or the
    // normal look one pixel down and right.
    void DrawPressedLook(Graphics* g);
};

}
