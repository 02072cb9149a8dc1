#pragma once

#include "engine/support/Ratio.h"
#include "engine/support/TRect.h"

namespace Engine {

class ImageHost;

// What the display asks of the application when it is set up.
struct DisplayRequest {
    // The draw buffer: the game area.
    int m_Width = 640;
    int m_Height = 480;
    // Bits per pixel of the full-screen mode: 32, 16 (5-6-5) or 15 (5-5-5).
    int m_ColorDepth = 16;
    // A window widened to the aspect override when that is wider than the buffer.
    bool m_AspectModeEnabled = false;
    Ratio m_AspectRatio;
    // Widening grows the buffer instead of showing bars beside it.
    bool m_GrowBufferToAspect = false;
};

// What the display asks of the application for each present.
struct PresentOptions {
    bool m_WaitForVSync = false;
    // The application times its frames itself: the present does not wait.
    bool m_SoftVSyncWait = false;
    bool m_UsePageFlip = true;
    // A message box is up over the full-screen display: present without flipping.
    bool m_PopupShown = false;
};

// The application as its display sees it.
class DisplayHost {
public:
    virtual ~DisplayHost() = default;

    virtual DisplayRequest GetDisplayRequest() = 0;
    virtual PresentOptions GetPresentOptions() = 0;
    // The refresh rate could not be told or lies outside 60 to 100 Hz.
    virtual void SetVSyncBroken() = 0;
    // The part of the screen the game area covers, as set-up starts.
    virtual void SetScreenBounds(Rect const& bounds) = 0;
    // The host the display's images attach to.
    virtual ImageHost* GetImageHost() = 0;
};

}
