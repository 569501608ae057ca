#pragma once
// The world effects: message boxes, the chat line, day and night, weather. Only the main message
// box so far.

#include <cstdint>

// A message box keeps at most this many characters of its text.
inline constexpr int kMessageBoxTextLength = 49;
inline constexpr int16_t kMainMessageBox = -1;

class WorldEffects {
public:
    virtual ~WorldEffects() = default;

    // Sets the text of a message box (-1 the main box), cut to kMessageBoxTextLength characters.
    virtual void SetMessageText(const char* text, int16_t box);
    virtual void ShowMessageBox(int16_t box, int16_t duration, int32_t colour, int32_t extra);

    // True during the night part of the day-night cycle.
    virtual bool IsNight() const { return mNight; }
    void SetNight(bool night) { mNight = night; }

    const char* MessageText() const { return mText; }
    bool IsMessageBoxShown() const { return mShown; }

private:
    char mText[kMessageBoxTextLength + 1] = {};
    bool mShown = false;
    bool mNight = false;
};

// Null outside a game.
extern WorldEffects* gWorldEffects;
