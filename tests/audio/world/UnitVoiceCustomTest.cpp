// Custom hero voices from "UserData\<name>\": which names may name a folder, and the fall-back
// to the bank when a folder or file is missing.

#include "audio/SoundBank.h"
#include "audio/world/UnitVoiceFolders.h"
#include "audio/world/UnitVoices.h"
#include "heroes/data/HeroRecord.h"
#include "map/Scene.h"
#include "net/PlayerNames.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/SideRecord.h"
#include "tests/audio/world/SceneSoundFixture.h"
#include "world/PlayerHeroes.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

using namespace audiotest;

namespace {

// Plays hero voices from loose files and checks whether a sound came from the hero's own folder or
// from the bank. Each loose file is listed with its own number, which is also the count of
// sounding frames expected when it plays, so a rendered length tells which file was opened.
// CustomHero sets the unit, the side, the player name and the hero pointer together before a sound
// is asked for. OnlySound then reads the result, and it needs the earlier voices released first,
// because it accepts exactly one sound in use.
class UnitVoiceCustomTest : public SceneSoundFixture {
protected:
    FixtureSounds Sounds() const override {
        FixtureSounds sounds = SceneSoundFixture::Sounds();
        sounds.loose["UserData\\Bob\\Select1.wav"] = 555;
        sounds.loose["UserData\\Bob\\Mana.wav"] = 556;
        sounds.loose["UserData\\Bob\\Conversion.wav"] = 557;
        // The dot inside this folder name is allowed; only a leading or trailing dot makes a name
        // unusable.
        sounds.loose["UserData\\J.R\\Deathblow.wav"] = 558;
        // Files a hostile name would reach if it were let through.
        sounds.loose["Secret\\Select1.wav"] = 666;
        sounds.loose["Secret\\Mana.wav"] = 666;
        // A player called ".." would turn the mana path into "UserData\..\Mana.wav", which is this
        // file in the root.
        sounds.loose["Mana.wav"] = 666;
        return sounds;
    }
    // A custom hero on the map whose name is that of side 0's player.
    MapSprite& CustomHero(const char* name) {
        MapSprite& sprite = AddUnit(kHeroType, kViewColumn, kViewRow);
        Unit& unit = UnitOf(sprite);
        unit.Stats().heroFlag = 1;
        // Names that fill their fields are copied without a terminator, as a peer may send them.
        CopyField(unit.Stats().name, kUnitStatsNameSize, name);
        // Without an active side CustomHeroVoiceName returns null, whatever the names say.
        gSides[0].active = 1;
        CopyField(gPlayerNames[0], kPlayerNameSize, name);
        gPlayerHeroes[0] = &unit;
        return sprite;
    }
    // The field is zeroed first, so a short text ends up terminated and padded. A text as long as
    // the field or longer is cut to the field's size and leaves no terminator.
    static void CopyField(char* field, size_t size, const char* text) {
        std::memset(field, 0, size);
        std::memcpy(field, text, std::min(size, std::strlen(text)));
    }
    // Sounds played straight from a loose file carry ids at or below -kOneShotIdOffset - 2, which
    // is how these tests tell them from bank sounds.
    static bool IsOneShot(int32_t id) { return id <= -kOneShotIdOffset - 2; }
    // Silence and several sounds at once both give kNoSoundId, so a stray second voice fails a
    // test just as a missing one does.
    int32_t OnlySound() const {
        const std::vector<int32_t> ids = SoundsInUse();
        return ids.size() == 1 ? ids[0] : kNoSoundId;
    }
};

TEST_F(UnitVoiceCustomTest, OnlyPlainNamesMayNameAFolder) {
    struct Case {
        std::string name;
        bool safe;
    } cases[] = {
        {"Bob", true},        {"J.R", true},           {"Sir Bob-2_O'Hara", true}, {std::string(19, 'a'), true},
        {"", false},          {".", false},            {"..", false},              {"..\\x", false},
        {"a/b", false},       {"a\\b", false},         {"C:x", false},             {".hidden", false},
        {"Bob.", false},      {" Bob", false},         {"Bob ", false},            {std::string(20, 'a'), false},
        {std::string(30, 'a'), false}, {"tab\there", false}, {"a*b", false},
    };
    for (const Case& c : cases) {
        // The longest case has 30 characters, so zeros always follow the name in this 40-byte
        // buffer. The call still passes kPlayerNameSize, which puts the limit between 19 letters,
        // accepted, and 20, refused.
        char field[40] = {};
        std::memcpy(field, c.name.data(), c.name.size());
        EXPECT_EQ(IsSafeVoiceFolderName(field, kPlayerNameSize), c.safe) << '"' << c.name << '"';
    }
    // A name that fills its field with no terminator is refused, whatever follows in memory.
    char unterminated[kPlayerNameSize + 4];
    std::memset(unterminated, 'a', sizeof unterminated);
    // The terminator lies at index kPlayerNameSize + 3, beyond the size passed in, so it must not
    // count as the end of the name.
    unterminated[sizeof unterminated - 1] = '\0';
    EXPECT_FALSE(IsSafeVoiceFolderName(unterminated, kPlayerNameSize));
}

TEST_F(UnitVoiceCustomTest, LookupsStayInsideTheRoot) {
    char path[kVoicePathSize];
    // The literal is shorter than kPlayerNameSize, so the lookup has to stop at its terminator and
    // not read the whole size.
    ASSERT_TRUE(FindVoiceFile("UserData", "Bob", kPlayerNameSize, "Select1.wav", path, sizeof path));
    EXPECT_STREQ(path, "UserData\\Bob\\Select1.wav");
    // Folder and file are matched without regard to case.
    EXPECT_TRUE(FindVoiceFile("UserData", "bob", kPlayerNameSize, "select1.wav", path, sizeof path));
    EXPECT_FALSE(FindVoiceFile("UserData", "Bob", kPlayerNameSize, "Select2.wav", path, sizeof path));
    EXPECT_FALSE(FindVoiceFile("UserData", "Ann", kPlayerNameSize, "Select1.wav", path, sizeof path));
    for (const char* hostile : {"..\\Secret", "../Secret", "..", "a/../../Secret", "\\Secret", "C:\\Secret"}) {
        EXPECT_FALSE(FindVoiceFile("UserData", hostile, kPlayerNameSize, "Select1.wav", path, sizeof path)) << hostile;
        // A refused name must also leave the buffer empty, so that a caller cannot go on with a
        // path from an earlier lookup.
        EXPECT_STREQ(path, "") << hostile;
    }
    // The current folder belongs to the whole process; a lookup that changed it would break
    // relative paths opened elsewhere.
    const std::string before = gPlatformFiles->CurrentFolder();
    (void)FindVoiceFile("UserData", "Bob", kPlayerNameSize, "Select1.wav", path, sizeof path);
    EXPECT_EQ(gPlatformFiles->CurrentFolder(), before);
}

TEST_F(UnitVoiceCustomTest, CustomHeroSpeaksFromItsFolderAndFallsBackPerVariant) {
    MapSprite& hero = CustomHero("Bob");
    int custom = 0;
    std::set<int32_t> bank;
    // The variant is drawn at random from four. If they are equally likely, the chance that 60
    // draws miss a given one is 0.75^60, about 3 in 100 million.
    for (int i = 0; i < 60; ++i) {
        ReleaseAllVoices();
        // Select replies are throttled by this counter; raising it each time lets every pass
        // speak.
        mScene->SoundState().selectCounter = 100;
        PlayUnitSelectSound(hero);
        const int32_t id = OnlySound();
        ASSERT_NE(id, kNoSoundId);
        if (IsOneShot(id)) {
            ++custom;
            EXPECT_EQ(CountSoundingFrames(Render(1000)), 555u);
        } else {
            bank.insert(id);
        }
    }
    // The bank set below shows that variant 1 never came from the bank; this shows that it was in
    // fact played, from the folder.
    EXPECT_GT(custom, 0);
    // Only Select1 lies in the folder: the other variants come from the bank.
    EXPECT_EQ(bank, (std::set<int32_t>{BankId(kBankUnitSelect, kHeroType, 2), BankId(kBankUnitSelect, kHeroType, 3),
                                       BankId(kBankUnitSelect, kHeroType, 4)}));

    ReleaseAllVoices();
    // Conversion has a single sound and no variant to draw, so one call is enough to expect the
    // folder's file.
    PlayUnitConversionSound(hero);
    ASSERT_TRUE(IsOneShot(OnlySound()));
    EXPECT_EQ(CountSoundingFrames(Render(1000)), 557u);
}

TEST_F(UnitVoiceCustomTest, HostilePlayerNamesFallBackToTheBank) {
    // The first three names hold path separators. The last has 30 letters, which overfills the
    // player name field and leaves it without a terminator.
    for (const char* name : {"..\\Secret", "../Secret", "Secret/..", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"}) {
        // Each pass adds another hero on the same tile and points gPlayerHeroes[0] at it, so the
        // newest one is the player's hero.
        MapSprite& hero = CustomHero(name);
        ReleaseAllVoices();
        mScene->SoundState().selectCounter = 100;
        PlayUnitSelectSound(hero);
        const int32_t id = OnlySound();
        EXPECT_FALSE(IsOneShot(id)) << name;
        EXPECT_NE(CountSoundingFrames(Render(1000)), 666u) << name;
    }
}

TEST_F(UnitVoiceCustomTest, OnlyHeroTypesOfAnActivePlayerAreCustom) {
    MapSprite& hero = CustomHero("J.R");
    EXPECT_STREQ(CustomHeroVoiceName(UnitOf(hero)), "J.R");
    gSides[0].active = 0;
    EXPECT_EQ(CustomHeroVoiceName(UnitOf(hero)), nullptr);
    // The side is made active again because the deathblow check further down needs the custom
    // voice.
    gSides[0].active = 1;
    MapSprite& plain = AddUnit(kFootman, kViewColumn, kViewRow);
    // The footman bears the same name as the player, which shows that a matching name alone does
    // not give a unit the custom voice.
    std::strcpy(UnitOf(plain).Stats().name, "J.R");
    EXPECT_EQ(CustomHeroVoiceName(UnitOf(plain)), nullptr);

    // The deathblow shout is positional: a dotted folder name still plays its WAV.
    ReleaseAllVoices();
    PlayUnitDeathblowSound(hero);
    ASSERT_TRUE(IsOneShot(OnlySound()));
    EXPECT_EQ(CountSoundingFrames(Render(1000)), 558u);
}

TEST_F(UnitVoiceCustomTest, ManaReplyUsesTheCurrentHerosFolder) {
    CustomHero("Bob");
    // The mana reply is given no unit; the folder name comes from gCurrentHero, so this must be
    // set besides the hero on the map.
    std::strcpy(gCurrentHero.name, "Bob");
    PlayUnitSpellSound(kHeroManaReply);
    ASSERT_TRUE(IsOneShot(OnlySound()));
    EXPECT_EQ(CountSoundingFrames(Render(1000)), 556u);

    // The hero on the map and side 0's player are still called Bob here, yet Bob's Mana.wav is not
    // played: the current hero's name decides.
    for (const char* name : {"..\\Secret", "..", ""}) {
        ReleaseAllVoices();
        std::strcpy(gCurrentHero.name, name);
        PlayUnitSpellSound(kHeroManaReply);
        EXPECT_EQ(OnlySound(), BankId(kBankHeroMana, 0, 0)) << name;
    }
}

}  // namespace
