/*
 * Changes the state, value, text or picture of dialog controls and reports input to the dialogs'
 * callbacks. A typical operation looks its control up with FindControl, takes the screen lock,
 * stores the change and marks the overlay with Redraw, after which the drawing functions pick it
 * up. ApplyButtonState also keeps the manager's hovered and pressed buttons in step with the
 * state. Events are built on the stack and delivered synchronously, so a callback can change the
 * dialogs before the sender goes on.
 */
#include "engine/ui/InterfaceManager.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/ui/InterfaceOverlay.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"

#include <cstring>

namespace {

// A control without a template has no kind, so it counts neither as a button here nor as a label
// below.
bool IsButton(const DialogControl* control) {
    return control->controlTemplate != nullptr && control->controlTemplate->kind == kControlButton;
}

bool IsLabel(const DialogControl* control) {
    return control->controlTemplate != nullptr && control->controlTemplate->kind == kControlLabel;
}

// The buffer must hold kControlTextSize characters, which is what MakeControlBuffers allocates for
// texts.
void CopyControlText(char* buffer, const char* text) {
    CopyBoundedText(buffer, kControlTextSize, text);
}

}  // namespace

// ---- Helpers shared by the groups of files ----------------------------------------------------

void InterfaceManager::Redraw(const DialogControl* control) const {
    // A negative overlay means the control has none at the moment. Such a control, a null one or a
    // missing device is passed over silently, so callers need no tests of their own.
    if (control != nullptr && control->overlay >= 0 && mDevice != nullptr) {
        (void)mDevice->InvalidateOverlay(control->overlay);
    }
}

// Dialogs are compared by address. Besides finding the position in the list, this serves as the
// test of whether a dialog is open: -1 means it is not.
int32_t InterfaceManager::OpenDialogIndex(const DialogTemplate* dialog) const {
    for (int32_t i = 0; i < mOpenDialogCount; ++i) {
        if (mOpenDialogs[i] == dialog) return i;
    }
    return -1;
}

// Translates the input layer's modifier bits one by one into the event's bits; other input flags
// are dropped.
int32_t InterfaceManager::EventModifiers(int32_t flags) {
    int32_t modifiers = 0;
    if (flags & kInputModControl) modifiers |= kEventModControl;
    if (flags & kInputModShift) modifiers |= kEventModShift;
    if (flags & kInputModAlt) modifiers |= kEventModAlt;
    return modifiers;
}

void InterfaceManager::GetPointer(int32_t* x, int32_t* y) {
    int px = 0;
    int py = 0;
    (void)PlatformGetCursorPos(&px, &py);
    *x = px;
    *y = py;
}

// Without a dialog or a callback the event is dropped. The callback runs inside this call and may
// close the dialog, so a caller must not rely on the dialog or its controls still being in use
// afterwards.
void InterfaceManager::SendEvent(const DialogTemplate* dialog, int32_t kind, int32_t id, int32_t subIndex, int32_t x,
                                 int32_t y, int32_t localX, int32_t localY, int32_t modifiers, int32_t extra) const {
    if (dialog == nullptr || dialog->callback == nullptr) return;
    // The event is a local, so its address is good only for the duration of the callback. The time
    // is cut to 32 bits.
    InterfaceEvent event{kind, id, subIndex, x, y, localX, localY, modifiers,
                         static_cast<int32_t>(PlatformTimeMs()), extra};
    dialog->callback(&event);
}

void InterfaceManager::SendControlEvent(const DialogTemplate* dialog, const DialogControl* control, int32_t kind,
                                        int32_t x, int32_t y, int32_t modifiers, int32_t extra) const {
    if (dialog == nullptr || control == nullptr) return;
    // Local coordinates count from the control's top-left: with the pointer at x 130, the dialog
    // at 100 and the control at 20 within it, localX is 10.
    SendEvent(dialog, kind, control->templateId, control->subIndex, x, y, x - dialog->x - control->x,
              y - dialog->y - control->y, modifiers, extra);
}

void InterfaceManager::SendScreenEvent(int32_t kind, int32_t x, int32_t y, int32_t modifiers) const {
    if (mScreenCallback == nullptr) return;
    // A screen event belongs to no control, so its id and sub-index are 0. The backdrop starts at
    // 0, 0, which makes local and screen coordinates the same.
    InterfaceEvent event{kind, 0, 0, x, y, x, y, modifiers, static_cast<int32_t>(PlatformTimeMs()), 0};
    mScreenCallback(&event);
}

// ---- Buttons and the operations common to every kind -----------------------------------------
// The draw callbacks read what these operations store on the refresh thread, under gScreenMutex,
// so each holds it while it stores.

bool InterfaceManager::ApplyButtonState(DialogControl* control, int32_t state) {
    // The control must not be null; callers check that first. The state is stored before the
    // overlay is looked at, so a false result means the display could not follow, not that the
    // state was refused.
    GraphicsDevice::ScreenLockScope lock;
    control->state = state;
    if (state == kStateNormal || state == kStateHover || state == kStatePressed) control->enabled = 1;
    // States outside the two tests, such as hidden, leave the enabled flag as it was.
    if (state == kStateDisabled) control->enabled = 0;

    bool result = true;
    const ControlTemplate* t = control->controlTemplate;
    const int32_t style = t != nullptr ? t->style : -1;
    // An image strip shows one part of a picture held in the overlay's content, so a new state
    // moves the part's source row. With a height of 24, state 2 reads from row 48, while the
    // source column is kept.
    if (style == kStyleImageStrip && state >= kStateNormal && state <= kStateDisabled) {
        if (control->overlay < 0) {
            result = false;
        } else {
            OverlayContent content{};
            (void)mDevice->GetOverlayContent(control->overlay, &content);
            // The content is read, altered and written back so that everything but the source
            // position stays the same.
            SetImagePartSource(content, ImagePartSourceX(content), t->height * state);
            (void)mDevice->SetOverlayContent(control->overlay, content);
        }
    } else if (style != kStyleInvisibleButton) {
        // An invisible button has nothing to redraw, so for it a missing overlay is no failure;
        // for the remaining styles it is.
        if (control->overlay < 0) result = false;
        Redraw(control);
    }

    // A disabled or hidden button may no longer be the hovered or pressed one. The control and its
    // dialog are cleared as a pair, and no event is sent about it.
    if (state == kStateDisabled || state == kStateHidden) {
        if (mHoveredButton == control) {
            mHoveredButton = nullptr;
            mHoveredButtonDialog = nullptr;
        }
        if (mPressedButton == control) {
            mPressedButton = nullptr;
            mPressedButtonDialog = nullptr;
        }
    }
    return result;
}

bool InterfaceManager::SetButtonState(int32_t dialog, int32_t id, int32_t subIndex, int32_t state) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr) return false;
    // A state that is already set counts as success and skips the redraw and the hover and press
    // handling.
    if (control->state == state) return true;
    return ApplyButtonState(control, state);
}

bool InterfaceManager::SetButtonText(int32_t dialog, int32_t id, int32_t subIndex, const char* text) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr || !IsButton(control)) return false;
    // Without a text buffer there is nowhere to store the text, yet the call reports success;
    // SetLabelText reports failure in the same case.
    if (control->text == nullptr) return true;
    GraphicsDevice::ScreenLockScope lock;
    CopyControlText(control->text, text);
    // The text has already been stored here, so false means that it is not on display.
    if (control->overlay < 0) return false;
    Redraw(control);
    return true;
}

// Simpler than SetButtonState: it neither moves the source of an image strip nor clears the
// hovered and pressed buttons, and only the normal state sets the enabled flag.
bool InterfaceManager::SetControlState(int32_t dialog, int32_t id, int32_t subIndex, int32_t state) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr) return false;
    if (control->state == state) return true;
    GraphicsDevice::ScreenLockScope lock;
    control->state = state;
    if (state == kStateNormal) control->enabled = 1;
    if (state == kStateDisabled) control->enabled = 0;
    Redraw(control);
    return true;
}

// Stores and redraws even when the value is unchanged, and reports a control without an overlay as
// a failure although the value is kept. ChangeControlValue skips equal values and reports success
// in both cases.
bool InterfaceManager::SetControlValue(int32_t dialog, int32_t id, int32_t subIndex, int32_t value) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr) return false;
    GraphicsDevice::ScreenLockScope lock;
    control->value = value;
    if (control->overlay < 0) return false;
    Redraw(control);
    return true;
}

bool InterfaceManager::ChangeControlValue(int32_t dialog, int32_t id, int32_t subIndex, int32_t value) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr) return false;
    if (control->value != value) {
        GraphicsDevice::ScreenLockScope lock;
        control->value = value;
        Redraw(control);
    }
    return true;
}

int32_t InterfaceManager::GetControlValue(int32_t dialog, int32_t id, int32_t subIndex) {
    const DialogControl* control = FindControl(dialog, id, subIndex);
    // A control that cannot be found reads as 0, which a caller cannot tell from a real value of
    // 0.
    return control != nullptr ? control->value : 0;
}

int32_t InterfaceManager::PeekControlValue(int32_t dialog, int32_t id, int32_t subIndex) {
    return GetControlValue(dialog, id, subIndex);
}

bool InterfaceManager::StepControlValue(int32_t dialog, int32_t id, int32_t subIndex, int32_t delta,
                                        int32_t maximum) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr) return false;
    // The sum is taken in 64 bits so that it cannot overflow before it is limited: 95 plus 10 with
    // a maximum of 100 gives 105, stored as 100. The lower limit is applied last, so a negative
    // maximum ends in 0.
    int64_t value = static_cast<int64_t>(control->value) + delta;
    if (value > maximum) value = maximum;
    if (value < 0) value = 0;
    GraphicsDevice::ScreenLockScope lock;
    control->value = static_cast<int32_t>(value);
    Redraw(control);
    return true;
}

bool InterfaceManager::SelectRadioButton(int32_t dialog, int32_t group, int32_t subIndex) {
    DialogTemplate* found = GetDialog(dialog);
    if (found == nullptr) return false;
    // Held across the whole change, so the refresh thread does not draw the group between
    // switching the old button off and the new one on.
    GraphicsDevice::ScreenLockScope lock;
    DialogControl* chosen = nullptr;
    for (int32_t i = 0; i < found->controlCount; ++i) {
        DialogControl& control = found->controls[i];
        const ControlTemplate* t = control.controlTemplate;
        if (t == nullptr || t->kind != kControlButton || t->style != kStyleRadioButton || control.group != group) {
            continue;
        }
        if (control.value != 0) {
            // The wanted button is already on and the scan ends, which relies on at most one
            // button of a group being on.
            if (control.subIndex == subIndex) return true;
            control.value = 0;
            Redraw(&control);
        } else if (control.subIndex == subIndex && chosen == nullptr) {
            // If several buttons of the group share the sub-index, the first one found that is off
            // is taken.
            chosen = &control;
        }
    }
    // No button has this sub-index: whatever was on has been switched off, the group is left
    // without a choice, and the call still succeeds.
    if (chosen == nullptr) return true;
    chosen->value = 1;
    if (chosen->overlay < 0) return false;
    Redraw(chosen);
    return true;
}

bool InterfaceManager::SetControlPicture(int32_t dialog, int32_t id, int32_t subIndex, int32_t image) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr || control->controlTemplate == nullptr) return false;
    GraphicsDevice::ScreenLockScope lock;
    // The image goes into the template, not the control, so closing the dialog does not undo it.
    // It must be stored before LoadControlPictures runs for the control.
    control->controlTemplate->image = image;
    LoadControlPictures(control);
    Redraw(control);
    return true;
}

bool InterfaceManager::SetControlPictureOrigin(int32_t dialog, int32_t id, int32_t subIndex, int32_t x, int32_t y) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr) return false;
    // The origin is kept only in the overlay's content. Without an overlay there is nothing to
    // change, and the request is not remembered for later.
    if (control->overlay < 0) return true;
    OverlayContent content{};
    (void)mDevice->GetOverlayContent(control->overlay, &content);
    SetImagePartSource(content, x, y);
    (void)mDevice->SetOverlayContent(control->overlay, content);
    return true;
}

bool InterfaceManager::SetLabelText(int32_t dialog, int32_t id, int32_t subIndex, const char* text) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr || !IsLabel(control) || control->text == nullptr) return false;
    GraphicsDevice::ScreenLockScope lock;
    CopyControlText(control->text, text);
    Redraw(control);
    return true;
}

bool InterfaceManager::SetLabelAlignment(int32_t dialog, int32_t id, int32_t subIndex, int32_t alignment) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr || !IsLabel(control)) return false;
    GraphicsDevice::ScreenLockScope lock;
    // DrawLabel reads a label's value as its alignment, so SetControlValue on a label changes the
    // same thing.
    control->value = alignment;
    Redraw(control);
    return true;
}

bool InterfaceManager::HandleHotKeys(int32_t key) {
    // A callback may open or close dialogs: work from the list as it was, skipping what closed.
    DialogTemplate* dialogs[kMaxOpenDialogs];
    // The count is copied together with the list; a dialog opened by a callback is in neither and
    // does not get this key.
    const int32_t count = mOpenDialogCount;
    for (int32_t i = 0; i < count; ++i) dialogs[i] = mOpenDialogs[i];

    bool matched = false;
    for (int32_t d = 0; d < count; ++d) {
        DialogTemplate* dialog = dialogs[d];
        // A callback run for an earlier dialog may have closed this one.
        if (OpenDialogIndex(dialog) < 0) continue;
        for (int32_t i = 0; i < dialog->controlCount; ++i) {
            const DialogControl& control = dialog->controls[i];
            const ControlTemplate* t = control.controlTemplate;
            // A hot key of 0 means the button has none, so it is not matched even by a key of 0.
            if (t == nullptr || t->kind != kControlButton || t->hotKey == 0 ||
                static_cast<int32_t>(t->hotKey) != key) {
                continue;
            }
            matched = true;
            int32_t x = 0;
            int32_t y = 0;
            // A key has no position of its own, so the event carries the pointer's, and its local
            // coordinates may lie outside the button.
            GetPointer(&x, &y);
            if (t->style == kStyleCheckBox) {
                // The event carries the present value as its extra; the box is not switched here,
                // that is left to the callback.
                SendControlEvent(dialog, &control, kEventCheck, x, y, kEventModLeft, control.value);
            } else if (t->style == kStyleRadioButton) {
                // Sent directly because a radio event names the group as its id, where
                // SendControlEvent would send the control's template id.
                SendEvent(dialog, kEventRadio, control.group, control.subIndex, x, y, x - dialog->x - control.x,
                          y - dialog->y - control.y, kEventModLeft, control.subIndex);
            } else {
                SendControlEvent(dialog, &control, kEventClick, x, y, kEventModLeft, 0);
            }
            // One button per dialog answers a key. Stopping here also keeps the loop from touching
            // controls after the callback, which may have closed the dialog; the other open
            // dialogs still get their turn.
            break;
        }
    }
    return matched;
}
