#pragma once

#include "engine/support/TRect.h"

// The rectangle computations before the pixel loops of stretched and rotated
// blits, shared by the memory image and the display image.

namespace Engine {

// Cuts destRect to clipRect and the source rectangle in proportion; false when
// nothing is left.
bool GetStretchRects(
    Rect const& srcRect, Rect const& clipRect, Rect const& destRect, TRect<double>& outSrcRect, Rect& outDestRect);
// The same for a source mirrored left to right: what the clip removes at the
// right of the destination is taken from the left of the source.
bool GetStretchRectsMirror(
    Rect const& srcRect, Rect const& clipRect, Rect const& destRect, TRect<double>& outSrcRect, Rect& outDestRect);
// The box the rotated source rectangle covers, cut to the clip; false (bounds
// not written) when it is empty.
bool GetRotatedBounds(float x, float y, Rect const& srcRect, Rect const& clipRect, double angle,
    TRect<double>& outBounds, float centerX, float centerY);

}
