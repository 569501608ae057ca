#pragma once
// A dialog's message map: a constant table of command ids and the member handlers they run, in
// the order they are looked up. A subclass answers OnCommand with
//     return DispatchDialogCommand(*this, kMessageMap, id) || DialogWindow::OnCommand(id);

#include <cstddef>
#include <cstdint>

template <class Dialog>
struct DialogCommand {
    int32_t id;
    void (Dialog::*handler)();
};

template <class Dialog, size_t Count>
bool DispatchDialogCommand(Dialog& dialog, const DialogCommand<Dialog> (&map)[Count], int32_t id) {
    for (const DialogCommand<Dialog>& entry : map) {
        if (entry.id == id) {
            (dialog.*entry.handler)();
            return true;
        }
    }
    return false;
}
