#pragma once
// The world effects: message boxes, the chat line, day and night, weather, unit circles and order
// lines. So far the main message box's text and the frame steps the map frame calls, which draw
// and save nothing until their effects exist.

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
    // True during the day part; a new game is neither day nor night until its first transition.
    virtual bool IsDay() const { return mDay; }
    void SetDay(bool day) { mDay = day; }

    // --- the map frame's steps, in frame order ---
    virtual void UpdateRainVolume() {}
    virtual void RestoreUnderMessageBoxes() {}
    virtual void EraseUnitCircles() {}
    virtual void EraseWeatherParticles() {}
    // Steps a running dawn or dusk (SpellEffectApply's least form, below).
    virtual void AdvanceDayNight();
    virtual void StepLightning() {}
    // Order lines are shown or still fading out.
    virtual bool OrderLinesShown() const { return false; }
    virtual void EraseOrderLines() {}
    virtual void DrawWeather() {}
    virtual void DrawUnitCircles() {}
    virtual void DrawOrderLines() {}
    virtual void DrawMessageBoxes() {}
    // Effects drawn outside the dirty list, which make the frame copy the whole view.
    virtual bool IsWeatherActive() const { return mWeather != 0; }
    virtual bool UnitCirclesActive() const { return false; }
    virtual bool MessageBoxesActive() const { return false; }

    // --- day-night transitions and weather (least forms for the spell effects, SpellEffectApply) ---
    // A transition of about units x 18 frames; day or night holds once it ends. A running one is
    // replaced. The palette steps come with the day-night cycle.
    virtual void StartDawn(int16_t units);
    virtual void StartDusk(int16_t units);
    bool IsDayNightTransitionRunning() const { return mTransition != 0; }
    // Rain on and off at once: the particles, sounds and fading come with the weather.
    virtual void StartLightRain() { mWeather = 1; }
    virtual void StopWeather() { mWeather = 0; }

    const char* MessageText() const { return mText; }
    bool IsMessageBoxShown() const { return mShown; }

private:
    char mText[kMessageBoxTextLength + 1] = {};
    bool mShown = false;
    bool mNight = false;
    bool mDay = false;
    // Day-night transition: 0 none, 1 dusk, 2 dawn; frames per palette step and frames so far.
    int16_t mTransition = 0;
    int32_t mTransitionFramesPerStep = 1;
    int32_t mTransitionFrame = 0;
    uint8_t mWeather = 0;
};

// Null outside a game.
extern WorldEffects* gWorldEffects;
