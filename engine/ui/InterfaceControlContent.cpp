/*
 * Gives the controls of a dialog their starting values and chooses what their overlays show. The
 * Init methods reset the live control, and the Build methods turn the template's style into
 * overlay content plus a keyed flag, which is 0 only where the content fills its whole rectangle.
 * Labels, shapes and pictures get their starting state inside the Build step itself.
 * LoadControlPictures asks the device for the images and fonts a kind draws with. The Init and
 * Build methods that read the control's template expect it to be set.
 */
#include "engine/ui/InterfaceManager.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceDrawing.h"
#include "engine/ui/InterfaceOverlay.h"

#include <cstdint>
#include <cstring>

// The set-up of each kind when its dialog opens, and the overlay content it draws with. Styles
// a kind does not list draw nothing and hide nothing.

namespace {

// Where an image strip's column starts; a column number from the file may be anything.
int32_t StripColumnX(const ControlTemplate* t) {
    // The product is taken in 64 bits and clamped: column 3 of width 40 starts at 120, while a
    // product past the 32-bit range stops at its limit.
    const int64_t x = static_cast<int64_t>(t->radioGroup) * t->width;
    return static_cast<int32_t>(x < INT32_MIN ? INT32_MIN : (x > INT32_MAX ? INT32_MAX : x));
}

}  // namespace

void InterfaceManager::InitButton(DialogControl* control) {
    const ControlTemplate* t = control->controlTemplate;
    control->state = kStateHidden;
    control->enabled = 0;
    control->value = 0;
    if (control->text != nullptr) {
        CopyBoundedText(control->text, kControlTextSize, t->text);
    }
    // For a radio button this template field is its group; an image strip uses the same field as
    // its column number.
    if (t->style == kStyleRadioButton) control->group = t->radioGroup;
}

void InterfaceManager::BuildButtonContent(DialogControl* control, OverlayContent* content, uint8_t* keyed) {
    const ControlTemplate* t = control->controlTemplate;
    *keyed = 1;
    switch (t->style) {
    case kStyleRadioButton:
    case kStyleCheckBox:
        *content = MakeControlContent(DrawCheckButton, control);
        break;
    // The column is fixed by the template here; the control's state is not consulted.
    case kStyleImageStrip:
        *content = MakeImageContent(t->image, StripColumnX(t), 0);
        break;
    case kStylePictureButton:
        *content = MakeControlContent(DrawPictureButton, control);
        break;
    case kStyleTextButton:
        *content = MakeControlContent(DrawTextButton, control);
        break;
    default:
        *content = MakeNothingContent();
        break;
    }
}

// Read-only boxes start disabled, the others hidden. The text starts empty in both cases and is
// not taken from the template.
void InterfaceManager::InitEditBox(DialogControl* control) {
    control->state = control->controlTemplate->readOnly ? kStateDisabled : kStateHidden;
    control->enabled = 0;
    if (control->text != nullptr) control->text[0] = '\0';
}

void InterfaceManager::BuildEditBoxContent(DialogControl* control, OverlayContent* content, uint8_t* keyed) {
    const ControlTemplate* t = control->controlTemplate;
    *content = MakeControlContent(DrawEditBox, control);
    // A single-line box with a background fills its whole rectangle.
    *keyed = t->style == kStyleEditSingleLine ? (IsNoColour(t->backColour) ? 1 : 0) : 1;
}

void InterfaceManager::InitScrollBar(DialogControl* control) {
    control->state = kStateNormal;
    control->enabled = 0;
    // The lowest value of the range, which need not be 0.
    control->value = control->controlTemplate->minimum;
}

void InterfaceManager::BuildScrollBarContent(DialogControl* control, OverlayContent* content, uint8_t* keyed) {
    const int32_t style = control->controlTemplate->style;
    *keyed = 1;
    if (style == kStyleScrollVertical) {
        *content = MakeControlContent(DrawVerticalScrollBar, control);
    } else if (style == kStyleScrollHorizontal) {
        *content = MakeControlContent(DrawHorizontalScrollBar, control);
    } else {
        *content = MakeNothingContent();
    }
}

void InterfaceManager::InitListBox(DialogControl* control) {
    ControlTemplate* t = control->controlTemplate;
    control->state = kStateNormal;
    control->enabled = 1;
    control->value = -1;
    control->scrollOffset = 0;
    control->itemCount = 0;
    // Whole rows only: a height of 100 with rows of 30 gives 3. A row height of 0 or less gives 0
    // instead of dividing. The result goes into the template, which is why it is not const here.
    t->visibleRows = t->rowHeight > 0 ? t->height / t->rowHeight : 0;
}

void InterfaceManager::BuildListBoxContent(DialogControl* control, OverlayContent* content, uint8_t* keyed) {
    *content = MakeControlContent(DrawListBox, control);
    *keyed = 1;
}

// The label's text is copied on each build, so building again puts back the template's text and
// drops a later change.
void InterfaceManager::BuildLabelContent(DialogControl* control, OverlayContent* content, uint8_t* keyed) {
    control->state = kStateNormal;
    control->value = 0;
    if (control->text != nullptr) {
        CopyBoundedText(control->text, kControlTextSize, control->controlTemplate->labelText);
    }
    *content = MakeControlContent(DrawLabel, control);
    *keyed = 1;
}

void InterfaceManager::InitProgressBar(DialogControl* control) {
    control->value = 0;
    control->state = kStateNormal;
    control->enabled = 0;
}

void InterfaceManager::BuildProgressBarContent(DialogControl* control, OverlayContent* content, uint8_t* keyed) {
    const int32_t style = control->controlTemplate->style;
    *keyed = 1;
    if (style == kStyleProgressDownward) {
        *content = MakeControlContent(DrawProgressBarVertical, control);
    } else if (style == kStyleProgressRightward) {
        *content = MakeControlContent(DrawProgressBarHorizontal, control);
    } else {
        *content = MakeNothingContent();
    }
}

// The flag follows the coverage: colour and gradient fills cover the rectangle and get 0, while
// frames, bevels and empty content leave parts of what lies behind visible and get 1.
void InterfaceManager::BuildShapeContent(DialogControl* control, OverlayContent* content, uint8_t* keyed) {
    const ControlTemplate* t = control->controlTemplate;
    control->state = kStateNormal;
    switch (t->style) {
    case kStyleShapePixel:
        // Only a single pixel is filled; a larger one draws nothing rather than hiding its area.
        if (t->width <= 1 && t->height <= 1) {
            *content = MakeColourContent(t->colours[0]);
            *keyed = 0;
        } else {
            *content = MakeNothingContent();
            *keyed = 1;
        }
        break;
    case kStyleShapeOutline:
        *content = MakeControlContent(DrawShapeFrame, control);
        *keyed = 1;
        break;
    case kStyleShapeFilled:
        *content = MakeColourContent(t->colours[0]);
        *keyed = 0;
        break;
    case kStyleShapeBevel:
        *content = MakeControlContent(DrawShapeBevel, control);
        *keyed = 1;
        break;
    case kStyleShapeGradient:
        *content = MakeGradientContent(t->colours);
        *keyed = 0;
        break;
    default:
        *content = MakeNothingContent();
        *keyed = 1;
        break;
    }
}

// The switch only gathers numbers, since the kinds keep them in different template fields; the
// loading is shared below. A button asks for its normal, hover and disabled fonts at once,
// whatever its present state.
void InterfaceManager::LoadControlPictures(const DialogControl* control) const {
    const ControlTemplate* t = control->controlTemplate;
    if (mDevice == nullptr || t == nullptr) return;
    int32_t image = 0;
    int32_t fonts[3] = {0, 0, 0};
    switch (t->kind) {
    case kControlButton:
        image = t->image;
        fonts[0] = t->fontNormal;
        fonts[1] = t->fontHover;
        fonts[2] = t->fontDisabled;
        break;
    case kControlScrollBar:
        image = t->image;
        break;
    case kControlProgressBar:
        image = t->image;
        fonts[0] = t->font;
        break;
    case kControlEditBox:
    case kControlLabel:
        fonts[0] = t->font;
        break;
    case kControlListBox:
        image = t->backImage;
        fonts[0] = t->rowFont;
        fonts[1] = t->selectedFont;
        break;
    default:
        // A picture's image or animation is its overlay's content, which the device loads.
        break;
    }
    // Image numbers start at 1 and the count itself is valid: of 20 images, 20 is loaded while 0
    // and 21 are skipped.
    if (image > 0 && image <= mDevice->GetImageCount()) (void)mDevice->EnsureImage(image);
    // Entries the kind did not fill go through this loop as 0.
    for (const int32_t font : fonts) {
        (void)mDevice->EnsureFontImage(font);
        // A text too wide for its control is drawn in the narrow partner.
        (void)mDevice->EnsureFontImage(GetNarrowFont(font));
    }
}

void InterfaceManager::BuildPictureContent(DialogControl* control, OverlayContent* content, uint8_t* keyed) {
    const ControlTemplate* t = control->controlTemplate;
    control->state = kStateNormal;
    *keyed = 1;
    switch (t->style) {
    case kStylePictureImage:
        *content = MakeImageContent(t->image, t->sourceX, t->sourceY);
        break;
    // For this style the template's image field holds the number of an animation.
    case kStylePictureAnimation:
        *content = MakeAnimationContent(t->image);
        break;
    case kStylePictureOwnerDrawn:
        *content = MakeControlContent(DrawOwnerPicture, control);
        break;
    default:
        *content = MakeNothingContent();
        break;
    }
}
