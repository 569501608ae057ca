#pragma once
// Between the dialog layer's choosers and an installed ModalScript: the script answers the
// toolkit's modal hook, and the chooser learns here what the script chose. Only the dialog
// layer's own sources include this.

#include <string>

// Called by ChooseFile before it runs the chooser: the filter as the caller gave it.
void NoteChooserFilter(const std::string& filter, bool save);
// After the chooser returned OK: the native path a script chose, if a script answered it.
bool TakeScriptedPath(std::string* nativePath);
