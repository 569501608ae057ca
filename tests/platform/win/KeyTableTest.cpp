/*
 * Checks both directions of the key table: from an SDL key to a virtual key, and from a virtual
 * key to the scancodes that can produce it. Num Lock is an input to both, because it decides
 * whether the keypad gives digits or navigation keys. The second test feeds the reverse table's
 * answers through the forward one, then pins a few results by hand.
 */
#include "platform/win/KeyTable.h"
#include "platform/win/WindowMessages.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(KeyTable, KeysMapToTheVirtualKeysTheGameReads) {
    // One key press and the virtual key it must give; 0 means that the key has no virtual key and
    // is to be ignored.
    struct Case {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        bool numLock;
        int virtualKey;
    };
    // The keypad rows come with both Num Lock states where the state matters: KP_9 is kVkNumpad9
    // with it and kVkPrior without, while KP_MINUS stays kVkSubtract even without. Left and right
    // modifiers both give the unsided code here, as does the keypad's Enter.
    const Case cases[] = {
        {SDL_SCANCODE_A, SDLK_a, true, 'A'},
        {SDL_SCANCODE_Q, SDLK_a, true, 'A'},            // French layout: the symbol decides
        {SDL_SCANCODE_Z, 0x0444, true, 'Z'},            // Cyrillic symbol: the position decides
        {SDL_SCANCODE_0, SDLK_0, true, '0'},
        {SDL_SCANCODE_3, SDLK_QUOTEDBL, true, '3'},      // French digit row: the position decides
        {SDL_SCANCODE_RETURN, SDLK_RETURN, true, kVkReturn},
        {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, true, kVkReturn},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true, kVkBack},
        {SDL_SCANCODE_TAB, SDLK_TAB, true, kVkTab},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, true, kVkEscape},
        {SDL_SCANCODE_SPACE, SDLK_SPACE, true, kVkSpace},
        {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, true, kVkPrior},
        {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, true, kVkNext},
        {SDL_SCANCODE_END, SDLK_END, true, kVkEnd},
        {SDL_SCANCODE_HOME, SDLK_HOME, true, kVkHome},
        {SDL_SCANCODE_LEFT, SDLK_LEFT, true, kVkLeft},
        {SDL_SCANCODE_UP, SDLK_UP, true, kVkUp},
        {SDL_SCANCODE_RIGHT, SDLK_RIGHT, true, kVkRight},
        {SDL_SCANCODE_DOWN, SDLK_DOWN, true, kVkDown},
        {SDL_SCANCODE_INSERT, SDLK_INSERT, true, kVkInsert},
        {SDL_SCANCODE_DELETE, SDLK_DELETE, true, kVkDelete},
        {SDL_SCANCODE_F1, SDLK_F1, true, kVkF1},
        {SDL_SCANCODE_F12, SDLK_F12, true, kVkF12},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, true, kVkNumpad0},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, true, kVkNumpad9},
        {SDL_SCANCODE_KP_0, SDLK_KP_0, false, kVkInsert},
        {SDL_SCANCODE_KP_5, SDLK_KP_5, false, kVkClear},
        {SDL_SCANCODE_KP_9, SDLK_KP_9, false, kVkPrior},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, true, kVkDecimal},
        {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, false, kVkDelete},
        {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, false, kVkSubtract},
        {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, true, kVkShift},
        {SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, true, kVkShift},
        {SDL_SCANCODE_RCTRL, SDLK_RCTRL, true, kVkControl},
        {SDL_SCANCODE_RALT, SDLK_RALT, true, kVkMenu},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, true, kVkOem1},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE, true, kVkOem3},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE, true, kVkOem7},
        {SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS, true, kVkOem102},
        {SDL_SCANCODE_INTERNATIONAL1, SDLK_UNKNOWN, true, 0},
        {SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN, true, 0},
    };
    for (const Case& c : cases) {
        // All rows share one check, so the trace is what tells which row failed.
        SCOPED_TRACE(testing::Message() << "scancode " << c.scancode << " numlock " << c.numLock);
        EXPECT_EQ(KeyTable::VirtualKeyForSdlKey(c.keycode, c.scancode, c.numLock), c.virtualKey);
    }
}

// The reverse table (used for the held-key state) must name keys that map back to the same
// virtual key, or a held key would read as up.
TEST(KeyTable, ReverseLookupMapsBack) {
    for (bool numLock : {false, true}) {
        // Starts at 1 because 0 is the answer for a key without a virtual key.
        for (int virtualKey = 1; virtualKey < 256; ++virtualKey) {
            int scancodes[KeyTable::kMaxScancodes];
            const int count = KeyTable::ScancodesForVirtualKey(virtualKey, numLock, scancodes);
            for (int i = 0; i < count; ++i) {
                const int back = KeyTable::VirtualKeyForScancode(scancodes[i], numLock);
                // The forward lookup gives unsided codes, so a sided key can't map back to itself.
                // The six sided codes run in left and right pairs, in the same order as Shift,
                // Control and Menu: kVkRMenu is kVkLShift + 5, 5 / 2 is 2, and kVkShift + 2 is
                // kVkMenu.
                const bool sided = virtualKey >= kVkLShift && virtualKey <= kVkRMenu;
                if (sided) {
                    EXPECT_EQ(back, kVkShift + (virtualKey - kVkLShift) / 2) << virtualKey;
                } else {
                    EXPECT_EQ(back, virtualKey) << virtualKey << " numlock " << numLock;
                }
            }
        }
    }
    // The loop above also passes for a key with no scancodes at all, so these checks fix the
    // counts and the order.
    int scancodes[KeyTable::kMaxScancodes];
    ASSERT_EQ(KeyTable::ScancodesForVirtualKey(kVkShift, true, scancodes), 2);
    EXPECT_EQ(scancodes[0], SDL_SCANCODE_LSHIFT);
    EXPECT_EQ(scancodes[1], SDL_SCANCODE_RSHIFT);
    ASSERT_EQ(KeyTable::ScancodesForVirtualKey(kVkRMenu, true, scancodes), 1);
    EXPECT_EQ(scancodes[0], SDL_SCANCODE_RALT);
    // Without Num Lock the keypad's 7 is a Home key too.
    ASSERT_EQ(KeyTable::ScancodesForVirtualKey(kVkHome, false, scancodes), 2);
    // The keypad key is listed after the main Home key.
    EXPECT_EQ(scancodes[1], SDL_SCANCODE_KP_7);
    EXPECT_EQ(KeyTable::ScancodesForVirtualKey(kVkHome, true, scancodes), 1);
    // With Num Lock off no key produces the keypad digit, so the count is 0.
    EXPECT_EQ(KeyTable::ScancodesForVirtualKey(kVkNumpad7, false, scancodes), 0);
}

}  // namespace
