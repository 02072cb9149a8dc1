#pragma once

#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/SurfaceFormat.h"

namespace Engine {

// Holds a display image's surface locked for one software routine and hands
// the routine the surface in its pixel format. A surface that cannot be had
// or locked, or one of another format, draws nothing.
template <typename Body>
bool DrawLocked(DDImage& image, Body&& body)
{
    if (!image.LockSurface())
        return false;
    SurfaceFormat::WithFormat(image.m_LockedDesc, body);
    image.UnlockSurface();
    return true;
}

// The dispatch of a drawing operation onto the surface path: the routine runs
// under an outer lock and the memory copies are freed after it, because the
// surface now holds the only up-to-date pixels. When the surface cannot be
// locked nothing is drawn and the memory copies stay: freeing them would
// leave the image without pixels.
template <typename Routine>
void DrawOnSurface(DDImage& image, Routine&& routine)
{
    if (!image.LockSurface())
        return;
    routine();
    image.UnlockSurface();
    image.FreeMemoryCopies();
}

}
