/*
 * Turns each SDL event into zero or more window messages, appended to the caller's list. Translate
 * filters by window and hands keys, text and window events to their own methods, while pointer
 * events are handled in place. It keeps the held modifier keys, the held buttons and the last
 * pointer position, and later messages are built from these, so events must be passed in the order
 * SDL gave them. ComputeLetterbox supplies the geometry for both directions of the pointer
 * mapping.
 */
#include "platform/win/SdlEventTranslator.h"

#include "platform/fs/PathTranslator.h"
#include "platform/win/KeyTable.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// lParam bits of key messages: repeat count 1, Alt held, key down before, key being released.
constexpr intptr_t kKeyRepeatOne = 1;
constexpr intptr_t kKeyAltContext = intptr_t{1} << 29;
constexpr intptr_t kKeyWasDown = intptr_t{1} << 30;
// A plain key release carries 1 plus bits 30 and 31, which is 0xC0000001.
constexpr intptr_t kKeyReleasing = intptr_t{1} << 31;

// A runaway wheel event must not flood the queue.
constexpr int kMaxWheelNotches = 10;

// The bits are those of the translator's private HeldKey enum, so the two must change together.
// Left and right have separate bits, so releasing one Shift while the other is held leaves Shift
// on.
uint8_t HeldKeyBit(int scancode) {
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT: return 1;
    case SDL_SCANCODE_RSHIFT: return 2;
    case SDL_SCANCODE_LCTRL: return 4;
    case SDL_SCANCODE_RCTRL: return 8;
    case SDL_SCANCODE_LALT: return 16;
    case SDL_SCANCODE_RALT: return 32;
    default: return 0;
    }
}

// False for other buttons, such as the side ones, with both outputs left untouched; the caller
// then drops the event.
bool ButtonOf(uint8_t sdlButton, ClickTracker::Button* button, uintptr_t* flag) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: *button = ClickTracker::Button::Left; *flag = kMkLButton; return true;
    case SDL_BUTTON_RIGHT: *button = ClickTracker::Button::Right; *flag = kMkRButton; return true;
    case SDL_BUTTON_MIDDLE: *button = ClickTracker::Button::Middle; *flag = kMkMButton; return true;
    default: return false;
    }
}

// Length of the UTF-8 sequence a lead byte starts (1 for stray bytes, which then map to nothing).
size_t Utf8SequenceLength(uint8_t lead) {
    if (lead < 0xC0) return 1;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    return 4;
}

}  // namespace

// The side that limits the scale fills the window and the other is derived from it, rounding down.
// For 640x480 in 1920x1080, 1920 * 480 exceeds 1080 * 640, so the height stays 1080, the width
// becomes 640 * 1080 / 480 = 1440, and x is (1920 - 1440) / 2 = 240.
LetterboxRect ComputeLetterbox(int windowWidth, int windowHeight, int logicalWidth, int logicalHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || logicalWidth <= 0 || logicalHeight <= 0) {
        // Without usable sizes the whole window is the area, which also keeps zero out of the
        // divisions below.
        return LetterboxRect{0, 0, std::max(windowWidth, 0), std::max(windowHeight, 0)};
    }
    int64_t width = windowWidth;
    int64_t height = windowHeight;
    // Compare the aspect ratios in integers: the narrower side decides the scale.
    if (int64_t{windowWidth} * logicalHeight <= int64_t{windowHeight} * logicalWidth) {
        height = int64_t{logicalHeight} * windowWidth / logicalWidth;
    } else {
        width = int64_t{logicalWidth} * windowHeight / logicalHeight;
    }
    return LetterboxRect{static_cast<int>((windowWidth - width) / 2), static_cast<int>((windowHeight - height) / 2),
                         static_cast<int>(width), static_cast<int>(height)};
}

void SdlEventTranslator::SetTarget(WindowHandle target, uint32_t sdlWindowId) {
    mTarget = target;
    mSdlWindowId = sdlWindowId;
    // A press meant for the previous target must not pair with the next one as a double click.
    mClicks.Reset();
}

void SdlEventTranslator::SetWindowSize(int width, int height) {
    mWindowWidth = width;
    mWindowHeight = height;
}

void SdlEventTranslator::SetLogicalSize(int width, int height) {
    mLogicalWidth = width;
    mLogicalHeight = height;
    // A smaller picture would otherwise leave the stored pointer outside it, and wheel messages
    // would carry that position.
    if (mHavePointer && width > 0 && height > 0) {
        mPointerX = std::clamp(mPointerX, 0, width - 1);
        mPointerY = std::clamp(mPointerY, 0, height - 1);
    }
}

void SdlEventTranslator::MapToLogical(int windowX, int windowY, int* x, int* y) const {
    if (mLogicalWidth <= 0 || mLogicalHeight <= 0) {
        *x = std::max(windowX, 0);
        *y = std::max(windowY, 0);
        return;
    }
    LetterboxRect area{0, 0, mLogicalWidth, mLogicalHeight};
    if (mWindowWidth > 0 && mWindowHeight > 0) {
        area = ComputeLetterbox(mWindowWidth, mWindowHeight, mLogicalWidth, mLogicalHeight);
    }
    // With a 640 wide picture shown at x 240 and 1440 wide, window x 960 gives (960 - 240) * 640 /
    // 1440 = 320, while x 100 in the left bar gives -62 and is clamped to 0.
    int64_t lx = area.width > 0 ? (int64_t{windowX} - area.x) * mLogicalWidth / area.width : 0;
    int64_t ly = area.height > 0 ? (int64_t{windowY} - area.y) * mLogicalHeight / area.height : 0;
    // Positions over the bars around the picture count as its nearest edge.
    *x = static_cast<int>(std::clamp<int64_t>(lx, 0, mLogicalWidth - 1));
    *y = static_cast<int>(std::clamp<int64_t>(ly, 0, mLogicalHeight - 1));
}

void SdlEventTranslator::LogicalToWindow(int x, int y, int* windowX, int* windowY) const {
    if (mLogicalWidth <= 0 || mLogicalHeight <= 0 || mWindowWidth <= 0 || mWindowHeight <= 0) {
        *windowX = x;
        *windowY = y;
        return;
    }
    // Doubling both sides adds half a logical pixel without fractions. For 640x480 in 1920x1080,
    // logical x 320 becomes 240 + 641 * 1440 / 1280 = 961, which MapToLogical turns back into 320.
    const LetterboxRect area = ComputeLetterbox(mWindowWidth, mWindowHeight, mLogicalWidth, mLogicalHeight);
    *windowX = area.x + static_cast<int>((int64_t{x} * 2 + 1) * area.width / (int64_t{mLogicalWidth} * 2));
    *windowY = area.y + static_cast<int>((int64_t{y} * 2 + 1) * area.height / (int64_t{mLogicalHeight} * 2));
}

bool SdlEventTranslator::PointerPosition(int* x, int* y) const {
    if (!mHavePointer) return false;
    *x = mPointerX;
    *y = mPointerY;
    return true;
}

void SdlEventTranslator::SetPointerPosition(int x, int y) {
    mHavePointer = true;
    mPointerX = x;
    mPointerY = y;
}

uintptr_t SdlEventTranslator::ModifierFlags() const {
    uintptr_t flags = mButtons;
    if (mHeldKeys & (kLeftShift | kRightShift)) flags |= kMkShift;
    if (mHeldKeys & (kLeftControl | kRightControl)) flags |= kMkControl;
    return flags;
}

void SdlEventTranslator::Add(std::vector<WindowMessage>& out, uint32_t message, uintptr_t wParam,
                             intptr_t lParam) const {
    out.push_back(WindowMessage{mTarget, message, wParam, lParam, 0});
}

void SdlEventTranslator::Translate(const SDL_Event& event, std::vector<WindowMessage>& out) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (IsForUs(event.key.windowID)) TranslateKey(event, out);
        break;
    case SDL_TEXTINPUT:
        if (IsForUs(event.text.windowID)) TranslateText(event.text.text, out);
        break;
    case SDL_MOUSEMOTION:
        if (!IsForUs(event.motion.windowID)) break;
        MapToLogical(event.motion.x, event.motion.y, &mPointerX, &mPointerY);
        mHavePointer = true;
        Add(out, kWmMouseMove, ModifierFlags(), MakeLParam(mPointerX, mPointerY));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        ClickTracker::Button button;
        uintptr_t flag = 0;
        if (!IsForUs(event.button.windowID) || !ButtonOf(event.button.button, &button, &flag)) break;
        MapToLogical(event.button.x, event.button.y, &mPointerX, &mPointerY);
        mHavePointer = true;
        uint32_t message = 0;
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            // The button set changes before ModifierFlags is read, so a lone left press carries
            // kMkLButton and its release carries 0.
            mButtons |= flag;
            // The event's own timestamp is used, so a slow poll does not stretch the time between
            // two presses.
            message = mClicks.Press(button, mPointerX, mPointerY, event.button.timestamp);
        } else {
            mButtons &= ~flag;
            message = ClickTracker::Release(button);
        }
        Add(out, message, ModifierFlags(), MakeLParam(mPointerX, mPointerY));
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (!IsForUs(event.wheel.windowID)) break;
        int notches = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
        notches = std::clamp(notches, -kMaxWheelNotches, kMaxWheelNotches);
        // One message per notch: the game reads any delta other than +120 as toward the user.
        const int delta = notches > 0 ? kWheelDelta : -kWheelDelta;
        for (int i = 0; i < std::abs(notches); ++i) {
            // The signed delta goes in the high word: with Control held, a notch toward the user
            // is 0xFF880008. The position is the last one stored by a pointer event or a warp,
            // since this branch reads none from the wheel event.
            Add(out, kWmMouseWheel, MakeWParam(static_cast<int>(ModifierFlags()), delta),
                MakeLParam(mPointerX, mPointerY));
        }
        break;
    }
    case SDL_WINDOWEVENT:
        if (IsForUs(event.window.windowID)) TranslateWindowEvent(event, out);
        break;
    case SDL_QUIT:
        Add(out, kWmSysCommand, kScClose, 0);
        break;
    default:
        break;
    }
}

void SdlEventTranslator::TranslateKey(const SDL_Event& event, std::vector<WindowMessage>& out) {
    const SDL_Keysym& key = event.key.keysym;
    const bool down = event.type == SDL_KEYDOWN;
    // Read before mHeldKeys changes, because Alt's own release clears its bit. If Alt is let go
    // first, a following F4 release finds the bit clear and is an ordinary kWmKeyUp.
    const bool altBefore = AltHeld();
    if (const uint8_t bit = HeldKeyBit(key.scancode)) {
        mHeldKeys = down ? (mHeldKeys | bit) : (mHeldKeys & ~bit);
    }
    const int virtualKey = KeyTable::VirtualKeyForSdlKey(key.sym, key.scancode, (key.mod & KMOD_NUM) != 0);
    // The modifier bit is already stored by now, so it stays right even for a key that has no
    // virtual key and sends no message.
    if (virtualKey == 0) return;
    // A key pressed with Alt held, and Alt's own press, are system keys; on release the state
    // before the release decides, so letting go of Alt is a system key too.
    const bool system = down ? AltHeld() : altBefore;
    intptr_t lParam = kKeyRepeatOne;
    if (system) lParam |= kKeyAltContext;
    if (!down) lParam |= kKeyWasDown | kKeyReleasing;
    else if (event.key.repeat) lParam |= kKeyWasDown;
    const uint32_t message = down ? (system ? kWmSysKeyDown : kWmKeyDown) : (system ? kWmSysKeyUp : kWmKeyUp);
    Add(out, message, static_cast<uintptr_t>(virtualKey), lParam);
}

void SdlEventTranslator::TranslateText(const char* text, std::vector<WindowMessage>& out) {
    // The length is bounded by SDL's fixed array, so a text filling it without a terminator is not
    // read past its end.
    const std::string_view all(text, strnlen(text, sizeof(SDL_TextInputEvent::text)));
    for (size_t pos = 0; pos < all.size();) {
        // A sequence cut off by the end of the text is shortened to what is left. The bytes C3 A9
        // are taken as one character and give the single CP1252 code E9.
        const size_t length = std::min(Utf8SequenceLength(static_cast<uint8_t>(all[pos])), all.size() - pos);
        const std::string_view character = all.substr(pos, length);
        pos += length;
        const std::string converted = PathTranslator::Utf8ToCp1252(character);
        // '?' is also what a character without a CP1252 byte becomes; only a real '?' is kept.
        if (converted.size() != 1 || (converted[0] == '?' && character != "?")) continue;
        const uint8_t byte = static_cast<uint8_t>(converted[0]);
        if (byte < 0x20 || byte == 0x7F) continue;
        Add(out, kWmChar, byte, 1);
    }
}

void SdlEventTranslator::TranslateWindowEvent(const SDL_Event& event, std::vector<WindowMessage>& out) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        Add(out, kWmActivateApp, 1, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // Done even when mKeepActive hides the loss, so a press before it and one after the return
        // make no double click.
        mClicks.Reset();
        if (!mKeepActive) Add(out, kWmActivateApp, 0, 0);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        Add(out, kWmPaint, 0, 0);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        Add(out, kWmSysCommand, kScClose, 0);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        SetWindowSize(event.window.data1, event.window.data2);
        break;
    case SDL_WINDOWEVENT_LEAVE: {
        if (!mHavePointer || mLogicalWidth <= 0 || mLogicalHeight <= 0) break;
        // The last motion event is usually a few pixels short of the edge the pointer left by;
        // put it on that edge so edge scrolling sees it there.
        const int right = mLogicalWidth - 1;
        const int bottom = mLogicalHeight - 1;
        const int toLeft = mPointerX;
        const int toRight = right - mPointerX;
        const int toTop = mPointerY;
        const int toBottom = bottom - mPointerY;
        // In a 640x480 picture a pointer last seen at (636, 200) is 3 from the right edge and at
        // least 200 from the others, so it moves to (639, 200). On a tie the order of the tests
        // decides: left, right, top, bottom.
        const int nearest = std::min({toLeft, toRight, toTop, toBottom});
        if (nearest == toLeft) mPointerX = 0;
        else if (nearest == toRight) mPointerX = right;
        else if (nearest == toTop) mPointerY = 0;
        else mPointerY = bottom;
        Add(out, kWmMouseMove, ModifierFlags(), MakeLParam(mPointerX, mPointerY));
        break;
    }
    default:
        break;
    }
}
