#pragma once

#include "engine/widgets/Widget.h"

#include <cstdint>

namespace Engine {

// What the application keeps of a dialog: its id, whether it takes all input
// while it is shown, the id of the button that closed it and the height it
// wants for a width. The standard dialog of the controls derives from it; the
// application keeps its open dialogs by id through this base.
class DialogBase : public Widget {
public:
    // The result while no button has closed the dialog.
    static constexpr int32_t NoResult = 0x7FFFFFFF;

    DialogBase(int32_t id, bool isModal);

    virtual bool IsModal();
    virtual int GetPreferredHeight(int width);
    // Runs steps of the application's main loop until a button sets the result,
    // the dialog leaves the widget tree or the application shuts down; with
    // autoKill the application then kills the dialog. Returns the result
    // (NoResult when no button closed it). The dialog may be removed during the
    // wait: it is deleted only once the step that entered the wait goes on.
    virtual int WaitForResult(bool autoKill);
    // The main-loop depth at which the outermost wait on this dialog began; -1
    // while nobody waits on it.
    int32_t GetWaitDepth() const { return m_WaitDepth; }

    int32_t m_Id = 0;
    bool m_IsModal = false;
    int32_t m_Result = NoResult;

private:
    int32_t m_WaitDepth = -1;
};

}
