#pragma once
// The interface manager's tables in memory: control templates, dialog templates with their
// controls, screen backdrops and string lists, as loaded from "Vel4Int.xci".

#include "engine/ui/InterfaceTypes.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

// Copies at most size - 1 characters and always terminates; a null source copies as empty.
inline void CopyBoundedText(char* destination, size_t size, const char* source) {
    if (size == 0) return;
    const size_t length = source != nullptr ? strnlen(source, size - 1) : 0;
    if (length > 0) std::memcpy(destination, source, length);
    destination[length] = '\0';
}

// A colour of the file: 8-bit red, green, blue and a byte nobody reads.
struct InterfaceColour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t unused = 0;
};

// Magenta marks "no colour" for edit box and list box colours.
inline bool IsNoColour(const InterfaceColour& colour) {
    return colour.red == 255 && colour.green == 0 && colour.blue == 255;
}
inline constexpr InterfaceColour kNoColour{255, 0, 255, 0};

// The look and behaviour shared by every control that names this template. A field holds a value
// only for the kinds its comment names.
struct ControlTemplate {
    int32_t id = 0;
    int32_t kind = 0;
    int32_t style = 0;
    int32_t width = 0;
    int32_t height = 0;

    // Button, scroll bar, progress bar: image. Picture: image (style 22) or animation (style 23).
    int32_t image = 0;

    // Button.
    int32_t fontNormal = 0;
    int32_t fontHover = 0;         // hover and pressed
    int32_t fontDisabled = 0;
    int32_t tooltipList = -1;
    int32_t tooltipLine = 0;
    int8_t hotKey = 0;             // compared with the key code; 0 none
    int32_t radioGroup = 0;        // style 0: radio group; style 2: picture column
    const char* text = nullptr;    // resolved into the string block; none without a list

    // Button (list at 196, line at 232) and label (list at 52, line at 88).
    int32_t textList = -1;
    int32_t textLine = 0;

    // Edit box (and list box for the colours and the partner flag).
    InterfaceColour backColour;    // edit box, list box
    InterfaceColour frameColour;   // edit box, list box
    InterfaceColour caretColour;
    int32_t editUnused64 = 0;      // copied, no effect
    int32_t editUnused100 = 0;
    int32_t editUnused140 = 0;
    int32_t font = 0;              // edit box, label; progress bar: the percentage's font
    int32_t partnerId = 0;         // edit box: the partner scroll bar's template id
    int32_t maxLength = 0;
    uint8_t numeric = 0;
    uint8_t hasPartner = 0;
    uint8_t readOnly = 0;
    int32_t minNumber = 0;
    int32_t maxNumber = 0;

    // Scroll bar: range and page step (shared by every control using the template).
    int32_t minimum = 0;
    int32_t maximum = 0;
    int32_t pageStep = 0;
    uint8_t keyboard = 0;

    // List box.
    int32_t rowFont = 0;
    int32_t selectedFont = 0;
    int32_t backImage = 0;
    InterfaceColour selectColour;
    uint8_t hasScrollBar = 0;
    int32_t scrollBarId = 0;
    int32_t backMode = 0;          // kListBackground...
    int32_t listUnused216 = 0;
    int32_t rowHeight = 0;
    int32_t visibleRows = 0;       // height / row height, set when a dialog opens

    // Label: its text, copied in when the file is loaded.
    char labelText[kLabelTemplateTextSize] = {};

    // Progress bar (style from offset 140; offsets 88-100 copied, no effect).
    std::array<int32_t, 4> progressUnused{};
    int32_t textX = 0;
    int32_t textY = 0;
    int32_t pictureX = 0;
    int32_t pictureY = 0;

    // Shape.
    InterfaceColour colours[3];

    // Picture: the part of the image shown (style 22).
    int32_t sourceX = 0;
    int32_t sourceY = 0;
    int32_t partWidth = 0;
    int32_t partHeight = 0;
};

using ListItemText = std::array<char, kListItemSize>;

// One control of a dialog template: where it sits and its run-time state, which survives
// closing the dialog.
struct DialogControl {
    int32_t templateId = 0;
    int32_t subIndex = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t depth = 0;
    ControlTemplate* controlTemplate = nullptr;   // none when no template has the id
    int32_t overlay = -1;
    uint8_t visible = 0;
    uint8_t enabled = 0;
    int32_t state = 0;
    int32_t value = 0;
    int32_t group = 0;
    // What the control operations use: set while the dialog is open, none otherwise.
    char* text = nullptr;
    ListItemText* items = nullptr;
    int32_t scrollOffset = 0;
    int32_t itemCount = 0;
    InterfaceManager* manager = nullptr;
    DialogControl* partner = nullptr;
    int32_t tooltipList = 0;
    int32_t tooltipLine = 0;
    // What the control's overlay passes to its draw callback (ControlRegistry); 0 none.
    int32_t drawHandle = 0;
    // Edit box, set by its owner after the dialog opens: the text is drawn as one '*' a
    // character, and typed characters the filter refuses are not taken (none: every one).
    uint8_t masked = 0;
    bool (*acceptsCharacter)(char) = nullptr;

    // The memory behind text and items. A dialog closed through a fade or a slide drops text and
    // items at once but keeps this until it opens again, since its overlays still draw from it.
    std::unique_ptr<char[]> textStore;
    std::unique_ptr<ListItemText[]> itemStore;
};

struct DialogTemplate {
    int32_t number = 0;
    int32_t x = 0;
    int32_t y = 0;
    int32_t depth = 0;
    uint8_t moveEvents = 0;
    uint8_t timerEvents = 0;
    uint8_t unusedFlag = 0;
    uint8_t keyEvents = 0;
    int32_t controlCount = 0;
    std::unique_ptr<DialogControl[]> controls;   // controlCount of them, made once at load
    uint8_t shown = 0;
    uint8_t opened = 0;
    InterfaceEventCallback callback = nullptr;
};

struct ScreenTemplate {
    int32_t number = 0;
    int32_t kind = 0;
    int32_t images[4] = {};        // for 640 (and any other width), 800, 1024, 1280
    InterfaceColour colours[3];
    uint8_t moveEvents = 0;
    uint8_t timerEvents = 0;
    uint8_t unusedFlag = 0;
    uint8_t keyEvents = 0;
    int32_t templateId = 0;
    ControlTemplate* controlTemplate = nullptr;
};

struct StringList {
    int16_t lineCount = 0;
    const char* lines[kMaxStringListLines] = {};
};
