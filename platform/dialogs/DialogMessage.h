#pragma once
// An OK message box above a dialog: errors captioned "Error" with the exclamation icon,
// successes "Success" with the information icon. Returns once the user closed it.

#include "platform/dialogs/DialogTypes.h"

#include <string>

class DialogWindow;

void ShowDialogMessage(DialogWindow* parent, const std::string& text, DialogMessageKind kind);
const char* DialogMessageCaption(DialogMessageKind kind);
