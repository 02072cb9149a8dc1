/*
 * Gives controls a fallback font and cursor access, both by way of the global application pointer.
 */
#include "engine/controls/ControlSupport.h"

#include "engine/app/AppBase.h"
#include "engine/fonts/SysFont.h"

namespace Engine {

std::unique_ptr<Font> MakeControlFont(int pointSize, int charSet)
{
    return std::make_unique<SysFont>(gAppBase, "Arial Unicode MS", pointSize, charSet, false, false, false);
}

void SetAppCursor(int cursorNum)
{
    if (gAppBase)
        gAppBase->SetCursor(cursorNum);
}

}
