#pragma once

#include <cstdint>

#include "engine/controls/ButtonWidget.h"
#include "game/core/sprites/Image.h"

namespace kelvo {

// The push button of the game's windows and dialogs: the engine button with
// every look stretched over the whole button as a nine-part box, the label font
// taken from the constant "font" of group "dialog_button" when it has none, an
// optional blink that lights the over look for 500 ms of every second, and an
// icon drawn centred on the button in four variants (normal, clicked, over,
// pressed).
//
// Colours: 0 label, 1 label while over, pressed or lit, 6 label while disabled.
class CMyDialogButton : public Engine::ButtonWidget {
public:
    // Bit 0 of m_BlinkFlags.
    static constexpr uint32_t BLINK_ON = 1;

    CMyDialogButton(int id, Engine::ButtonListener* listener);
    ~CMyDialogButton() override;

    // One update of 10 ms: held ticks and the blink.
    void Update() override;
    // Advances the normal, pressed and over icons by the fraction of an update.
    void UpdateF(float fraction) override;
    void Draw(Engine::Graphics* g) override;
    // A look stretched as a nine-part box over the button.
    void DrawButtonImage(Engine::Graphics* g, Engine::Image* image, Engine::Rect const& rect, int x, int y) override;

    bool IsBlinkLit() const { return m_BlinkPhase; }

    CImage m_NormalIcon{ nullptr, 0, 0 };
    CImage m_ClickIcon{ nullptr, 0, 0 };
    CImage m_OverIcon{ nullptr, 0, 0 };
    CImage m_PressedIcon{ nullptr, 0, 0 };
    float m_IconOffsetX = 0.0f;
    float m_IconOffsetY = 0.0f;
    int32_t m_IconAlpha = 255;
    // The click animation of subclasses: while it runs, the click icon shows.
    float m_ClickDuration = 0.0f;
    float m_ClickTime = 0.0f;
    bool m_ClickRunning = false;
    uint32_t m_BlinkFlags = 0;
    int32_t m_BlinkTimer = 1000;
    bool m_BlinkPhase = false;

private:
    // Draws the look for the button's state and leaves the label colour set.
    void DrawLook(Engine::Graphics* g, bool pressed, int labelX, int labelY);
    void DrawIcon(Engine::Graphics* g);
};

}
