/*
 * Computes the main window's corner from plain numbers, touching no window itself. The choice
 * depends first on whether a position was saved, then on whether the work area has a size.
 */
#include "engine/app/WindowPlacement.h"

#include <algorithm>

namespace Engine {

namespace {
    constexpr int WorkAreaMargin = 4;
    constexpr int DefaultWindowPosition = 64;
    constexpr double CentredHeightShare = 0.382;
}

Point PlaceMainWindow(plat::WindowRect const& workArea, int preferredX, int preferredY, int outerWidth, int outerHeight)
{
    bool knownWorkArea = workArea.m_Width > 0 && workArea.m_Height > 0;
    if (preferredX == -1) {
        if (!knownWorkArea)
            return Point(DefaultWindowPosition, DefaultWindowPosition);
        int freeWidth = workArea.m_Width - outerWidth;
        int freeHeight = workArea.m_Height - outerHeight;
        // An 800 by 600 window in a 1920 by 1040 area at the origin leaves 1120 by 440 free and
        // lands at (560, 168).
        return Point(workArea.m_X + freeWidth / 2, workArea.m_Y + static_cast<int>(freeHeight * CentredHeightShare));
    }
    if (!knownWorkArea)
        return Point(preferredX, preferredY);
    int right = workArea.m_X + workArea.m_Width;
    int bottom = workArea.m_Y + workArea.m_Height;
    int x = std::max(preferredX, workArea.m_X + WorkAreaMargin);
    int y = std::max(preferredY, workArea.m_Y + WorkAreaMargin);
    // With a right edge of 1920, a width of 800 and a saved x of 1500, the window would end at
    // 2300, so x becomes 1116.
    if (x + outerWidth >= right - WorkAreaMargin)
        x = right - WorkAreaMargin - outerWidth;
    if (y + outerHeight >= bottom - WorkAreaMargin)
        y = bottom - WorkAreaMargin - outerHeight;
    return Point(x, y);
}

}
