#pragma once
// Input read from a script, for runs without a display (--input-script=FILE or
// SKARNHOLD_INPUT_SCRIPT). The script is UTF-8 text, one event per line:
//
//     <ms> <command> [arguments]
//
// ms counts from the first poll, on the platform clock. Events are delivered in the order of
// the file once due, one message at a time and only while the queue is empty, so the game has
// handled each before the next arrives and the key state it reads (PlatformAsyncKeyState) is
// the state of the message it is handling.
//
//     move X Y                  pointer moved (kWmMouseMove)
//     ldown X Y, lup X Y        left button; two presses within 500 ms and 4 pixels are a
//     rdown X Y, rup X Y        double click, as with a real mouse
//     mdown X Y, mup X Y
//     wheel N X Y               N notches (+ away from the user, - toward), 120 each
//     keydown VK, keyup VK      a key pressed or released (VK decimal, or hexadecimal as 0x..)
//     key VK                    keydown then keyup
//     text STRING               one kWmChar per character of the rest of the line (after one
//                               blank), as CP1252 codes; characters arrive only this way, a
//                               key command gives none (except 8, 9, 13, 27 through Translate)
//     activate 0|1              the program lost or gained the foreground (kWmActivateApp)
//     close                     the window's close button (kWmSysCommand with kScClose)
//
// Blank lines and lines starting with '#' are skipped. X and Y are logical pixels 0-65535.
// Shift and Control held by keydown set kMkShift and kMkControl on pointer messages; keys
// pressed while Alt is held are system keys (kWmSysKeyDown). Messages go to the queue's main
// window and wait until there is one.

#include "platform/win/ClickTracker.h"
#include "platform/win/EventSource.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ScriptedEventSource final : public EventSource {
public:
    // Replaces the script. False, with Error() naming the line, when a line cannot be read; the
    // source is then empty.
    [[nodiscard]] bool Load(std::string_view text);
    [[nodiscard]] bool LoadFile(const std::string& nativePath);
    const std::string& Error() const { return mError; }

    void Poll(MessageQueue& queue) override;
    bool IsKeyDown(int virtualKey) const override;

    // True once every event has been delivered.
    bool Finished() const { return mNext >= mSteps.size(); }

private:
    enum class Kind : uint8_t { Move, ButtonDown, ButtonUp, Wheel, KeyDown, KeyUp, Char, Activate, Close };
    struct Step {
        uint32_t timeMs;
        Kind kind;
        int value;  // button, notch sign, virtual key, character or activation flag
        int x;
        int y;
    };

    bool ParseLine(std::string_view line, std::vector<Step>& steps, std::string& error) const;
    void Deliver(const Step& step, MessageQueue& queue);
    uintptr_t ModifierFlags() const;
    bool Held(int virtualKey) const { return virtualKey > 0 && virtualKey < 256 && mKeys[virtualKey]; }
    bool AltHeld() const;

    std::vector<Step> mSteps;
    size_t mNext = 0;
    bool mStarted = false;
    uint32_t mStartMs = 0;
    std::string mError;
    bool mKeys[256] = {};
    uintptr_t mButtons = 0;
    ClickTracker mClicks;
};
