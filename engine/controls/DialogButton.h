#pragma once

#include "engine/controls/ButtonWidget.h"

namespace Engine {

// A dialog's push button: without a component image the button widget's own
// look; with one, the image drawn as a nine-part box over the whole button
// (shifted while pressed), or, with source rectangles, one rectangle of it per
// look. Colours as the button widget's, the label white.
class DialogButton : public ButtonWidget {
public:
    DialogButton(Image* componentImage, int id, ButtonListener* listener);

    void Draw(Graphics* g) override;

    Image* m_ComponentImage = nullptr;
    // How far the drawing moves while pressed.
    int32_t m_TranslateX = 1;
    int32_t m_TranslateY = 1;
    int32_t m_TextOffsetX = 0;
    int32_t m_TextOffsetY = 0;
};

}
