#pragma once

#include "engine/controls/ButtonWidget.h"
#include "engine/support/Color.h"

namespace Engine {

// A button drawn as underlined text, centred in it; it reports as a button
// does and ignores the button's looks.
class HyperlinkWidget : public ButtonWidget {
public:
    HyperlinkWidget(int id, ButtonListener* listener);

    void Draw(Graphics* g) override;
    void MouseEnter() override;
    void MouseLeave() override;

    Color m_Color{ 255, 255, 255 };
    Color m_OverColor{ 255, 255, 255 };
    // Rows of underline, and the first row's distance below the baseline.
    int32_t m_UnderlineSize = 1;
    int32_t m_UnderlineOffset = 3;
};

}
