#pragma once

#include "engine/widgets/Widget.h"

namespace kelvo {

// The overlay that covers a change of screen. The application starts it, waits
// until it is idle (the screen is covered), makes the change, starts its second
// half and deletes it once it is finished. Which overlay it is, the program's
// wiring decides.
class CScreenTransition : public Engine::Widget {
public:
    // Covers the screen.
    virtual void StartFreeze() = 0;
    // Uncovers the screen again.
    virtual void StartMelt() = 0;
    // Neither covering nor uncovering: before the first half, between the
    // halves, or after the second.
    virtual bool IsIdle() const = 0;
    // The second half has ended; the owner may delete the overlay.
    virtual bool IsFinished() const = 0;
};

}
