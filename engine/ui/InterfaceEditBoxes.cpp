/*
 * Changes edit boxes and handles the keys typed into them. The setters look a control up by
 * dialog, id and sub-index and return false unless it is an edit box. ApplyEditFocus records the
 * focused box and keeps its text in mEscapeCopy; OnEditKey edits the buffer in place, can put that
 * copy back, and drops the focus on Enter or Escape. A numeric box may have a scroll bar as
 * partner, which is given the same number and range. State that the refresh thread draws is
 * changed under the screen lock, and OnEditKey lets the lock go before it sends its event.
 */
#include "engine/ui/InterfaceManager.h"

#include "engine/gfx/GraphicsDevice.h"

#include <cstdlib>
#include <cstring>

namespace {

// The buffer holds 80 bytes with the terminator, whatever maximum the template asks for.
int32_t EditLimit(const ControlTemplate* t) {
    // With 80 bytes, a template maximum of 200 gives 79 and a maximum of 10 stays 10.
    return t->maxLength < kControlTextSize - 1 ? t->maxLength : kControlTextSize - 1;
}

// A decimal number as atoi reads it, saturated instead of overflowing.
int32_t ParseNumber(const char* text) {
    // Text without digits, such as an empty string or a lone "-", parses as 0; "99999999999"
    // becomes INT32_MAX, so a range check still sees it as too large.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

// The bound is fixed, so the destination must be a full buffer of kControlTextSize bytes.
void CopyText(char* destination, const char* source) {
    CopyBoundedText(destination, kControlTextSize, source);
}

// A true result also tells the caller that controlTemplate is not null, which the setters below
// rely on.
bool IsEditBox(const DialogControl* control) {
    return control->controlTemplate != nullptr && control->controlTemplate->kind == kControlEditBox;
}

}  // namespace

bool InterfaceManager::ApplyEditFocus(DialogControl* edit, DialogTemplate* dialog, bool focus) {
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    if (focus) {
        mFocusedEdit = edit;
        mFocusedEditDialog = dialog;
        edit->state = kStateHover;
        // This is the text that Escape restores, and that Enter restores in a numeric box left
        // empty or holding only "-".
        CopyText(mEscapeCopy, edit->text != nullptr ? edit->text : "");
        // Restarting the count gives a full five ticks before OnTimerTick next toggles the caret.
        mCaretCounter = 0;
    } else {
        mFocusedEdit = nullptr;
        mFocusedEditDialog = nullptr;
        edit->state = kStateNormal;
        mEscapeCopy[0] = '\0';
    }
    Redraw(edit);
    return true;
}

bool InterfaceManager::SetEditFocus(int32_t dialog, int32_t id, int32_t subIndex, uint8_t focus) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr || !IsEditBox(control)) return false;
    return ApplyEditFocus(control, GetDialog(dialog), focus != 0);
}

// Masking changes only what DrawEditBox paints. The buffer keeps the real text, and GetEditText
// still returns it.
bool InterfaceManager::SetEditMasked(int32_t dialog, int32_t id, int32_t subIndex, uint8_t masked) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr || !IsEditBox(control)) return false;
    {
        GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws the text
        control->masked = masked != 0 ? 1 : 0;
    }
    Redraw(control);
    return true;
}

// A null filter accepts every character. OnEditKey asks the filter only for boxes that are not
// numeric, and SetEditText does not ask it at all.
bool InterfaceManager::SetEditFilter(int32_t dialog, int32_t id, int32_t subIndex, bool (*acceptsCharacter)(char)) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr || !IsEditBox(control)) return false;
    control->acceptsCharacter = acceptsCharacter;
    return true;
}

bool InterfaceManager::SetEditState(int32_t dialog, int32_t id, int32_t subIndex, int32_t state) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr || !IsEditBox(control)) return false;
    // Setting the state it already has succeeds without a redraw and without touching the partner.
    if (control->state == state) return true;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    const ControlTemplate* t = control->controlTemplate;
    control->state = state;
    DialogControl* partner = t->numeric ? control->partner : nullptr;
    if (state == kStateNormal || state == kStateHover) {
        // Returning to normal or hover does not make a read-only box editable.
        control->enabled = t->readOnly ? 0 : 1;
        if (partner != nullptr) {
            Redraw(partner);
            (void)ApplyScrollBarState(partner, kStateNormal);
        }
    } else if (state == kStateDisabled) {
        control->enabled = 0;
        // A read-only box leaves its partner as it is when it is disabled.
        if (partner != nullptr && !t->readOnly) {
            Redraw(partner);
            (void)ApplyScrollBarState(partner, kStateDisabled);
        }
    }
    Redraw(control);
    return true;
}

bool InterfaceManager::SetEditText(int32_t dialog, int32_t id, int32_t subIndex, const char* text) {
    DialogControl* control = FindControl(dialog, id, subIndex);
    if (control == nullptr || !IsEditBox(control) || text == nullptr || control->text == nullptr) return false;
    const ControlTemplate* t = control->controlTemplate;
    // A text with no terminator in its first 80 bytes gives a length of 80 and is refused below,
    // so nothing is ever cut short silently.
    const size_t length = strnlen(text, kControlTextSize);
    if (length >= static_cast<size_t>(kControlTextSize) || static_cast<int64_t>(length) > t->maxLength) return false;
    GraphicsDevice::ScreenLockScope lock;  // the refresh thread draws what changes here
    if (t->numeric) {
        const int32_t number = ParseNumber(text);
        // The range is tested before anything is written, so a refused number leaves text, value
        // and partner unchanged.
        if (number < t->minNumber || number > t->maxNumber) return false;
        CopyText(control->text, text);
        control->value = number;
        if (DialogControl* partner = control->partner) {
            SetScrollBarRange(partner, t->minNumber, t->maxNumber, 1);
            partner->value = number;
            partner->state = kStateNormal;
            (void)ApplyScrollBarState(partner, kStateNormal);
            Redraw(partner);
        }
    } else {
        CopyText(control->text, text);
    }
    Redraw(control);
    return true;
}

// Returns the live buffer, not a copy, so later typing shows through the pointer. The kind is not
// checked here; the result is null when the control is not found.
const char* InterfaceManager::GetEditText(int32_t dialog, int32_t id, int32_t subIndex) {
    const DialogControl* control = FindControl(dialog, id, subIndex);
    return control != nullptr ? control->text : nullptr;
}

void InterfaceManager::OnEditKey(DialogTemplate* dialog, DialogControl* control, int32_t key) {
    const ControlTemplate* t = control->controlTemplate;
    char* text = control->text;
    bool enter = false;
    {
        // The refresh thread draws the text and state; the lock is let go before the event below.
        GraphicsDevice::ScreenLockScope lock;
        // This return and the other early ones in this block skip the event and the redraw at the
        // end; the lock is released by its destructor.
        if (t->readOnly) {
            control->enabled = 0;
            return;
        }
        if (text == nullptr) return;
        const size_t length = strnlen(text, kControlTextSize - 1);

        // Character codes are tested first, so the named keys below are reached only if their
        // codes lie outside 32 to 254.
        if (key >= 32 && key <= 254) {
            if (static_cast<int64_t>(length) >= EditLimit(t)) return;
            if (t->numeric) {
                char copy[kControlTextSize];
                CopyText(copy, text);
                const int32_t oldNumber = ParseNumber(copy);
                int32_t number = oldNumber;
                bool typed = false;
                if (key == '-') {
                    // A minus replaces the whole text and does not negate it. The partner keeps
                    // the old number until a digit follows: after "12", typing "-" shows "-" while
                    // the bar stays at 12.
                    CopyText(text, "-");
                    typed = true;
                } else if (key >= '0' && key <= '9') {
                    text[length] = static_cast<char>(key);
                    text[length + 1] = '\0';
                    // The digit is tried in the buffer itself and taken back if the number leaves
                    // the range. With a maximum of 100, typing 5 after "10" gives 105, so "10" is
                    // restored and the partner is given 10.
                    number = ParseNumber(text);
                    if (number < t->minNumber || number > t->maxNumber) {
                        CopyText(text, copy);
                        number = oldNumber;
                    }
                    typed = true;
                }
                if (typed && control->partner != nullptr) {
                    DialogControl* partner = control->partner;
                    SetScrollBarRange(partner, t->minNumber, t->maxNumber, 1);
                    partner->value = number;
                    Redraw(partner);
                    (void)ApplyScrollBarState(partner, kStateNormal);
                }
            } else if (control->acceptsCharacter == nullptr || control->acceptsCharacter(static_cast<char>(key))) {
                text[length] = static_cast<char>(key);
                text[length + 1] = '\0';
            }
        } else if (key == kKeyBackspace) {
            if (length > 0) text[length - 1] = '\0';
        } else if (key == kKeyEnter) {
            // A numeric box must not be left without a number, so the text from the time of focus
            // comes back before the partner reads it.
            if (t->numeric && (text[0] == '\0' || std::strcmp(text, "-") == 0)) CopyText(text, mEscapeCopy);
            if (t->numeric && control->partner != nullptr) {
                control->partner->value = ParseNumber(text);
                Redraw(control->partner);
            }
            control->state = kStateNormal;
            // The focus is dropped before the event goes out, so its handler already finds no
            // focused edit.
            mFocusedEdit = nullptr;
            mFocusedEditDialog = nullptr;
            enter = true;
        } else if (key == kKeyHome) {
            text[0] = '\0';
        } else if (key == kKeyEscape) {
            CopyText(text, mEscapeCopy);
            control->state = kStateNormal;
            mFocusedEdit = nullptr;
            mFocusedEditDialog = nullptr;
        }
    }

    int32_t x = 0;
    int32_t y = 0;
    GetPointer(&x, &y);
    SendEvent(dialog, kEventEditKey, control->templateId, control->subIndex, x, y, x, y, enter ? 1 : 0, key);
    Redraw(control);
}
