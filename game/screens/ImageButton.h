#pragma once

#include <cstdint>

#include "engine/widgets/Widget.h"
#include "game/core/sprites/RadialReveal.h"
#include "game/core/windows/HintControl.h"
#include "game/core/windows/MyDialogButton.h"

namespace kelvo {

class CCursor;

// The info panel's button: a dialog button with a front image that animates
// while the mouse is over it and plays its press animation when a press
// counts, a stock badge, a countdown clock drawn as a shaded sector, and a
// hint control under the button's id through which scripts see it. A button
// is available when it is neither disabled, nor unavailable (no stock, or a
// purchase not allowed), nor locked by the panel.
class CImageButton : public CMyDialogButton {
public:
    // slot is the player's bonus stock slot the button shows and uses, -1 for
    // none; a buy button buys into it. A front width other than 0 scales both
    // front images to that width.
    CImageButton(int32_t id, Engine::ButtonListener* listener, CImage const& front, CImage const& frontPress,
        float frontWidth, int32_t slot, bool isBuy);
    ~CImageButton() override;

    // Reports the press to the hint control and starts the press animation
    // when the button is available; true exactly then.
    bool PressTest(int32_t x, int32_t y, CCursor* cursor);
    // Adds to the clock's remaining time; the total becomes the new remaining
    // time when total is -1.
    void StartClock(int32_t add, int32_t total);
    void UpdateClock(float elapsed);

    bool IsAvailable() const { return !m_Disabled && !m_Unavailable && !m_Locked; }

    void UpdateF(float fraction) override;
    void Draw(Engine::Graphics* g) override;
    // Ignored while the panel holds the button locked.
    void SetDisabled(bool disabled) override;
    void Resize(int x, int y, int width, int height) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;

    int32_t m_Slot = -1;
    bool m_IsBuy = false;
    bool m_Locked = false;
    bool m_Unavailable = false;
    bool m_Hidden = false;
    float m_ClockRemaining = 0.0f;
    // 0: no clock.
    float m_ClockTotal = 0.0f;
    CHintControl m_HintControl;
    CRadialReveal m_Shadow;
};

// An invisible rectangle that only carries a hint control, so that a script
// hint can belong to a screen area that is no button.
class CHintWidget : public Engine::Widget {
public:
    CHintWidget(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height);
    ~CHintWidget() override;

    void UpdateF(float fraction) override;
    void MouseEnter() override;
    void MouseLeave() override;
    void MouseMove(int x, int y) override;

    CHintControl m_HintControl;
};

}
