/*
 * Turns mouse presses, releases, double clicks and moves into control states and interface events.
 * A press hit-tests the open dialogs and records what took it: a button, a scroll bar, or the
 * screen itself when no control was hit. Later moves and the release consult those records first,
 * so a held scroll bar or button keeps its claim when the pointer strays off it. The hovered
 * button is a separate record, used to send a hover event on a change rather than on each move.
 * For selections, toggles and scrolling the new value is stored before the event goes out, so a
 * callback already reads it.
 */
#include "engine/ui/InterfaceManager.h"

#include "engine/gfx/GraphicsDevice.h"

#include <cstdint>

// Callbacks run in the middle of these handlers and may open or close dialogs; CloseDialog
// clears the manager's references into a closing dialog, so every reference is read again after
// a callback instead of being kept in a local.
//
// The draw callbacks read a control's state and value on the refresh thread, under gScreenMutex,
// so the handlers store them under it too (ApplyButtonState does for buttons). The lock is not
// held across the event callbacks: they may run long, and the refresh thread keeps the pointer
// moving meanwhile.

namespace {

// Accepts null, and a control whose template was not found matches no kind, so callers can pass a
// hit or a remembered reference without testing it first.
bool IsKind(const DialogControl* control, int32_t kind) {
    return control != nullptr && control->controlTemplate != nullptr && control->controlTemplate->kind == kind;
}

// Style numbers are reused between kinds, so a style match means something only when the kind is
// known too. The pressed button is recorded only from button branches, so for it the style alone
// is enough.
bool IsStyle(const DialogControl* control, int32_t style) {
    return control != nullptr && control->controlTemplate != nullptr && control->controlTemplate->style == style;
}

// Looks at the enabled flag, not at the state; the two are separate fields, and other tests in
// these handlers read the state.
bool IsEnabledButton(const DialogControl* control) { return IsKind(control, kControlButton) && control->enabled; }

// Unlike the helpers above, this one reads the control directly, so the caller must have ruled out
// null.
bool IsHiddenOrDisabled(const DialogControl* control) {
    return control->state == kStateHidden || control->state == kStateDisabled;
}

// A state or value a draw callback reads.
void StoreDrawn(int32_t& field, int32_t value) {
    // The scope ends with this function, so a Redraw or an event sent after the store does not run
    // under this lock.
    GraphicsDevice::ScreenLockScope lock;
    field = value;
}

}  // namespace

// Returns the deepest-numbered control under the point and writes its dialog, or null for both
// when nothing is there. Disabled controls are still hit, so they shield what lies beneath them;
// hidden ones and those without a template are passed over.
DialogControl* InterfaceManager::HitTest(int32_t x, int32_t y, DialogTemplate** dialog) {
    DialogControl* best = nullptr;
    DialogTemplate* bestDialog = nullptr;
    int64_t bestDepth = 0;
    for (int32_t d = 0; d < mOpenDialogCount; ++d) {
        DialogTemplate* open = mOpenDialogs[d];
        if (!open->shown) continue;
        for (int32_t i = 0; i < open->controlCount; ++i) {
            DialogControl& control = open->controls[i];
            const ControlTemplate* t = control.controlTemplate;
            if (t == nullptr || !control.visible || control.state == kStateHidden) continue;
            // Summed in 64 bits so that large dialog and control offsets cannot overflow.
            const int64_t left = static_cast<int64_t>(open->x) + control.x;
            const int64_t top = static_cast<int64_t>(open->y) + control.y;
            // Both edges are inclusive: a control with left 100 and width 10 covers x from 100 to
            // 109. A width or height of zero can never be hit.
            if (x < left || x > left + t->width - 1 || y < top || y > top + t->height - 1) continue;
            // Dialog and control depth add up, so a control at 5 in a dialog at 10 (15) beats one
            // at 2 in a dialog at 12 (14). The comparison is strict, so on a tie the control found
            // first stays on top.
            const int64_t depth = static_cast<int64_t>(open->depth) + control.depth;
            if (best == nullptr || depth > bestDepth) {
                best = &control;
                bestDialog = open;
                bestDepth = depth;
            }
        }
    }
    if (dialog != nullptr) *dialog = bestDialog;
    return best;
}

// Tells the hovered button's dialog that nothing is hovered any more, with -1 in place of both
// control ids. It leaves the button's drawn state alone; callers that want it back to normal must
// apply that themselves.
void InterfaceManager::SendHoverEnded(int32_t x, int32_t y, int32_t modifiers) {
    if (mHoveredButton == nullptr) return;
    // The dialog is kept and the references are cleared before sending, so the callback finds no
    // hovered button and anything it sets afterwards is not overwritten.
    const DialogTemplate* dialog = mHoveredButtonDialog;
    mHoveredButton = nullptr;
    mHoveredButtonDialog = nullptr;
    SendEvent(dialog, kEventHover, -1, -1, x, y, x, y, modifiers, 0);
}

bool InterfaceManager::OnLeftButtonDown(int32_t x, int32_t y, int32_t flags) {
    const int32_t modifiers = EventModifiers(flags) | kEventModLeft;
    // Sent before the hit test, so that a dialog this callback opens or closes is already taken
    // into account when the target is looked up.
    SendScreenEvent(kEventLeftDown, x, y, modifiers);
    DialogTemplate* dialog = nullptr;
    DialogControl* control = HitTest(x, y, &dialog);
    // No control was hit, so the screen takes the press. The flag makes later moves screen drags
    // and the release a screen click.
    if (control == nullptr) {
        SendScreenEvent(kEventPress, x, y, modifiers);
        mScreenHoldsPointer = 1;
        return false;
    }
    const ControlTemplate* t = control->controlTemplate;
    const int32_t localX = x - dialog->x - control->x;
    const int32_t localY = y - dialog->y - control->y;

    // A button that is not enabled matches none of these branches: the press is swallowed without
    // reaching the screen as a press event.
    if (IsEnabledButton(control)) {
        // The previously hovered and previously pressed buttons go back to normal first, since the
        // references to them are about to be overwritten and nothing would reset them later.
        if (mHoveredButton != nullptr && mHoveredButton != control && mHoveredButton->state != kStateNormal) {
            (void)ApplyButtonState(mHoveredButton, kStateNormal);
        }
        if (mPressedButton != nullptr && mPressedButton != control && mPressedButton->state != kStateNormal) {
            (void)ApplyButtonState(mPressedButton, kStateNormal);
        }
        if (control->state != kStatePressed) (void)ApplyButtonState(control, kStatePressed);
        // The references are stored before the event below, so that closing the dialog from the
        // callback can still clear them.
        mPressedButton = control;
        mPressedButtonDialog = dialog;
        mHoveredButton = control;
        mHoveredButtonDialog = dialog;
        // Only this style reports the press itself; other buttons report when they are released.
        if (t->style == kStyleInvisibleButton) SendControlEvent(dialog, control, kEventPress, x, y, modifiers, 0);
    } else if (t->kind == kControlEditBox && control->state != kStateDisabled && control != mFocusedEdit) {
        // Only one edit box has the focus, so the old one is returned to normal and redrawn before
        // the new one takes over.
        if (mFocusedEdit != nullptr) {
            StoreDrawn(mFocusedEdit->state, kStateNormal);
            Redraw(mFocusedEdit);
        }
        (void)ApplyEditFocus(control, dialog, true);
    } else if (t->kind == kControlListBox && control->state != kStateDisabled) {
        if (t->rowHeight > 0) {
            // The scroll offset is in pixels, like localY: with offset 40, localY 25 and row
            // height 20, the row is 65 / 20 = 3. The check above keeps a zero row height out of
            // the division.
            const int64_t row = (static_cast<int64_t>(control->scrollOffset) + localY) / t->rowHeight;
            // A press below the last item, or on the row already selected, changes nothing and
            // sends no select event.
            if (row >= 0 && row != control->value && row < control->itemCount) {
                StoreDrawn(control->value, static_cast<int32_t>(row));
                Redraw(control);
                SendControlEvent(dialog, control, kEventSelect, x, y, modifiers, 0);
            }
        }
    } else if (t->kind == kControlScrollBar && control->state != kStateDisabled) {
        // The part under the pointer comes back as a repeat mode. A part that cannot move the bar,
        // such as the decrease arrow at the minimum, leaves state at -1 and the press is ignored.
        const int32_t part = GetScrollBarPart(control, localX, localY);
        const int32_t value = control->value;
        int32_t state = -1;
        int32_t mode = kRepeatNone;
        switch (part) {
        case kRepeatDecreaseArrow:
            if (value > t->minimum) {
                state = kStateDecreaseArrow;
                mode = kRepeatDecreaseArrow;
            }
            break;
        case kRepeatPageDecrease:
            if (value > t->minimum) {
                state = kStatePageDecrease;
                mode = kRepeatPageDecrease;
            }
            break;
        case kRepeatThumb: {
            // A bar with no travel cannot be dragged.
            const int32_t arrow = t->style == kStyleScrollHorizontal ? t->height : t->width;
            // Travel is the bar's length less three times its thickness: a horizontal bar 200 wide
            // and 16 high has 200 - 48 = 152 pixels. OnMouseMove uses the same formula, so the two
            // must be changed together.
            const int32_t length = t->style == kStyleScrollHorizontal ? t->width : t->height;
            if (length - 3 * arrow > 0) {
                state = kStateThumbDrag;
                mode = kRepeatThumb;
                // A drag is measured from this point and this value until the button is released.
                mDragStartX = x;
                mDragStartY = y;
                mDragStartValue = value;
            }
            break;
        }
        case kRepeatPageIncrease:
            if (value < t->maximum) {
                state = kStatePageIncrease;
                mode = kRepeatPageIncrease;
            }
            break;
        case kRepeatIncreaseArrow:
            if (value < t->maximum) {
                state = kStateIncreaseArrow;
                mode = kRepeatIncreaseArrow;
            }
            break;
        default:
            break;
        }
        if (state >= 0) {
            // The press itself does not change the bar's value; it records the mode and the bar
            // that OnMouseMove and OnLeftButtonUp go on to use.
            StoreDrawn(control->state, state);
            mRepeatMode = mode;
            mPressedScrollBar = control;
            mPressedScrollBarDialog = dialog;
            Redraw(control);
        }
    }
    return false;
}

// The steps run in a fixed order: screen event, end of hover, release of a scroll bar, screen
// click, invisible button, and only then a hit test for ordinary buttons.
bool InterfaceManager::OnLeftButtonUp(int32_t x, int32_t y, int32_t flags) {
    const int32_t plain = EventModifiers(flags);
    const int32_t modifiers = plain | kEventModLeft;
    SendScreenEvent(kEventLeftUp, x, y, modifiers);
    // Sent without the left-button bit, unlike the other events of this release.
    SendHoverEnded(x, y, plain);

    if (DialogControl* bar = mPressedScrollBar) {
        // A bar that was disabled while held keeps that look; its references are dropped all the
        // same.
        if (bar->state != kStateDisabled) {
            const ControlTemplate* t = bar->controlTemplate;
            // The resting state depends on the value reached. The maximum is tested first, so a
            // bar whose minimum and maximum are equal rests at the maximum state.
            const int32_t state = bar->value >= t->maximum   ? kStateAtMaximum
                                  : bar->value <= t->minimum ? kStateAtMinimum
                                                             : kStateNormal;
            if (state != bar->state) {
                StoreDrawn(bar->state, state);
                Redraw(bar);
            }
        }
        mPressedScrollBar = nullptr;
        mPressedScrollBarDialog = nullptr;
        mRepeatMode = kRepeatNone;
    }

    if (mScreenHoldsPointer) {
        // Cleared before the event, so the callback no longer sees the screen as holding the
        // pointer.
        mScreenHoldsPointer = 0;
        SendScreenEvent(kEventClick, x, y, modifiers);
    }

    // An invisible button gets its click wherever the pointer is released, as no hit test is made.
    // Screen coordinates therefore stand in for the control-relative ones.
    if (mPressedButton != nullptr && IsStyle(mPressedButton, kStyleInvisibleButton)) {
        DialogControl* button = mPressedButton;
        const DialogTemplate* dialog = mPressedButtonDialog;
        SendEvent(dialog, kEventClick, button->templateId, button->subIndex, x, y, x, y, modifiers, 0);
        if (button->state != kStateNormal) (void)ApplyButtonState(button, kStateNormal);
        // With the reference cleared, the hit test below finds no pressed button and cannot report
        // a second click for this release.
        mPressedButton = nullptr;
        mPressedButtonDialog = nullptr;
        mHoveredButton = nullptr;
        mHoveredButtonDialog = nullptr;
    }

    DialogTemplate* dialog = nullptr;
    DialogControl* control = HitTest(x, y, &dialog);
    if (control != nullptr && IsKind(control, kControlButton)) {
        if (mPressedButton == nullptr) return false;
        // Releasing over a different button cancels the press: the first button returns to normal
        // and neither gets a click.
        if (control != mPressedButton) {
            if (mPressedButton->state != kStateNormal) (void)ApplyButtonState(mPressedButton, kStateNormal);
            mPressedButton = nullptr;
            mPressedButtonDialog = nullptr;
            return false;
        }
        const int32_t style = control->controlTemplate->style;
        if (style == kStyleCheckBox) {
            // Any non-zero value counts as checked and becomes 0; 0 becomes 1.
            StoreDrawn(control->value, control->value != 0 ? 0 : 1);
            Redraw(control);
        } else if (style == kStyleRadioButton) {
            // Clears the group's previous choice. The search stays within this dialog, so equal
            // group numbers elsewhere do not interfere, and it stops at the first set button
            // because at most one per group is expected to be set.
            for (int32_t i = 0; i < dialog->controlCount; ++i) {
                DialogControl& other = dialog->controls[i];
                if (&other == control || !IsKind(&other, kControlButton) || !IsStyle(&other, kStyleRadioButton) ||
                    other.group != control->group || other.value == 0) {
                    continue;
                }
                StoreDrawn(other.value, 0);
                Redraw(&other);
                break;
            }
            // Clicking the button that is already chosen leaves it set and still sends the radio
            // event.
            StoreDrawn(control->value, 1);
            Redraw(control);
        }
        // The pointer is still over the button, so it goes to hover. The hovered reference was
        // cleared above, so the next move over it sends a fresh hover event.
        if (control->state != kStateHover) (void)ApplyButtonState(control, kStateHover);
        mPressedButton = nullptr;
        mPressedButtonDialog = nullptr;
        if (style == kStyleCheckBox) {
            SendControlEvent(dialog, control, kEventCheck, x, y, modifiers, control->value);
        } else if (style == kStyleRadioButton) {
            // Sent directly instead of through SendControlEvent, because a radio event carries the
            // group where others carry the template id, and the chosen sub-index as its value.
            SendEvent(dialog, kEventRadio, control->group, control->subIndex, x, y, x - dialog->x - control->x,
                      y - dialog->y - control->y, modifiers, control->subIndex);
        } else {
            SendControlEvent(dialog, control, kEventClick, x, y, modifiers, 0);
        }
        return false;
    }
    // Released away from any button: the press is dropped without a click.
    if (mPressedButton != nullptr) {
        if (mPressedButton->state != kStateNormal) (void)ApplyButtonState(mPressedButton, kStateNormal);
        mPressedButton = nullptr;
        mPressedButtonDialog = nullptr;
        if (control == nullptr) {
            mHoveredButton = nullptr;
            mHoveredButtonDialog = nullptr;
        }
    }
    return false;
}

// Acts on list boxes and on the bare screen; a double click on another kind of control is ignored.
bool InterfaceManager::OnLeftDoubleClick(int32_t x, int32_t y, int32_t flags) {
    const int32_t modifiers = EventModifiers(flags) | kEventModLeft;
    DialogTemplate* dialog = nullptr;
    DialogControl* control = HitTest(x, y, &dialog);
    if (control == nullptr) {
        SendScreenEvent(kEventDoubleClick, x, y, modifiers);
        return false;
    }
    const ControlTemplate* t = control->controlTemplate;
    if (t->kind != kControlListBox || control->state == kStateDisabled) return false;
    if (t->rowHeight > 0) {
        const int64_t row = (static_cast<int64_t>(control->scrollOffset) + y - dialog->y - control->y) / t->rowHeight;
        // A point below the last item keeps the current selection, yet the activate event below is
        // still sent. A row changed here is not announced by a select event of its own.
        if (row >= 0 && row < control->itemCount && row != control->value) {
            StoreDrawn(control->value, static_cast<int32_t>(row));
            Redraw(control);
        }
    }
    SendControlEvent(dialog, control, kEventActivate, x, y, modifiers, 0);
    return false;
}

bool InterfaceManager::OnRightButtonDown(int32_t x, int32_t y, int32_t flags) {
    const int32_t plain = EventModifiers(flags);
    const int32_t modifiers = plain | kEventModRight;
    SendScreenEvent(kEventRightDown, x, y, modifiers);
    DialogTemplate* dialog = nullptr;
    DialogControl* control = HitTest(x, y, &dialog);

    // A right press ends a left press that is still held on a button.
    auto dropPressed = [&]() {
        // The button is held in a local because the hover callback may clear mPressedButton, and
        // its state has to be reset afterwards either way.
        if (mPressedButton == nullptr) return;
        DialogControl* pressed = mPressedButton;
        SendHoverEnded(x, y, plain);
        if (pressed->state != kStateNormal) (void)ApplyButtonState(pressed, kStateNormal);
        mPressedButton = nullptr;
        mPressedButtonDialog = nullptr;
        mHoveredButton = nullptr;
        mHoveredButtonDialog = nullptr;
    };

    if (control != nullptr && IsKind(control, kControlButton)) {
        dropPressed();
        if (control->state == kStateDisabled) return false;
        SendControlEvent(dialog, control, kEventRightDown, x, y, modifiers, 0);
        SendControlEvent(dialog, control, kEventPress, x, y, modifiers, 0);
        // Either callback above may have closed the dialog or hidden the button. Recording it then
        // would leave a reference that closing the dialog had no chance to clear.
        if (OpenDialogIndex(dialog) >= 0 && control->visible) {
            // Recorded as pressed so that OnRightButtonUp can send the matching click.
            mPressedButton = control;
            mPressedButtonDialog = dialog;
            mHoveredButton = control;
            mHoveredButtonDialog = dialog;
        }
    } else if (control != nullptr && IsKind(control, kControlListBox) && control->state != kStateDisabled) {
        dropPressed();
        if (mScreenHoldsPointer) SendScreenEvent(kEventClick, x, y, modifiers);
        // Activates the list with its current selection; the row under the pointer is not selected
        // first.
        SendControlEvent(dialog, control, kEventActivate, x, y, modifiers, 0);
    } else if (control == nullptr) {
        dropPressed();
        SendScreenEvent(kEventPress, x, y, modifiers);
        mScreenHoldsPointer = 1;
    }
    return false;
}

bool InterfaceManager::OnRightButtonUp(int32_t x, int32_t y, int32_t flags) {
    const int32_t modifiers = EventModifiers(flags) | kEventModRight;
    SendScreenEvent(kEventRightUp, x, y, modifiers);
    if (mScreenHoldsPointer) {
        mScreenHoldsPointer = 0;
        SendScreenEvent(kEventClick, x, y, modifiers);
    }
    if (DialogControl* button = mPressedButton) {
        // The click goes to the button recorded by the press, wherever the pointer is now, so both
        // coordinate pairs are screen positions.
        SendEvent(mPressedButtonDialog, kEventClick, button->templateId, button->subIndex, x, y, x, y, modifiers, 0);
        if (button->state != kStateNormal && button->overlay >= 0) (void)ApplyButtonState(button, kStateNormal);
        mPressedButton = nullptr;
        mPressedButtonDialog = nullptr;
        mHoveredButton = nullptr;
        mHoveredButtonDialog = nullptr;
    }
    return false;
}

bool InterfaceManager::OnRightDoubleClick(int32_t, int32_t, int32_t) { return false; }

bool InterfaceManager::OnMouseMove(int32_t x, int32_t y, int32_t flags) {
    const int32_t modifiers = EventModifiers(flags);

    if (DialogControl* bar = mPressedScrollBar) {
        // While a bar is held, moves go no further than this block: no hovering and no move
        // events. Only a thumb drag follows the pointer; the arrow and page modes ignore movement.
        if (mRepeatMode != kRepeatThumb) return false;
        const ControlTemplate* t = bar->controlTemplate;
        const bool horizontal = t->style == kStyleScrollHorizontal;
        const int32_t arrow = horizontal ? t->height : t->width;
        const int32_t travel = (horizontal ? t->width : t->height) - 3 * arrow;
        // Keeps a zero or negative travel out of the division below.
        if (travel <= 0) return false;
        const int64_t along = horizontal ? static_cast<int64_t>(x) - mDragStartX : static_cast<int64_t>(y) - mDragStartY;
        // Computed from the start of the drag, so rounding does not build up from move to move.
        // With range 0 to 99, travel 152, start value 10 and a move of 38 pixels: 38 * 100 / 152 +
        // 10 = 35. The 64-bit product cannot overflow before the clamp.
        int64_t value = along * (static_cast<int64_t>(t->maximum) - t->minimum + 1) / travel + mDragStartValue;
        if (value < t->minimum) value = t->minimum;
        if (value > t->maximum) value = t->maximum;
        // Several pixels can map to one value; such moves cause no redraw and no event.
        if (value != bar->value) {
            StoreDrawn(bar->value, static_cast<int32_t>(value));
            Redraw(bar);
            SendControlEvent(mPressedScrollBarDialog, bar, kEventScroll, x, y, modifiers, bar->value);
            SyncScrollPartner(bar);
        }
        return false;
    }

    DialogTemplate* dialog = nullptr;
    DialogControl* control = HitTest(x, y, &dialog);
    if (control == nullptr) {
        if (mPressedButton != nullptr) {
            // A held button dragged off into empty space shows its hover look and stays recorded,
            // so coming back presses it again.
            if (mPressedButton->state != kStateHover) (void)ApplyButtonState(mPressedButton, kStateHover);
        } else if (mHoveredButton != nullptr) {
            if (mHoveredButton->state != kStateNormal) (void)ApplyButtonState(mHoveredButton, kStateNormal);
            mHoveredButton = nullptr;
            mHoveredButtonDialog = nullptr;
        }
        // Over empty space the screen gets either a drag or a move. Over a control, further down,
        // it can get both.
        if (mScreenHoldsPointer) {
            SendScreenEvent(kEventDrag, x, y, modifiers);
        } else if (mScreen != nullptr && mScreen->moveEvents) {
            SendScreenEvent(kEventMove, x, y, modifiers);
        }
        return false;
    }

    // A held button captures the pointer: other controls neither light up nor receive events until
    // it is released.
    if (mPressedButton != nullptr && control != mPressedButton) return false;

    if (!IsEnabledButton(control)) {
        // Since other controls were turned away above, a pressed button here means that the held
        // button itself has lost its enabled flag.
        if (mPressedButton != nullptr) {
            if (mPressedButton->state != kStateHover) (void)ApplyButtonState(mPressedButton, kStateHover);
        } else if (mHoveredButton != nullptr) {
            DialogControl* hovered = mHoveredButton;
            const DialogTemplate* hoveredDialog = mHoveredButtonDialog;
            if (hovered->state != kStateNormal) (void)ApplyButtonState(hovered, kStateNormal);
            mHoveredButton = nullptr;
            mHoveredButtonDialog = nullptr;
            SendEvent(hoveredDialog, kEventHover, -1, -1, x, y, x, y, modifiers, 0);
        }
    } else if (control == mPressedButton) {
        const int32_t shown = dialog == mPressedButtonDialog ? kStatePressed : kStateHover;
        if (control->state != shown) (void)ApplyButtonState(control, shown);
        // If the button is still hidden or disabled after the state change it is let go, so the
        // release finds nothing pressed and sends no click.
        if (mPressedButton != nullptr && IsHiddenOrDisabled(mPressedButton)) {
            mPressedButton = nullptr;
            mPressedButtonDialog = nullptr;
            mHoveredButton = nullptr;
            mHoveredButtonDialog = nullptr;
        }
    } else if (mHoveredButton != nullptr && mHoveredButton != control) {
        // A hidden or disabled button must keep its state; setting it to normal would make it look
        // usable again. The hover event for the new button also serves as the end of the old
        // hover.
        if (!IsHiddenOrDisabled(mHoveredButton)) (void)ApplyButtonState(mHoveredButton, kStateNormal);
        if (control->state != kStateHover) (void)ApplyButtonState(control, kStateHover);
        mHoveredButton = control;
        mHoveredButtonDialog = dialog;
        SendControlEvent(dialog, control, kEventHover, x, y, modifiers, 0);
    } else if (mHoveredButton == control) {
        // Still on the same button: the look is restored if something changed it, but the hover
        // event is not repeated.
        if (control->state != kStateHover) (void)ApplyButtonState(control, kStateHover);
    } else if (!mScreenHoldsPointer) {
        if (control->state != kStateHover) (void)ApplyButtonState(control, kStateHover);
        mHoveredButton = control;
        mHoveredButtonDialog = dialog;
        SendControlEvent(dialog, control, kEventHover, x, y, modifiers, 0);
    }

    if (mPressedButton != nullptr && IsStyle(mPressedButton, kStyleInvisibleButton)) {
        // The hover callback may have closed the dialog under the pointer, so it is looked up
        // again before the drag is reported.
        if (OpenDialogIndex(dialog) >= 0) {
            SendEvent(mPressedButtonDialog, kEventDrag, control->templateId, control->subIndex, x, y,
                      x - dialog->x - control->x, y - dialog->y - control->y, modifiers, 0);
        }
    } else if (mScreenHoldsPointer) {
        SendScreenEvent(kEventDrag, x, y, modifiers);
    }

    if (mScreen != nullptr && mScreen->moveEvents) SendScreenEvent(kEventMove, x, y, modifiers);
    // Works on a copy, because a callback can change the table of open dialogs during the loop.
    // Each entry is checked to be still open before it is used, and a dialog opened by one of
    // these callbacks does not get this move.
    DialogTemplate* dialogs[kMaxOpenDialogs];
    const int32_t count = mOpenDialogCount;
    for (int32_t i = 0; i < count; ++i) dialogs[i] = mOpenDialogs[i];
    for (int32_t i = 0; i < count; ++i) {
        if (OpenDialogIndex(dialogs[i]) < 0 || !dialogs[i]->moveEvents) continue;
        SendEvent(dialogs[i], kEventMove, 0, 0, x, y, x, y, modifiers, 0);
    }
    return false;
}
