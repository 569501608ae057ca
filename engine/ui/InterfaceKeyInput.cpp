/*
 * Turns wheel, key and timer input into control changes and events. A key goes to the focused edit
 * box if there is one, then to the scroll keys, the hot keys, and finally the screen and the open
 * dialogs that ask for keys. The wheel acts on the control under the pointer, while the timer
 * blinks the caret, sends hold and tick events and repeats a held scroll bar through
 * AutoRepeatScrollBar. The wheel and the timer share mPressedScrollBar and mRepeatMode. Event
 * handlers may close dialogs, so the loops over dialogs work on a copy of the list.
 */
#include "engine/ui/InterfaceManager.h"

#include "engine/gfx/GraphicsDevice.h"
#include "platform/win/PlatformClock.h"

#include <cstdint>

namespace {

// Accepts null, so a list box's partner can be tested without a check of its own.
bool IsKind(const DialogControl* control, int32_t kind) {
    return control != nullptr && control->controlTemplate != nullptr && control->controlTemplate->kind == kind;
}

// The step of a wheel notch or an arrow repeat: larger when a partner follows the bar.
int32_t WheelStep(const DialogControl* bar) { return bar->partner != nullptr ? 15 : 1; }
int32_t ArrowStep(const DialogControl* bar) { return bar->partner != nullptr ? 5 : 1; }

}  // namespace

bool InterfaceManager::OnMouseWheel(int32_t x, int32_t y, uint32_t value) {
    DialogTemplate* dialog = nullptr;
    DialogControl* control = HitTest(x, y, &dialog);
    if (control == nullptr) return false;
    // The value is unsigned, so a negative turn arrives as a very large number: -120 becomes
    // 4294967176 and counts as toward, while 120 itself does not.
    const bool toward = value > static_cast<uint32_t>(120);

    // One notch on a bar: false when it is already at the end it is turned toward.
    auto turn = [toward](DialogControl* bar) {
        GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws the bar
        const ControlTemplate* t = bar->controlTemplate;
        const int64_t step = WheelStep(bar);
        if (!toward) {
            if (bar->value <= t->minimum) return false;
            bar->value = static_cast<int32_t>(static_cast<int64_t>(bar->value) - step);
        } else {
            if (bar->value >= t->maximum) return false;
            bar->value = static_cast<int32_t>(static_cast<int64_t>(bar->value) + step);
        }
        return true;
    };

    if (IsKind(control, kControlScrollBar) && control->state != kStateDisabled) {
        // A bar already at its end is neither redrawn nor reported, and the result is true instead
        // of false.
        if (!turn(control)) return true;
        Redraw(control);
        mPressedScrollBar = control;
        mPressedScrollBarDialog = dialog;
        // The bar is remembered, but with kRepeatNone AutoRepeatScrollBar returns at its default
        // case, so a wheel turn does not start a repeat.
        mRepeatMode = kRepeatNone;
        SyncScrollPartner(control);
        int32_t px = 0;
        int32_t py = 0;
        GetPointer(&px, &py);
        SendEvent(dialog, kEventScroll, control->templateId, control->subIndex, px, py, px, py, 0, 0);
        return false;
    }
    if (IsKind(control, kControlListBox) && control->state != kStateDisabled) {
        // Over a list box the wheel turns the partner scroll bar, and SyncScrollPartner then
        // brings the list into line. Unlike a turn on the bar itself, this sends no scroll event
        // from here.
        DialogControl* bar = control->partner;
        if (!IsKind(bar, kControlScrollBar) || bar->state == kStateDisabled || bar->state == kStateHidden) return false;
        if (!turn(bar)) return true;
        Redraw(bar);
        mPressedScrollBar = bar;
        mPressedScrollBarDialog = dialog;
        mRepeatMode = kRepeatNone;
        SyncScrollPartner(bar);
        return false;
    }
    int32_t px = 0;
    int32_t py = 0;
    GetPointer(&px, &py);
    // Other controls, and disabled bars or lists, do not scroll; their dialog is told the
    // direction instead.
    SendEvent(dialog, toward ? kEventWheelToward : kEventWheelAway, control->templateId, control->subIndex, px, py, px,
              py, 0, 0);
    return false;
}

bool InterfaceManager::OnKeyDown(int32_t key, int32_t flags) {
    // Dialogs that the key opens put out the button lit under the pointer (PutOutLitButton).
    struct KeyScope {
        // A reference to the manager's counter. The destructor lowers it on each of the early
        // returns below, and a count rather than a flag stays right if keys are handled within
        // keys.
        int32_t& depth;
        explicit KeyScope(int32_t& d) : depth(d) { ++depth; }
        ~KeyScope() { --depth; }
        KeyScope(const KeyScope&) = delete;
        KeyScope& operator=(const KeyScope&) = delete;
    } scope(mKeysBeingHandled);
    // A focused edit box takes the key whatever it is, so neither scroll keys nor hot keys work
    // while typing.
    if (mFocusedEdit != nullptr) {
        OnEditKey(mFocusedEditDialog, mFocusedEdit, key);
        return false;
    }
    if (HandleScrollKeys(key)) return false;
    // Space is never tried as a hot key and goes on to the key events.
    if (key != kKeySpace && HandleHotKeys(key)) return false;

    const int32_t modifiers = EventModifiers(flags);
    int32_t x = 0;
    int32_t y = 0;
    GetPointer(&x, &y);
    if (mScreenCallback != nullptr && mScreen != nullptr && mScreen->keyEvents) {
        InterfaceEvent event{kEventKey, key, 0, x, y, x, y, modifiers, static_cast<int32_t>(PlatformTimeMs()), 0};
        mScreenCallback(&event);
    }
    DialogTemplate* dialogs[kMaxOpenDialogs];
    const int32_t count = mOpenDialogCount;
    // A handler may open or close dialogs while the key is passed round. From this copy, a dialog
    // opened meanwhile does not get the key.
    for (int32_t i = 0; i < count; ++i) dialogs[i] = mOpenDialogs[i];
    for (int32_t i = 0; i < count; ++i) {
        // The dialog must be found still open before its fields are read, so this test has to come
        // first.
        if (OpenDialogIndex(dialogs[i]) < 0 || !dialogs[i]->keyEvents) continue;
        SendEvent(dialogs[i], kEventKey, key, 0, x, y, x, y, modifiers, 0);
    }
    return false;
}

void InterfaceManager::AutoRepeatScrollBar(int32_t x, int32_t y, int32_t modifiers) {
    DialogControl* bar = mPressedScrollBar;
    DialogTemplate* dialog = mPressedScrollBarDialog;
    if (bar == nullptr || dialog == nullptr) return;
    const ControlTemplate* t = bar->controlTemplate;
    // The pointer is made relative to the bar: at x 130, with the dialog at 100 and the bar at 20
    // within it, the bar sees 10.
    const int32_t part = GetScrollBarPart(bar, x - dialog->x - bar->x, y - dialog->y - bar->y);
    const int64_t value = bar->value;

    // Steps the value and reports it; the event may close the dialog, so the bar is read again.
    auto step = [&](int64_t next) {
        {
            GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws the bar
            bar->value = static_cast<int32_t>(next);
        }
        Redraw(bar);
        // Sent after the lock's block has ended, so the handler does not run under it.
        SendControlEvent(dialog, bar, kEventScroll, x, y, modifiers, bar->value);
    };
    switch (mRepeatMode) {
    case kRepeatDecreaseArrow:
        // The repeat only pauses while the pointer is off the arrow; mRepeatMode is kept, so it
        // goes on when the pointer returns.
        if (part != kRepeatDecreaseArrow) return;
        if (value > t->minimum) step(value - ArrowStep(bar));
        break;
    case kRepeatPageDecrease:
        // Paging also goes on over the arrow on the same side, but not over any other part of the
        // bar.
        if (part != kRepeatDecreaseArrow && part != kRepeatPageDecrease) return;
        if (value > t->minimum) step(value - t->pageStep < t->minimum ? t->minimum : value - t->pageStep);
        break;
    case kRepeatPageIncrease:
        if (part != kRepeatPageIncrease && part != kRepeatIncreaseArrow) return;
        // A page that would pass the end stops on it: from 95, with a page of 10 and a maximum of
        // 100, the value becomes 100. The sum is made in 64 bits, so it cannot wrap before it is
        // compared.
        if (value < t->maximum) step(value + t->pageStep > t->maximum ? t->maximum : value + t->pageStep);
        break;
    case kRepeatIncreaseArrow:
        if (part != kRepeatIncreaseArrow) return;
        if (value < t->maximum) step(value + ArrowStep(bar));
        break;
    default:
        return;
    }
    const bool decreasing = mRepeatMode == kRepeatDecreaseArrow || mRepeatMode == kRepeatPageDecrease;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws the bar and its partner
    // The end state makes LookForState show that arrow disabled. It is set only once, to spare a
    // redraw on each further tick.
    if (decreasing && bar->value <= t->minimum && bar->state != kStateAtMinimum) {
        bar->state = kStateAtMinimum;
        Redraw(bar);
    } else if (!decreasing && bar->value >= t->maximum && bar->state != kStateAtMaximum) {
        bar->state = kStateAtMaximum;
        Redraw(bar);
    }
    SyncScrollPartner(bar);
}

bool InterfaceManager::OnTimerTick(int32_t flags) {
    int32_t screenX = 0;
    int32_t screenY = 0;
    GetPointer(&screenX, &screenY);
    // Screen coordinates are kept as they are when there is no device to convert them.
    int32_t x = screenX;
    int32_t y = screenY;
    if (mDevice != nullptr) mDevice->ScreenToClientPoint(screenX, screenY, &x, &y);
    ++mTickCount;
    const int32_t modifiers = EventModifiers(flags);
    // Pictures the refresh thread found missing (evicted, or drawn by a screen's own hook) are
    // loaded here, on the main thread.
    if (mDevice != nullptr) mDevice->LoadSkippedImages();

    // The caret blinks every fifth tick: 250 ms.
    if (mFocusedEdit != nullptr) {
        mCaretCounter = (mCaretCounter + 1) % 5;
        if (mCaretCounter == 0) {
            GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws the caret
            // Any value other than 1 becomes 1, so the phase settles on 0 or 1 whatever it held
            // before; CaretShows reads it.
            mFocusedEdit->value = mFocusedEdit->value == 1 ? 0 : 1;
            Redraw(mFocusedEdit);
        }
    }

    if (mScreenHoldsPointer) SendScreenEvent(kEventHold, x, y, modifiers);
    // Among pressed buttons, only the invisible style reports being held.
    if (mPressedButton != nullptr && mPressedButton->controlTemplate->style == kStyleInvisibleButton) {
        SendControlEvent(mPressedButtonDialog, mPressedButton, kEventHold, x, y, modifiers, 0);
    }
    AutoRepeatScrollBar(x, y, modifiers);

    if (mScreen != nullptr && mScreen->timerEvents) SendScreenEvent(kEventTick, x, y, modifiers);
    DialogTemplate* dialogs[kMaxOpenDialogs];
    const int32_t count = mOpenDialogCount;
    // As with keys, ticks go to a copy of the list, and dialogs closed by an earlier handler are
    // passed over.
    for (int32_t i = 0; i < count; ++i) dialogs[i] = mOpenDialogs[i];
    for (int32_t i = 0; i < count; ++i) {
        if (OpenDialogIndex(dialogs[i]) < 0 || !dialogs[i]->timerEvents) continue;
        SendEvent(dialogs[i], kEventTick, 0, 0, x, y, x, y, modifiers, 0);
    }
    return false;
}
