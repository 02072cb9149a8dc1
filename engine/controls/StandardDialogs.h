#pragma once

#include "engine/app/DialogHost.h"

namespace Engine {

// The dialog host of the standard controls: the plain dialog and the replay's
// two dialogs. The program and the test drivers install it in the application.
class StandardDialogs : public DialogHost {
public:
    DialogBase* NewDialog(int id, bool isModal, std::string const& header, std::string const& lines,
        std::string const& footer, int buttonMode) override;
    DialogBase* NewMarkerListDialog(AppBase* app, int id) override;
    DialogBase* NewJumpToTimeDialog(AppBase* app, int id) override;

    // The one host, for AppBase::SetDialogHost.
    static StandardDialogs& Instance();
};

}
