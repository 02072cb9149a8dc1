#pragma once

namespace Engine {

// How a drawing operation combines its colour with the target's pixels.
// The engine passes draw modes around as plain ints; these are the two it uses.
enum DrawMode : int {
    DRAWMODE_NORMAL = 0, // blended by alpha
    DRAWMODE_ADDITIVE = 1, // added to the target, saturating at 255
};

}
