/*
 * Turns a scroll bar's value into a thumb position and a point into a bar part, and changes value,
 * range and state on request or by key. The setters that take ids look the control up, refuse
 * anything that is not a scroll bar, and change it under the screen lock before asking for a
 * redraw. The value lives in the control, the range in its template. SetScrollValue and the key
 * handler pass a new value through SyncScrollPartner to a linked list box or edit box.
 */
#include "engine/ui/InterfaceManager.h"

#include "engine/gfx/GraphicsDevice.h"

#include <cstdio>

namespace {

bool IsScrollBar(const DialogControl* control) {
    return control != nullptr && control->controlTemplate != nullptr &&
           control->controlTemplate->kind == kControlScrollBar;
}

bool IsHorizontal(const ControlTemplate* t) { return t->style == kStyleScrollHorizontal; }

// The arrow cells are squares as wide as a vertical bar, as high as a horizontal one.
int32_t ArrowSize(const ControlTemplate* t) { return IsHorizontal(t) ? t->height : t->width; }
int32_t BarLength(const ControlTemplate* t) { return IsHorizontal(t) ? t->width : t->height; }

int32_t Clamp(int32_t value, int32_t minimum, int32_t maximum) {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

}  // namespace

// Returns how far the thumb lies beyond the first arrow cell. A vertical bar 16 wide and 116 high
// has 116 - 48 = 68 of travel; with a range of 0 to 9, value 5 gives 68 * 5 / 10 = 34.
int32_t InterfaceManager::GetThumbOffset(const DialogControl* scrollBar) {
    const ControlTemplate* t = scrollBar->controlTemplate;
    // A bar too short for its arrows and thumb has no travel: the thumb stays at the start.
    const int32_t travel = BarLength(t) - 3 * ArrowSize(t);
    if (travel <= 0) return 0;
    if (scrollBar->value <= t->minimum) return 0;
    if (scrollBar->value >= t->maximum) return travel;
    // The + 1 keeps inner values short of full travel: in that example value 8 gives 54, and 68 is
    // reached through the maximum test above. The 64-bit arithmetic keeps wide ranges from
    // overflowing.
    const int64_t span = static_cast<int64_t>(t->maximum) - t->minimum + 1;
    return static_cast<int32_t>(static_cast<int64_t>(travel) * (static_cast<int64_t>(scrollBar->value) - t->minimum) /
                                span);
}

// Takes a point relative to the control and returns a kRepeat part, or -1 outside the bar. The
// tests run from the start of the bar, so each relies on the ones before it. With size 16 by 116
// and thumb offset 34, the thumb covers 50 to 65 and the far arrow starts at 100.
int32_t InterfaceManager::GetScrollBarPart(const DialogControl* control, int32_t x, int32_t y) const {
    const ControlTemplate* t = control->controlTemplate;
    if (t == nullptr || x < 0 || y < 0 || x >= t->width || y >= t->height) return -1;
    const int32_t along = IsHorizontal(t) ? x : y;
    const int32_t arrow = ArrowSize(t);
    if (along < arrow) return kRepeatDecreaseArrow;
    if (along >= BarLength(t) - arrow) return kRepeatIncreaseArrow;
    const int32_t offset = GetThumbOffset(control);
    if (along < arrow + offset) return kRepeatPageDecrease;
    if (along < 2 * arrow + offset) return kRepeatThumb;
    return kRepeatPageIncrease;
}

bool InterfaceManager::ApplyScrollBarState(DialogControl* scrollBar, int32_t state) {
    const ControlTemplate* t = scrollBar->controlTemplate;
    const int32_t value = scrollBar->value;
    // A request for normal, or for an end the value is not at, is replaced by the state the value
    // implies. Value 4 in 0 to 9 asked for kStateAtMaximum becomes normal; with equal limits the
    // minimum test wins.
    if (state == kStateNormal || (state == kStateAtMinimum && value > t->minimum) ||
        (state == kStateAtMaximum && value < t->maximum)) {
        state = value <= t->minimum ? kStateAtMinimum : (value >= t->maximum ? kStateAtMaximum : kStateNormal);
    }
    if (scrollBar->state == state) return true;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    scrollBar->state = state;
    // The range test relies on states 4 to 8 being the consecutive pressed-part states. Hidden,
    // hover and pressed leave the enabled flag as it was.
    if (state == kStateNormal || (state >= kStatePageIncrease && state <= kStateDecreaseArrow) ||
        state == kStateAtMinimum || state == kStateAtMaximum) {
        scrollBar->enabled = 1;
    }
    if (state == kStateDisabled) scrollBar->enabled = 0;
    Redraw(scrollBar);
    return true;
}

void InterfaceManager::SetScrollBarRange(DialogControl* scrollBar, int32_t minimum, int32_t maximum,
                                         int32_t pageStep) {
    // The limits are written to the template, so every control that points at the same template
    // takes the new range.
    ControlTemplate* t = scrollBar->controlTemplate;
    t->minimum = minimum;
    t->maximum = maximum;
    t->pageStep = pageStep;
}

bool InterfaceManager::SetScrollBarState(int32_t dialog, int32_t id, int32_t subIndex, int32_t state) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (!IsScrollBar(control)) return false;
    return ApplyScrollBarState(control, state);
}

bool InterfaceManager::SetScrollValue(int32_t dialog, int32_t id, int32_t subIndex, int32_t value) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (!IsScrollBar(control)) return false;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    // The value is stored as given, without clamping; GetThumbOffset pins the thumb to an end for
    // a value outside the range.
    control->value = value;
    Redraw(control);
    SyncScrollPartner(control);
    return true;
}

bool InterfaceManager::SetScrollRange(int32_t dialog, int32_t id, int32_t subIndex, int32_t minimum,
                                      int32_t maximum, int32_t pageStep) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (!IsScrollBar(control)) return false;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    // Clamp and GetThumbOffset both expect minimum <= maximum, so reversed limits are swapped
    // before they are stored.
    if (minimum > maximum) {
        const int32_t swap = minimum;
        minimum = maximum;
        maximum = swap;
    }
    // A page step of -1 asks for a tenth of the range, rounded down: 0 to 250 gives 25, 0 to 5
    // gives 0.
    if (pageStep == -1) pageStep = static_cast<int32_t>((static_cast<int64_t>(maximum) - minimum) / 10);
    SetScrollBarRange(control, minimum, maximum, pageStep);
    control->value = Clamp(control->value, minimum, maximum);
    Redraw(control);
    return true;
}

void InterfaceManager::SyncScrollPartner(DialogControl* scrollBar) {
    DialogControl* partner = scrollBar != nullptr ? scrollBar->partner : nullptr;
    if (partner == nullptr || partner->controlTemplate == nullptr) return;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    const ControlTemplate* t = partner->controlTemplate;
    if (t->kind == kControlListBox) {
        if (partner->scrollOffset != scrollBar->value) {
            partner->scrollOffset = scrollBar->value;
            Redraw(partner);
        }
    } else if (t->kind == kControlEditBox) {
        // A number outside the edit box's own limits leaves its old text in place.
        if (scrollBar->value >= t->minNumber && scrollBar->value <= t->maxNumber && partner->text != nullptr) {
            std::snprintf(partner->text, kControlTextSize, "%d", static_cast<int>(scrollBar->value));
            Redraw(partner);
        }
    }
}

bool InterfaceManager::HandleScrollKeys(int32_t key) {
    bool taken = false;
    for (int32_t d = 0; d < mOpenDialogCount; ++d) {
        DialogTemplate* dialog = mOpenDialogs[d];
        DialogControl* bar = nullptr;
        for (int32_t i = 0; i < dialog->controlCount && bar == nullptr; ++i) {
            if (IsScrollBar(&dialog->controls[i])) bar = &dialog->controls[i];
        }
        // The first scroll bar in a dialog decides for the whole dialog: if it does not take keys,
        // later bars there are not tried.
        if (bar == nullptr || !bar->controlTemplate->keyboard) continue;
        const ControlTemplate* t = bar->controlTemplate;
        const bool vertical = t->style == kStyleScrollVertical;
        const bool horizontal = t->style == kStyleScrollHorizontal;
        if (!vertical && !horizontal) continue;
        // The step is worked out in 64 bits, so stepping past either end of the int32_t range
        // cannot wrap.
        const int64_t value = bar->value;
        int64_t next = value;
        bool fits = true;
        switch (key) {
        case kKeyUp: fits = vertical; next = value - 1; break;
        case kKeyDown: fits = vertical; next = value + 1; break;
        case kKeyLeft: fits = horizontal; next = value - 1; break;
        case kKeyRight: fits = horizontal; next = value + 1; break;
        // The page keys run in opposite directions: Page Up lowers a vertical bar's value but
        // raises a horizontal one's.
        case kKeyPageUp: next = vertical ? value - t->pageStep : value + t->pageStep; break;
        case kKeyPageDown: next = vertical ? value + t->pageStep : value - t->pageStep; break;
        case kKeyHome: next = t->minimum; break;
        case kKeyEnd: next = t->maximum; break;
        default: fits = false; break;
        }
        if (!fits) continue;
        // The key counts as taken even if the bar already stands at its limit and the value ends
        // up unchanged.
        taken = true;
        // Held to the end of this pass, so the unclamped value set first is replaced before the
        // refresh thread can draw it. The calls below take the same lock again, so it must allow
        // nesting on one thread.
        GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws the bar and its partner
        bar->value = static_cast<int32_t>(next < INT32_MIN ? INT32_MIN : (next > INT32_MAX ? INT32_MAX : next));
        Redraw(bar);
        SyncScrollPartner(bar);
        // Clamping comes before ApplyScrollBarState because that call picks the end states from
        // the value: Down at 9 in 0 to 9 goes to 10, back to 9, then to kStateAtMaximum.
        bar->value = Clamp(bar->value, t->minimum, t->maximum);
        Redraw(bar);
        (void)ApplyScrollBarState(bar, kStateNormal);
        SyncScrollPartner(bar);
    }
    return taken;
}
