/*
 * Counts nesting through the toolkit's own busy count; without an application object both calls do
 * nothing.
 */
#include "platform/dialogs/WaitCursor.h"

#include <wx/app.h>
#include <wx/utils.h>

void BeginWaitCursor() {
    if (wxTheApp != nullptr) wxBeginBusyCursor();
}

void EndWaitCursor() {
    if (wxTheApp != nullptr && wxIsBusy()) wxEndBusyCursor();
}

WaitCursor::WaitCursor() { BeginWaitCursor(); }

WaitCursor::~WaitCursor() { EndWaitCursor(); }
