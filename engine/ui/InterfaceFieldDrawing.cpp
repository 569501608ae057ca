/*
 * Paints edit boxes, scroll bars and list boxes from their current state. Each callback finds its
 * control by handle, returns without drawing if it is gone, and sets the device clip through
 * DrawClip, whose destructor clears it on every way out. Edit and list boxes paint background and
 * frame first, then narrow the clip so that text cannot cover the frame. Both scroll bar callbacks
 * share DrawScrollBar, which differs between them only in the axis it lays cells along. Nothing
 * here changes a control; the caret's phase, the scroll offset and the states are set elsewhere by
 * InterfaceManager.
 */
#include "engine/gfx/Overlay.h"
#include "engine/ui/InterfaceDrawHelpers.h"
#include "engine/ui/InterfaceDrawing.h"
#include "engine/ui/InterfaceManager.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Room for a wrapped control text: every break may turn one character into two and cut a word.
constexpr size_t kWrappedTextSize = 4 * kControlTextSize;

// A template's "no colour" leaves the pixels already in the image, so a box can be see-through.
void FillColour(GraphicsDevice* device, int32_t image, int32_t x, int32_t y, int32_t width, int32_t height,
                const InterfaceColour& colour) {
    if (IsNoColour(colour)) return;
    (void)device->FillRectRgb(image, x, y, width, height, colour.red, colour.green, colour.blue);
}

void FrameColour(GraphicsDevice* device, int32_t image, int32_t x, int32_t y, int32_t width, int32_t height,
                 const InterfaceColour& colour) {
    if (IsNoColour(colour)) return;
    (void)device->DrawFrameRgb(image, x, y, width, height, colour.red, colour.green, colour.blue);
}

// The lines of a wrapped text, split at its written line breaks ("\n" as two characters).
std::vector<std::string> WrappedLines(GraphicsDevice* device, int32_t font, const char* text, int32_t width) {
    // The zeroed buffer is a valid empty string even if nothing is written to it; the result is
    // then one empty line.
    char wrapped[kWrappedTextSize] = {};
    (void)device->WrapText(font, text, wrapped, sizeof wrapped, width, -1);
    std::vector<std::string> lines;
    const std::string all(wrapped);
    size_t start = 0;
    for (;;) {
        const size_t found = all.find("\\n", start);
        // A written "\p" ends the text, and what follows it is not drawn: "one\ntwo\pthree" gives
        // the lines "one" and "two".
        const size_t page = all.find("\\p", start);
        const size_t end = std::min(found, page);
        // A line is added before the end is tested, so the result holds at least one entry;
        // DrawEditBox relies on this when it takes the first line.
        lines.push_back(all.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos || end == page) break;
        // Steps over the two characters of the written break.
        start = end + 2;
    }
    return lines;
}

// In an edit box the hover state means focus, as ApplyEditFocus sets it, and value is the blink
// phase that OnTimerTick toggles between 0 and 1.
bool CaretShows(const DialogControl* control) {
    return control->state == kStateHover && control->value == 1 && !IsNoColour(control->controlTemplate->caretColour);
}

}  // namespace

void DrawEditBox(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                 int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    if (control == nullptr) return;
    const ControlTemplate* t = control->controlTemplate;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    FillColour(device, image, left, top, t->width, t->height, t->backColour);
    FrameColour(device, image, left, top, t->width, t->height, t->frameColour);
    // Text keeps two pixels from the left and right edges and one from the top and bottom: a box
    // of 100 by 20 leaves 96 by 18. If the part being repainted lies wholly on the border, nothing
    // more is drawn.
    if (!clip.Narrow(left + 2, top + 1, t->width - 4, t->height - 2)) return;

    // One asterisk stands for each byte of the text. Wrapping and caret position are measured on
    // this string too, so the caret lines up with what is shown.
    const std::string shown =
        control->masked ? std::string(std::strlen(DrawnText(control)), '*') : std::string(DrawnText(control));
    const char* text = shown.c_str();
    const int32_t font = t->font;
    const int32_t spaceWidth = device->GetTextWidth(font, " ");
    if (t->style == kStyleEditMultiLine) {
        const std::vector<std::string> lines = WrappedLines(device, font, text, t->width - 4);
        int32_t y = top + 2;
        int32_t lastY = y;
        for (const std::string& line : lines) {
            (void)device->DrawText(font, image, left + 2, y, line.c_str(), kAlignLeft, 0);
            // By the end of the loop y has moved past the last line, so the top of that line is
            // kept here for the caret.
            lastY = y;
            y += device->GetTextHeight(font, line.c_str()) + 1;
        }
        if (!CaretShows(control)) return;
        int32_t caretX = left + 3;
        int32_t caretY = top + 2;
        if (text[0] != '\0' && !lines.empty()) {
            caretX = left + 3 + device->GetTextWidth(font, lines.back().c_str());
            caretY = lastY;
        }
        FillColour(device, image, caretX, caretY, spaceWidth, device->GetTextHeight(font, " "), t->caretColour);
        return;
    }

    // Room for a caret one space wide is taken off the wrap width: a box 100 wide with a 4 pixel
    // space wraps at 92. Only the first line is drawn, so text that does not fit is left out.
    const std::vector<std::string> lines = WrappedLines(device, font, text, t->width - spaceWidth - 4);
    const std::string& first = lines.front();
    (void)device->DrawText(font, image, left + 2, top + 2, first.c_str(), kAlignLeft, 0);
    if (CaretShows(control)) {
        // The caret stands one pixel after the text. Text 40 wide runs from left + 2 to left + 42,
        // and the caret starts at left + 43.
        FillColour(device, image, left + 3 + device->GetTextWidth(font, first.c_str()), top + 2, spaceWidth,
                   device->GetTextHeight(font, "Ay"), t->caretColour);
    }
}

namespace {

// Cells below (vertical) or right of (horizontal) the track.
constexpr int32_t kCellThumb = 0;
// Each arrow has a plain, a pressed and a disabled cell. The numbers are positions in the bar's
// image, which drawCell multiplies by the cell size, so they must follow the order of the picture.
constexpr int32_t kCellDecrease = 1;
constexpr int32_t kCellDecreasePressed = 2;
constexpr int32_t kCellDecreaseDisabled = 3;
constexpr int32_t kCellIncrease = 4;
constexpr int32_t kCellIncreasePressed = 5;
constexpr int32_t kCellIncreaseDisabled = 6;

// Whether the thumb is drawn, and which image cell each of the two arrows uses.
struct ScrollBarLook {
    bool thumb;
    int32_t decrease;
    int32_t increase;
};

// What a state shows; false when it shows nothing at all.
bool LookForState(int32_t state, ScrollBarLook* look) {
    // Paging and dragging look like the normal state; only a pressed arrow gets its own picture.
    // At either end of the range the arrow that can go no further is shown disabled, but the thumb
    // stays.
    switch (state) {
    case kStateNormal:
    case kStatePageIncrease:
    case kStatePageDecrease:
    case kStateThumbDrag: *look = {true, kCellDecrease, kCellIncrease}; return true;
    case kStateDisabled: *look = {false, kCellDecreaseDisabled, kCellIncreaseDisabled}; return true;
    case kStateIncreaseArrow: *look = {true, kCellDecrease, kCellIncreasePressed}; return true;
    case kStateDecreaseArrow: *look = {true, kCellDecreasePressed, kCellIncrease}; return true;
    case kStateAtMinimum: *look = {true, kCellDecreaseDisabled, kCellIncrease}; return true;
    case kStateAtMaximum: *look = {true, kCellDecrease, kCellIncreaseDisabled}; return true;
    default: return false;
    }
}

void DrawScrollBar(bool horizontal, int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                   int32_t clipWidth, int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    ScrollBarLook look{};
    // A state without a look, such as kStateHidden, returns before the device clip is touched.
    if (control == nullptr || !LookForState(control->state, &look)) return;
    const ControlTemplate* t = control->controlTemplate;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    // Arrows and thumb are square cells with the bar's thickness as their side.
    const int32_t arrow = horizontal ? t->height : t->width;
    const int32_t length = horizontal ? t->width : t->height;

    // A cell's source in the image, and where a cell at a distance along the bar goes.
    auto drawCell = [&](int32_t cell, int32_t along) {
        // In a vertical bar 16 wide and 100 high, cell 4 is read from x 0, y 100 + 4 * 16 = 164.
        // As the increase arrow it is drawn at 100 - 16 = 84 along the bar.
        const int32_t sourceX = horizontal ? t->width + cell * arrow : 0;
        const int32_t sourceY = horizontal ? 0 : t->height + cell * arrow;
        const int32_t x = horizontal ? left + along : left;
        const int32_t y = horizontal ? top : top + along;
        (void)device->BlitImageKeyed(t->image, sourceX, sourceY, arrow, arrow, image, x, y);
    };

    (void)device->BlitImageKeyed(t->image, 0, 0, t->width, t->height, image, left, top);
    // The thumb's offset counts from the end of the first arrow: with 16 pixel arrows, an offset
    // of 10 puts it 26 along. The track must be drawn before it, or it would cover the thumb.
    if (look.thumb) drawCell(kCellThumb, arrow + InterfaceManager::GetThumbOffset(control));
    drawCell(look.decrease, 0);
    drawCell(look.increase, length - arrow);
}

}  // namespace

void DrawVerticalScrollBar(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                           int32_t clipWidth, int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    DrawScrollBar(false, image, left, top, clipX, clipY, clipWidth, clipHeight, handle, device);
}

void DrawHorizontalScrollBar(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                             int32_t clipWidth, int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    DrawScrollBar(true, image, left, top, clipX, clipY, clipWidth, clipHeight, handle, device);
}

void DrawListBox(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                 int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    if (control == nullptr || (control->state != kStateNormal && control->state != kStateDisabled)) return;
    const ControlTemplate* t = control->controlTemplate;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    if (t->backMode == kListBackgroundImage) {
        // The background picture is laid out in screen coordinates: the list shows its own part.
        (void)device->BlitImageKeyed(t->backImage, left, top, t->width, t->height, image, left, top);
    } else if (t->backMode == kListBackgroundColour) {
        FillColour(device, image, left, top, t->width, t->height, t->backColour);
    }
    FrameColour(device, image, left, top, t->width, t->height, t->frameColour);
    const ListItemText* items = control->itemStore.get();
    // A list without items still shows its background and frame.
    if (items == nullptr) return;
    if (!clip.Narrow(left + 2, top + 1, t->width - 4, t->height - 2)) return;

    // The count is held within the capacity, so the loops below cannot index past the item store.
    const int32_t count = std::clamp(control->itemCount, 0, kListItemCapacity);
    const int32_t rowHeight = t->rowHeight;
    const int32_t offset = std::max(control->scrollOffset, 0);
    // The first row may be partly scrolled out. With rows of 20 and an offset of 50, 10 pixels of
    // row 2 are hidden, so drawing starts at top - 9 and the clip cuts the rest. The test for zero
    // avoids a division by zero.
    const int32_t withinRow = rowHeight > 0 ? offset % rowHeight : 0;
    const int32_t firstTop = top - withinRow + 1;

    if (t->style == kStyleListOwnerDrawn) {
        // Without a manager or a hook the rows stay blank. The hook is called once per item from
        // row 0 on, whether or not that row is in view.
        const OwnerDrawHook hook = control->manager != nullptr ? control->manager->GetGlobalHook() : nullptr;
        if (hook == nullptr) return;
        for (int32_t row = 0; row < count; ++row) {
            const int32_t step = row * (rowHeight + 1);
            OwnerDrawRequest request{control->templateId, row,           left + 2, firstTop + step,
                                     2,                   -firstTop + step, t->width - 4, rowHeight,
                                     clipX,               clipY,         clipWidth, clipHeight};
            hook(&request);
        }
        return;
    }

    int32_t y = firstTop;
    for (int32_t row = rowHeight > 0 ? offset / rowHeight : 0; row < count; ++row) {
        // In a list box value is the selected row; a value that matches no row, such as -1,
        // highlights none.
        const bool selected = row == control->value;
        if (selected) FillColour(device, image, left + 2, y, t->width - 4, rowHeight, t->selectColour);
        (void)device->DrawText(selected ? t->selectedFont : t->rowFont, image, left + 2, y, items[row].data(),
                               kAlignLeft, 0);
        y += rowHeight;
        // Stops once the next row would start below the box. With a height of 60, rows of 20 and a
        // first row at top - 9, rows are drawn at -9, 11, 31 and 51, and 71 ends the loop.
        if (y > top + t->height - 1) break;
    }
}
