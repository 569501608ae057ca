/*
 * Builds WAVE, IMA ADPCM and MP3 images in memory, attaches them to the sound driver and compares
 * the mixed 44100 Hz stereo output with values worked out independently. PlayOut carries an image
 * from attachment through rendering to the finished status, while ExpectedAt44100 models the
 * interpolation expected for slower sources. ImaCoder tracks the decoder's state as it encodes, so
 * ImaAdpcmWave can return both a file and the samples it must decode to. Rendered vectors are
 * interleaved left and right, so frame counts are doubled or one channel is picked out before
 * comparing.
 */
#include "tests/platform/sound/SoundTestSupport.h"

#include "platform/sound/Mp3Encoder.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

using namespace soundtest;

namespace {

class DecodeTest : public SoundDriverTest {
protected:
    // Plays a sample to its end and returns every frame it gave.
    std::vector<int16_t> PlayOut(const std::string& image, const char* name, uint32_t maxFrames) {
        const SampleHandle sample = mDriver.AllocateSampleHandle(mOpened);
        mDriver.InitSample(sample);
        // A refused image is not a failure here: the handle goes back and the caller gets an empty
        // vector, which the ADPCM test uses to skip itself.
        if (mDriver.SetNamedSampleFile(sample, name, image.data(), static_cast<int32_t>(image.size()), 0) != 1) {
            mDriver.ReleaseSampleHandle(sample);
            return {};
        }
        mDriver.StartSample(sample);
        std::vector<int16_t> frames;
        // maxFrames is doubled because a frame is two values. The limit stops a sample that never
        // ends from hanging the test; it is checked between passes, so up to 511 extra frames can
        // be returned.
        while (mDriver.SampleStatus(sample) == kSoundPlaying && frames.size() < maxFrames * 2u) {
            const std::vector<int16_t> more = Render(512);
            frames.insert(frames.end(), more.begin(), more.end());
        }
        // Fails when the loop stopped at maxFrames with the sample still playing, so callers must
        // pass a limit above the length they expect.
        EXPECT_EQ(mDriver.SampleStatus(sample), kSoundDone);
        mDriver.ReleaseSampleHandle(sample);
        // The last pass rendered silence after the end; none of the test sounds end in silence.
        while (frames.size() >= 2 && frames[frames.size() - 1] == 0 && frames[frames.size() - 2] == 0) frames.resize(frames.size() - 2);
        return frames;
    }
};

// Output frames of a source played at rate: linear interpolation at rate / 44100 source frames
// per output frame, the last frame held. Only for rates that divide 44100.
std::vector<int16_t> ExpectedAt44100(const std::vector<int16_t>& source, uint32_t rate) {
    // Integer division, hence the limit to rates that divide 44100: 22050 gives 2 and 11025 gives
    // 4.
    const uint32_t ratio = 44100 / rate;
    std::vector<int16_t> out;
    for (size_t i = 0; i < source.size(); ++i) {
        const double a = source[i];
        // The last frame has no successor to slope towards, so it is its own neighbour and repeats
        // ratio times.
        const double b = i + 1 < source.size() ? source[i + 1] : source[i];
        // With a = 0, b = 100 and ratio 4 this adds 0, 25, 50 and 75; the 100 comes from the next
        // source frame.
        for (uint32_t k = 0; k < ratio; ++k) out.push_back(static_cast<int16_t>(std::lrint(a + (b - a) * k / ratio)));
    }
    return out;
}

// Stops at the first frame outside the tolerance, so one shifted or badly scaled sound gives one
// message instead of thousands.
void ExpectNear(const std::vector<int16_t>& got, const std::vector<int16_t>& want, int tolerance) {
    // The sizes must match before the loop indexes both vectors. A failed ASSERT returns from this
    // helper only, and the calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        if (std::abs(got[i] - want[i]) > tolerance) {
            ADD_FAILURE() << "frame " << i << ": got " << got[i] << ", want " << want[i];
            return;
        }
    }
}

// Encodes 16-bit samples to 4-bit IMA ADPCM codes. It follows the decoder's arithmetic rather than
// the input, so rounding errors are corrected by later samples instead of adding up.
struct ImaCoder {
    // Indexed by index, which Encode keeps within 0 to 88; a larger index picks a coarser step.
    static constexpr int kSteps[89] = {
        7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
        31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
        130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
        544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
        2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
        9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
    // Indexed by the nibble without its sign bit. Small differences lower the step index by one,
    // large ones raise it by up to 8, so the step follows how fast the signal moves.
    static constexpr int kIndexShift[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

    // Both values carry over from sample to sample, so samples must be encoded in playing order.
    int predictor = 0;
    int index = 0;

    // Encodes one sample and returns its nibble; predictor becomes what a decoder gets back.
    uint8_t Encode(int sample) {
        // From predictor 0 and index 0, sample 10 meets step 7. The first test sets bit 4 and
        // leaves 3, the second sets bit 2 and leaves 0, and the third fails. The nibble is 6,
        // delta is 0 + 7 + 3 = 10, predictor becomes 10 and index becomes 6.
        int step = kSteps[index];
        int diff = sample - predictor;
        uint8_t nibble = 0;
        // Bit 8 holds the sign; the rest of the coding works on the magnitude, so -10 in the same
        // state would give nibble 14.
        if (diff < 0) {
            nibble = 8;
            diff = -diff;
        }
        // delta is built from the same shifted parts a decoder adds up, including this step / 8
        // term that is present even when no magnitude bit is set.
        int delta = step >> 3;
        if (diff >= step) {
            nibble |= 4;
            diff -= step;
            delta += step;
        }
        if (diff >= step >> 1) {
            nibble |= 2;
            diff -= step >> 1;
            delta += step >> 1;
        }
        if (diff >= step >> 2) {
            nibble |= 1;
            delta += step >> 2;
        }
        // Clamped as a decoder clamps, so a steep jump near full scale cannot leave the 16-bit
        // range.
        predictor = std::clamp(predictor + ((nibble & 8) ? -delta : delta), -32768, 32767);
        index = std::clamp(index + kIndexShift[nibble & 7], 0, 88);
        return nibble;
    }
};

// A mono IMA ADPCM image of blocks of blockAlign bytes, and what a decoder must give back.
std::string ImaAdpcmWave(const std::vector<int16_t>& signal, uint32_t rate, uint16_t blockAlign, std::vector<int16_t>* decoded) {
    // A block is a 4-byte header holding one whole sample, then two samples per byte: 256 bytes
    // give 252 * 2 + 1 = 505 samples.
    const size_t perBlock = static_cast<size_t>(blockAlign - 4) * 2 + 1;
    ImaCoder coder;
    std::string data;
    decoded->clear();
    // Takes whole blocks only. Signal left over at the end is neither encoded nor added to
    // decoded, so the two stay equal in length.
    for (size_t first = 0; first + perBlock <= signal.size(); first += perBlock) {
        // The header stores this sample exactly, so prediction errors do not cross into the next
        // block. The step index is not reset; it is written to the header as it stands.
        coder.predictor = signal[first];
        PutU16(data, static_cast<uint16_t>(static_cast<int16_t>(coder.predictor)));
        data.push_back(static_cast<char>(coder.index));
        data.push_back('\0');
        decoded->push_back(signal[first]);
        // perBlock is odd, so the samples after the first pair up evenly and first + i + 1 stays
        // inside the block.
        for (size_t i = 1; i < perBlock; i += 2) {
            const uint8_t low = coder.Encode(signal[first + i]);
            decoded->push_back(static_cast<int16_t>(coder.predictor));
            const uint8_t high = coder.Encode(signal[first + i + 1]);
            decoded->push_back(static_cast<int16_t>(coder.predictor));
            // The earlier sample goes in the low half of the byte: codes 3 then 10 are stored as
            // 0xA3.
            data.push_back(static_cast<char>(low | high << 4));
        }
    }
    // Compressed formats extend the fmt chunk: the extension's size in bytes, here 2, then the
    // number of samples per block.
    std::string extra;
    PutU16(extra, 2);
    PutU16(extra, static_cast<uint16_t>(perBlock));
    std::string image = WaveFile(0x11, 1, rate, 4, blockAlign, data, extra);
    // The byte rate of a compressed file is not rate x block size: patch it to the real one.
    const uint32_t byteRate = static_cast<uint32_t>(static_cast<uint64_t>(rate) * blockAlign / perBlock);
    // The byte rate lies at offset 28 of the header, lowest byte first.
    for (int i = 0; i < 4; ++i) image[28 + i] = static_cast<char>((byteRate >> (8 * i)) & 0xFF);
    return image;
}

std::vector<int16_t> Sine(size_t frames, double frequency, uint32_t rate, double amplitude) {
    std::vector<int16_t> out(frames);
    for (size_t i = 0; i < frames; ++i) out[i] = static_cast<int16_t>(std::lrint(amplitude * std::sin(2 * std::numbers::pi * frequency * i / rate)));
    return out;
}

}  // namespace

TEST_F(DecodeTest, PcmWavesPlayTheirSamplesAtTheirRate) {
    struct Case {
        const char* what;
        uint16_t tag;
        uint16_t channels;
        uint32_t rate;
        uint16_t bits;
        // Writes frame i (one value per channel) and returns the 16-bit values expected from it.
        std::function<std::vector<int16_t>(std::string& data, int i)> put;
    };
    // 8-bit WAVE samples are unsigned with silence at 128, so byte 20 must come out as (20 - 128)
    // * 256 = -27648. The sides follow different patterns, which exposes swapped channels.
    const auto pcm8 = [](std::string& data, int i) {
        const uint8_t left = static_cast<uint8_t>(20 + (i * 7) % 200);
        const uint8_t right = static_cast<uint8_t>(230 - (i * 5) % 200);
        data.push_back(static_cast<char>(left));
        data.push_back(static_cast<char>(right));
        return std::vector<int16_t>{static_cast<int16_t>((left - 128) * 256), static_cast<int16_t>((right - 128) * 256)};
    };
    const auto pcm8Mono = [](std::string& data, int i) {
        const uint8_t value = static_cast<uint8_t>(10 + (i * 3) % 240);
        data.push_back(static_cast<char>(value));
        return std::vector<int16_t>{static_cast<int16_t>((value - 128) * 256)};
    };
    const auto pcm16Mono = [](std::string& data, int i) {
        const int16_t value = static_cast<int16_t>(-20000 + i * 37);
        PutU16(data, static_cast<uint16_t>(value));
        return std::vector<int16_t>{value};
    };
    const auto pcm16 = [](std::string& data, int i) {
        const int16_t left = static_cast<int16_t>(-20000 + i * 37);
        const int16_t right = static_cast<int16_t>(15000 - i * 29);
        PutU16(data, static_cast<uint16_t>(left));
        PutU16(data, static_cast<uint16_t>(right));
        return std::vector<int16_t>{left, right};
    };
    // Three bytes, lowest first, and the low one is expected to be dropped: -5000000 becomes
    // -19532. Over 700 frames the value climbs to 1291699, well inside 24 bits.
    const auto pcm24 = [](std::string& data, int i) {
        const int32_t value = -5000000 + i * 9001;
        data.push_back(static_cast<char>(value & 0xFF));
        data.push_back(static_cast<char>((value >> 8) & 0xFF));
        data.push_back(static_cast<char>((value >> 16) & 0xFF));
        return std::vector<int16_t>{static_cast<int16_t>(value >> 8)};
    };
    const auto float32 = [](std::string& data, int i) {
        // Steps of 1/1024 are exact in binary, so the expected left value is exactly -16384 + 32 *
        // i and rounding plays no part.
        const float left = -0.5f + static_cast<float>(i) / 1024.0f;
        const float right = 0.25f;
        for (float f : {left, right}) {
            uint32_t raw;
            std::memcpy(&raw, &f, 4);
            PutU32(data, raw);
        }
        return std::vector<int16_t>{static_cast<int16_t>(std::lrint(left * 32768.0f)), 8192};
    };
    const Case kCases[] = {
        {"8-bit stereo 22050", 1, 2, 22050, 8, pcm8},      {"8-bit mono 44100", 1, 1, 44100, 8, pcm8Mono},
        {"8-bit mono 22050", 1, 1, 22050, 8, pcm8Mono},    {"16-bit mono 44100", 1, 1, 44100, 16, pcm16Mono},
        {"16-bit mono 22050", 1, 1, 22050, 16, pcm16Mono}, {"16-bit stereo 44100", 1, 2, 44100, 16, pcm16},
        {"16-bit stereo 22050", 1, 2, 22050, 16, pcm16},   {"16-bit mono 11025", 1, 1, 11025, 16, pcm16Mono},
        {"24-bit mono 44100", 1, 1, 44100, 24, pcm24},     {"float stereo 44100", 3, 2, 44100, 32, float32},
    };
    // Even the 11025 Hz case, at four output frames per source frame, needs only 2800 frames and
    // stays below PlayOut's limit of 10000.
    constexpr int kFrames = 700;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        std::string data;
        std::vector<int16_t> left;
        std::vector<int16_t> right;
        for (int i = 0; i < kFrames; ++i) {
            const std::vector<int16_t> values = c.put(data, i);
            left.push_back(values[0]);
            right.push_back(values.size() > 1 ? values[1] : values[0]);
        }
        const uint16_t blockAlign = static_cast<uint16_t>(c.channels * c.bits / 8);
        const std::vector<int16_t> played = PlayOut(WaveFile(c.tag, c.channels, c.rate, c.bits, blockAlign, data), "Sound.wav", 10000);
        // Mono plays the same on both sides.
        ExpectNear(Channel(played, 0), ExpectedAt44100(left, c.rate), 1);
        // One unit of tolerance allows for a different rounding of interpolated values.
        ExpectNear(Channel(played, 1), ExpectedAt44100(right, c.rate), 1);
    }
}

TEST_F(DecodeTest, ImaAdpcmWaveDecodesToWhatItsEncoderTracked) {
    std::vector<int16_t> decoded;
    // 505 * 4 samples fill exactly four blocks, so the whole sine is encoded.
    const std::string image = ImaAdpcmWave(Sine(505 * 4, 440, 44100, 12000), 44100, 256, &decoded);
    const std::vector<int16_t> played = PlayOut(image, "Speech.wav", 10000);
    if (played.empty()) GTEST_SKIP() << "this SDL does not decode IMA ADPCM";
    // The source is already at 44100 Hz, so no interpolation takes place and the match must be
    // exact.
    EXPECT_EQ(Channel(played, 0), decoded);
    EXPECT_EQ(Channel(played, 1), decoded);
}

TEST_F(DecodeTest, TypeComesFromTheLastExtensionInAnyCase) {
    const std::vector<int16_t> ramp = Ramp(300);
    const std::string image = Pcm16Wave(ramp, 1, 44100);
    // A dotted folder, capitals, and a WAVE image named as MP3 all still play the WAVE data.
    for (const char* name : {"UserData\\J.R\\Select1.wav", "SOUNDFX\\X.WAV", "Voice.mp3", "NoExtension"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Channel(PlayOut(image, name, 1000), 0), ramp);
    }
}

TEST_F(DecodeTest, DamagedOrUnsizedImagesStaySilentAndReadNothingOutside) {
    const std::string good = Pcm16Wave(Ramp(400), 1, 44100);
    std::string hugeData = good;
    // The data chunk claims far more than the image holds.
    for (int i = 0; i < 4; ++i) hugeData[40 + i] = '\x7F';
    std::string hugeRiff = good;
    for (int i = 0; i < 4; ++i) hugeRiff[4 + i] = '\x7F';
    // Thirty bytes end inside the fmt chunk, before any sample data.
    const std::string truncatedHeader = good.substr(0, 30);
    const std::string noise(5000, '\x33');

    struct Case {
        const char* what;
        const std::string* image;
        int32_t size;
        bool plays;
    };
    const Case kCases[] = {
        {"no size", &good, 0, false},
        {"negative size", &good, -1, false},
        {"header cut short", &truncatedHeader, static_cast<int32_t>(truncatedHeader.size()), false},
        {"noise", &noise, static_cast<int32_t>(noise.size()), false},
        {"oversized data chunk", &hugeData, static_cast<int32_t>(hugeData.size()), true},
        {"oversized RIFF chunk", &hugeRiff, static_cast<int32_t>(hugeRiff.size()), true},
        {"size smaller than the image", &good, 44 + 200, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const SampleHandle sample = mDriver.AllocateSampleHandle(mOpened);
        mDriver.InitSample(sample);
        const int32_t attached = mDriver.SetNamedSampleFile(sample, "Bad.wav", c.image->data(), c.size, 0);
        // Started even when attaching failed: a sample without a sound must stay silent and report
        // done.
        mDriver.StartSample(sample);
        const size_t played = CountNonZeroFrames(Render(2000));
        if (c.plays) {
            EXPECT_EQ(attached, 1);
            // Never more frames than the bytes given hold.
            EXPECT_GT(played, 0u);
            // The header takes 44 bytes and a mono frame 2, so a given size of 244 allows at most
            // 100 frames although the image holds 400.
            EXPECT_LE(played * 2, static_cast<size_t>(c.size) - 44);
        } else {
            EXPECT_EQ(attached, 0);
            EXPECT_EQ(played, 0u);
        }
        EXPECT_EQ(mDriver.SampleStatus(sample), kSoundDone);
        mDriver.ReleaseSampleHandle(sample);
    }
}

TEST_F(DecodeTest, Mp3ImagePlaysTheEncodedTone) {
    if (!Mp3Encoder::Available()) GTEST_SKIP() << "no MP3 encoder in this FFmpeg";
    constexpr size_t kFrames = 44100 / 2;
    const std::vector<int16_t> tone = Sine(kFrames, 440, 44100, 10000);
    std::vector<int16_t> stereo;
    for (int16_t s : tone) {
        stereo.push_back(s);
        // Half the level on the right lets the power checks below notice swapped or merged sides.
        stereo.push_back(static_cast<int16_t>(s / 2));
    }
    std::vector<uint8_t> mp3;
    ASSERT_TRUE(Mp3Encoder::Encode(stereo, 44100, &mp3));
    const std::string image(mp3.begin(), mp3.end());

    const std::vector<int16_t> played = PlayOut(image, "Theme.mp3", 44100);
    const size_t frames = played.size() / 2;
    // Encoder and decoder delay add at most a few MP3 frames of 1152.
    ASSERT_GE(frames, kFrames);
    // The extra 512 leaves room for PlayOut's last rendering pass.
    EXPECT_LE(frames, kFrames + 4 * 1152 + 512);

    // In the steady middle: the tone's level on each side and its pitch from zero crossings.
    const std::vector<int16_t> left = Slice(Channel(played, 0), 4000, 11025);
    const std::vector<int16_t> right = Slice(Channel(played, 1), 4000, 11025);
    double leftPower = 0;
    double rightPower = 0;
    int crossings = 0;
    for (size_t i = 0; i < left.size(); ++i) {
        leftPower += static_cast<double>(left[i]) * left[i];
        rightPower += static_cast<double>(right[i]) * right[i];
        if (i > 0 && (left[i - 1] < 0) != (left[i] < 0)) ++crossings;
    }
    // A sine's root mean square is its amplitude over the square root of 2: about 7071 on the left
    // and 3536 on the right. The margins allow for lossy coding.
    EXPECT_NEAR(std::sqrt(leftPower / left.size()), 10000 / std::sqrt(2.0), 700);
    EXPECT_NEAR(std::sqrt(rightPower / right.size()), 5000 / std::sqrt(2.0), 400);
    // A tone crosses zero twice per cycle, so 440 Hz over a quarter second gives 220 crossings.
    EXPECT_NEAR(crossings, 2 * 440 / 4, 4);
}

TEST_F(DecodeTest, ReusedImageBlockPlaysItsNewContent) {
    // One block, refilled with another sound of the same size between two attachments, as a
    // freed and reallocated sound block would be.
    const std::vector<int16_t> first = Ramp(500, -9000, 5);
    const std::vector<int16_t> second = Ramp(500, 4000, -7);
    std::string block = Pcm16Wave(first, 1, 44100);
    const SampleHandle a = LoadSample(block);
    // Same size and different content: a driver that recognised sounds by address and length alone
    // would play the first ramp again.
    block = Pcm16Wave(second, 1, 44100);
    const SampleHandle b = LoadSample(block);
    const SampleHandle c = LoadSample(block);

    mDriver.StartSample(a);
    // Renders exactly the 500 frames of the sound, so it has ended before the next sample starts
    // and cannot mix into it.
    EXPECT_EQ(Channel(Render(500), 0), first);
    mDriver.StartSample(b);
    EXPECT_EQ(Channel(Render(500), 0), second);
    // Releasing one sample leaves another with the same sound playing it.
    mDriver.ReleaseSampleHandle(b);
    mDriver.StartSample(c);
    EXPECT_EQ(Channel(Render(500), 0), second);
}
