/*
 * Draws the widget tree once with chosen widgets switched off, then saves the screen image as a
 * PNG.
 */
#include "tests/support/ScreenShot.h"

#include <memory>

#include "engine/app/AppBase.h"
#include "engine/graphics/display/DDImage.h"
#include "engine/graphics/display/DDInterface.h"
#include "engine/graphics/imagefile/PngCodec.h"
#include "engine/widgets/Widget.h"
#include "engine/widgets/WidgetManager.h"
#include "tests/support/SceneCapture.h"

namespace Engine::Testing {

bool WriteScreen(AppBase& application, std::string const& path, std::vector<Widget*> const& hidden)
{
    DDImage* screen = application.m_DDInterface ? application.m_DDInterface->GetScreenImage() : nullptr;
    if (!screen)
        return false;
    std::vector<bool> visible;
    for (Widget* widget : hidden) {
        // The old flag is kept because a listed widget may have been invisible already.
        visible.push_back(widget->m_Visible);
        widget->m_Visible = false;
    }
    application.m_WidgetManager->MarkAllDirty();
    application.m_WidgetManager->DrawScreen();
    for (size_t i = 0; i < hidden.size(); ++i)
        hidden[i]->m_Visible = visible[i];
    // The next ordinary draw must bring the hidden widgets back. The picture is read before that
    // draw, so it still lacks them although their flags are restored.
    application.m_WidgetManager->MarkAllDirty();
    std::unique_ptr<ImageLib::Image> picture = CaptureImage(*screen);
    return ImageLib::WritePNG(path.c_str(), picture.get());
}

}
