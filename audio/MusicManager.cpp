/*
 * Turns game cues into music, either segment pieces played through MusicPerformance or tracks of
 * the game CD. PlayMusicCue looks the cue up in a table and goes to the CD functions or to
 * MusicManager::RequestSegment. A request is weighed against the current state, which may put a
 * transition first and leave the wanted piece pending. Tick has to be called regularly: it drains
 * the player's notices, queues the pending piece or a fresh ambient one, and handles silence and
 * retries.
 */
#include "audio/MusicManager.h"

#include "audio/AudioRandom.h"
#include "audio/MusicPerformance.h"
#include "audio/MusicPort.h"
#include "audio/QVXSegment.h"
#include "audio/SoundSystem.h"
#include "engine/core/GameState.h"
#include "engine/core/Options.h"
#include "engine/core/ShellState.h"
#include "platform/sound/SoundDriver.h"
#include "platform/win/PlatformClock.h"

#include <memory>
#include <string>
#include <vector>

MusicManager* gMusic = nullptr;
// At most one of this flag and gCdAudioOn is set. They record which kind of music is chosen, not
// whether it sounds, and PauseMusic leaves them alone so that ResumeMusic knows what to bring
// back.
uint8_t gSegmentMusicOn = 0;
PROGRAM_STATE(gSegmentMusicOn);
uint8_t gCdAudioOn = 0;
PROGRAM_STATE(gCdAudioOn);
uint32_t gCdAudioDevice = 0;
PROGRAM_STATE(gCdAudioDevice);
uint8_t gMusicPaused = 0;
PROGRAM_STATE(gMusicPaused);
int16_t gLastCdCue = -1;
PROGRAM_STATE(gLastCdCue);
uint8_t gMusicRetryPermit = 0;
PROGRAM_STATE(gMusicRetryPermit);
uint8_t gMusicBusy = 0;
PROGRAM_STATE(gMusicBusy);

// The order here is only the loading order; code finds a piece by its slot number. Slots 20 and 39
// are unused. kCueRows, the random draws and the manager's transition constants name slots
// directly, so a renumbered row must be changed there as well.
const std::array<MusicSegmentEntry, 40> kMusicSegmentTable = {{
    {0, "Ambient_1.sgt", kMusicAmbient},
    {1, "Ambient_2.sgt", kMusicAmbient},
    {2, "Ambient_3.sgt", kMusicAmbient},
    {3, "Ambient_4.sgt", kMusicAmbient},
    {4, "Ambient_5.sgt", kMusicAmbient},
    {5, "Ambient_6.sgt", kMusicAmbient},
    {6, "Ambient_7.sgt", kMusicAmbient},
    {7, "Ambient_8.sgt", kMusicAmbient},
    {8, "Ambient_9.sgt", kMusicAmbient},
    {9, "Ambient_10.sgt", kMusicAmbient},
    {10, "Combat_1.sgt", kMusicCombat},
    {11, "Combat_2.sgt", kMusicCombat},
    {12, "Combat_3.sgt", kMusicCombat},
    {13, "Combat_4.sgt", kMusicCombat},
    {19, "Emote_Sadness.sgt", kMusicEmote},
    {21, "Emote_Triumph.sgt", kMusicEmote},
    {14, "Event_GotQuest.sgt", kMusicEvent},
    {15, "Event_DoneQuest.sgt", kMusicEvent},
    {16, "Event_RazedKeep.sgt", kMusicEvent},
    {17, "Event_DeadHero.sgt", kMusicEvent},
    {18, "Event_KilledHero.sgt", kMusicEvent},
    {34, "Trans_100_140_1.sgt", kMusicTransition},
    {35, "Trans_140_100_1.sgt", kMusicTransition},
    {36, "Trans_100_120_1.sgt", kMusicTransition},
    {37, "Trans_120_100_1.sgt", kMusicTransition},
    {38, "Trans_140_120_1.sgt", kMusicTransition},
    {22, "Motif_Building.sgt", kMusicMotif},
    {24, "Motif_CastSpell.sgt", kMusicMotif},
    {23, "Motif_Production.sgt", kMusicMotif},
    {25, "Motif_SpellFailed.sgt", kMusicMotif},
    {26, "Motif_Converted.sgt", kMusicMotif},
    {27, "Motif_GetMedal.sgt", kMusicMotif},
    {28, "Motif_MyHeroHit.sgt", kMusicMotif},
    {29, "Motif_TheirHeroHit.sgt", kMusicMotif},
    {30, "Motif_Formation.sgt", kMusicMotif},
    {31, "Motif_Powerup.sgt", kMusicMotif},
    {32, "Motif_Raze.sgt", kMusicMotif},
    {33, "Motif_GetItem.sgt", kMusicMotif},
    {40, "Event_Campaign.sgt", kMusicEvent},
    {41, "Motif_ShowVictoryConditions.sgt", kMusicMotif},
}};

namespace {

constexpr const char* kMusicFolder = "MUSIC\\";
constexpr int kCdTrackFirst = 2;
constexpr int kCdTrackTheme = 3;
constexpr int32_t kCdVolumes[] = {0, 40, 75, 100, 127};

// What a music cue does.
enum class CueAction : uint8_t {
    kCdTracks,     // plays the disc's tracks for the cue
    kNothing,
    kSlot,         // asks for the segment of its slot
    kRareCombat,   // now and then asks for one of the combat pieces
    kAmbient,      // asks for one of the ambient pieces
};

struct CueRow {
    CueAction action;
    int16_t slot;   // kSlot only
};

// One row per cue, 0 to 29.
constexpr CueRow kCueRows[kMusicCueCount] = {
    {CueAction::kCdTracks, -1},   {CueAction::kCdTracks, -1}, {CueAction::kCdTracks, -1},
    {CueAction::kCdTracks, -1},   {CueAction::kSlot, 19},     {CueAction::kRareCombat, -1},
    {CueAction::kAmbient, -1},    {CueAction::kSlot, 14},     {CueAction::kSlot, 26},
    {CueAction::kSlot, 24},       {CueAction::kSlot, 25},     {CueAction::kSlot, 27},
    {CueAction::kSlot, 22},       {CueAction::kSlot, 23},     {CueAction::kSlot, 15},
    {CueAction::kSlot, 16},       {CueAction::kSlot, 28},     {CueAction::kSlot, 29},
    {CueAction::kSlot, 30},       {CueAction::kSlot, 31},     {CueAction::kSlot, 32},
    {CueAction::kSlot, 33},       {CueAction::kNothing, -1},  {CueAction::kSlot, 17},
    {CueAction::kSlot, 18},       {CueAction::kSlot, 21},     {CueAction::kNothing, -1},
    {CueAction::kSlot, 21},       {CueAction::kSlot, 40},     {CueAction::kSlot, 41},
};

// The rare combat cue plays in this many percent of its calls, one of the four combat pieces.
constexpr int kRareCombatPercent = 2;
constexpr int kFirstCombatSlot = 10;
constexpr int kCombatSlotCount = 4;

// The sound library the CD calls go through; none once the sound layer is gone.
SoundDriver* CdDriver() {
    if (!gSoundSystem) return nullptr;
    SoundDriver** driver = gSoundSystem->GetDigitalDriver();
    return driver ? *driver : nullptr;
}

int RandomAmbientSlot() { return gAudioRandom.Roll(1, 10, -1); }

// Wrap-safe "now is later than then" on the 32-bit millisecond clock.
bool IsLater(uint32_t now, uint32_t then) { return static_cast<int32_t>(now - then) > 0; }

// The handle is cleared even when the driver is gone, so no later call uses a handle without a
// driver behind it. A playing disc is stopped before its handle is closed.
void CloseCdDevice(SoundDriver* driver) {
    if (gCdAudioDevice == 0) return;
    if (driver) {
        if (driver->RedbookStatus(gCdAudioDevice) == kRedbookPlaying) (void)driver->RedbookStop(gCdAudioDevice);
        driver->RedbookClose(gCdAudioDevice);
    }
    gCdAudioDevice = 0;
}

bool OpenCdDevice(SoundDriver* driver) {
    if (gCdAudioDevice == 0) gCdAudioDevice = driver->RedbookOpenDrive(static_cast<char>(gMediaDriveLetter));
    return gCdAudioDevice != 0;
}

// Plays from the start of the first track to the end of the last, so each lookup keeps one of its
// two results. Passing 3 and 3 plays that one track. The device must be open.
void PlayCdTracks(SoundDriver* driver, int firstTrack, int lastTrack) {
    uint32_t start = 0;
    uint32_t end = 0;
    uint32_t unused = 0;
    driver->RedbookTrackInfo(gCdAudioDevice, static_cast<uint32_t>(firstTrack), &start, &unused);
    driver->RedbookTrackInfo(gCdAudioDevice, static_cast<uint32_t>(lastTrack), &unused, &end);
    (void)driver->RedbookPlay(gCdAudioDevice, start, end);
}

void PlayCdCue(int cue) {
    if (!gSoundSystem) return;
    SoundDriver* driver = CdDriver();
    if (!driver) return;
    // Asking again for the cue already playing must not restart the disc. The remembered cue alone
    // is not enough, since the tracks may have run out or the device been closed.
    if (cue == gLastCdCue && gCdAudioDevice != 0 && driver->RedbookStatus(gCdAudioDevice) == kRedbookPlaying) return;
    // Without a disc the cue does nothing at all, so the segment music it would replace plays on.
    if (!OpenCdDevice(driver)) return;
    if (gSegmentMusicOn && gMusic) (void)gMusic->Stop();
    if (driver->RedbookStatus(gCdAudioDevice) == kRedbookPlaying) (void)driver->RedbookStop(gCdAudioDevice);
    PlayCdTracks(driver, cue == 0 ? kCdTrackTheme : kCdTrackFirst, kCdTrackTheme);
    (void)driver->RedbookSetVolume(gCdAudioDevice, CdVolumeOfSetting(gOptions.musicVolume));
    gLastCdCue = static_cast<int16_t>(cue);
    gCdAudioOn = 1;
    gSegmentMusicOn = 0;
}

}  // namespace

// --- module functions ---

int32_t CdVolumeOfSetting(int setting) {
    if (setting < 0) setting = 0;
    if (setting > 4) setting = 4;
    return kCdVolumes[setting];
}

// Cues 0 to 3 go to the CD, the others to segment music. Cue 4, for example, maps to slot 19 and
// asks for the sadness emote, while cues 22 and 26 do nothing.
void PlayMusicCue(int cue) {
    if (!gMusicEnabled || cue < 0 || cue >= kMusicCueCount) return;
    const CueRow& row = kCueRows[cue];
    if (row.action == CueAction::kCdTracks) {
        PlayCdCue(cue);
        return;
    }
    // Must come before StopCdAudio, so that a cue without an action leaves the disc playing.
    if (row.action == CueAction::kNothing) return;
    StopCdAudio();
    if (!gMusic) return;
    switch (row.action) {
    case CueAction::kRareCombat:
        if (gAudioRandom.Roll(1, 100, 0) > kRareCombatPercent) return;
        (void)gMusic->RequestSegment(kFirstCombatSlot + gAudioRandom.Roll(1, kCombatSlotCount, -1));
        break;
    case CueAction::kAmbient: (void)gMusic->RequestSegment(RandomAmbientSlot()); break;
    default: (void)gMusic->RequestSegment(row.slot); break;
    }
    // Set whatever RequestSegment answered, because a request may be turned down while an earlier
    // piece plays on.
    gSegmentMusicOn = 1;
}

void StopCdAudio() {
    if (!gCdAudioOn) return;
    gCdAudioOn = 0;
    CloseCdDevice(CdDriver());
}

void StopMusic() {
    StopCdAudio();
    if (gMusic && gSegmentMusicOn) (void)gMusic->Stop();
    gSegmentMusicOn = 0;
    gCdAudioOn = 0;
}

void SetMusicVolume(int16_t setting) {
    if (gMusic) gMusic->SetVolume(setting);
    SoundDriver* driver = CdDriver();
    if (gCdAudioDevice != 0 && driver) (void)driver->RedbookSetVolume(gCdAudioDevice, CdVolumeOfSetting(setting));
}

void PauseMusic() {
    if (gMusicPaused) return;
    gMusicPaused = 1;
    if (gSegmentMusicOn && gMusic) {
        (void)gMusic->Stop();
    } else if (gCdAudioOn && gCdAudioDevice != 0) {
        CloseCdDevice(CdDriver());
    }
}

// Brings back the kind of music, not the piece: segment music restarts with a random ambient piece
// and the CD with track 3, whatever cue was playing. The Stop in PauseMusic cleared the busy flag
// and request time, so the paused piece does not hold this request back.
void ResumeMusic() {
    if (!gMusicPaused) return;
    gMusicPaused = 0;
    if (gSegmentMusicOn && gMusic) {
        (void)gMusic->RequestSegment(RandomAmbientSlot());
    } else if (gCdAudioOn) {
        SoundDriver* driver = CdDriver();
        if (!driver || !OpenCdDevice(driver)) return;
        if (driver->RedbookStatus(gCdAudioDevice) == kRedbookPlaying) (void)driver->RedbookStop(gCdAudioDevice);
        PlayCdTracks(driver, kCdTrackTheme, kCdTrackTheme);
    }
}

void SetMusicBusy(uint8_t flag) { gMusicBusy = flag; }

void ResetMusicState() {
    gSegmentMusicOn = 0;
    gCdAudioOn = 0;
    gCdAudioDevice = 0;
    gMusicPaused = 0;
    gLastCdCue = -1;
    gMusicRetryPermit = 0;
}

// --- MusicManager ---

MusicManager::MusicManager() { mTypes.fill(kMusicMotif); }

MusicManager::~MusicManager() { Release(); }

bool MusicManager::Init(SoundDriver* driver) {
    if (mInitialised) return true;
    // A failed step deletes what was made so far, the performance before its port.
    auto port = std::make_unique<MusicPort>();
    if (!port->Create(driver) || !port->ChoosePort(MusicPort::kPortKindDls)) return false;
    auto performance = std::make_unique<MusicPerformance>();
    if (!performance->Init(port.get())) return false;
    // Ownership passes to the raw members only after each step has worked, so mInitialised, mPort
    // and mPerformance change together and Release can rely on both pointers.
    mPort = port.release();
    mPerformance = performance.release();
    mInitialised = 1;
    return true;
}

// Order matters: the segments were built on the performance, and the performance's Close reaches
// the driver's lock through the port, so the port goes last.
void MusicManager::Release() {
    if (!mInitialised) return;
    for (QVXSegment*& segment : mSegments) {
        if (!segment) continue;
        segment->Release();
        delete segment;
        segment = nullptr;
    }
    mPerformance->Close();
    delete mPerformance;
    mPerformance = nullptr;
    mPort->Release();
    delete mPort;
    mPort = nullptr;
    mInitialised = 0;
}

bool MusicManager::LoadAllSegments() {
    for (const MusicSegmentEntry& entry : kMusicSegmentTable) {
        const std::string name = std::string(kMusicFolder) + entry.name;
        (void)LoadSegment(entry.slot, entry.type, name.c_str());
    }
    return true;
}

bool MusicManager::LoadSegment(int slot, int16_t type, const char* fileName) {
    if (!mPerformance || slot < 0 || slot >= kSlotCount) return false;
    // The old piece goes before the new one is loaded, so a failed load leaves the slot empty.
    if (QVXSegment* old = mSegments[slot]) {
        old->Release();
        delete old;
        mSegments[slot] = nullptr;
    }
    auto segment = std::make_unique<QVXSegment>(mPerformance);
    if (!segment->Load(fileName)) return false;
    mSegments[slot] = segment.release();
    mTypes[slot] = type;
    return true;
}

QVXSegment* MusicManager::Segment(int slot) const {
    return slot >= 0 && slot < kSlotCount ? mSegments[slot] : nullptr;
}

// An empty slot does not answer -1: it gives motif, the constructor's fill, or the type of the
// last piece loaded there. Segment tells whether a piece exists.
int16_t MusicManager::SegmentType(int slot) const {
    return slot >= 0 && slot < kSlotCount ? mTypes[slot] : -1;
}

void MusicManager::MarkStarted(uint32_t now) {
    mSegmentMusicStarted = 1;
    mBusy = 1;
    mBusyUntil = now + kBusyMs;
    mRetryPending = 0;
}

// One failure allows one retry: the permit is used up here and the retry falls due after 5000 ms.
// Without a permit nothing is scheduled.
void MusicManager::TakeRetryPermit(uint32_t now) {
    if (!gMusicRetryPermit) return;
    gMusicRetryPermit = 0;
    mRetryPending = 1;
    mRetryTime = now + kRetryDelayMs;
}

// Cuts into the running piece. Going from ambient to combat slot 10, transition 34 plays, the
// state becomes 5 and 10 is pending until Tick queues it near the transition's end. The target
// slot must hold a piece, and the caller restores state and pending when this returns false.
bool MusicManager::Interrupt(int transitionSlot, int targetSlot, int16_t* started) {
    if (QVXSegment* transition = Segment(transitionSlot)) {
        mState = kMusicInTransition;
        mPending = static_cast<int16_t>(targetSlot);
        *started = 1;
        return transition->PlayInterrupt();
    }
    // Without its transition piece the target cuts in by itself.
    mState = mTypes[targetSlot];
    mPending = -1;
    *started = 1;
    return mSegments[targetSlot]->PlayInterrupt();
}

// True does not mean that the piece plays: it is also returned when the current state wins or the
// start fails. State numbers double as ranks: a combat, event or emote request is dropped when the
// state is its own type or higher, and a transition, at 5, outranks them.
bool MusicManager::RequestSegment(int slot) {
    if (!mEnabled || !Segment(slot)) return false;
    const uint32_t now = PlatformTimeMs();
    // Zero stands for no request since the last Stop. A request refused here does not restart the
    // 1500 ms window, but one refused as busy below does. The unsigned difference stays right when
    // the clock wraps.
    if (mLastRequestTime != 0 && now - mLastRequestTime < kRequestSpacingMs) return false;
    mLastRequestTime = now;
    if (mBusy) return false;

    QVXSegment* segment = mSegments[slot];
    const bool idle = mState <= 0;
    const int16_t oldState = mState;
    const int16_t oldPending = mPending;
    int16_t attempted = 0;
    bool ok = false;
    switch (mTypes[slot]) {
    case kMusicMotif:
        (void)segment->PlaySecondary();
        // A motif lies over the running piece, so it leaves state, pending and busy untouched.
        return true;
    case kMusicAmbient:
        if (!idle) return true;
        attempted = 1;
        ok = segment->Play();
        mState = kMusicAmbient;
        break;
    case kMusicCombat:
        if (mState >= kMusicCombat) return true;
        if (idle) {
            attempted = 1;
            ok = segment->Play();
            mState = kMusicCombat;
        } else {
            ok = Interrupt(kAmbientToCombat, slot, &attempted);
        }
        break;
    case kMusicEvent:
        if (mState >= kMusicEvent) return true;
        if (idle) {
            attempted = 1;
            ok = segment->Play();
            mState = kMusicEvent;
        } else {
            ok = Interrupt(mState == kMusicAmbient ? kAmbientToEvent : kCombatToEvent, slot, &attempted);
        }
        break;
    case kMusicEmote:
        if (mState >= kMusicEmote) return true;
        attempted = 1;
        if (idle) {
            ok = segment->Play();
            mState = kMusicEmote;
        } else if (mState == kMusicAmbient) {
            // The emote itself cuts in; pending it as well would play it a second time.
            ok = segment->PlayInterrupt();
            mState = kMusicEmote;
            mPending = -1;
        } else {
            // Only combat or event gets here. They use the transitions that lead back to ambient,
            // with the emote pending in place of an ambient piece.
            ok = Interrupt(mState == kMusicCombat ? kCombatToAmbient : kEventToAmbient, slot, &attempted);
        }
        break;
    default:
        return true;
    }
    if (attempted) {
        if (ok) {
            MarkStarted(now);
        } else {
            // Nothing new plays, so the situation stays what it was; otherwise a failed first
            // start would leave a state that shuts out every later request.
            mState = oldState;
            mPending = oldPending;
            TakeRetryPermit(now);
        }
    }
    return true;
}

// Tick's own way to start music; it skips the spacing and busy checks that RequestSegment makes.
bool MusicManager::StartAmbient(int slot, uint32_t now) {
    QVXSegment* segment = Segment(slot);
    if (!segment) return false;
    mState = kMusicAmbient;
    if (!segment->Play()) {
        TakeRetryPermit(now);
        return false;
    }
    MarkStarted(now);
    return true;
}

int32_t MusicManager::NextRandom() {
    if (!mRandomSeeded) {
        mRandomState = static_cast<uint32_t>(PlatformTimeOfDaySeconds());
        mRandomSeeded = 1;
    }
    // A linear congruential step modulo 2^32, with bits 16 to 30 as the result. From state 0 the
    // next state is 2531011 and the draw is 38.
    mRandomState = mRandomState * 214013u + 2531011u;
    return static_cast<int32_t>((mRandomState >> 16) & 0x7FFF);
}

// Clears the request time and the busy flag as well, so the next request can start at once. With
// mSegmentMusicStarted cleared, Tick starts nothing by itself until a piece has been started
// again.
bool MusicManager::Stop() {
    if (!mEnabled || !mPerformance) return false;
    (void)mPerformance->StopAll();
    mState = kMusicIdle;
    // A piece pending from before the stop belongs to a situation that is over.
    mPending = -1;
    mSegmentMusicStarted = 0;
    mLastRequestTime = 0;
    mBusy = 0;
    return true;
}

void MusicManager::SetVolume(int16_t setting) {
    if (setting == mVolumeSetting) return;
    mVolumeSetting = setting;
    // Settings 0 to 4 become levels 0, 30, 60, 90 and 120, one for each step of
    // MusicPerformance::MasterVolumeOfLevel.
    if (mPerformance) (void)mPerformance->SetMasterVolume(setting * 30);
}

bool MusicManager::Tick() {
    if (!mEnabled) return false;
    const uint32_t now = PlatformTimeMs();
    if (mBusy && IsLater(now, mBusyUntil)) mBusy = 0;
    if (!mPerformance) return false;

    if (mPerformance->DrainNotifications()) {
        bool queuedOk = true;
        if (mPending == -1) {
            std::vector<int16_t> ambients;
            for (int slot = 0; slot < kSlotCount; ++slot)
                if (mSegments[slot] && mTypes[slot] == kMusicAmbient) ambients.push_back(static_cast<int16_t>(slot));
            int16_t drawn = -1;
            if (!ambients.empty()) {
                int32_t r = NextRandom();
                // Replacing 32767 keeps the index below the count: with ten pieces, 32766 gives
                // 327660 / 32767 = 9, the last one.
                if (r == 32767) r = 0;
                drawn = ambients[static_cast<size_t>(static_cast<int64_t>(ambients.size()) * r / 32767)];
            }
            // Combat and event wind down through a transition with the drawn ambient piece
            // pending; other states go straight to ambient.
            const int transition = mState == kMusicCombat ? kCombatToAmbient : mState == kMusicEvent ? kEventToAmbient : -1;
            if (transition >= 0 && Segment(transition)) {
                if (mSegmentMusicStarted) queuedOk = mSegments[transition]->PlayQueue();
                mState = kMusicInTransition;
                mPending = drawn;
            } else {
                if (mSegmentMusicStarted && drawn >= 0) queuedOk = mSegments[drawn]->PlayQueue();
                mState = kMusicAmbient;
            }
        } else {
            // Second half of a transition: the pending piece is queued and its type becomes the
            // state, 2 for slot 10. The type must be read before mPending is cleared.
            if (mSegmentMusicStarted && mSegments[mPending]) queuedOk = mSegments[mPending]->PlayQueue();
            mState = mTypes[mPending];
            mPending = -1;
        }
        if (!queuedOk) TakeRetryPermit(now);
        // Requests are held off for the next 20 seconds, whether or not the queueing worked.
        mBusy = 1;
        mBusyUntil = now + kBusyMs;
    }

    if (mSegmentMusicStarted) {
        mTickCounter = static_cast<int16_t>((mTickCounter + 1) % kTickCycle);
        // Every tenth tick looks for silence, for instance after a piece failed to queue, and
        // fills it with an ambient piece.
        if (mTickCounter == 0 && mPerformance->IsIdle()) (void)StartAmbient(RandomAmbientSlot(), now);
    }
    // Stop clears mSegmentMusicStarted, and a successful StartAmbient sets it again through
    // MarkStarted, which also ends the retry.
    if (mSegmentMusicStarted && mRetryPending && !IsLater(mRetryTime, now)) {
        (void)Stop();
        (void)StartAmbient(RandomAmbientSlot(), now);
    }
    return true;
}
