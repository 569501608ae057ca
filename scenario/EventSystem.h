#pragma once
// The scenario's event system: the clock the events run on, the 16 event switches and the
// evaluation of the event table on the hosting machine; the standard victory check of record 0
// and the end of a game it leads to. Only the host evaluates; every machine learns the outcome
// from message 450.

#include "engine/core/RecordLayout.h"
#include "scenario/EventSystemRecords.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

class MapSprite;
struct GameMessage;

// The "SEVC" chunk of a saved game: the 8-byte head, then enabled, a byte of no meaning, the
// clock, the tick counter and the switches.
inline constexpr uint32_t kEventSystemChunkLength = 16;
inline constexpr size_t kEventSystemChunkBodySize = 8;
// The tick counter runs 0-2 and evaluates when it reaches 3.
inline constexpr int16_t kEventTicksPerEvaluation = 3;

class EventSystem {
public:
    // Clears the outcome flags, the clock base and the game's end, then prepares the table.
    EventSystem();
    virtual ~EventSystem() = default;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    bool Enable();
    // True when it was enabled.
    bool Disable();
    // The event clock starts again from 0 at the current elapsed time.
    void SetClockBase();
    // Switch 0-15 on or off; -1 on leaves only switch 0 on, -1 off clears them all. Other
    // numbers change nothing.
    virtual void SetSwitch(int16_t number, bool on);
    // Called on every 18th tick of the game screen: evaluates on every third call (the first at
    // once), on the hosting machine only, for every side taking part.
    void Tick();
    // One player's pass over the table; nothing while disabled or during a scripted sequence.
    virtual void CheckPlayerEvents(int16_t player);
    // Tests one record for one player (the sprite is the unit that entered the record's area, or
    // null). Records outside the table are refused.
    virtual void CheckCondition(int16_t player, int16_t eventIndex, MapSprite* sprite);
    // The control panel's word that a command button's action has run. Only the first ready
    // button event listens; when it waits for this icon it is remembered as answered (running its
    // actions comes with the event actions).
    virtual void OnCommandButton(int16_t icon);

    // The "SEVC" chunk, head and body; false when a write failed.
    [[nodiscard]] bool Save(FILE* file) const;
    // The body of a chunk whose head the caller has read. False, with nothing changed, when the
    // body is short or its enabled byte or tick counter is one the object never holds.
    [[nodiscard]] bool Load(FILE* file);
    [[nodiscard]] bool LoadBody(const uint8_t* body, size_t size);

    bool IsEnabled() const { return mEnabled != 0; }
    int16_t Elapsed() const { return mElapsed; }
    int16_t TickCounter() const { return mTickCounter; }
    int16_t Switches() const { return mSwitches; }
    bool IsSwitchOn(int16_t number) const;
    // The icon of the last command button reported, 0 none; the event it answered, -1 none.
    int16_t LastCommandButton() const { return mLastCommandButton; }
    int16_t AnsweredButtonEvent() const { return mAnsweredButtonEvent; }

private:
    // Fills in what the table's records leave to the start of play (areas, repeat intervals,
    // speech sources); nothing yet: the scenario's area, timed and speech events come later.
    void PrepareTable();
    // Record 0's check for player p: whether p is the last side standing.
    void CheckLastSideStanding(int16_t player);
    // Whether a switch the mask requires is off.
    bool MissesSwitch(int16_t mask) const;

    uint8_t mEnabled = 0;
    int16_t mElapsed = 0;
    int16_t mTickCounter = 2;
    int16_t mSwitches = 0;
    int16_t mLastCommandButton = 0;
    int16_t mAnsweredButtonEvent = -1;
};

// Null while no game runs.
extern EventSystem* gEventSystem;
// Seconds of game time at which the event clock stands at 0.
extern int32_t gEventClockBase;
// Set by the standard victory checks for the local player; message 450 carries them on.
extern uint8_t gLocalPlayerWon;
extern uint8_t gLocalPlayerLost;

// Message 450: a player has won (1) or lost or left (0).
inline constexpr uint16_t kEventOutcomeMessage = 450;
inline constexpr int kEventOutcomeRecordSize = 3;

struct EventOutcomeRecord {
    static constexpr uint16_t kType = kEventOutcomeMessage;
    static constexpr bool kUrgent = false;

    int16_t player = 0;
    uint8_t won = 0;

    using Layout = RecordLayout<EventOutcomeRecord, kEventOutcomeRecordSize, Field<&EventOutcomeRecord::player, 0>,
                                Field<&EventOutcomeRecord::won, 2>>;
};

// To everyone, executed here at once.
void SendEventOutcome(int16_t player, bool won);
// Handler of 450: the local player's own outcome, or another player's victory, ends the game here
// with the banner that fits; a player outside 0-6 or a won byte other than 0 or 1 drops it.
// Another player's loss is left to the removal of beaten players, which comes later.
void ApplyEventOutcome(GameMessage* message);
