/*
 * Constructs the records window from its dialog id and name alone; neither argument affects it.
 */
#include "game/player/RecordsWindow.h"

namespace kelvo {

CRecordsWindow::CRecordsWindow(bool, CGame*)
    : CPassingWindow(kDialogId, "records")
{
}

}
