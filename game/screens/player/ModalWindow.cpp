/*
 * Routes modal dialogs through one replaceable runner, by default the application's wait. The
 * caller gives up the dialog and must not use it after the call.
 */
#include "game/screens/player/ModalWindow.h"

#include "engine/app/AppBase.h"
#include "engine/controls/Dialog.h"
#include "engine/widgets/WidgetManager.h"

namespace kelvo {

namespace {

    int WaitInApplication(Engine::Dialog* dialog, int dialogId, Engine::Widget* opener)
    {
        Engine::AppBase* application = Engine::gAppBase;
        if (!application) {
            // Nobody else would delete the dialog here, as it was never added.
            delete dialog;
            return Engine::DialogBase::NoResult;
        }
        application->AddDialog(dialogId, dialog);
        application->m_WidgetManager->SetFocus(dialog);
        int const result = dialog->WaitForResult(true);
        if (opener)
            application->m_WidgetManager->SetFocus(opener);
        return result;
    }

    ModalRunner& Runner()
    {
        // Created at first use, so it is ready even for calls from other static initialisers.
        static ModalRunner runner = WaitInApplication;
        return runner;
    }

}

int RunModal(Engine::Dialog* dialog, int dialogId, Engine::Widget* opener)
{
    return Runner()(dialog, dialogId, opener);
}

void SetModalRunner(ModalRunner runner)
{
    Runner() = runner ? std::move(runner) : ModalRunner(WaitInApplication);
}

}
