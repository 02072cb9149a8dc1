#pragma once

#include "engine/graphics/SharedImageHandle.h"

#include <string>

namespace Engine {

// What image fonts need of the application that keeps them: the shared images
// their layers draw from, and a place to report a damaged font description. The
// application object implements it; tests hand in a small host of their own.
class FontHost {
public:
    virtual ~FontHost() = default;

    // The image shared under (path, variant), letter case ignored; *createdFlag
    // is set when the image was made by this call.
    virtual SharedImageHandle GetSharedImage(
        std::string const& path, std::string const& variant = "", bool* createdFlag = nullptr)
        = 0;
    // True when a message box can be shown (there is a window); otherwise a
    // font error becomes a log line.
    virtual bool CanShowPopup() = 0;
    virtual void Popup(std::string const& text) = 0;
    // The screen's vertical resolution, which the engine's own system fonts
    // are sized for.
    virtual int GetScreenDotsPerInch() { return 96; }
};

}
