#pragma once
// The one object through which the game plays every sound effect, voice and streamed file: the
// digital output, a table of voices, a registry of sounds held in memory, the 3D provider choice
// and a service step that notices finished voices. Main thread only.
//
// Results are 0 for success and -1 for failure unless a method says otherwise. While the object
// is disabled every operation returns -1 (or false, or nothing) and touches nothing.

#include "audio/SoundTypes.h"

#include <array>
#include <cstdint>

class SoundSystem {
public:
    // voices: 16 normally; other counts are clamped to 1-30 and set as the library's limit. The
    // reduced-sound mode (gSimpleSound) always gives 8. Disabled, the object stays empty.
    SoundSystem(int32_t voices, uint8_t enabled);
    ~SoundSystem();
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // Stops and frees everything and shuts the library down, when the output is open. Result 0.
    int32_t Shutdown();
    // The address of the digital driver field; the music and the video clips play through it.
    SoundDriver** GetDigitalDriver() { return &mDigitalDriver; }

    // Opens the 44100 Hz 16-bit stereo output; listProviders 1 lists the 3D providers too. The
    // second argument is not read. finished is called by Update for every voice that finishes.
    // 0, or kSoundErrorNoOutput (also the result) when the output cannot be opened.
    [[nodiscard]] int32_t OpenDigitalOutput(int32_t listProviders, int32_t unused, SoundVoiceCallback finished);
    // Unregisters every sound (stopping its playing voices) and closes every stream. Result 0.
    int32_t StopAll();

    // --- 3D providers and EAX ---

    // Lists the providers into gSoundProviders; the number listed, 0xFFFF when disabled.
    uint16_t EnumerateProviders();
    void ResetProviderChoice();
    // The next listed provider's name that opens, else game text 1077; game text 1076 when
    // disabled. The current provider is open again afterwards.
    const char* SelectNextProvider();
    // Makes the listed provider of exactly that name current. 0 when found with a handle.
    int32_t SelectProvider(const char* name);
    void ReopenProvider();
    void DetectEax();
    bool ProviderHasEax(const char* name);
    int32_t SetEaxEnabled(uint8_t on);
    bool IsEaxActive() const;
    // Game codes -1 to 7 choose a reverb; -1 when nothing can be set, 0 otherwise.
    int32_t SetEaxEnvironment(int32_t code);

    // --- voices ---

    // The lowest free voice, given the first registered sound of that id; -1 with
    // kSoundErrorNoFreeVoice or kSoundErrorNoSuchSound. A busy voice is never taken.
    [[nodiscard]] int32_t AllocateVoice(int32_t soundId, int32_t priority);
    // 0, also for a voice that is not in use.
    int32_t ReleaseVoice(int32_t voice);
    // loops 0 keeps the voice's loop count, -1 loops without end, n > 0 plays n passes.
    // kSoundErrorBadVoice for an index outside the table; -1 for a voice that is not allocated.
    int32_t PlayVoice(int32_t voice, int32_t loops, uint8_t autoRelease);
    // A sample ends (Update then sees it finished); a stream is closed at once.
    int32_t StopVoice(int32_t voice);
    // pause 1 pauses a playing voice, anything else resumes it; the playing flag stays set.
    int32_t PauseVoice(int32_t voice, int32_t pause);
    int32_t PauseAll(int32_t pause);
    int32_t SetVoiceVolume(int32_t voice, int32_t volume);
    // pan 0-127, truncated; -1 without effect in the reduced-sound mode.
    int32_t SetVoicePan(int32_t voice, float pan);
    // Stored by request; the layer takes only free voices and so never calls it. Result true.
    bool SetVoiceStolenCallback(SoundVoiceCallback callback);

    // --- sounds ---

    // Loads a sound into the first free registry entry; the entry index, or -1 when disabled or
    // the registry is full. A missing file still takes an entry and stays silent.
    int32_t RegisterSound(const char* fileName, int32_t soundId, SoundSource source);
    // Stops and releases the voices playing the sound; allocated voices that are not playing
    // stay allocated but silent. Any mode. -1 with kSoundErrorNoSuchSound when not registered.
    int32_t UnregisterSound(int32_t soundId, int32_t mode);
    // The whole file in a new block and its length in *size; null (size 0) when it cannot be
    // read. Loose files must be relative paths inside the game folder.
    static uint8_t* LoadSoundData(const char* fileName, SoundSource source, int32_t* size);
    static void FreeSoundData(uint8_t* image);
    // Registers, plays and later frees a sound; the voice index or -1.
    int32_t PlaySoundOnce(const char* fileName, int32_t loops, float pan, int32_t volume, SoundSource source);

    // --- streams ---

    // A voice streaming a game file (relative to the game folder); -1 with
    // kSoundErrorNoFreeVoice. A file that cannot be opened still takes the voice, silent.
    [[nodiscard]] int32_t OpenStream(const char* fileName, int32_t priority);
    // -1 with kSoundErrorNotStream for a voice that is not a stream voice.
    int32_t CloseStream(int32_t voice);
    int32_t CloseAllStreams();

    // The service step: frees finished one-shot sounds, then reports and clears finished voices.
    void Update();

    // --- state ---

    bool IsEnabled() const { return mEnabled != 0; }
    // The shell holds the layer still while the music object is made on its output.
    void SetEnabled(uint8_t enabled) { mEnabled = enabled; }
    bool IsOpen() const { return mOpen != 0; }
    bool IsEaxAvailable() const { return mEaxAvailable != 0; }
    int32_t GetLastError() const { return mLastError; }
    int32_t GetVoiceCount() const { return mVoiceCount; }
    ProviderHandle GetCurrentProvider() const { return mCurrentProvider; }
    // Null outside 0 to voice count - 1.
    const SoundVoice* GetVoice(int32_t voice) const;
    // Null outside 0 to kSoundRegistrySize - 1.
    const SoundRegistryEntry* GetRegistryEntry(int32_t index) const;
    // The first entry with that id, or -1.
    int32_t FindSound(int32_t soundId) const;

private:
    bool IsSimple() const;
    SoundVoice* Voice(int32_t voice);
    void FreeVoiceRecord(SoundVoice& voice);
    void FreeRegistryEntry(SoundRegistryEntry& entry);
    void ApplyLoops(SoundVoice& voice, int32_t loops);
    void CloseCurrentProvider();
    void OpenCurrentProvider();
    // Reads the EAX attribute of the open current provider and sets both flags from it.
    void DetectEaxOnCurrent();
    void SetProviderValue(const char* name, int32_t value);
    // Everything StopAll does, whether or not the layer is enabled.
    void StopEverything();

    uint8_t mOpen = 0;
    uint8_t mEnabled = 0;
    int32_t mVoiceCount = 0;
    uint8_t mEaxOn = 0;
    uint8_t mEaxAvailable = 0;
    int32_t mLastError = 0;
    SoundDriver* mDigitalDriver = nullptr;
    ProviderHandle mCurrentProvider = 0;
    std::array<SoundVoice, kMaxSoundVoices> mVoices{};
    std::array<SoundRegistryEntry, kSoundRegistrySize> mRegistry{};
    SoundVoiceCallback mVoiceStolenCallback = nullptr;
    SoundVoiceCallback mVoiceFinishedCallback = nullptr;
};

// Created by the shell's StartAudio, deleted at exit; null before and after.
extern SoundSystem* gSoundSystem;
// Counts the one-shot sounds from -2000 to -2; the next one's id is this minus 2000.
extern int32_t gOneShotSoundCounter;
