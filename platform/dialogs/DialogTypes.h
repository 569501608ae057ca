#pragma once
// What the dialog layer's callers describe their dialogs with, free of any toolkit type: command
// ids, rectangles in dialog units, pictures as plain pixels, message kinds.

#include <cstdint>
#include <string>
#include <vector>

// The commands of the default buttons: the affirmative one and Cancel (also Escape and the
// window's close box).
inline constexpr int32_t kDialogIdOk = 1;
inline constexpr int32_t kDialogIdCancel = 2;

// Position and size in dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down.
struct DialogRect {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

// Red, green, blue per pixel, rows from the top. With keyed set, pixels of the key colour are
// transparent.
struct DialogPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> rgb;
    bool keyed = false;
    uint8_t keyRed = 0;
    uint8_t keyGreen = 0;
    uint8_t keyBlue = 0;
};

// Message boxes: errors are captioned "Error" with the exclamation icon, successes "Success"
// with the information icon.
enum class DialogMessageKind { kError, kSuccess };

// Keys a dialog may turn into a command.
enum class DialogKey { kF1 };
