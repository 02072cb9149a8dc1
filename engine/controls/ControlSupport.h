#pragma once

#include "engine/graphics/Font.h"

#include <memory>

namespace Engine {

// The system font a control makes for itself when it is drawn without one:
// "Arial Unicode MS" (DejaVu Sans stands in for it) at the point size, plain.
std::unique_ptr<Font> MakeControlFont(int pointSize, int charSet);

// Sets the application's cursor (0 arrow, 1 hand, 2 drag hand, 3 text);
// nothing without an application.
void SetAppCursor(int cursorNum);

}
