/*
 * Paints the dialog controls: buttons, labels, progress bars, shapes and pictures left to a hook.
 * A drawing function turns its handle into a control with DrawnControl, gives up on null, sets a
 * DrawClip and then draws into the target image through the device. The control supplies what
 * changes (state, value, text), and its template supplies what is fixed by design (size, fonts,
 * image, colours). Nothing here writes to the control, so a changed value or state shows up only
 * when the control is drawn again.
 */
#include "engine/ui/InterfaceDrawing.h"

#include "engine/gfx/Overlay.h"
#include "engine/ui/InterfaceDrawHelpers.h"
#include "engine/ui/InterfaceManager.h"

#include <algorithm>
#include <cstdio>

namespace {

// The font of a button in a state: normal, hover for hover and pressed, disabled.
int32_t ButtonFont(const ControlTemplate* t, int32_t state) {
    if (state == kStateHover || state == kStatePressed) return t->fontHover;
    if (state == kStateDisabled) return t->fontDisabled;
    // A state that matches neither test above ends here; the button functions below have already
    // returned for states outside normal to disabled.
    return t->fontNormal;
}

// A text wider than the room it has uses the font's narrower partner, when one is registered.
int32_t FittingFont(const DialogControl* control, GraphicsDevice* device, int32_t font, const char* text,
                    int32_t room) {
    // The null test comes first because the partner is looked up through the manager; a control
    // without one keeps its font even if the text is too wide. A text exactly as wide as the room
    // still counts as fitting.
    if (control->manager == nullptr || device->GetTextWidth(font, text) <= room) return font;
    return control->manager->GetNarrowFont(font);
}

// Blits the part of a cell of the control's size that the clip asks for, keyed; the cell's
// top-left is (cellX, cellY) in the source image and it is drawn at the control's top-left.
void BlitCellPart(GraphicsDevice* device, int32_t source, int32_t cellX, int32_t cellY, int32_t cellWidth,
                  int32_t cellHeight, int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                  int32_t clipWidth, int32_t clipHeight) {
    // The clip is relative to the cell's top-left, so one pair of offsets serves both source and
    // destination. For a cell 100 wide with clipX 80 and clipWidth 50, x0 is 80 and x1 is 100: a
    // strip of 20 pixels is read at cellX + 80 and drawn at left + 80.
    const int32_t x0 = std::max(clipX, 0);
    const int32_t y0 = std::max(clipY, 0);
    const int32_t x1 = std::min(clipX + clipWidth, cellWidth);
    const int32_t y1 = std::min(clipY + clipHeight, cellHeight);
    // A clip that misses the cell would give a zero or negative size, so it ends here and the
    // device is not called.
    if (x1 <= x0 || y1 <= y0) return;
    (void)device->BlitImageKeyed(source, cellX + x0, cellY + y0, x1 - x0, y1 - y0, image, left + x0, top + y0);
}

}  // namespace

void DrawCheckButton(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                     int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    // The state is used below as a cell number, so a state outside this range must not get past
    // this test; such a button is not drawn at all.
    if (control == nullptr || control->state < kStateNormal || control->state > kStateDisabled) return;
    const ControlTemplate* t = control->controlTemplate;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    // The result of the size query is ignored. If the width stays 0, BlitCellPart finds no overlap
    // and draws no box, and the text starts 5 pixels from the left edge.
    int32_t imageWidth = 0;
    int32_t imageHeight = 0;
    (void)device->GetImageSize(t->image, &imageWidth, &imageHeight);
    // Cells 0-3 show the states when off, 4-7 when on.
    const int32_t cell = control->state + 4 * (control->value != 0 ? 1 : 0);
    // Cells are stacked downwards, each as high as the template and as wide as the whole image.
    // With a height of 20, state 1 and a value that is on, the cell is 1 + 4 = 5 and its top row
    // is 100.
    BlitCellPart(device, t->image, 0, cell * t->height, imageWidth, t->height, image, left, top, clipX, clipY,
                 clipWidth, clipHeight);
    const char* text = DrawnText(control);
    if (text[0] == '\0') return;
    const int32_t font = ButtonFont(t, control->state);
    // Centres the text on the height of the box, halving each height separately: a template height
    // of 21 and a text height of 12 put the text at 10 - 6 = 4 below the top.
    const int32_t textHeight = device->GetTextHeight(font, text);
    (void)device->DrawText(font, image, left + imageWidth + 5, top + t->height / 2 - textHeight / 2, text,
                           kAlignLeft, 0);
}

void DrawPictureButton(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                       int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    if (control == nullptr || control->state < kStateNormal || control->state > kStateDisabled) return;
    const ControlTemplate* t = control->controlTemplate;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    // One cell per state, stacked downwards: state 2 with a template height of 30 starts at row 60
    // of the image. Here the width comes from the template, where the check button takes the
    // image's.
    BlitCellPart(device, t->image, 0, control->state * t->height, t->width, t->height, image, left, top, clipX, clipY,
                 clipWidth, clipHeight);
    const char* text = DrawnText(control);
    if (text[0] == '\0') return;
    // Pressing moves only the text, one pixel right and one down; the picture's own pressed cell
    // has to show the rest of the effect.
    const int32_t shift = control->state == kStatePressed ? 1 : 0;
    // The room is 4 pixels less than the button's width, so a centred text that fits keeps about 2
    // pixels free on either side.
    const int32_t font = FittingFont(control, device, ButtonFont(t, control->state), text, t->width - 4);
    (void)device->DrawText(font, image, left + t->width / 2 + shift, top + t->height / 4 + shift, text, kAlignCentre,
                           0);
}

void DrawTextButton(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                    int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    if (control == nullptr || control->state < kStateNormal || control->state > kStateDisabled) return;
    const ControlTemplate* t = control->controlTemplate;
    const char* text = DrawnText(control);
    // This button has no picture, so without text there is nothing to draw and the clip need not
    // be set.
    if (text[0] == '\0') return;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    const int32_t font = FittingFont(control, device, ButtonFont(t, control->state), text, t->width - 4);
    (void)device->DrawText(font, image, left + t->width / 2, top, text, kAlignCentre, 0);
}

void DrawLabel(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
               int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    // There is no test of the state as there is for buttons, so a label's state does not keep it
    // from being drawn.
    if (control == nullptr) return;
    const ControlTemplate* t = control->controlTemplate;
    const char* text = DrawnText(control);
    if (text[0] == '\0') return;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    // A label keeps its alignment in the control's value, where SetLabelAlignment stores it.
    // Values other than centre and right leave this default of left in force.
    uint8_t alignment = kAlignLeft;
    int32_t x = left;
    if (control->value == kAlignCentre) {
        alignment = kAlignCentre;
        x = left + t->width / 2;
    } else if (control->value == kAlignRight) {
        alignment = kAlignRight;
        // Right-aligned text is anchored at the last column inside the label: for a width of 100
        // that is left + 99.
        x = left + t->width - 1;
    }
    const int32_t font = FittingFont(control, device, t->font, text, t->width);
    (void)device->DrawText(font, image, x, top, text, alignment, 0);
}

namespace {

void DrawPercentage(const DialogControl* control, GraphicsDevice* device, int32_t image, int32_t left, int32_t top) {
    const ControlTemplate* t = control->controlTemplate;
    char text[16];
    // The value is printed as it stands, without the limits FillLength applies: 130 reads "130%"
    // beside a bar that is merely full. The longest result, "-2147483648%", has 12 characters and
    // fits the buffer.
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(control->value));
    (void)device->DrawText(t->font, image, left + t->textX, top + t->textY, text, kAlignLeft, 0);
}

// A progress bar is drawn in these two states only; in another state both the bar and its
// percentage are left out.
bool ProgressBarShows(const DialogControl* control) {
    return control->state == kStateNormal || control->state == kStateDisabled;
}

// The filled length: whole hundredths of the image times the percentage, within the image.
int32_t FillLength(int32_t imageLength, int32_t value) {
    // The division comes first, so a length of 250 counts as 2 pixels per percent and a value of
    // 40 fills 80. The product is taken in 64 bits so that a huge value cannot overflow before the
    // clamp; a negative value gives 0, and 200 gives 400, cut to 250.
    const int64_t fill = static_cast<int64_t>(imageLength / 100) * value;
    return static_cast<int32_t>(std::clamp<int64_t>(fill, 0, imageLength));
}

}  // namespace

namespace {

// A vertical bar's image holds the empty bar in its left half and the full one in its right
// half, filled from the top; a horizontal bar's holds them in its top and bottom halves, filled
// from the left.
void DrawProgressBar(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                     int32_t clipHeight, int32_t handle, GraphicsDevice* device, bool vertical) {
    const DialogControl* control = DrawnControl(handle);
    if (control == nullptr || !ProgressBarShows(control)) return;
    const ControlTemplate* t = control->controlTemplate;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    int32_t width = 0;
    int32_t height = 0;
    (void)device->GetImageSize(t->image, &width, &height);
    const int32_t x = left + t->pictureX;
    const int32_t y = top + t->pictureY;
    // The empty half is drawn first and the filled part over it at the same position, so the order
    // of the two blits matters.
    if (vertical) {
        (void)device->BlitImageKeyed(t->image, 0, 0, width / 2, height, image, x, y);
        const int32_t fill = FillLength(height, control->value);
        // A fill of 0 is skipped, so the device is not asked for a blit without any height; the
        // horizontal case does the same for the width.
        if (fill > 0) (void)device->BlitImageKeyed(t->image, width / 2, 0, width / 2, fill, image, x, y);
    } else {
        (void)device->BlitImageKeyed(t->image, 0, 0, width, height / 2, image, x, y);
        const int32_t fill = FillLength(width, control->value);
        if (fill > 0) (void)device->BlitImageKeyed(t->image, 0, height / 2, fill, height / 2, image, x, y);
    }
    // Drawn last so that the number lies on top of the bar. Its position comes from textX and
    // textY, independent of the picture's offset.
    DrawPercentage(control, device, image, left, top);
}

}  // namespace

// This and the horizontal version keep the parameter list shared by the drawing functions, which
// has no place for a direction, so each fixes the flag itself.
void DrawProgressBarVertical(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                             int32_t clipWidth, int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    DrawProgressBar(image, left, top, clipX, clipY, clipWidth, clipHeight, handle, device, true);
}

void DrawProgressBarHorizontal(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY,
                               int32_t clipWidth, int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    DrawProgressBar(image, left, top, clipX, clipY, clipWidth, clipHeight, handle, device, false);
}

void DrawShapeFrame(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                    int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    if (control == nullptr) return;
    const ControlTemplate* t = control->controlTemplate;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    // The frame takes the template's full size even when only a part is asked for; the requested
    // part is given to the DrawClip alone.
    const InterfaceColour& c = t->colours[0];
    (void)device->DrawFrameRgb(image, left, top, t->width, t->height, c.red, c.green, c.blue);
}

void DrawShapeBevel(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                    int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    if (control == nullptr) return;
    const ControlTemplate* t = control->controlTemplate;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    // The order of the template's colours matters: the first is passed to the device as the light
    // one, the second as the dark one.
    const InterfaceColour& light = t->colours[0];
    const InterfaceColour& dark = t->colours[1];
    (void)device->DrawBevelFrame(image, left, top, t->width, t->height, light.red, light.green, light.blue, dark.red,
                                 dark.green, dark.blue);
}

void DrawOwnerPicture(int32_t image, int32_t left, int32_t top, int32_t clipX, int32_t clipY, int32_t clipWidth,
                      int32_t clipHeight, int32_t handle, GraphicsDevice* device) {
    const DialogControl* control = DrawnControl(handle);
    if (control == nullptr || control->manager == nullptr) return;
    // The hook is fetched once into a local, so the pointer that is tested is also the one called.
    // Without a hook the picture stays undrawn.
    const OwnerDrawHook hook = control->manager->GetGlobalHook();
    if (hook == nullptr) return;
    const ControlTemplate* t = control->controlTemplate;
    DrawClip clip(device, left, top, clipX, clipY, clipWidth, clipHeight);
    // The request carries the control's identity, position and size along with the clip, whose
    // origin is passed twice. It lives on the stack, so the hook may use the pointer only until it
    // returns.
    OwnerDrawRequest request{control->templateId, control->subIndex, left,  top,   clipX,     clipY,
                             t->width,            t->height,         clipX, clipY, clipWidth, clipHeight};
    hook(&request);
}
