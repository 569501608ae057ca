/*
 * Plays a text script as window input. Load turns each line, a time in milliseconds and a command,
 * into steps, and refuses the whole script at the first bad line. Poll then hands out at most one
 * due step per call, and only when the queue is empty and has a main window, so the game deals
 * with one input before the next comes. Deliver updates the held keys and buttons, which IsKeyDown
 * also reads, and posts the matching window message.
 */
#include "platform/win/ScriptedEventSource.h"

#include "platform/fs/PathTranslator.h"
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace {

// Bits of a key message's lParam in the Windows layout: Alt was held, the key was down before, the
// key is going up.
constexpr intptr_t kKeyAltContext = intptr_t{1} << 29;
constexpr intptr_t kKeyWasDown = intptr_t{1} << 30;
constexpr intptr_t kKeyReleasing = intptr_t{1} << 31;
// Each notch becomes a step of its own, so this bounds how many steps one line can add.
constexpr int kMaxWheelNotches = 100;

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Splits off the next blank-separated word; empty at the end of the line.
std::string_view NextWord(std::string_view& rest) {
    size_t start = 0;
    while (start < rest.size() && IsBlank(rest[start])) ++start;
    size_t end = start;
    while (end < rest.size() && !IsBlank(rest[end])) ++end;
    // A view into the script's text, not a copy; it is valid as long as that text is.
    std::string_view word = rest.substr(start, end - start);
    // The blank after the word stays at the front of rest. The text command depends on this to
    // tell its separator from the text.
    rest.remove_prefix(end);
    return word;
}

// Takes decimal, with an optional sign, or hexadecimal after 0x: "0x1B" gives 27. The whole word
// must be used up, so "12ms" fails, as does a value outside low to high. On failure *value is left
// alone.
bool ParseNumber(std::string_view word, int64_t low, int64_t high, int64_t* value) {
    int base = 10;
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X')) {
        base = 16;
        word.remove_prefix(2);
    } else if (!word.empty() && word[0] == '+') {
        word.remove_prefix(1);
    }
    int64_t parsed = 0;
    // from_chars accepts a minus but neither a plus nor a 0x prefix, hence the stripping above.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), parsed, base);
    if (word.empty() || error != std::errc() || end != word.data() + word.size()) return false;
    if (parsed < low || parsed > high) return false;
    *value = parsed;
    return true;
}

// One code point of well-formed UTF-8 (no overlongs, surrogates or values above U+10FFFF).
bool DecodeUtf8(std::string_view text, size_t* pos, uint32_t* code) {
    // The caller guarantees that *pos is inside the text. Both *pos and *code change only on
    // success.
    const uint8_t lead = static_cast<uint8_t>(text[*pos]);
    size_t length = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    if (lead < 0x80) {
        *code = lead;
        ++*pos;
        return true;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // The lead byte gives the length and the top bits; minimum is the smallest value that
        // needs this length and exposes overlong forms. Leads 0xC0 and 0xC1 could only start
        // overlong forms, so the range begins at 0xC2.
        length = 2; value = lead & 0x1F; minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3; value = lead & 0x0F; minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4; value = lead & 0x07; minimum = 0x10000;
    } else {
        return false;
    }
    if (*pos + length > text.size()) return false;
    for (size_t i = 1; i < length; ++i) {
        const uint8_t next = static_cast<uint8_t>(text[*pos + i]);
        if ((next & 0xC0) != 0x80) return false;
        // Each following byte adds six bits: E2 82 AC goes from 2 to 0x82 to 0x20AC.
        value = (value << 6) | (next & 0x3F);
    }
    // E0 80 80 has the right shape but yields 0, below 0x800, and is refused here.
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    *code = value;
    *pos += length;
    return true;
}

}  // namespace

bool ScriptedEventSource::Load(std::string_view text) {
    // Steps are gathered here and moved into mSteps only when every line has parsed, so a failed
    // load leaves an empty script, not half of one.
    std::vector<Step> steps;
    mSteps.clear();
    mNext = 0;
    mStarted = false;
    mError.clear();
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a line feed; then the rest of the text is the line and nothing
        // remains.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Scripts with CR LF line ends read the same; without this the CR would become part of the
        // last word or of the text.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string error;
        if (!ParseLine(line, steps, error)) {
            mError = "line " + std::to_string(lineNumber) + ": " + error;
            return false;
        }
    }
    mSteps = std::move(steps);
    return true;
}

bool ScriptedEventSource::LoadFile(const std::string& nativePath) {
    std::ifstream in(nativePath, std::ios::binary);
    if (!in) {
        mSteps.clear();
        mNext = 0;
        mError = "cannot open " + nativePath;
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (!Load(text.str())) {
        mError = nativePath + " " + mError;
        return false;
    }
    return true;
}

// Appends what one line asks for: nothing for a blank or '#' line, several steps for text, key and
// wheel. Steps added before an error are not taken back; Load throws the list away.
bool ScriptedEventSource::ParseLine(std::string_view line, std::vector<Step>& steps, std::string& error) const {
    std::string_view rest = line;
    const std::string_view timeWord = NextWord(rest);
    if (timeWord.empty() || timeWord[0] == '#') return true;
    int64_t time = 0;
    if (!ParseNumber(timeWord, 0, INT32_MAX, &time)) {
        error = "a time in milliseconds must come first";
        return false;
    }
    const uint32_t ms = static_cast<uint32_t>(time);
    const std::string_view command = NextWord(rest);

    if (command == "text") {
        // Exactly one blank separates the command from the text, so texts may start with blanks.
        if (rest.size() < 2 || !IsBlank(rest[0])) {
            error = "text needs characters";
            return false;
        }
        const std::string_view characters = rest.substr(1);
        for (size_t pos = 0; pos < characters.size();) {
            const size_t start = pos;
            uint32_t code = 0;
            if (!DecodeUtf8(characters, &pos, &code)) {
                error = "text is not UTF-8";
                return false;
            }
            const std::string_view character = characters.substr(start, pos - start);
            const std::string converted = PathTranslator::Utf8ToCp1252(character);
            // The conversion must give exactly one byte. A '?' counts as a failed conversion
            // unless the script itself has a '?' there.
            if (converted.size() != 1 || (converted[0] == '?' && code != '?')) {
                error = "character U+" + std::to_string(code) + " has no CP1252 code";
                return false;
            }
            // The cast through uint8_t keeps codes above 127 positive: the euro sign is 0x80 and
            // is stored as 128, not -128.
            steps.push_back(Step{ms, Kind::Char, static_cast<uint8_t>(converted[0]), 0, 0});
        }
        return true;
    }

    // The other commands take numbers only, so these are read before the command is known; a word
    // that is not a number is reported ahead of an unknown command.
    std::vector<int64_t> numbers;
    for (std::string_view word = NextWord(rest); !word.empty(); word = NextWord(rest)) {
        int64_t value = 0;
        if (!ParseNumber(word, INT32_MIN, INT32_MAX, &value)) {
            error = "'" + std::string(word) + "' is not a number";
            return false;
        }
        numbers.push_back(value);
    }
    // Has to pass before point or numbers[0] is used, because those index without checking the
    // count.
    auto wantCount = [&](size_t count) {
        if (numbers.size() == count) return true;
        error = std::string(command) + " takes " + std::to_string(count) + " number(s)";
        return false;
    };
    // Each coordinate must fit 16 bits, since MakeLParam puts both into one lParam.
    auto point = [&](size_t first, int* x, int* y) {
        for (size_t i = first; i < first + 2; ++i) {
            if (numbers[i] < 0 || numbers[i] > 0xFFFF) {
                error = "coordinates run from 0 to 65535";
                return false;
            }
        }
        *x = static_cast<int>(numbers[first]);
        *y = static_cast<int>(numbers[first + 1]);
        return true;
    };
    // The range matters later: Deliver uses the key as an index into mKeys.
    auto key = [&](int* virtualKey) {
        if (!wantCount(1)) return false;
        if (numbers[0] < 1 || numbers[0] > 254) {
            error = "virtual keys run from 1 to 254";
            return false;
        }
        *virtualKey = static_cast<int>(numbers[0]);
        return true;
    };

    struct ButtonCommand {
        std::string_view name;
        Kind kind;
        ClickTracker::Button button;
    };
    static constexpr ButtonCommand kButtons[] = {
        {"ldown", Kind::ButtonDown, ClickTracker::Button::Left},   {"lup", Kind::ButtonUp, ClickTracker::Button::Left},
        {"rdown", Kind::ButtonDown, ClickTracker::Button::Right},  {"rup", Kind::ButtonUp, ClickTracker::Button::Right},
        {"mdown", Kind::ButtonDown, ClickTracker::Button::Middle}, {"mup", Kind::ButtonUp, ClickTracker::Button::Middle},
    };
    for (const ButtonCommand& button : kButtons) {
        if (command != button.name) continue;
        int x = 0;
        int y = 0;
        if (!wantCount(2) || !point(0, &x, &y)) return false;
        steps.push_back(Step{ms, button.kind, static_cast<int>(button.button), x, y});
        return true;
    }

    int x = 0;
    int y = 0;
    int virtualKey = 0;
    if (command == "move") {
        if (!wantCount(2) || !point(0, &x, &y)) return false;
        steps.push_back(Step{ms, Kind::Move, 0, x, y});
    } else if (command == "wheel") {
        // The notches come first, so the point starts at index 1.
        if (!wantCount(3) || !point(1, &x, &y)) return false;
        if (numbers[0] == 0 || numbers[0] < -kMaxWheelNotches || numbers[0] > kMaxWheelNotches) {
            error = "wheel notches run from -100 to 100, not 0";
            return false;
        }
        const int sign = numbers[0] > 0 ? 1 : -1;
        // Multiplying by the sign gives the count: "wheel -3 100 200" adds three steps of -1 at
        // the same time and place.
        for (int64_t i = 0; i < numbers[0] * sign; ++i) steps.push_back(Step{ms, Kind::Wheel, sign, x, y});
    } else if (command == "keydown") {
        if (!key(&virtualKey)) return false;
        steps.push_back(Step{ms, Kind::KeyDown, virtualKey, 0, 0});
    } else if (command == "keyup") {
        if (!key(&virtualKey)) return false;
        steps.push_back(Step{ms, Kind::KeyUp, virtualKey, 0, 0});
    } else if (command == "key") {
        if (!key(&virtualKey)) return false;
        // Both steps carry the same time, but Poll still delivers them in separate calls, so the
        // game can see the key held in between.
        steps.push_back(Step{ms, Kind::KeyDown, virtualKey, 0, 0});
        steps.push_back(Step{ms, Kind::KeyUp, virtualKey, 0, 0});
    } else if (command == "activate") {
        if (!wantCount(1)) return false;
        if (numbers[0] != 0 && numbers[0] != 1) {
            error = "activate takes 0 or 1";
            return false;
        }
        steps.push_back(Step{ms, Kind::Activate, static_cast<int>(numbers[0]), 0, 0});
    } else if (command == "close") {
        if (!wantCount(0)) return false;
        steps.push_back(Step{ms, Kind::Close, 0, 0, 0});
    } else {
        error = command.empty() ? "a command must follow the time" : "unknown command '" + std::string(command) + "'";
        return false;
    }
    return true;
}

void ScriptedEventSource::Poll(MessageQueue& queue) {
    if (Finished()) return;
    const uint32_t now = PlatformTimeMs();
    if (!mStarted) {
        // Time zero is the first poll with steps left, not the loading. It is set before the
        // window check, so time spent waiting for the window counts.
        mStarted = true;
        mStartMs = now;
    }
    // A step that is due waits here while messages are pending, so a slow game delays the script
    // instead of piling up input.
    if (queue.PendingCount() != 0 || queue.MainWindow() == 0) return;
    const Step& step = mSteps[mNext];
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100 is
    // 512 ms.
    if (now - mStartMs < step.timeMs) return;
    ++mNext;
    Deliver(step, queue);
}

bool ScriptedEventSource::AltHeld() const {
    return Held(kVkMenu) || Held(kVkLMenu) || Held(kVkRMenu);
}

uintptr_t ScriptedEventSource::ModifierFlags() const {
    // mButtons already holds the kMk button bits, so it serves as the start value.
    uintptr_t flags = mButtons;
    if (Held(kVkShift) || Held(kVkLShift) || Held(kVkRShift)) flags |= kMkShift;
    if (Held(kVkControl) || Held(kVkLControl) || Held(kVkRControl)) flags |= kMkControl;
    return flags;
}

bool ScriptedEventSource::IsKeyDown(int virtualKey) const {
    switch (virtualKey) {
    case kVkLButton: return (mButtons & kMkLButton) != 0;
    case kVkRButton: return (mButtons & kMkRButton) != 0;
    case kVkMButton: return (mButtons & kMkMButton) != 0;
    // The plain modifier is down when either side is; a script's plain key counts as the left one.
    case kVkShift: return Held(kVkShift) || Held(kVkLShift) || Held(kVkRShift);
    case kVkControl: return Held(kVkControl) || Held(kVkLControl) || Held(kVkRControl);
    case kVkMenu: return AltHeld();
    // The left keys include the script's plain key; the right ones reach the default case and need
    // their own step.
    case kVkLShift: return Held(kVkLShift) || Held(kVkShift);
    case kVkLControl: return Held(kVkLControl) || Held(kVkControl);
    case kVkLMenu: return Held(kVkLMenu) || Held(kVkMenu);
    default: return Held(virtualKey);
    }
}

void ScriptedEventSource::Deliver(const Step& step, MessageQueue& queue) {
    const WindowHandle window = queue.MainWindow();
    // The scripted time, not the moment of delivery, so double clicks depend on the script alone:
    // presses at 100 and 250 are 150 ms apart however late they arrive.
    const uint32_t stepTime = mStartMs + step.timeMs;
    switch (step.kind) {
    case Kind::Move:
    case Kind::ButtonDown:
    case Kind::ButtonUp:
    case Kind::Wheel: {
        // Recorded before the message is posted, so the position already matches when the game
        // handles it.
        NotePointerPosition(step.x, step.y);
        uint32_t message = kWmMouseMove;
        uintptr_t wParam = 0;
        if (step.kind == Kind::ButtonDown || step.kind == Kind::ButtonUp) {
            const auto button = static_cast<ClickTracker::Button>(step.value);
            const uintptr_t flag = button == ClickTracker::Button::Left    ? kMkLButton
                                   : button == ClickTracker::Button::Right ? kMkRButton
                                                                           : kMkMButton;
            if (step.kind == Kind::ButtonDown) {
                mButtons |= flag;
                // mClicks picks the message from this press and what it remembers of earlier ones;
                // a release needs no such history.
                message = mClicks.Press(button, step.x, step.y, stepTime);
            } else {
                mButtons &= ~flag;
                message = ClickTracker::Release(button);
            }
        }
        // Read after the button state has changed, so a press carries its own button's flag and a
        // release does not.
        wParam = ModifierFlags();
        if (step.kind == Kind::Wheel) {
            message = kWmMouseWheel;
            // The flags go into the low half and the signed distance into the high half.
            wParam = MakeWParam(static_cast<int>(wParam), step.value * kWheelDelta);
        }
        queue.Post(window, message, wParam, MakeLParam(step.x, step.y));
        break;
    }
    case Kind::KeyDown:
    case Kind::KeyUp: {
        const bool down = step.kind == Kind::KeyDown;
        const bool altBefore = AltHeld();
        // Read before mKeys changes: a press of a key that is already held is a repeat.
        const bool repeat = Held(step.value);
        mKeys[step.value] = down;
        // A press looks at Alt after the change and a release before it, so pressing and releasing
        // Alt itself both count as system keys.
        const bool system = down ? AltHeld() : altBefore;
        intptr_t lParam = 1;
        if (system) lParam |= kKeyAltContext;
        // A key going up was down by definition, so a release sets both bits; a press sets the
        // first only when repeating.
        if (!down) lParam |= kKeyWasDown | kKeyReleasing;
        else if (repeat) lParam |= kKeyWasDown;
        const uint32_t message = down ? (system ? kWmSysKeyDown : kWmKeyDown) : (system ? kWmSysKeyUp : kWmKeyUp);
        queue.Post(window, message, static_cast<uintptr_t>(step.value), lParam);
        break;
    }
    case Kind::Char:
        queue.Post(window, kWmChar, static_cast<uintptr_t>(step.value), 1);
        break;
    case Kind::Activate:
        queue.Post(window, kWmActivateApp, static_cast<uintptr_t>(step.value), 0);
        break;
    case Kind::Close:
        // Sent as the system command that a close button gives, so the game's procedure still
        // decides what closing means.
        queue.Post(window, kWmSysCommand, kScClose, 0);
        break;
    }
}
