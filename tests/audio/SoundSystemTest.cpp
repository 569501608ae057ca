// The sound layer on the manual output: voices, registry, one-shots, streams, providers.

#include "audio/SoundFileNames.h"
#include "audio/SoundProviderList.h"
#include "engine/core/ShellState.h"
#include "tests/audio/AudioTestSupport.h"

#include <cstring>

using namespace audiotest;

namespace {

// Names the suite and takes its set-up from SoundLayerFixture. The tests drive the layer by hand:
// Render moves the output on by a number of frames, and Update then lets the layer notice what has
// finished. Counting the frames that sound tells which file played and how many times, since
// Short.wav is 100 frames long and Long.wav 1000.
class SoundSystemTest : public SoundLayerFixture {};

}  // namespace

TEST_F(SoundSystemTest, VoiceCountsAndTheLibraryLimit) {
    struct Case {
        int32_t asked;
        uint8_t simple;
        int32_t voices;
        int32_t limit;  // the library's sample-handle preference afterwards
    };
    // Requests are held to 1 to 30 voices, and the simple mode caps them at 8: -3 gives 1, 31
    // gives 30, and 16 with simple sound gives 8.
    const Case cases[] = {
        {16, 0, 16, 16}, {0, 0, 1, 1}, {-3, 0, 1, 1}, {31, 0, 30, 30}, {20, 0, 20, 20}, {16, 1, 8, 8}, {30, 1, 8, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        // Set before StartLayer, since the voice count is settled when the layer is built.
        gSimpleSound = c.simple;
        StartLayer(c.asked);
        EXPECT_EQ(mSound->GetVoiceCount(), c.voices);
        // SetPreference answers the value it replaces.
        EXPECT_EQ(gSoundDriver->SetPreference(kPreferenceSampleHandles, c.limit), c.limit);
    }
    gSimpleSound = 0;

    // 16 leaves whatever limit the library has: it is not set at all.
    StartLayer(20);
    // 24 is a mark that differs from 16. If building the second layer had set the limit, the
    // exchange below would answer 16 instead of 24.
    gSoundDriver->SetPreference(kPreferenceSampleHandles, 24);
    SoundSystem second(16, 1);
    EXPECT_EQ(gSoundDriver->SetPreference(kPreferenceSampleHandles, 16), 24);
}

TEST_F(SoundSystemTest, DisabledLayerAnswersFailureAndTouchesNothing) {
    // The second argument 0 builds the layer switched off. The calls below then answer with their
    // failure value, which for EnumerateProviders is 0xFFFF and not -1.
    StartLayer(16, 0);
    EXPECT_EQ(mSound->GetVoiceCount(), 0);
    EXPECT_FALSE(mSound->IsOpen());
    EXPECT_EQ(mSound->RegisterSound("Short.wav", 1, kSoundSourceEffects), -1);
    EXPECT_EQ(mSound->AllocateVoice(1, 10), -1);
    EXPECT_EQ(mSound->PlaySoundOnce("Short.wav", 1, 64, 127, kSoundSourceEffects), -1);
    EXPECT_EQ(mSound->OpenStream("Loose.wav", 10), -1);
    EXPECT_EQ(mSound->ReleaseVoice(0), -1);
    EXPECT_EQ(mSound->UnregisterSound(1, 0), -1);
    EXPECT_EQ(mSound->EnumerateProviders(), 0xFFFF);
    EXPECT_EQ(mSound->SelectProvider(kSoftwareProviderName), -1);
    EXPECT_FALSE(mSound->ProviderHasEax(kSoftwareProviderName));
    mSound->Update();
    EXPECT_EQ(mSound->FindSound(1), -1);
}

TEST_F(SoundSystemTest, AllocationTakesTheLowestFreeVoiceAndNeverABusyOne) {
    StartLayer(4);
    ASSERT_GE(mSound->RegisterSound("Long.wav", 7, kSoundSourceEffects), 0);
    int32_t voices[4];
    for (int32_t& voice : voices) voice = mSound->AllocateVoice(7, 30);
    EXPECT_EQ(voices[0], 0);
    EXPECT_EQ(voices[3], 3);
    // Looped without end, so that the voice is still sounding when the full table is tested.
    ASSERT_EQ(mSound->PlayVoice(0, -1, 0), 0);

    // A full table fails with error 11 and leaves the playing voice alone.
    EXPECT_EQ(mSound->AllocateVoice(7, 1000), -1);
    EXPECT_EQ(mSound->GetLastError(), kSoundErrorNoFreeVoice);
    // Priority 1000 against 30 does not take the voice over; the holder keeps its own priority.
    EXPECT_EQ(mSound->GetVoice(0)->priority, 30);
    EXPECT_EQ(CountSoundingFrames(Render(500)), 500u);

    ASSERT_EQ(mSound->ReleaseVoice(2), 0);
    // Releasing a voice that is already free also answers 0.
    EXPECT_EQ(mSound->ReleaseVoice(2), 0);
    EXPECT_EQ(mSound->AllocateVoice(7, 30), 2);

    // No such sound: error 18.
    ASSERT_EQ(mSound->ReleaseVoice(1), 0);
    EXPECT_EQ(mSound->AllocateVoice(99, 30), -1);
    EXPECT_EQ(mSound->GetLastError(), kSoundErrorNoSuchSound);
    // The voice released just above was free, so the failure came from the unknown id, and the
    // failed call did not leave that voice claimed.
    EXPECT_FALSE(mSound->GetVoice(1)->inUse);
}

TEST_F(SoundSystemTest, VoiceIndexesOutsideTheTable) {
    StartLayer(8);
    // 8 is the first index past a table of 8. PlayVoice answers the error code itself, while the
    // other calls answer -1.
    for (int32_t voice : {8, -1, 30, 1000}) {
        SCOPED_TRACE(voice);
        EXPECT_EQ(mSound->PlayVoice(voice, 1, 0), kSoundErrorBadVoice);
        EXPECT_EQ(mSound->GetLastError(), kSoundErrorBadVoice);
        EXPECT_EQ(mSound->ReleaseVoice(voice), -1);
        EXPECT_EQ(mSound->StopVoice(voice), -1);
        EXPECT_EQ(mSound->SetVoiceVolume(voice, 10), -1);
        EXPECT_EQ(mSound->SetVoicePan(voice, 10), -1);
        EXPECT_EQ(mSound->CloseStream(voice), -1);
    }
}

TEST_F(SoundSystemTest, AReleasedVoiceIsNeverPlayedThroughAStaleIndex) {
    const int32_t stale = VoiceFor("Long.wav", 7);
    ASSERT_EQ(mSound->ReleaseVoice(stale), 0);
    // The sound is still registered, so it is the missing allocation that makes PlayVoice refuse.
    EXPECT_EQ(mSound->PlayVoice(stale, 1, 0), -1);
    EXPECT_FALSE(mSound->GetVoice(stale)->playing);
    EXPECT_EQ(CountSoundingFrames(Render(200)), 0u);
}

TEST_F(SoundSystemTest, FinishedVoicesAreReportedAndReleasedOnlyWithAutoRelease) {
    const int32_t once = VoiceFor("Short.wav", 1);
    const int32_t kept = VoiceFor("Long.wav", 2);
    // The last argument asks for automatic release at the end; kept plays without it and stays
    // allocated for another run.
    ASSERT_EQ(mSound->PlayVoice(once, 1, 1), 0);
    ASSERT_EQ(mSound->PlayVoice(kept, 1, 0), 0);
    // 200 frames end the 100-frame sound and leave the 1000-frame one playing; the 1000 rendered
    // later take that past its end too.
    Render(200);
    mSound->Update();
    EXPECT_EQ(Finished(), std::vector<int>{once});
    EXPECT_FALSE(mSound->GetVoice(once)->inUse);
    EXPECT_TRUE(mSound->GetVoice(kept)->playing);

    Render(1000);
    mSound->Update();
    EXPECT_EQ(Finished(), (std::vector<int>{once, kept}));
    EXPECT_TRUE(mSound->GetVoice(kept)->inUse);
    EXPECT_FALSE(mSound->GetVoice(kept)->playing);
    // Ready to play again without a new allocation.
    ASSERT_EQ(mSound->PlayVoice(kept, 0, 0), 0);
    EXPECT_EQ(CountSoundingFrames(Render(1200)), 1000u);
}

TEST_F(SoundSystemTest, OneShotIdsCountFromMinus4000AndWrap) {
    const int32_t first = mSound->PlaySoundOnce("Short.wav", 1, 64, 127, kSoundSourceEffects);
    ASSERT_GE(first, 0);
    EXPECT_EQ(mSound->GetRegistryEntry(mSound->GetVoice(first)->registryIndex)->id, -4000);
    const int32_t second = mSound->PlaySoundOnce("Short.wav", 1, 64, 127, kSoundSourceEffects);
    EXPECT_EQ(mSound->GetRegistryEntry(mSound->GetVoice(second)->registryIndex)->id, -3999);

    // A failed attempt (no free voice) takes no id and leaves no entry behind.
    StartLayer(1);
    // The endless loop holds the layer's one voice, so the next one-shot fails for want of a
    // voice.
    ASSERT_GE(mSound->PlaySoundOnce("Long.wav", -1, 64, 127, kSoundSourceEffects), 0);
    const int32_t counter = gOneShotSoundCounter;
    EXPECT_EQ(mSound->PlaySoundOnce("Short.wav", 1, 64, 127, kSoundSourceEffects), -1);
    EXPECT_EQ(gOneShotSoundCounter, counter);
    EXPECT_EQ(mSound->FindSound(counter - 2000), -1);

    StartLayer();
    for (int i = 0; i < 1999; ++i) {
        // Each pass renders the sound to its end and updates, so voice and entry are free again
        // before the next one-shot; without that the table would run full long before the ids
        // wrap.
        ASSERT_GE(mSound->PlaySoundOnce("Short.wav", 1, 64, 127, kSoundSourceEffects), 0) << i;
        Render(100);
        mSound->Update();
    }
    const int32_t wrapped = mSound->PlaySoundOnce("Short.wav", 1, 64, 127, kSoundSourceEffects);
    EXPECT_EQ(mSound->GetRegistryEntry(mSound->GetVoice(wrapped)->registryIndex)->id, -4000);
}

TEST_F(SoundSystemTest, FinishedOneShotLeavesRegistryAndVoiceInOneUpdate) {
    const int32_t voice = mSound->PlaySoundOnce("Short.wav", 1, 64, 100, kSoundSourceEffects);
    ASSERT_GE(voice, 0);
    const int32_t entry = mSound->GetVoice(voice)->registryIndex;
    EXPECT_TRUE(mSound->GetRegistryEntry(entry)->temporary);
    // An Update while the sound still plays must leave the entry registered.
    mSound->Update();
    EXPECT_EQ(mSound->GetRegistryEntry(entry)->id, -4000);

    Render(150);
    mSound->Update();
    EXPECT_EQ(mSound->GetRegistryEntry(entry)->id, kNoSoundId);
    EXPECT_EQ(mSound->GetRegistryEntry(entry)->image, nullptr);
    EXPECT_FALSE(mSound->GetVoice(voice)->inUse);
}

TEST_F(SoundSystemTest, OneShotWhoseVoiceTheCallerReleasedIsStillFreed) {
    // The released voice keeps naming the entry; it must not keep the entry alive for ever.
    const int32_t voice = mSound->PlaySoundOnce("Long.wav", 1, 64, 100, kSoundSourceEffects);
    // Read before the release, so that the entry can still be watched once the voice is no longer
    // the test's.
    const int32_t entry = mSound->GetVoice(voice)->registryIndex;
    ASSERT_EQ(mSound->StopVoice(voice), 0);
    ASSERT_EQ(mSound->ReleaseVoice(voice), 0);
    mSound->Update();
    EXPECT_EQ(mSound->GetRegistryEntry(entry)->id, kNoSoundId);
}

TEST_F(SoundSystemTest, OneShotsNeverFillTheRegistry) {
    // Three times the registry's size, so an entry kept by mistake in each round would run it
    // full. Every third voice is stopped and released by the caller, the others play out their 100
    // frames.
    for (int i = 0; i < 3 * kSoundRegistrySize; ++i) {
        const int32_t voice = mSound->PlaySoundOnce("Short.wav", 1, 64, 100, kSoundSourceEffects);
        ASSERT_GE(voice, 0) << i;
        if (i % 3 == 0) {
            (void)mSound->StopVoice(voice);
            (void)mSound->ReleaseVoice(voice);
        }
        Render(120);
        mSound->Update();
    }
    int32_t used = 0;
    for (int32_t e = 0; e < kSoundRegistrySize; ++e) used += mSound->GetRegistryEntry(e)->id != kNoSoundId;
    EXPECT_EQ(used, 0);
}

TEST_F(SoundSystemTest, UnregisteringStopsPlayingVoicesAndSilencesAllocatedOnes) {
    const int32_t playing = VoiceFor("Long.wav", 5);
    // Allocated on the same sound but not started, to set its fate beside that of the playing
    // voice.
    const int32_t idle = mSound->AllocateVoice(5, 20);
    ASSERT_EQ(mSound->PlayVoice(playing, -1, 0), 0);
    ASSERT_EQ(mSound->UnregisterSound(5, 1), 0);
    EXPECT_EQ(mSound->FindSound(5), -1);
    EXPECT_FALSE(mSound->GetVoice(playing)->inUse);

    // The allocated voice stays its owner's, but has no sound and names no entry any more.
    EXPECT_TRUE(mSound->GetVoice(idle)->inUse);
    EXPECT_EQ(mSound->GetVoice(idle)->registryIndex, -1);
    // A new sound may take over the freed entry. The idle voice must not pick it up: it plays
    // without error but stays silent.
    ASSERT_GE(mSound->RegisterSound("Short.wav", 6, kSoundSourceEffects), 0);
    ASSERT_EQ(mSound->PlayVoice(idle, 1, 0), 0);
    EXPECT_EQ(CountSoundingFrames(Render(1200)), 0u);

    EXPECT_EQ(mSound->UnregisterSound(5, 0), -1);
    EXPECT_EQ(mSound->GetLastError(), kSoundErrorNoSuchSound);
}

TEST_F(SoundSystemTest, FirstEntryOfAnIdWinsAndFullRegistryRefuses) {
    ASSERT_EQ(mSound->RegisterSound("Short.wav", 3, kSoundSourceEffects), 0);
    ASSERT_EQ(mSound->RegisterSound("Long.wav", 3, kSoundSourceEffects), 1);
    // Id 3 now names two entries. 100 sounding frames mean the voice took Short.wav from entry 0;
    // Long.wav would give 1000.
    const int32_t voice = mSound->AllocateVoice(3, 10);
    ASSERT_EQ(mSound->PlayVoice(voice, 1, 0), 0);
    EXPECT_EQ(CountSoundingFrames(Render(1200)), 100u);

    // A missing file still takes an entry, so the registry can be filled with names alone.
    for (int32_t i = 2; i < kSoundRegistrySize; ++i) ASSERT_EQ(mSound->RegisterSound("Missing.wav", 1000 + i, kSoundSourceEffects), i);
    EXPECT_EQ(mSound->RegisterSound("Short.wav", 4, kSoundSourceEffects), -1);
    EXPECT_EQ(mSound->PlaySoundOnce("Short.wav", 1, 64, 127, kSoundSourceEffects), -1);
}

TEST_F(SoundSystemTest, SoundFilesFromEachSource) {
    struct Case {
        const char* name;
        SoundSource source;
        size_t frames;  // 0: silent, no image
    };
    // Names with a parent step, a drive letter or a leading backslash are refused for loose files,
    // and a name is looked up in its own source only: Speech.wav is silent when asked for as an
    // effect.
    const Case cases[] = {
        {"Long.wav", kSoundSourceEffects, 1000},
        {"long.WAV", kSoundSourceEffects, 1000},
        {"Speech.wav", kSoundSourceGameSpeech, 300},
        {"Speech.wav", kSoundSourceEffects, 0},
        {"Speech.wav", kSoundSourceCampaignSpeech, 0},
        {"Loose.wav", kSoundSourceLooseFile, 500},
        {"soundfx\\weather\\RAIN.wav", kSoundSourceLooseFile, 4000},
        {"Missing.wav", kSoundSourceLooseFile, 0},
        {"..\\Loose.wav", kSoundSourceLooseFile, 0},
        {"SoundFX\\..\\..\\Loose.wav", kSoundSourceLooseFile, 0},
        {"C:\\SKARNHOLD\\Loose.wav", kSoundSourceLooseFile, 0},
        {"Z:\\etc\\hostname", kSoundSourceLooseFile, 0},
        {"\\Loose.wav", kSoundSourceLooseFile, 0},
    };
    int32_t id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t entry = mSound->RegisterSound(c.name, ++id, c.source);
        // Registering succeeds even for a refused or missing file; the entry then has no image and
        // its voice plays silence without an error.
        ASSERT_GE(entry, 0);
        EXPECT_EQ(mSound->GetRegistryEntry(entry)->image != nullptr, c.frames != 0);
        const int32_t voice = mSound->AllocateVoice(id, 10);
        ASSERT_EQ(mSound->PlayVoice(voice, 1, 1), 0);
        // 4500 frames outlast the longest file, RAIN.wav with 4000, so the count is the file's
        // whole length.
        EXPECT_EQ(CountSoundingFrames(Render(4500)), c.frames);
        mSound->Update();
        EXPECT_EQ(mSound->UnregisterSound(id, 0), 0);
    }
}

TEST_F(SoundSystemTest, FileTypeComesFromTheLastExtensionInAnyCase) {
    struct Case {
        const char* name;
        bool mp3;
    };
    // A missing extension and .wav in any case count as WAV; the other endings here, even the
    // empty one of "Trailing.", count as mp3. The dot in the folder J.R is no extension, as the
    // name after the last backslash has none.
    const Case cases[] = {
        {"Boom.wav", false},
        {"BOOM.WAV", false},
        {"Boom.Wav", false},
        {"Theme.mp3", true},
        {"Theme.ogg", true},
        {"UserData\\J.R\\Select1.wav", false},
        {"UserData\\J.R\\Select1", false},
        {"Archive.v2.wav", false},
        {"Voice.wav.mp3", true},
        {"NoExtension", false},
        {"Trailing.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsMp3SoundName(c.name), c.mp3);
        const int32_t entry = mSound->RegisterSound(c.name, 1, kSoundSourceEffects);
        EXPECT_EQ(mSound->GetRegistryEntry(entry)->isMp3, c.mp3 ? 1 : 0);
        // Removed before the next row, because the first entry of an id wins and id 1 is used
        // again.
        ASSERT_EQ(mSound->UnregisterSound(1, 0), 0);
    }
}

TEST_F(SoundSystemTest, VolumeAndPanReachTheMixerAsItsGainLaw) {
    struct Case {
        int32_t volume;
        float pan;
        int32_t truncated;
    };
    // Pan is clipped to 0 to 127 and its fraction dropped: 63.99 gives 63, -20 gives 0 and 500
    // gives 127. Volume 200 counts as 127, which the min below repeats.
    const Case cases[] = {
        {127, 64.0f, 64}, {127, 0.0f, 0}, {127, 127.0f, 127}, {64, 64.0f, 64}, {100, 63.99f, 63},
        {127, 31.5f, 31}, {0, 64.0f, 64}, {127, -20.0f, 0}, {127, 500.0f, 127}, {200, 64.0f, 64},
    };
    const int32_t voice = VoiceFor("Long.wav", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << " " << c.pan);
        ASSERT_EQ(mSound->SetVoiceVolume(voice, c.volume), 0);
        ASSERT_EQ(mSound->SetVoicePan(voice, c.pan), 0);
        ASSERT_EQ(mSound->PlayVoice(voice, 1, 0), 0);
        const std::vector<int16_t> frames = Render(10);
        float left = 0;
        float right = 0;
        Mixer::VolumePanGains(std::min(c.volume, 127), c.truncated, &left, &right);
        // Frames are interleaved, left sample first.
        EXPECT_NEAR(frames[0], kFixtureLevel * left, 1.0);
        EXPECT_NEAR(frames[1], kFixtureLevel * right, 1.0);
        (void)mSound->StopVoice(voice);
    }

    // The reduced-sound mode has no panning: the call changes nothing.
    gSimpleSound = 1;
    StartLayer();
    const int32_t centred = VoiceFor("Long.wav", 1);
    EXPECT_EQ(mSound->SetVoicePan(centred, 0.0f), -1);
    ASSERT_EQ(mSound->PlayVoice(centred, 1, 0), 0);
    const std::vector<int16_t> frames = Render(10);
    EXPECT_EQ(frames[0], frames[1]);
    const int32_t once = mSound->PlaySoundOnce("Long.wav", 1, 0.0f, 127, kSoundSourceEffects);
    ASSERT_GE(once, 0);
    // The one-shot asked for pan 0 and is still heard equally on both sides; unlike SetVoicePan
    // the call does not fail.
    const std::vector<int16_t> both = Render(10);
    EXPECT_EQ(both[0], both[1]);
}

TEST_F(SoundSystemTest, LoopArgumentOfPlayVoice) {
    const int32_t voice = VoiceFor("Short.wav", 1);
    // 0 on a fresh voice: one pass.
    ASSERT_EQ(mSound->PlayVoice(voice, 0, 0), 0);
    EXPECT_EQ(CountSoundingFrames(Render(1000)), 100u);
    // n passes, and 0 afterwards keeps n.
    ASSERT_EQ(mSound->PlayVoice(voice, 3, 0), 0);
    EXPECT_EQ(CountSoundingFrames(Render(1000)), 300u);
    ASSERT_EQ(mSound->PlayVoice(voice, 0, 0), 0);
    EXPECT_EQ(CountSoundingFrames(Render(1000)), 300u);
    mSound->Update();
    EXPECT_FALSE(mSound->GetVoice(voice)->playing);
    // -1: without end, until stopped; the next Update sees it finished.
    ASSERT_EQ(mSound->PlayVoice(voice, -1, 0), 0);
    EXPECT_EQ(CountSoundingFrames(Render(5000)), 5000u);
    mSound->Update();
    EXPECT_TRUE(mSound->GetVoice(voice)->playing);
    ASSERT_EQ(mSound->StopVoice(voice), 0);
    EXPECT_EQ(CountSoundingFrames(Render(100)), 0u);
    mSound->Update();
    EXPECT_FALSE(mSound->GetVoice(voice)->playing);
}

TEST_F(SoundSystemTest, PauseAllHoldsPlayingVoicesInPlace) {
    const int32_t a = VoiceFor("Long.wav", 1);
    const int32_t idle = VoiceFor("Short.wav", 2);
    ASSERT_EQ(mSound->PlayVoice(a, 1, 1), 0);
    EXPECT_EQ(CountSoundingFrames(Render(400)), 400u);
    ASSERT_EQ(mSound->PauseAll(1), 0);
    EXPECT_EQ(CountSoundingFrames(Render(400)), 0u);
    mSound->Update();
    // Held, not finished: Update must not report or release the paused voice although it was
    // started with automatic release.
    EXPECT_TRUE(mSound->GetVoice(a)->playing);
    EXPECT_FALSE(mSound->GetVoice(idle)->playing);
    ASSERT_EQ(mSound->PauseAll(0), 0);
    // 1000 frames less the 400 heard before the pause.
    EXPECT_EQ(CountSoundingFrames(Render(1000)), 600u);
    // The voice that was not playing was left alone.
    EXPECT_FALSE(mSound->GetVoice(idle)->playing);
}

TEST_F(SoundSystemTest, StreamsPlayFromTheGameFolderAndCloseWhenDone) {
    const int32_t missing = mSound->OpenStream("MUSIC\\CreditsMusic.wav", 5);
    ASSERT_GE(missing, 0);
    EXPECT_TRUE(mSound->GetVoice(missing)->isStream);
    // A stream that cannot be opened still gets a voice, but its stream handle is 0. The caller
    // sees no failure and has to give the voice back, here through CloseAllStreams.
    EXPECT_EQ(mSound->GetVoice(missing)->stream, 0u);
    for (const char* unsafe : {"..\\Loose.wav", "Z:\\tmp\\x.wav", "C:\\x.wav"}) {
        const int32_t voice = mSound->OpenStream(unsafe, 5);
        ASSERT_GE(voice, 0);
        EXPECT_EQ(mSound->GetVoice(voice)->stream, 0u) << unsafe;
    }
    EXPECT_EQ(mSound->CloseAllStreams(), 0);
    EXPECT_EQ(VoicesInUse(), 0);

    const int32_t sample = VoiceFor("Short.wav", 1);
    EXPECT_EQ(mSound->CloseStream(sample), -1);
    EXPECT_EQ(mSound->GetLastError(), kSoundErrorNotStream);

    const int32_t rain = mSound->OpenStream("SoundFX\\WEATHER\\Rain.wav", 5);
    ASSERT_NE(mSound->GetVoice(rain)->stream, 0u);
    ASSERT_EQ(mSound->PlayVoice(rain, 1, 0), 0);
    size_t sounding = 0;
    // At most 200 rounds of 441 frames; the 4000 frames need ten. Rounds in which the stream has
    // nothing ready add nothing to the sum, because only sounding frames are counted.
    for (int i = 0; i < 200 && mSound->GetVoice(rain)->inUse; ++i) {
        sounding += CountSoundingFrames(Render(441));
        mSound->Update();
        PlatformSleep(2);
    }
    // The stream gives its voice back at the end although PlayVoice asked for no automatic
    // release.
    EXPECT_FALSE(mSound->GetVoice(rain)->inUse);
    EXPECT_EQ(sounding, 4000u);
    EXPECT_EQ(Finished(), std::vector<int>{rain});
}

TEST_F(SoundSystemTest, StopAllEmptiesRegistryAndStreams) {
    const int32_t idle = VoiceFor("Long.wav", 1);
    const int32_t playing = VoiceFor("Short.wav", 2);
    ASSERT_EQ(mSound->PlayVoice(playing, -1, 0), 0);
    ASSERT_GE(mSound->OpenStream("Loose.wav", 5), 0);
    EXPECT_EQ(mSound->StopAll(), 0);
    for (int32_t e = 0; e < kSoundRegistrySize; ++e) EXPECT_EQ(mSound->GetRegistryEntry(e)->id, kNoSoundId);
    // The one left is idle: it was allocated and not playing, so it stays with its owner but has
    // no sound. The looping voice and the stream's voice are given back.
    EXPECT_EQ(VoicesInUse(), 1);
    EXPECT_TRUE(mSound->GetVoice(idle)->inUse);
    EXPECT_EQ(CountSoundingFrames(Render(500)), 0u);
}

TEST_F(SoundSystemTest, ProvidersAsThePlatformOffersThem) {
    EXPECT_EQ(mSound->EnumerateProviders(), 1);
    EXPECT_STREQ(gSoundProviders.slots[0].name, kSoftwareProviderName);
    EXPECT_EQ(gSoundProviders.slots[1].name[0], '\0');

    // The options screen's cycle: the provider once, then the no-provider text.
    mSound->ResetProviderChoice();
    EXPECT_STREQ(mSound->SelectNextProvider(), kSoftwareProviderName);
    const char* none = mSound->SelectNextProvider();
    // Compares addresses, not text: the layer must hand out the list's own buffer.
    EXPECT_EQ(none, gSoundProviders.noProviderText);
    // The position then rests past the last slot, and a further call repeats the no-provider text
    // instead of starting over.
    EXPECT_EQ(gSoundProviders.position, kSoundProviderSlots);
    EXPECT_EQ(mSound->SelectNextProvider(), gSoundProviders.noProviderText);

    EXPECT_EQ(mSound->SelectProvider("Not Listed"), -1);
    EXPECT_EQ(mSound->GetCurrentProvider(), 0u);
    EXPECT_FALSE(mSound->IsEaxActive());
    EXPECT_EQ(mSound->SelectProvider("software stereo"), -1);

    ASSERT_EQ(mSound->SelectProvider(kSoftwareProviderName), 0);
    EXPECT_EQ(mSound->GetCurrentProvider(), kSoftwareProvider);
    EXPECT_FALSE(mSound->IsEaxAvailable());
    EXPECT_FALSE(mSound->ProviderHasEax(kSoftwareProviderName));
    // Asking about a provider must not change which one is selected.
    EXPECT_EQ(mSound->GetCurrentProvider(), kSoftwareProvider);
    // With EAX off an environment is refused; after SetEaxEnabled(1) even 8 and -1 answer 0.
    EXPECT_EQ(mSound->SetEaxEnvironment(3), -1);

    // The user's choice is kept as applied, and environments then pass; 8 is no environment.
    EXPECT_EQ(mSound->SetEaxEnabled(1), 0);
    EXPECT_TRUE(mSound->IsEaxActive());
    EXPECT_EQ(mSound->SetEaxEnvironment(8), 0);
    EXPECT_EQ(mSound->SetEaxEnvironment(-1), 0);
    EXPECT_EQ(mSound->SetEaxEnabled(0), 0);
    EXPECT_FALSE(mSound->IsEaxActive());

    gSimpleSound = 1;
    StartLayer();
    EXPECT_EQ(gSoundProviders.count, 0);
    EXPECT_EQ(mSound->SetEaxEnabled(1), -1);
    EXPECT_FALSE(mSound->IsEaxActive());
}

TEST_F(SoundSystemTest, ShutdownClosesTheOutputOnce) {
    ASSERT_TRUE(mSound->IsOpen());
    ASSERT_GE(VoiceFor("Long.wav", 1), 0);
    EXPECT_EQ(mSound->Shutdown(), 0);
    EXPECT_FALSE(mSound->IsOpen());
    EXPECT_FALSE(mOutput.IsOpen());
    EXPECT_EQ(mSound->FindSound(1), -1);
    EXPECT_EQ(mSound->Shutdown(), 0);
    // The pointer to the driver slot stays usable after the shutdown; the slot itself then holds
    // null.
    EXPECT_EQ(*mSound->GetDigitalDriver(), nullptr);
}
