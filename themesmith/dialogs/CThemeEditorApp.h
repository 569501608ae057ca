#pragma once
// The editor's application object: it runs the main dialog and the program ends when that
// closes. It also owns the player of the sound slots' play buttons.

#include "platform/dialogs/DialogApplication.h"

class CThemeEditorApp : public DialogApplication {
public:
    bool InitInstance() override;
};

extern CThemeEditorApp gThemeEditorApp;
