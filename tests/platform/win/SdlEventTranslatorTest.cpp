/*
 * Checks how SDL events become the window messages the game expects: pointer, wheel, key, text and
 * window events. Small builders make SDL events for one window, the fixture runs a list of them
 * through one translator, and the resulting messages are compared with an expected list. The
 * translator remembers held buttons, modifiers, the last press and the pointer position, so the
 * order of events in a list matters and Reset gives a clean start. A final test without the
 * fixture sends a close event the whole way, through the queue and the window procedure to quit.
 */
#include "platform/win/MessageQueue.h"
#include "platform/win/PlatformClock.h"
#include "platform/win/PlatformWindow.h"
#include "platform/win/SdlEventTranslator.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The message target and the SDL window ID have different values, so mixing the two up would fail
// the tests.
constexpr WindowHandle kTarget = 5;
constexpr uint32_t kWindowId = 3;

// Starts from an event filled with zeros, as the other builders do, so a field that isn't set has
// a known value.
SDL_Event Motion(int x, int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.windowID = kWindowId;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// The time is in milliseconds and is what double clicks are measured with, not the platform clock.
SDL_Event Button(bool down, uint8_t button, int x, int y, uint32_t time) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.windowID = kWindowId;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.timestamp = time;
    return event;
}

// Num Lock is on unless a case says otherwise, so keypad keys give digits by default.
SDL_Event Key(bool down, SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mod = KMOD_NUM, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = kWindowId;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    event.key.keysym.mod = mod;
    return event;
}

// Copying one byte less than the buffer holds leaves the last zero of the cleared event in place,
// so the text stays terminated even if it is cut.
SDL_Event Text(const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    event.text.windowID = kWindowId;
    std::strncpy(event.text.text, utf8, sizeof(event.text.text) - 1);
    return event;
}

// A flipped wheel reports its direction reversed, so the translator must turn the sign back: one
// notch of 1 with the flag counts as -1.
SDL_Event Wheel(int y, bool flipped = false) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.windowID = kWindowId;
    event.wheel.y = y;
    event.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    return event;
}

// A different window ID makes an event that the translator has to ignore.
SDL_Event WindowEvent(SDL_WindowEventID id, uint32_t windowId = kWindowId) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = windowId;
    event.window.event = id;
    return event;
}

SDL_Event Quit() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// The parts of a message that the cases compare. The target window is checked in Run instead.
struct Expected {
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

bool operator==(const Expected& a, const Expected& b) {
    return a.message == b.message && a.wParam == b.wParam && a.lParam == b.lParam;
}

// GoogleTest prints mismatches with this, in hexadecimal so that flags and packed coordinates can
// be read. The stream belongs to the caller, so it is set back to decimal.
std::ostream& operator<<(std::ostream& out, const Expected& m) {
    return out << "{0x" << std::hex << m.message << ", 0x" << m.wParam << ", 0x" << m.lParam << std::dec << "}";
}

// Holds one translator whose window and logical picture have the same size, so pointer coordinates
// pass through unchanged unless a test resizes the window.
class SdlEventTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }

    void Reset() {
        // A new object drops held buttons, modifiers and the last press, which would otherwise
        // leak from one case into the next. It also loses its target and sizes, so these must be
        // set again.
        mTranslator = SdlEventTranslator();
        mTranslator.SetTarget(kTarget, kWindowId);
        mTranslator.SetLogicalSize(800, 600);
        mTranslator.SetWindowSize(800, 600);
    }

    // Sends the events through the same translator in order, collecting all messages in one list;
    // an event may add none, one or several.
    std::vector<WindowMessage> Run(const std::vector<SDL_Event>& events) {
        std::vector<WindowMessage> out;
        for (const SDL_Event& event : events) mTranslator.Translate(event, out);
        for (const WindowMessage& message : out) EXPECT_EQ(message.window, kTarget);
        return out;
    }

    // Message, wParam and lParam; key messages' lParam flags are compared apart.
    std::vector<Expected> Plain(const std::vector<SDL_Event>& events) {
        std::vector<Expected> plain;
        for (const WindowMessage& message : Run(events)) {
            // The character message's number lies within the range of the key messages, so it is
            // taken out by hand and keeps its lParam in the comparison.
            const bool key = message.message >= kWmKeyDown && message.message <= kWmSysKeyUp && message.message != kWmChar;
            plain.push_back(Expected{message.message, message.wParam, key ? 0 : message.lParam});
        }
        return plain;
    }

    SdlEventTranslator mTranslator;
};

// A press counts as a double click if the same button went down at most 500 ms earlier and close
// by: 1000 to 1500 ms and 3 pixels off pairs, while 501 ms or 5 pixels doesn't. A completed pair
// is used up, so in a run of quick presses the third is single and the fourth double again. A
// press of another button in between also breaks the pair.
TEST_F(SdlEventTranslatorTest, PointerSequences) {
    const intptr_t at10 = MakeLParam(10, 10);
    const intptr_t at13 = MakeLParam(13, 13);
    const intptr_t at15 = MakeLParam(15, 10);
    // Events go in as one sequence; the expected list holds all messages they cause, so an extra
    // message fails as much as a missing one.
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<Expected> expected;
    };
    // Flags show the state after the event, so a press includes its own button and a release
    // doesn't. Wheel messages hold a signed 120 per notch in the high word, 0x0078 up and 0xFF88
    // down, and Wheel(2) gives two of them. A wheel event has no position here, so its message
    // takes the one from the last motion.
    const std::vector<Case> cases = {
        {"double click within 500 ms and 4 pixels",
         {Button(true, SDL_BUTTON_LEFT, 10, 10, 1000), Button(false, SDL_BUTTON_LEFT, 10, 10, 1100),
          Button(true, SDL_BUTTON_LEFT, 13, 13, 1500), Button(false, SDL_BUTTON_LEFT, 13, 13, 1550)},
         {{kWmLButtonDown, kMkLButton, at10}, {kWmLButtonUp, 0, at10},
          {kWmLButtonDblClk, kMkLButton, at13}, {kWmLButtonUp, 0, at13}}},
        {"second press 501 ms later",
         {Button(true, SDL_BUTTON_LEFT, 10, 10, 1000), Button(false, SDL_BUTTON_LEFT, 10, 10, 1100),
          Button(true, SDL_BUTTON_LEFT, 10, 10, 1501)},
         {{kWmLButtonDown, kMkLButton, at10}, {kWmLButtonUp, 0, at10}, {kWmLButtonDown, kMkLButton, at10}}},
        {"second press 5 pixels away",
         {Button(true, SDL_BUTTON_LEFT, 10, 10, 1000), Button(false, SDL_BUTTON_LEFT, 10, 10, 1050),
          Button(true, SDL_BUTTON_LEFT, 15, 10, 1100)},
         {{kWmLButtonDown, kMkLButton, at10}, {kWmLButtonUp, 0, at10}, {kWmLButtonDown, kMkLButton, at15}}},
        {"third quick press starts over",
         {Button(true, SDL_BUTTON_LEFT, 10, 10, 1000), Button(false, SDL_BUTTON_LEFT, 10, 10, 1050),
          Button(true, SDL_BUTTON_LEFT, 10, 10, 1100), Button(false, SDL_BUTTON_LEFT, 10, 10, 1150),
          Button(true, SDL_BUTTON_LEFT, 10, 10, 1200), Button(false, SDL_BUTTON_LEFT, 10, 10, 1250),
          Button(true, SDL_BUTTON_LEFT, 10, 10, 1300)},
         {{kWmLButtonDown, kMkLButton, at10}, {kWmLButtonUp, 0, at10}, {kWmLButtonDblClk, kMkLButton, at10},
          {kWmLButtonUp, 0, at10}, {kWmLButtonDown, kMkLButton, at10}, {kWmLButtonUp, 0, at10},
          {kWmLButtonDblClk, kMkLButton, at10}}},
        {"right and middle double clicks",
         {Button(true, SDL_BUTTON_RIGHT, 10, 10, 1000), Button(false, SDL_BUTTON_RIGHT, 10, 10, 1050),
          Button(true, SDL_BUTTON_RIGHT, 10, 10, 1100), Button(false, SDL_BUTTON_RIGHT, 10, 10, 1150),
          Button(true, SDL_BUTTON_MIDDLE, 10, 10, 1200), Button(true, SDL_BUTTON_MIDDLE, 10, 10, 1250)},
         {{kWmRButtonDown, kMkRButton, at10}, {kWmRButtonUp, 0, at10}, {kWmRButtonDblClk, kMkRButton, at10},
          {kWmRButtonUp, 0, at10}, {kWmMButtonDown, kMkMButton, at10},
          {kWmMButtonDblClk, kMkMButton, at10}}},
        {"a press of another button breaks the pair",
         {Button(true, SDL_BUTTON_LEFT, 10, 10, 1000), Button(true, SDL_BUTTON_RIGHT, 10, 10, 1050),
          Button(true, SDL_BUTTON_LEFT, 10, 10, 1100)},
         {{kWmLButtonDown, kMkLButton, at10}, {kWmRButtonDown, kMkLButton | kMkRButton, at10},
          {kWmLButtonDown, kMkLButton | kMkRButton, at10}}},
        {"flags after the event, with Shift and Control",
         {Key(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT), Motion(1, 2), Button(true, SDL_BUTTON_LEFT, 1, 2, 0),
          Key(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL), Motion(3, 4), Key(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT),
          Button(false, SDL_BUTTON_LEFT, 3, 4, 10), Key(false, SDL_SCANCODE_RCTRL, SDLK_RCTRL), Motion(5, 6)},
         {{kWmKeyDown, kVkShift, 0}, {kWmMouseMove, kMkShift, MakeLParam(1, 2)},
          {kWmLButtonDown, kMkShift | kMkLButton, MakeLParam(1, 2)}, {kWmKeyDown, kVkControl, 0},
          {kWmMouseMove, kMkLButton | kMkShift | kMkControl, MakeLParam(3, 4)}, {kWmKeyUp, kVkShift, 0},
          {kWmLButtonUp, kMkControl, MakeLParam(3, 4)}, {kWmKeyUp, kVkControl, 0},
          {kWmMouseMove, 0, MakeLParam(5, 6)}}},
        {"wheel notches of 120 in the high word, flags in the low word",
         {Motion(7, 8), Wheel(1), Wheel(-1), Key(true, SDL_SCANCODE_LCTRL, SDLK_LCTRL), Wheel(2), Wheel(1, true)},
         {{kWmMouseMove, 0, MakeLParam(7, 8)}, {kWmMouseWheel, 0x00780000, MakeLParam(7, 8)},
          {kWmMouseWheel, 0xFF880000, MakeLParam(7, 8)}, {kWmKeyDown, kVkControl, 0},
          {kWmMouseWheel, 0x00780000 | kMkControl, MakeLParam(7, 8)},
          {kWmMouseWheel, 0x00780000 | kMkControl, MakeLParam(7, 8)},
          {kWmMouseWheel, 0xFF880000 | kMkControl, MakeLParam(7, 8)}}},
        {"other buttons and other windows give nothing",
         {Button(true, SDL_BUTTON_X1, 1, 1, 0), [] { SDL_Event e = Motion(1, 1); e.motion.windowID = 9; return e; }()},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a press at the end of one case could pair with the first press of the next.
        Reset();
        EXPECT_EQ(Plain(c.events), c.expected);
    }
}

TEST_F(SdlEventTranslatorTest, PointerMapsThroughTheLetterboxAndClampsToThePicture) {
    // 800x600 on a 1920x1080 desktop: scaled to 1440x1080, bars of 240 pixels left and right.
    const LetterboxRect box = ComputeLetterbox(1920, 1080, 800, 600);
    // The scale is the smaller of 1920 / 800 = 2.4 and 1080 / 600 = 1.8, so the width is 800 * 1.8
    // = 1440 and each bar is (1920 - 1440) / 2 = 240.
    EXPECT_EQ(box.x, 240);
    EXPECT_EQ(box.y, 0);
    EXPECT_EQ(box.width, 1440);
    EXPECT_EQ(box.height, 1080);
    const LetterboxRect tall = ComputeLetterbox(800, 1000, 800, 600);
    // Here the width is the limit: the scale is 1 and (1000 - 600) / 2 = 200 is left above the
    // picture.
    EXPECT_EQ(tall.y, 200);
    EXPECT_EQ(tall.height, 600);

    // Only the window grows; the logical size stays 800x600 from Reset, so the translator now has
    // to scale.
    mTranslator.SetWindowSize(1920, 1080);
    struct Case {
        int windowX;
        int windowY;
        int x;
        int y;
    };
    // Window positions and the logical ones they must give. At (100, 500) x lies in the left bar
    // and becomes 0, and 500 / 1.8 = 277.8 is cut to 277. At (1679, 1079), the picture's last
    // pixel, 1439 / 1.8 = 799.4 gives 799. Anything beyond is held at 799 and 599, so the game
    // gets no position outside its picture.
    const Case cases[] = {
        {240, 0, 0, 0}, {100, 500, 0, 277}, {960, 540, 400, 300}, {1679, 1079, 799, 599}, {1919, 2000, 799, 599},
        {-5, -5, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.windowX << "," << c.windowY);
        const std::vector<Expected> got = Plain({Motion(c.windowX, c.windowY)});
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(LowWord(got[0].lParam), c.x);
        EXPECT_EQ(HighWord(got[0].lParam), c.y);
    }
    int windowX = 0;
    int windowY = 0;
    // The way back adds the bar after scaling: 400 * 1.8 + 240 = 960 and 300 * 1.8 = 540.
    mTranslator.LogicalToWindow(400, 300, &windowX, &windowY);
    EXPECT_EQ(windowX, 960);
    EXPECT_EQ(windowY, 540);
}

// SDL's leave event carries no position, so the translator starts from the last motion and moves
// that point to the edge it is closest to. From (795, 300) the right edge is 4 pixels away and
// every other edge is farther, so x becomes 799 and y stays.
TEST_F(SdlEventTranslatorTest, LeavingPutsThePointerOnTheNearestEdge) {
    struct Case {
        int x;
        int y;
        int edgeX;
        int edgeY;
    };
    const Case cases[] = {{5, 300, 0, 300}, {795, 300, 799, 300}, {400, 3, 400, 0}, {400, 590, 400, 599}};
    for (const Case& c : cases) {
        // Each case needs its own last position and nothing held, as the expected flags are 0.
        Reset();
        const std::vector<Expected> got = Plain({Motion(c.x, c.y), WindowEvent(SDL_WINDOWEVENT_LEAVE)});
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[1], (Expected{kWmMouseMove, 0, MakeLParam(c.edgeX, c.edgeY)}));
    }
}

TEST_F(SdlEventTranslatorTest, KeysBecomeVirtualKeysAndAltMakesSystemKeys) {
    // Twelve events give eleven messages, because the last key has no virtual key and is dropped.
    // The two KP_7 presses differ only in the Num Lock bit of their modifiers and become a digit
    // and Home.
    const std::vector<Expected> got = Plain({
        Key(true, SDL_SCANCODE_Q, SDLK_a),  // the A key of a French keyboard
        Key(false, SDL_SCANCODE_Q, SDLK_a),
        Key(true, SDL_SCANCODE_1, SDLK_AMPERSAND),  // a digit key whose symbol is not a digit
        Key(true, SDL_SCANCODE_LALT, SDLK_LALT),
        Key(true, SDL_SCANCODE_A, SDLK_a),
        Key(false, SDL_SCANCODE_A, SDLK_a),
        Key(true, SDL_SCANCODE_F4, SDLK_F4),
        Key(false, SDL_SCANCODE_LALT, SDLK_LALT),
        Key(true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER),
        Key(true, SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NUM),
        Key(true, SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE),
        Key(true, SDL_SCANCODE_INTERNATIONAL1, SDLK_UNKNOWN),
    });
    // The press and the release of Alt are system messages themselves, and keys in between become
    // system messages too. F4 stays an ordinary system key press here; turning it into a close is
    // left to the window procedure.
    const std::vector<Expected> expected = {
        {kWmKeyDown, 'A', 0},         {kWmKeyUp, 'A', 0},          {kWmKeyDown, '1', 0},
        {kWmSysKeyDown, kVkMenu, 0},  {kWmSysKeyDown, 'A', 0},     {kWmSysKeyUp, 'A', 0},
        {kWmSysKeyDown, kVkF4, 0},    {kWmSysKeyUp, kVkMenu, 0},   {kWmKeyDown, kVkReturn, 0},
        {kWmKeyDown, kVkNumpad7, 0},  {kWmKeyDown, kVkHome, 0},
    };
    EXPECT_EQ(got, expected);
}

// The low bits of lParam hold a repeat count of 1. Bit 29 means that Alt is down, bit 30 that the
// key was down before this message, and bit 31 that it is being released.
TEST_F(SdlEventTranslatorTest, KeyFlagsTellRepeatsReleasesAndAlt) {
    const std::vector<WindowMessage> got = Run({
        Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN),
        Key(true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NUM, true),
        Key(false, SDL_SCANCODE_RETURN, SDLK_RETURN),
        Key(true, SDL_SCANCODE_RALT, SDLK_RALT),
    });
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].message, kWmKeyDown);
    EXPECT_EQ(got[0].lParam, 1);
    EXPECT_EQ(got[1].message, kWmKeyDown);
    // A repeat has bit 30 set because the key was already down; the first press above doesn't.
    EXPECT_EQ(got[1].lParam, 1 | (intptr_t{1} << 30));
    EXPECT_EQ(got[2].message, kWmKeyUp);
    // A release has both bits: the key was down before and is now up.
    EXPECT_EQ(got[2].lParam, 1 | (intptr_t{1} << 30) | (intptr_t{1} << 31));
    EXPECT_EQ(got[3].message, kWmSysKeyDown);
    // The press of Alt already counts Alt as down, so bit 29 is set on its own message.
    EXPECT_EQ(got[3].lParam, 1 | (intptr_t{1} << 29));
}

TEST_F(SdlEventTranslatorTest, TextArrivesAsCp1252Characters) {
    struct Case {
        const char* utf8;
        std::vector<uintptr_t> characters;
    };
    // The bytes are written as hex escapes, which run on as long as hex digits follow, so a letter
    // from a to f right after one would be read as part of it. The 'y' and '?' used here end the
    // escape.
    const Case cases[] = {
        {"a", {'a'}},
        {"\xC3\xA9", {0xE9}},                         // é
        {"\xE2\x82\xAC", {0x80}},                     // €
        {"\xC5\x93?", {0x9C, '?'}},                   // œ and a real question mark
        {"x\xE6\x97\xA5y", {'x', 'y'}},               // a character without a CP1252 code is dropped
        {" \xC3\x9F", {' ', 0xDF}},                   // space and ß
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::vector<uintptr_t> characters;
        for (const WindowMessage& message : Run({Text(c.utf8)})) {
            EXPECT_EQ(message.message, kWmChar);
            characters.push_back(message.wParam);
        }
        EXPECT_EQ(characters, c.characters);
    }
}

TEST_F(SdlEventTranslatorTest, WindowEvents) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        // With this on, losing the focus sends nothing, so the game goes on as if active; gaining
        // it is still reported.
        bool keepActive;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        {"focus", {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}, false,
         {{kWmActivateApp, 1, 0}, {kWmActivateApp, 0, 0}}},
        {"focus kept", {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}, true,
         {{kWmActivateApp, 1, 0}}},
        {"exposure", {WindowEvent(SDL_WINDOWEVENT_EXPOSED)}, false, {{kWmPaint, 0, 0}}},
        {"close button and quit request",
         {WindowEvent(SDL_WINDOWEVENT_CLOSE), Quit()}, false,
         {{kWmSysCommand, kScClose, 0}, {kWmSysCommand, kScClose, 0}}},
        {"another window's events", {WindowEvent(SDL_WINDOWEVENT_CLOSE, 77)}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The translator isn't reset between these cases, so the switch has to be set for each, or
        // the second case would leave it on for the rest.
        mTranslator.SetKeepActive(c.keepActive);
        EXPECT_EQ(Plain(c.events), c.expected);
    }
}

// Filled by the procedure below; it points to a local list of the test, and null turns recording
// off.
std::vector<uint32_t>* gCloseButtonSeen = nullptr;

// Leaves the work to DefaultWindowProc, which leads from the close command to the close and the
// destroy; the only thing added is the quit on destroy, without which the pump would not learn
// that the window is gone.
intptr_t QuitOnDestroyProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (gCloseButtonSeen) gCloseButtonSeen->push_back(message);
    if (message == kWmDestroy) gMessageQueue->PostQuit(0);
    return DefaultWindowProc(window, message, wParam, lParam);
}

TEST(SdlCloseButton, EndsTheProgramThroughTheWindowProcedure) {
    MessageQueue queue;
    MessageQueue* saved = gMessageQueue;
    // There is no fixture here, so the test installs its own queue by hand and puts the saved one
    // back at the end. This has to come before the window is created, as the window must belong to
    // this queue.
    gMessageQueue = &queue;
    std::vector<uint32_t> seen;
    gCloseButtonSeen = &seen;

    const WindowHandle window = CreateMainWindow("Class", "Title", 640, 480, true, QuitOnDestroyProc);
    SdlEventTranslator translator;
    translator.SetTarget(window, kWindowId);
    std::vector<WindowMessage> out;
    translator.Translate(WindowEvent(SDL_WINDOWEVENT_CLOSE), out);
    // No event source is connected to this queue, so the translated messages are posted by hand.
    for (const WindowMessage& message : out) queue.Post(message.window, message.message, message.wParam, message.lParam);

    // Starts at -1 so that a pump which stops without a quit can't pass for the 0 that Get returns
    // on quit.
    int result = -1;
    WindowMessage message{};
    // At most 20 rounds, so a chain that doesn't reach quit fails the checks below and can't hang
    // the test.
    for (int i = 0; i < 20 && queue.Peek(&message, false); ++i) {
        result = queue.Get(&message);
        if (result != 1) break;
        queue.Translate(message);
        queue.Dispatch(message);
    }
    EXPECT_EQ(result, 0);
    EXPECT_EQ(seen, (std::vector<uint32_t>{kWmSysCommand, kWmClose, kWmDestroy}));
    EXPECT_FALSE(queue.IsWindow(window));
    // The list and the queue are locals of this test, so both globals must let go of them before
    // it returns.
    gCloseButtonSeen = nullptr;
    gMessageQueue = saved;
}

}  // namespace
