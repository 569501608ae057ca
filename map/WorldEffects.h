#pragma once
// The world effects: everything drawn over the map view in screen space rather than as a sprite.
// Message boxes and the chat line, day and night, weather, unit circles and order lines, each
// in its own file. One fixed-size record per game, every buffer inline, so nothing is allocated
// while a frame is drawn.

#include "world/OrderNode.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct GameMessage;

// A message box keeps at most this many characters of its text.
inline constexpr int kMessageBoxTextLength = 49;
// Any box value outside 0-5 names the main box; -1 is the one callers use.
inline constexpr int16_t kMainMessageBox = -1;
// One small box per player index; box n belongs to player n.
inline constexpr int kSmallMessageBoxCount = 6;
// Pixels saved under every box, whatever its picture's width.
inline constexpr int kMessageStripWidth = 480;
inline constexpr int kMessageStripHeight = 30;
inline constexpr int32_t kMessageBoxFramesPerUnit = 18;
// Frames a hidden box keeps the whole view redrawing, which paints its area over.
inline constexpr uint8_t kMessageBoxClearOutFrames = 4;
inline constexpr int32_t kMessageBoxFont = 6;
// The main box's pictures are entries 20-23 of sprite category 4, one per position; small boxes
// use the one of position 1.
inline constexpr int16_t kMessageBoxFirstPicture = 20;
inline constexpr int16_t kSmallMessageBoxPicture = 21;
// ShowMessageBox's colour that keeps the main box's colour as it was.
inline constexpr int16_t kMessageBoxKeepColour = -2;
inline constexpr int kChatLineLength = 28;

// Where the main box stands at a position 0-3, and where its text goes.
struct MessageBoxPlace {
    int32_t x;
    int32_t y;
    int16_t picture;   // entry of sprite category 4
    int32_t textX;     // the centre of centred text, else its left edge
    bool centred;
};

// --- day and night (WorldEffectsDayNight.cpp) ---
inline constexpr int kHoursPerDay = 24;
inline constexpr uint8_t kDayNightNone = 0;
inline constexpr uint8_t kDayNightDusk = 1;
inline constexpr uint8_t kDayNightDawn = 2;
inline constexpr int kDayNightPaletteStepCount = 4;
// Sprite-set palettes from full day (step 0) to full night (step 3).
inline constexpr uint8_t kDayNightPaletteSteps[kDayNightPaletteStepCount] = {0, 4, 5, 3};

// The day-and-night members, all of them saved in chunk "SOLC". Day is hour 1, dusk hour 2,
// dawn hour 0; night is hour 1, dusk hour 0, dawn hour 2; all hours 0 is neither.
struct DayNightState {
    uint8_t hour = 0;
    uint8_t duskHour = 0;
    uint8_t dawnHour = 0;
    // An hour of the cycle lasts hourLength x 18 frames.
    uint8_t hourLength = 0;
    int32_t hourFrameCounter = 0;
    // Set only by a restored record; the end of every transition clears it.
    uint8_t hourCycle = 0;
    uint8_t transition = kDayNightNone;
    int16_t framesPerStep = 0;
    int32_t transitionFrameCounter = 0;
    // Palette step last applied, 0-3.
    uint8_t lastStep = 0;
    int32_t palette = 0;
};

// --- weather (WorldEffectsWeather.cpp) ---
inline constexpr int kWeatherParticleCount = 600;
inline constexpr int kWeatherStreakPixels = 40;
inline constexpr int kWeatherDropSide = 10;
inline constexpr int kWeatherDropPixels = kWeatherDropSide * kWeatherDropSide;
inline constexpr int kWeatherColourCount = 8;
inline constexpr int16_t kWeatherCodeCount = 14;
// "SOLC": the 8-byte head and the 44-byte record; the size field counts both.
inline constexpr uint32_t kWeatherChunkLength = 52;
inline constexpr int kWeatherRecordSize = 44;
// The sprite set's palette a lightning flash shows.
inline constexpr int32_t kLightningPalette = 2;

// One streak (or, for type 1, one drop). Positions in map pixels.
struct WeatherParticle {
    int16_t x;
    int16_t y;
    uint8_t length;
    int16_t fallLimit;
    uint8_t fallen;
    uint16_t saved[kWeatherStreakPixels];
    uint8_t respawn;
    int16_t shade;   // brightening strength (type 0), colour table index (type 1)
    // Where the last draw put the streak's top, view-relative, and whether it drew at all: which
    // of the saved pixels were taken (a scroll since then moves them with the picture).
    int16_t drawnX;
    int16_t drawnY;
    uint8_t drawn;
};

// --- unit circles (WorldEffectsCircles.cpp) ---
inline constexpr int kUnitCircleLimit = 25;
inline constexpr int kCircleRingCount = 20;
inline constexpr int kCirclePointCount = 1080;
// The arc covers 600 of the 1080 points (200 degrees) and turns 45 points (15 degrees) a frame.
inline constexpr int kCircleArcPoints = 600;
inline constexpr int kCirclePhaseStep = 45;
inline constexpr int kCircleDotSize = 5;
inline constexpr int kCircleRampCount = 5;
// The frames between two refreshes of the list, and the frames a hidden circle set stays active.
inline constexpr int32_t kCircleRefreshFrames = 40;
inline constexpr uint8_t kCircleHideFrames = 5;
// The callers' list records: byte 0 the player, the i32 at offset 4 the object id.
inline constexpr int kCircleListRecordSize = 12;

struct UnitCircleEntry {
    uint8_t colour;   // ramp 0-4
    int16_t ring;     // radius in tiles, 0-19
    int32_t objectId;
    uint8_t player;
    uint8_t shown;
};
static_assert(sizeof(UnitCircleEntry) == 12);

// --- order lines (WorldEffectsOrderLines.cpp) ---
inline constexpr int kOrderLineRecordLimit = 50;
// The order queues fill at most this many records.
inline constexpr int kOrderLineQueueLimit = 49;
inline constexpr int16_t kOrderLinePhaseCount = 16;
inline constexpr uint32_t kOrderLinePhaseMs = 100;
inline constexpr uint32_t kOrderLineFlashMs = 500;
// A record's kind is the kind of the order it shows; every line of a patrol, move or visit is a move's.
inline constexpr int16_t kOrderLineKindLine = kOrderMove;
inline constexpr int16_t kOrderLineKindBuild = kOrderBuild;
inline constexpr int16_t kOrderLineKindAttack = kOrderAttack;
inline constexpr int16_t kOrderLineKindConvert = kOrderConvert;
inline constexpr int16_t kOrderLineKindUnload = kOrderUnload;
// Every bead's centre, and the lit bead's cross.
inline constexpr uint16_t kOrderLineBeadColour = 0xFFFC;
// Interface image 102 holds the 32 x 32 end icons.
inline constexpr int32_t kOrderLineIconImage = 102;

// Coordinates in map pixels.
struct OrderLineRecord {
    int16_t kind;
    uint8_t noLine;   // only the end marker is drawn
    int32_t startX;
    int32_t startY;
    int32_t endX;
    int32_t endY;
    int32_t boxLeft;
    int32_t boxTop;
    int32_t boxRight;
    int32_t boxBottom;
    uint32_t buildingCode;   // of a build order, or 0
    int16_t buildingSprite;
    int32_t pictureX;
    int32_t pictureY;
};
static_assert(sizeof(OrderLineRecord) == 52);

class WorldEffects {
public:
    // Reads the screen width of gMap (the 800-wide places without a map) and the game time of the
    // weather roll; every box hidden, the chat line empty.
    WorldEffects();

    // Takes every value of another (boxes, chat line, day and night, weather, circles, order
    // lines) but the pixels saved under drawn boxes, drops and circles, the bulk of the object,
    // which stay as they were: for a world put back to a starting point with nothing drawn since.
    void CopyStateFrom(const WorldEffects& other);

    // --- message boxes (WorldEffects.cpp) ---
    // Copies at most kMessageBoxTextLength characters into small box 0-5 or the main box.
    void SetMessageText(const char* text, int16_t box);
    // Box 0-5 shows that small box (position and colour ignored); any other box shows the main
    // box at position 0-3, and another position changes nothing. Units of 18 frames, -1 = until
    // hidden; colour kMessageBoxKeepColour keeps the main box's colour.
    void ShowMessageBox(int32_t position, int32_t durationUnits, int16_t colour, int16_t box);
    void HideMessageBox(int16_t box);
    // The map frame's first step: puts back the pixels under last frame's boxes.
    void RestoreUnderMessageBoxes();
    // The map frame's last world-effect step: saves the pixels under each visible box and draws it.
    void DrawMessageBoxes();
    // Whether the boxes need the whole view copied this frame; counts the clear-out frames down.
    bool MessageBoxesActive();
    // Main-box geometry at a position 0-3, for the screen width the object was made for.
    static MessageBoxPlace MainBoxPlace(int32_t position, bool wide);
    static void SmallBoxPlace(int box, int32_t& x, int32_t& y);

    // --- chat line (WorldEffects.cpp) ---
    // One key of the open chat line; 0 opens or refreshes it, 8 is backspace.
    void ChatKey(int32_t key);
    // 0 everyone, 1 allies, 2 enemies (the sender always among them); the chat words instead,
    // alone in the game and unless the game's options bar them.
    void SubmitChatLine(int32_t recipients);
    // kChatMessage's handler: the sender's small box shows "name: text" for 5 units.
    void ShowChatMessage(const GameMessage* message);
    static bool IsChatCharacter(int32_t key);

    // --- what the boxes and the line hold (tests and the panels read them) ---
    const char* MessageText(int16_t box = kMainMessageBox) const;
    bool IsMessageBoxShown(int16_t box = kMainMessageBox) const;
    int32_t MessageFramesLeft(int16_t box = kMainMessageBox) const;
    int32_t MainBoxPosition() const { return mMain.position; }
    int16_t MainBoxColour() const { return mMain.colour; }
    bool IsWide() const { return mWide != 0; }
    const char* ChatLine() const { return mChatText; }
    int16_t ChatLength() const { return mChatLength; }

    // --- weather sounds (WorldEffectsWeather.cpp) ---
    // Closes the rain loop and the thunder. Every place that deletes the object calls it first.
    void StopWeatherSounds();
    int32_t WeatherRollTime() const { return mWeatherRollTime; }

    // --- day and night (WorldEffectsDayNight.cpp) ---
    // Read from the three hours: the dusk hour still counts as day, the dawn hour as night. A new
    // game is neither until its first transition ends.
    bool IsDay() const;
    bool IsNight() const;
    // Puts the hours straight into day or night without a transition; false leaves the hours as
    // they are unless that state holds, which it then ends (neither). For set-ups and tests.
    void SetDay(bool day);
    void SetNight(bool night);
    // Four palette steps over about units x 18 frames; the hours change only when the last one
    // ends, so IsDay and IsNight keep their answers meanwhile. A running transition is replaced.
    // Units below 1 give the shortest transition, one frame per step.
    void StartDawn(int16_t units);
    void StartDusk(int16_t units);
    bool IsDayNightTransitionRunning() const { return mDayNight.transition != kDayNightNone; }
    // Once per drawn frame: moves the hours while the hour cycle is on, then steps a transition.
    void AdvanceDayNight();
    void StepDayNightTransition();
    // The palette index day and night put in force (the lightning puts it back after a flash).
    int32_t DayNightPalette() const { return mDayNight.palette; }
    // What chunk "SOLC" saves of day and night. RestoreDayNight refuses (false, nothing changed) a
    // state IsValidDayNight refuses, so a loader can check the whole chunk before applying any of it.
    const DayNightState& DayNight() const { return mDayNight; }
    [[nodiscard]] static bool IsValidDayNight(const DayNightState& state);
    [[nodiscard]] bool RestoreDayNight(const DayNightState& state);

    // --- weather (WorldEffectsWeather.cpp) ---
    // Starts type's streaks (30, growing by rate a frame to 300) and the rain loop, unless weather
    // is already active.
    void StartWeather(uint8_t type, int16_t endLevel, uint8_t rate);
    // On active weather a preset only moves the target count; each sets the storm flag and the
    // roll reference time.
    void StartLightRain();
    void StartMediumRain();
    void StartHeavyRain();
    void StartLightStorm();
    void StartMediumStorm();
    void StartHeavyStorm();
    // The count falls to the end level, then the weather ends.
    void StopWeather() { mWeatherFading = 1; }
    bool IsWeatherActive() const { return mWeatherActive != 0; }
    void RespawnParticle(WeatherParticle& particle, int32_t viewX, int32_t viewY, int32_t width, int32_t height);
    void MoveAndDrawParticles(uint8_t* pixels, int32_t pitch);
    int32_t RainVolume() const;
    // -1 without weather, else 0, 1, 2 for counts below 80, below 150, and above.
    int8_t WeatherStrengthClass() const;
    // 0-13: night adds 7, weather 1, a storm 3 more.
    int16_t WeatherStateCode() const;
    // The host's roll, from the game screen's tick; sends 511 when the code changes.
    void RollWeather(int32_t now);
    // kWeatherStateMessage's effect; codes outside 0-13 do nothing.
    void SetWeatherState(int16_t code);
    // Chunk "SOLC": the weather, day and night and the circle switch. Load reads the 44-byte
    // record after the head and checks all of it first: false (short or out of range) changes
    // nothing.
    [[nodiscard]] bool Save(FILE* file) const;
    [[nodiscard]] bool Load(FILE* file);
    [[nodiscard]] bool LoadRecord(const uint8_t* record, size_t size);
    // What tests and the fuzzing read of the weather.
    uint8_t WeatherType() const { return mWeatherType; }
    bool IsWeatherFading() const { return mWeatherFading != 0; }
    bool IsStorm() const { return mLightning != 0; }
    bool IsFlashing() const { return mFlashing != 0; }
    int16_t ParticleCount() const { return mParticleCount; }
    int16_t TargetCount() const { return mTargetCount; }
    int16_t EndLevel() const { return mEndLevel; }
    int32_t RainVoice() const { return mRainVoice; }
    int32_t ThunderVoice() const { return mThunderVoice; }
    int32_t PaletteShown() const { return mPaletteShown; }
    // The game path of the last thunder started, empty before the first.
    const char* ThunderFile() const { return mThunderFile; }
    const WeatherParticle& Particle(int i) const { return mParticles[i]; }
    uint32_t ColourOf(int i) const { return mWeatherColours[i]; }
    // The streaks' and the lightning's own generator: what one machine's view shows never draws
    // from the shared one.
    void SeedWeatherRandom(uint32_t seed) { mWeatherRandom = seed; }
    // The lightning's values that live for the whole run (first use, wait, divider, tick).
    static void ResetLightningClock();

    // --- the weather's frame steps (WorldEffectsWeather.cpp), in frame order: the volume at the
    // frame's start, the erase after the circles', the lightning after day and night, the draw
    // after terrain, sprites and shroud ---
    void UpdateRainVolume();
    void EraseWeatherParticles();
    void StepLightning();
    void DrawWeather();

    // --- unit circles (WorldEffectsCircles.cpp) ---
    // Lists the units of count 12-byte records (at most kUnitCircleLimit, the rest ignored) and
    // switches the circles on with a fresh list, phase and counters.
    void ShowUnitCircles(int32_t count, const uint8_t* list);
    // Off; the map frame keeps presenting the whole view for kCircleHideFrames more frames.
    void HideUnitCircles();
    // Counts the hide frames down, so one call per frame.
    bool UnitCirclesActive();
    bool AreUnitCirclesShown() const { return mCirclesShown != 0; }
    // Puts back the pixels under last frame's arcs; before the weather erase.
    void EraseUnitCircles();
    // Draws each listed unit's arc into the back buffer, saving what it covers.
    void DrawUnitCircles();
    // Which listed units are drawn, with what ring and ramp.
    void RefreshCircleList();
    void BuildCircleTables();
    void BuildCircleColourRamps();
    int16_t CircleCount() const { return mCircleCount; }
    const UnitCircleEntry& CircleEntry(int i) const { return mCircles[i]; }
    int16_t CirclePhase() const { return mCirclePhase; }
    // Offset in pixels of point i (0-1079) of ring r (0-19) from the unit's position.
    void CirclePoint(int ring, int point, int16_t* x, int16_t* y) const;
    // 5-bit channel (0 red, 1 green, 2 blue) of ramp 0-4 at step 0-599.
    uint8_t RampChannel(int ramp, int channel, int step) const { return mCircleRamps[channel][ramp][step]; }

    // --- order lines (WorldEffectsOrderLines.cpp) ---
    void SetOrderLinesVisible(bool on);
    // Shows the lines for kOrderLineFlashMs of platform time, unless they are switched on.
    void FlashOrderLines();
    // Whether the map frame erases and draws them this frame: on, flashing, or one erase due.
    bool OrderLinesShown() const { return mOrderLinesOn != 0 || mOrderLinesFlashing != 0 || mOrderLinesChanged != 0; }
    void EraseOrderLines() { InvalidateOrderLines(); }
    void DrawOrderLines();
    // Repaints under every record: the frame redraws the ground there.
    void InvalidateOrderLines();
    void BuildOrderLines();
    // The record of one order node from the start point (map pixels); false for a kind without one.
    bool AddOrderLine(const struct OrderNode& node, int32_t startX, int32_t startY, OrderLineRecord& record) const;
    void DrawOrderLine(int16_t index);
    bool AreOrderLinesFlashing() const { return mOrderLinesFlashing != 0; }
    int16_t OrderLineCount() const { return mOrderLineCount; }
    const OrderLineRecord& OrderLine(int i) const { return mOrderLines[i]; }
    int16_t OrderLinePhase() const { return mOrderLinePhase; }

private:
    struct MainBox {
        char text[kMessageBoxTextLength + 1];
        int32_t position;
        uint8_t visible;
        int32_t framesLeft;
        int16_t colour;
        uint8_t clearOut;
        uint8_t savedValid;
        int32_t savedPosition;
        uint16_t saved[kMessageStripHeight][kMessageStripWidth];
    };
    struct SmallBox {
        char text[kMessageBoxTextLength + 1];
        uint8_t visible;
        int32_t framesLeft;
        int32_t x;
        int32_t y;
        uint8_t clearOut;
        uint8_t savedValid;
        uint16_t saved[kMessageStripHeight][kMessageStripWidth];
    };

    static void SaveStrip(uint16_t (&strip)[kMessageStripHeight][kMessageStripWidth], int32_t x, int32_t y);
    static void RestoreStrip(const uint16_t (&strip)[kMessageStripHeight][kMessageStripWidth], int32_t x, int32_t y);
    static void DrawBox(int16_t picture, int32_t x, int32_t y, int16_t colour, const char* text, int32_t textX,
                        bool centred);
    // The chat words: true when the line was one of them and its effect ran.
    static bool ApplyChatWord(const char* line);

    MainBox mMain;
    SmallBox mSmall[kSmallMessageBoxCount];
    uint8_t mWide = 0;

    int16_t mChatLength = 0;
    char mChatText[kChatLineLength + 1] = {};

    // --- day and night (WorldEffectsDayNight.cpp) ---
    void StartDayNightTransition(uint8_t kind, int16_t units);
    void SetDayNightPalette(int32_t palette);
    DayNightState mDayNight;

    // --- weather (WorldEffectsWeather.cpp) ---
    // 1..sides from the weather's own generator.
    int32_t WeatherDie(int32_t sides);
    void StartPreset(int16_t level, uint8_t lightning);
    void SetFlashPalette(int32_t palette);
    static std::array<uint32_t, kWeatherColourCount> WeatherColourTable();
    uint8_t mWeatherActive = 0;
    uint8_t mWeatherType = 0;
    uint8_t mWeatherFirstFrame = 0;
    uint8_t mWeatherFading = 0;
    int16_t mTargetCount = 0;
    int16_t mParticleCount = 0;
    int16_t mEndLevel = 40;
    uint8_t mGrowthRate = 1;
    uint8_t mStartMarker = 0;
    uint8_t mLightning = 0;
    int32_t mRainVoice = -1;
    int32_t mRainVolume = 0;
    int32_t mThunderVoice = -1;
    int32_t mThunderAge = 10;
    uint8_t mFlashing = 0;
    int32_t mPaletteShown = 0;
    // Game time of the host's weather roll (gGameTimeMs).
    int32_t mWeatherRollTime = 0;
    uint32_t mWeatherRandom = 1;
    char mThunderFile[48] = {};
    std::array<uint32_t, kWeatherColourCount> mWeatherColours = WeatherColourTable();
    WeatherParticle mParticles[kWeatherParticleCount] = {};
    uint16_t mDropSaved[kWeatherParticleCount][kWeatherDropPixels] = {};

    // --- unit circles (WorldEffectsCircles.cpp) ---
    struct CirclePointOffset {
        int16_t x;
        int16_t y;
    };
    // The listed object of entry i when it still is a unit, else null.
    class Unit* CircleUnit(int i) const;
    uint8_t mCirclesShown = 0;
    uint8_t mCircleHideCountdown = 0;
    int16_t mCircleCount = 0;
    UnitCircleEntry mCircles[kUnitCircleLimit] = {};
    int16_t mCircleDrawnRing[kUnitCircleLimit] = {};
    uint8_t mCircleDrawn[kUnitCircleLimit] = {};
    uint8_t mCircleAnyDrawn = 0;
    CirclePointOffset mCircleDrawnPosition[kUnitCircleLimit] = {};
    // The phase the arcs were drawn at, so a new list between two frames still erases the old arcs.
    int16_t mCircleDrawnPhase = 0;
    int16_t mCirclePhase = 0;
    int32_t mCircleRefreshCounter = 0;
    CirclePointOffset mCircleRings[kCircleRingCount][kCirclePointCount];
    int16_t mCircleDotPattern[kCirclePointCount][kCircleDotSize][kCircleDotSize];
    uint16_t mCircleSavedDots[kUnitCircleLimit][kCirclePointCount][kCircleDotSize * kCircleDotSize];
    // Which pixels of each dot were saved (bit row x 5 + column): only those are written back.
    uint32_t mCircleSavedMask[kUnitCircleLimit][kCirclePointCount];
    uint8_t mCircleRamps[3][kCircleRampCount][kCirclePointCount];

    // --- order lines (WorldEffectsOrderLines.cpp) ---
    uint8_t mOrderLinesOn = 0;
    uint8_t mOrderLinesChanged = 0;
    int16_t mOrderLineCount = 0;
    OrderLineRecord mOrderLines[kOrderLineRecordLimit] = {};
    int16_t mOrderLinePhase = 0;
    uint32_t mOrderLineNextPhaseTime = 0;
    uint32_t mOrderLineFlashEnd = 0;
    uint8_t mOrderLinesFlashing = 0;
};

// Null outside a game.
extern WorldEffects* gWorldEffects;
