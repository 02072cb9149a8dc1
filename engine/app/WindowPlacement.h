#pragma once

#include "engine/widgets/Point.h"
#include "platform/Window.h"

namespace Engine {

// Where the main window's top-left corner goes on the desktop. Without a saved
// position (preferredX -1) the window is centred across the work area and put
// at 38.2 % of the free height; a saved position is pulled back inside the work
// area with a margin of 4 pixels. A work area without size (a headless desktop)
// leaves a saved position as it is and puts others at (64, 64).
Point PlaceMainWindow(
    plat::WindowRect const& workArea, int preferredX, int preferredY, int outerWidth, int outerHeight);

}
