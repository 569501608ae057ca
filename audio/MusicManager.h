#pragma once
// The game's music: segment pieces from the "MUSIC\" folder chosen by the game situation
// (ambient, combat, event, emote, transitions between them and motifs laid over them), or the
// tracks of the game CD. Game code asks by cue with PlayMusicCue. Main thread only.

#include <array>
#include <cstdint>

class MusicPerformance;
class MusicPort;
class QVXSegment;
class SoundDriver;

// Types of the segment slots.
enum MusicSegmentType : int16_t {
    kMusicMotif = 0,
    kMusicAmbient = 1,
    kMusicCombat = 2,
    kMusicEvent = 3,
    kMusicEmote = 4,
    kMusicTransition = 5,
};

// Music states; a state is also the type of the slot that set it.
inline constexpr int16_t kMusicIdle = -1;
inline constexpr int16_t kMusicInTransition = 5;

struct MusicSegmentEntry {
    int16_t slot;
    const char* name;  // below "MUSIC\"
    int16_t type;
};

// Every piece LoadAllSegments loads, in its order.
extern const std::array<MusicSegmentEntry, 40> kMusicSegmentTable;

class MusicManager {
public:
    static constexpr int kSlotCount = 50;
    static constexpr uint32_t kRequestSpacingMs = 1500;
    static constexpr uint32_t kBusyMs = 20000;
    static constexpr uint32_t kRetryDelayMs = 5000;
    static constexpr int kTickCycle = 10;
    // Transition slots.
    static constexpr int16_t kAmbientToCombat = 34;
    static constexpr int16_t kCombatToAmbient = 35;
    static constexpr int16_t kAmbientToEvent = 36;
    static constexpr int16_t kEventToAmbient = 37;
    static constexpr int16_t kCombatToEvent = 38;

    MusicManager();
    ~MusicManager();
    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

    // The player on the sound library's driver. True on success, also when already done.
    [[nodiscard]] bool Init(SoundDriver* driver);
    void Release();
    bool LoadAllSegments();
    [[nodiscard]] bool LoadSegment(int slot, int16_t type, const char* fileName);
    bool RequestSegment(int slot);
    bool Stop();
    void SetVolume(int16_t setting);
    bool Tick();

    bool IsInitialised() const { return mInitialised != 0; }
    bool IsEnabled() const { return mEnabled != 0; }
    int16_t State() const { return mState; }
    int16_t Pending() const { return mPending; }
    bool IsBusy() const { return mBusy != 0; }
    bool IsRetryPending() const { return mRetryPending != 0; }
    bool SegmentMusicStarted() const { return mSegmentMusicStarted != 0; }
    int16_t VolumeSetting() const { return mVolumeSetting; }
    // Null for an empty slot or one outside 0 to 49.
    QVXSegment* Segment(int slot) const;
    int16_t SegmentType(int slot) const;
    MusicPerformance* Performance() const { return mPerformance; }

private:
    // Starts a slot's piece with Play: ambient state, busy, no retry. False when it did not start.
    bool StartAmbient(int slot, uint32_t now);
    void MarkStarted(uint32_t now);
    void TakeRetryPermit(uint32_t now);
    // The music's own draw, 0 to 32767, seeded once from the time of day.
    int32_t NextRandom();
    bool Interrupt(int transitionSlot, int targetSlot, int16_t* started);

    uint8_t mInitialised = 0;
    uint8_t mRandomSeeded = 0;
    uint8_t mEnabled = 1;
    int16_t mVolumeSetting = 2;
    int16_t mPending = -1;
    int16_t mState = kMusicIdle;
    MusicPort* mPort = nullptr;
    MusicPerformance* mPerformance = nullptr;
    std::array<int16_t, kSlotCount> mTypes{};
    std::array<QVXSegment*, kSlotCount> mSegments{};
    int16_t mTickCounter = 0;
    uint8_t mSegmentMusicStarted = 0;
    uint32_t mLastRequestTime = 0;
    uint8_t mBusy = 0;
    uint32_t mBusyUntil = 0;
    uint8_t mRetryPending = 0;
    uint32_t mRetryTime = 0;
    uint32_t mRandomState = 0;
};

extern MusicManager* gMusic;

// Module-wide music state.
extern uint8_t gSegmentMusicOn;
extern uint8_t gCdAudioOn;
extern uint32_t gCdAudioDevice;  // CD audio handle, 0 when closed
extern uint8_t gMusicPaused;
extern int16_t gLastCdCue;
// Set when the player fails to start a primary piece; the next failed request takes it.
extern uint8_t gMusicRetryPermit;
// Set while the music object is made or torn down, and while a video clip plays over the music.
extern uint8_t gMusicBusy;

inline constexpr int kMusicCueCount = 30;

void PlayMusicCue(int cue);
void StopMusic();
void SetMusicBusy(uint8_t flag);
void StopCdAudio();
void SetMusicVolume(int16_t setting);
void PauseMusic();
void ResumeMusic();
// CD volume of a music setting 0 to 4 (clamped).
int32_t CdVolumeOfSetting(int setting);
// Restores the module state (tests use it between cases).
void ResetMusicState();
