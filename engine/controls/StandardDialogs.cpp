/*
 * Creates the concrete dialogs behind the DialogHost interface, so that code holding only a
 * DialogHost can open them without knowing their classes.
 */
#include "engine/controls/StandardDialogs.h"

#include "engine/controls/Dialog.h"
#include "engine/controls/ReplayDialogs.h"

namespace Engine {

DialogBase* StandardDialogs::NewDialog(int id, bool isModal, std::string const& header, std::string const& lines,
    std::string const& footer, int buttonMode)
{
    return new Dialog(nullptr, nullptr, id, isModal, header, lines, footer, buttonMode);
}

DialogBase* StandardDialogs::NewMarkerListDialog(AppBase* app, int id)
{
    return new MarkerListDialog(app, id);
}

DialogBase* StandardDialogs::NewJumpToTimeDialog(AppBase* app, int id)
{
    return new JumpToTimeDialog(app, id);
}

StandardDialogs& StandardDialogs::Instance()
{
    // Built on the first call and kept until the program exits.
    static StandardDialogs host;
    return host;
}

}
