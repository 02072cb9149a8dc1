#pragma once

#include <string>

namespace Engine {

class AppBase;
class DialogBase;

// Makes the dialogs the application shows but cannot build itself: they are
// made of the standard controls, which stand above it. The program (or a test
// driver) installs one with AppBase::SetDialogHost; without one the
// application opens no dialog.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    // The plain dialog of AppBase::NewDialog: no frame or button image, the
    // three texts, the buttons of the mode (0 none, 1 "YES" and "NO", 2 "OK"
    // and "CANCEL", 3 one button labelled with the footer).
    virtual DialogBase* NewDialog(int id, bool isModal, std::string const& header, std::string const& lines,
        std::string const& footer, int buttonMode)
        = 0;
    // The replay's Marker List dialog (key L): the markers ahead, a double click
    // fast-forwards to one.
    virtual DialogBase* NewMarkerListDialog(AppBase* app, int id) = 0;
    // The replay's Jump To Time dialog (key J): a time before the end of the
    // demo to fast-forward to, kept as "DemoJumpTime".
    virtual DialogBase* NewJumpToTimeDialog(AppBase* app, int id) = 0;
};

}
