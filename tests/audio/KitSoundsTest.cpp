// The content kit's data folder holds every sound the sound sets and the bank name for the kit's
// own types, as WAV files the platform decodes.

#include "audio/SoundBankNames.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/FourCharCode.h"
#include "platform/sound/PcmClip.h"
#include "platform/sound/WaveImage.h"
#include "rules/GameDataTables.h"
#include "rules/TypeCodeTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <string>
#include <vector>

namespace {

// SetUp opens both archives and Expect chooses between them: a bank kind whose source is not the
// effects one is looked up in the speech archive.
constexpr const char* kEffects = "SoundFX.xcr";
constexpr const char* kSpeech = "English\\GameSpeech.xcr";

// Fixture that loads the kit's type records into the global type tables, so that the tests ask for
// sounds by the same codes and flags the records carry. SetUp opens the archives first, since
// ReadRecord takes its bytes from GameData.xcr. Expect then collects missing files in mMissing for
// one check at the end of the test.
class KitSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        mRoots = std::make_unique<ScopedFileRoots>(GameDataFolder());
        ASSERT_TRUE(mArchives.Init());
        for (const char* archive : {"GameData.xcr", kEffects, kSpeech}) ASSERT_GE(mArchives.OpenArchive(archive, false, false), 0) << archive;
        // slot runs on from the standard units into the heroes, so both lie in one unbroken run of
        // gUnitTypes and the test can walk them with a single index.
        int slot = 0;
        for (uint32_t code : kStandardUnitCodes) ReadRecord(code, "ARM", &gUnitTypes[slot++], kUnitTypeRecordSize);
        for (uint32_t code : kHeroUnitCodes) ReadRecord(code, "ARM", &gUnitTypes[slot++], kUnitTypeRecordSize);
        gUnitTypeCount = kStandardUnitTypeCount;
        slot = 0;
        for (uint32_t code : kBuildingCodes) ReadRecord(code, "BUI", &gBuildingTypes[slot++], kBuildingTypeRecordSize);
        slot = 0;
        for (uint32_t code : kFeatureCodes) ReadRecord(code, "FEA", &gFeatureTypes[slot++], kFeatureTypeRecordSize);
    }
    void TearDown() override { gUnitTypeCount = 0; }

    // Reads one record in its stored size from GameData.xcr and decodes it into the table slot.
    // The entry name is the code's text plus the extension; a missing entry or a short read fails
    // with that name.
    template <typename Record>
    void ReadRecord(uint32_t code, const char* extension, Record* record, int32_t size) {
        const std::string name = std::string(FourCharCodeText(code).c_str()) + "." + extension;
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        const int32_t handle = mArchives.OpenEntry("GameData.xcr", name.c_str());
        ASSERT_GE(handle, 0) << name;
        ASSERT_EQ(mArchives.ReadEntry(handle, bytes.data(), size), size) << name;
        mArchives.CloseEntry(handle);
        // The branch is chosen at compile time: the decoders return different record types, so a
        // plain if would have to compile assignments that do not fit Record.
        if constexpr (std::is_same_v<Record, UnitType>) *record = DecodeUnitType(bytes.data());
        if constexpr (std::is_same_v<Record, BuildingType>) *record = DecodeBuildingType(bytes.data());
        if constexpr (std::is_same_v<Record, FeatureType>) *record = DecodeFeatureType(bytes.data());
    }

    // Every bank tuple the game asks for, checked by file name in the kind's archive.
    void Expect(int16_t kind, int16_t type, int16_t variant, const BankNameCodes& codes) {
        char name[kBankFileNameSize];
        ASSERT_TRUE(BuildBankFileName(kind, type, variant, codes, name, sizeof name))
            << "kind " << kind << " type " << type << " variant " << variant;
        const char* archive = BankSoundSource(kind) == kSoundSourceEffects ? kEffects : kSpeech;
        ++mChecked;
        if (!mArchives.HasEntry(archive, name)) mMissing.push_back(std::string(archive) + ": " + name);
    }

    // Declared ahead of mArchives: members are destroyed in reverse order, so the archive manager
    // goes first while the roots object still stands.
    std::unique_ptr<ScopedFileRoots> mRoots;
    ArchiveManager mArchives;
    std::vector<std::string> mMissing;
    int mChecked = 0;
};

}  // namespace

TEST_F(KitSoundsTest, EveryBankSoundOfTheKitsTypesExists) {
    for (int16_t b = 0; b < kBuildingTypeCount; ++b) {
        BankNameCodes codes;
        codes.building = gBuildingTypes[b].code;
        Expect(kBankBuilding, b, 0, codes);
        if (gBuildingTypes[b].ambientSound == 1) Expect(kBankBuildingAmbience, b, 0, codes);
    }
    for (int16_t f = 0; f < kFeatureTypeCount; ++f) {
        BankNameCodes codes;
        codes.feature = gFeatureTypes[f].code;
        if (gFeatureTypes[f].ambientSound == 1) Expect(kBankFeatureAmbience, f, 0, codes);
    }
    for (int16_t u = 0; u < kStandardUnitTypeCount + kHeroTypeCount; ++u) {
        const UnitType& unit = gUnitTypes[u];
        BankNameCodes codes;
        codes.unit = unit.code;
        ASSERT_GE(unit.voiceVariantCount, 1) << FourCharCodeText(unit.code).c_str();
        // Variants count from 1 and stop at 4 however many the record claims: a count of 6 checks
        // 1 to 4, a count of 2 checks 1 and 2.
        for (int16_t v = 1; v <= unit.voiceVariantCount && v <= 4; ++v) {
            Expect(kBankUnitSelect, u, v, codes);
            Expect(kBankUnitOrder, u, v, codes);
        }
        for (int16_t kind : {kBankUnitReady, kBankUnitDeathblow, kBankUnitAmbience}) Expect(kind, u, 0, codes);
        Expect(kBankUnitBuildReply, u, 0, codes);
        Expect(kBankUnitBuildReply, u, 1, codes);
        if (FourCharCodeChar(unit.code, 2) == 'G') Expect(kBankUnitConversion, u, 0, codes);
        // The record's class counts from 1 and the bank's type from 0, so 3 becomes 2 and 1
        // becomes 0. A record with 0 or less also falls to class 0 instead of giving a negative
        // type.
        const int16_t attackClass = unit.attackSoundClass > 0 ? static_cast<int16_t>(unit.attackSoundClass - 1) : 0;
        for (int16_t v = 0; v < 6; ++v) Expect(kBankAttack, attackClass, v, codes);
    }
    for (uint32_t hero : kHeroUnitCodes) {
        BankNameCodes codes;
        codes.hero = hero;
        for (int16_t v = 1; v <= 3; ++v) Expect(kBankHeroSpell, 0, v, codes);
        Expect(kBankHeroMana, 0, 0, codes);
    }
    const BankNameCodes none;
    for (int16_t n = 0; n < 83; ++n) Expect(kBankNumberedEffect, n, 0, none);
    for (int16_t n = 0; n < 20; ++n) Expect(kBankDeath, n, 0, none);
    for (int16_t n = 0; n < 30; ++n) Expect(kBankAnnouncement, n, 0, none);
    for (int16_t n = 0; n < kMissileCodeCount; ++n) Expect(kBankMissile, n, 0, none);
    // gtest evaluates the streamed text only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(mMissing.empty()) << mMissing.size() << " of " << mChecked << " missing, first " << mMissing.front();
}

TEST_F(KitSoundsTest, SoundSetFilesExistAndDecode) {
    const char* names[] = {"Boom.wav",    "NewClick.wav", "Error.wav",    "SlideOpt.wav", "Highlight.wav",
                           "HighlightL.wav", "HighlightR.wav", "Fade.wav", "StatPop.wav",  "PageTurn.wav",
                           "PageTurn2.wav", "Fire.wav",    "Build.wav",    "Walk.wav",     "Stomp.wav",
                           "Trot.wav",    "Flap.wav",     "Soar.wav",     "Splash.wav",   "Wagon.wav",
                           "Pad.wav",     "Sparkles.wav", "Clank.wav",    "Skeleton.wav", "Falling0.wav",
                           "Falling1.wav"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const int32_t size = mArchives.GetEntrySizeByName(kEffects, name);
        // 44 bytes is the header of a plain PCM WAV file, so a file must be longer to hold samples
        // at all.
        ASSERT_GT(size, 44);
        std::vector<uint8_t> bytes(static_cast<size_t>(size));
        const int32_t handle = mArchives.OpenEntry(kEffects, name);
        ASSERT_GE(handle, 0);
        ASSERT_EQ(mArchives.ReadEntry(handle, bytes.data(), size), size);
        mArchives.CloseEntry(handle);
        PcmClip clip;
        ASSERT_TRUE(WaveImage::Decode(bytes.data(), bytes.size(), &clip));
        EXPECT_EQ(clip.channels, 1u);
        // rate / 100 is ten milliseconds: at 44100 frames a second the clip needs more than 441
        // frames.
        EXPECT_GT(clip.Frames(), clip.rate / 100);
        int peak = 0;
        // Widened to int before abs, since -32768 has no positive counterpart in int16_t.
        for (int16_t s : clip.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000);
    }
}
