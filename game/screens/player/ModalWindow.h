#pragma once

#include <functional>

namespace Engine {
class Dialog;
class Widget;
}

namespace kelvo {

// How the windows of the player records run the windows and questions they
// open: the dialog is added to the application under the id, given the focus
// and waited for; it is removed and deleted after the wait, and the focus goes
// back to the opener. Returns the dialog's result. Tests put a runner of their
// own in its place that plays the input of the dialog waited for.
using ModalRunner = std::function<int(Engine::Dialog* dialog, int dialogId, Engine::Widget* opener)>;

int RunModal(Engine::Dialog* dialog, int dialogId, Engine::Widget* opener);
// Sets the runner; an empty one brings the application's wait back.
void SetModalRunner(ModalRunner runner);

}
