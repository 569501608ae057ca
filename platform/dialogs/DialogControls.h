#pragma once
// The controls a DialogWindow was laid out with and their current state; the toolkit's widgets
// are made from these records when the dialog opens and dropped when it closes. Texts are UTF-8.

#include "platform/dialogs/DialogTypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class wxWindow;

enum class DialogControlKind { kButton, kPictureButton, kPicture, kLabel, kEdit };

struct DialogControl {
    int32_t id = -1;   // -1 for controls that send nothing (pictures, labels)
    DialogControlKind kind = DialogControlKind::kLabel;
    std::string text;
    DialogRect rect;
    DialogPicture picture;
    bool isDefault = false;
    bool centred = false;
    bool enabled = true;
    bool shown = true;
    int32_t limit = 0;
    std::string tip;
    wxWindow* widget = nullptr;   // while the dialog is open
};

struct DialogControls {
    std::vector<DialogControl> list;
    DialogPicture icon;
    std::vector<std::pair<DialogKey, int32_t>> keys;

    DialogControl* Find(int32_t id) {
        for (DialogControl& control : list) {
            if (id >= 0 && control.id == id) return &control;
        }
        return nullptr;
    }
    const DialogControl* Find(int32_t id) const { return const_cast<DialogControls*>(this)->Find(id); }
};
