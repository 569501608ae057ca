// The effect routines of spells 0-42: what each sends to the host. The records are read back from
// the bytes of the sent message at their offsets, so the table checks the layout as well as the
// routine.
#include "engine/sprites/SpriteSet.h"
#include "map/Scene.h"
#include "net/SpellEffectMessage.h"
#include "rules/RuleLookups.h"
#include "scenario/SideSetup.h"
#include "tests/world/SpellRecordCapture.h"
#include "tests/world/UnitTestWorld.h"
#include "world/Spell.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace spelltest;
using unittest::UnitWorldTest;

// Sets up a world with a hero as caster and a tap on the session, so each record a routine sends
// to the host lands in mSent. The tests call the Spell routines and read the records back by byte
// offset: the big table from Rows goes through CheckRecord, and the smaller tests look at
// refusals, bonuses and caps. The routines read global game state (army counts and limits, heal
// bonuses, hero states), so SetUp fixes all of these before the capture starts.
class SpellRoutinesATest : public SpellRecordCapture<UnitWorldTest> {
protected:
    void SetUp() override {
        UnitWorldTest::SetUp();
        // The summoned and raised codes, each one army place.
        int16_t row = 5;
        // Every unit code that a summon in Rows or Call the Dead names has to be listed here. The
        // two building codes, BMBP and BWBR, are not.
        for (const char* code : {"AUIX", "AUBX", "AUJX", "AAEF", "AASP", "AEDX", "AWJX", "AULX", "AUMX", "AUGX",
                                 "AUXX", "AAEA", "AAEE", "AAEW"}) {
            // A cost of one place is what lets the full army test refuse a single summon.
            Type(row++, code, 20, kStanceEngage).populationCost = 1;
        }
        // One past the last row filled: 14 codes starting at row 5 end at row 18, so the count
        // becomes 19.
        gUnitTypeCount = row;
        // Room for every summon of the table, whatever the host's part creates on the way.
        gArmyLimit[0] = kArmyLimit;
        gArmyLimit[1] = kArmyLimit;
        // The side's bonus is added to most heals. It is cleared so that the table can give the
        // plain amounts, and again in TearDown because it is global.
        for (uint8_t& bonus : gHealBonus) bonus = 0;
        mCaster = MakeHero(0);
        // The same number as kCR, which the rows use for their radius.
        gPlayerHeroStates[0].commandRadius = 12;
        // HeroBonus works from the same constant, so what CheckRecord takes off agrees with what
        // the routines take off.
        gPlayerHeroStates[0].summoning = kSummoning;
        // The hero stands away from kCastCell (33, 44), so a record carrying the caster's cell
        // instead of the chosen one would fail.
        mCaster->GetSprite()->tileX = 20;
        mCaster->GetSprite()->tileY = 30;
        // Started last, so that nothing sent during the set-up is counted as a routine's record.
        StartCapture(*mSession);
    }
    void TearDown() override {
        // The tap holds a pointer to this fixture, so it is taken off while both the fixture and
        // the session still exist.
        StopCapture(*mSession);
        for (uint8_t& bonus : gHealBonus) bonus = 0;
        UnitWorldTest::TearDown();
    }

    // High enough for the table's summons; the full army tests set the count to this same number.
    static constexpr int32_t kArmyLimit = 1000;
};

// The cell every cast of this range at a cell is given.
constexpr Cell kCastCell{33, 44};

Cast AtCell(bool (*routine)(Unit*, int16_t, int16_t, int16_t, int32_t)) {
    // The qualified name is needed: this one-argument AtCell hides the helper of the same name
    // that the using directive brings in.
    return spelltest::AtCell(routine, kCastCell.x, kCastCell.y);
}
Cast Choice(bool (*routine)(Unit*, int16_t, int16_t, int16_t, int32_t, int16_t), int16_t choice) {
    // The choice is the routine's last argument, after the fifth one, which the helper fixes at 0.
    return spelltest::Choice(routine, choice, kCastCell.x, kCastCell.y);
}

constexpr uint8_t kWounded = kSpellHitPointsWounded;

// A field left out of a row is still a claim: it keeps the default of Row, and CheckRecord
// compares most of them, so an omitted sprite must arrive as 0 and an omitted sprite mode as -1.
// The side, object and hit point filters are compared only when the row has a radius. The
// designated fields have to stay in the order Row declares them.
std::vector<Row> Rows() {
    std::vector<Row> rows;
    // Levels 0 to 2 share one body. The level 3 rows differ from the pattern and are added after
    // the loop.
    for (int16_t l = 0; l <= 2; ++l) {
        // 30, 60 and 90 seconds.
        const int32_t s30 = 30000 * (l + 1);
        // The strength runs 2, 3, 4. As a spell on the caster alone it names one target and leaves
        // the radius at 0.
        rows.push_back({.name = "Shield", .cast = Spell::CastShield, .level = l, .key = 0, .sound = 2,
                        .targetCount = kSelf, .effects = 1, .kind = 24, .strength = l + 2, .attached = "EZ03",
                        .atCaster = "EZ00", .durationMs = s30});
        // The strength stays 0 because the numbers travel in the effect's three values: 25, 0, 6
        // at level 0 and 35, 0, 10 at level 2.
        rows.push_back({.name = "SilverArrow", .cast = Spell::CastSilverArrow, .level = l, .key = 1, .sound = 3,
                        .targetCount = kSelf, .effects = 1, .kind = 23, .strength = 0,
                        .values = {25 + 5 * l, 0, 6 + 2 * l}, .attached = "EZ04", .atCaster = "EZ00",
                        .durationMs = s30});
        rows.push_back({.name = "Heroism", .cast = Spell::CastHeroism, .level = l, .key = 2, .sound = 1,
                        .targetCount = kSelf, .effects = 1, .kind = 10, .strength = 2 + 2 * l, .attached = "EZ10",
                        .atCaster = "EZ00", .durationMs = s30});
        // The amounts follow no formula, hence the lookup by level. They hold only while the
        // side's heal bonus is 0.
        rows.push_back({.name = "HealSelf", .cast = Spell::CastHealSelf, .level = l, .key = 3, .sound = 11,
                        .targetCount = kSelf, .atCaster = "EZ11", .action = 2,
                        .a = std::array<int16_t, 3>{50, 100, 500}[l]});
        // Level 0 names the caster as its one target. Higher levels send a radius with filters
        // instead and name no target. Several spells below split the same way.
        if (l == 0) {
            rows.push_back({.name = "Cure", .cast = Spell::CastCure, .level = l, .key = 4, .sound = 15,
                            .targetCount = kSelf, .atCaster = "EZ20", .atTarget = "EZ20", .action = 3});
        } else {
            // Level 2 also changes the action, from 3 to 20, and sends 50 as its value; level 1
            // leaves the value at 0.
            rows.push_back({.name = "Cure", .cast = Spell::CastCure, .level = l, .key = 4, .sound = 15,
                            .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                            .hitPoints = kLiving, .atCaster = "EZ20", .atTarget = "EZ20",
                            .action = static_cast<int16_t>(l == 2 ? 20 : 3),
                            .a = static_cast<int16_t>(l == 2 ? 50 : 0)});
        }
        rows.push_back({.name = "Blessing", .cast = Spell::CastBlessing, .level = l, .key = 5, .sound = 8,
                        .targetCount = kSelf, .effects = 1, .kind = 7, .strength = 2 + 2 * l, .attached = "EZ21",
                        .atCaster = "EZ20", .durationMs = 60000 * (l + 1)});
        // The ward doubles with each level, unlike the even steps of Blessing above.
        const int32_t ward = std::array<int32_t, 3>{60000, 120000, 240000}[l];
        if (l == 0) {
            rows.push_back({.name = "WhiteWard", .cast = Spell::CastWhiteWard, .level = l, .key = 6, .sound = 7,
                            .targetCount = kSelf, .effects = 1, .kind = 6, .strength = 8, .attached = "EZ22",
                            .atCaster = "EZ20", .durationMs = ward});
        } else {
            // The exclusion of bit 27 belongs to the group form alone. The strength continues from
            // the 8 of level 0 to 10 and 12.
            rows.push_back({.name = "WhiteWard", .cast = Spell::CastWhiteWard, .level = l, .key = 6, .sound = 7,
                            .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                            .hitPoints = kLiving, .excluded = 1u << 27, .effects = 1, .kind = 6,
                            .strength = 8 + 2 * l, .attached = "EZ22", .atCaster = "EZ20", .durationMs = ward});
        }
        // The same amounts as HealSelf, but the filter is wounded and not living, so unhurt units
        // are not asked for.
        rows.push_back({.name = "HealGroup", .cast = Spell::CastHealGroup, .level = l, .key = 7, .sound = 11,
                        .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                        .hitPoints = kWounded, .atCaster = "EZ11", .atTarget = "EZ11", .action = 2,
                        .a = std::array<int16_t, 3>{50, 100, 500}[l]});
        rows.push_back({.name = "Invigorate", .cast = Spell::CastInvigorate, .level = l, .key = 8, .sound = 12,
                        .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                        .hitPoints = kLiving, .excluded = 1u << 2, .effects = 1, .kind = 5, .strength = 2 + l,
                        .attached = "EZ23", .atCaster = "EZ20", .durationMs = 60000 * (l + 1)});
        // The radius is a fixed 255, the most its byte can hold, and does not come from the hero's
        // command radius. From level 1 on the action is 20 in place of 2.
        rows.push_back({.name = "MajorHealing", .cast = Spell::CastMajorHealing, .level = l, .key = 10,
                        .sound = 11, .radius = 255, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                        .hitPoints = kWounded, .atCaster = "EZ11", .atTarget = "EZ11",
                        .action = static_cast<int16_t>(l == 0 ? 2 : 20),
                        .a = std::array<int16_t, 3>{50, 100, 500}[l]});
        rows.push_back({.name = "LifeWard", .cast = Spell::CastLifeWard, .level = l, .key = 11, .sound = 13,
                        .targetCount = kSelf, .effects = 1, .kind = 62, .strength = 1, .attached = "EZ24",
                        .atCaster = "EZ20", .durationMs = 120000 + 60000 * l});
        // The hit point filter asks for the dead. Level 2 sends side 0 in place of friendly, and
        // the caster is not included at any level.
        rows.push_back({.name = "Resurrection", .cast = Spell::CastResurrection, .level = l, .key = 12,
                        .sound = 14, .radius = kCR, .side = static_cast<uint8_t>(l == 2 ? 0 : kFriend),
                        .objects = kUnits, .hitPoints = kSpellHitPointsDead,
                        .excluded = (1u << 2) | (1u << 14) | (1u << 23), .atCaster = "EZ20", .atTarget = "EZ13",
                        .action = 5});
        // The experience a summon is to start with: 0, 10 or 20. It is the amount before the
        // hero's bonus is taken off.
        const int16_t bonus = static_cast<int16_t>(10 * l);
        // A summon at a cell has neither target nor radius, only the first cell entry. Since the
        // row cancels, the value sent is b minus HeroBonus(), which may be negative at level 0.
        rows.push_back({.name = "RaiseSkeleton", .cast = AtCell(Spell::CastRaiseSkeleton), .level = l, .key = 13,
                        .sound = 16, .atTarget = "EZ08", .action = 6, .a = 1, .b = bonus, .code = "AUIX",
                        .cancels = true, .atCell = true});
        rows.push_back({.name = "RaiseZombie", .cast = AtCell(Spell::CastRaiseZombie), .level = l, .key = 14,
                        .sound = 16, .atTarget = "EZ08", .action = 6, .a = 1, .b = bonus, .code = "AUBX",
                        .cancels = true, .atCell = true});
        // The radius is a multiple of the command radius: 12, 24, 36. The required field is a mask
        // of several bits here, where Entangle has a single one.
        rows.push_back({.name = "PoisonCloud", .cast = Spell::CastPoisonCloud, .level = l, .key = 15, .sound = 18,
                        .radius = static_cast<uint8_t>(kCR * (l + 1)), .side = kEnemy, .objects = kUnits,
                        .hitPoints = kLiving, .required = 0xBB, .atCaster = "EZ19", .atTarget = "EZ25",
                        .action = 13, .a = 4});
        // A building, so it sends a duration but no count or experience, and nothing is cancelled.
        rows.push_back({.name = "BlackPortal", .cast = AtCell(Spell::CastBlackPortal), .level = l, .key = 16,
                        .sound = 19, .atTarget = "EZ05", .durationMs = 60000 * (l + 1), .action = 7,
                        .code = "BMBP", .atCell = true});
        rows.push_back({.name = "RaiseWight", .cast = AtCell(Spell::CastRaiseWight), .level = l, .key = 17,
                        .sound = 16, .atTarget = "EZ08", .action = 6, .a = 1, .b = bonus, .code = "AUJX",
                        .cancels = true, .atCell = true});
        // The strength rises with each level (1, 2, 3), but the duration only once: 60000, then
        // 120000 for both higher levels.
        rows.push_back({.name = "Vampirism", .cast = Spell::CastVampirism, .level = l, .key = 18, .sound = 20,
                        .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                        .hitPoints = kLiving, .excluded = (1u << 14) | (1u << 18) | (1u << 23), .effects = 1,
                        .kind = 60, .strength = 1 + l, .attached = "EZ26", .atCaster = "EZ27",
                        .durationMs = l == 0 ? 60000 : 120000});
        // The middle value falls as the level rises: 2, 1, 0. No object filter is named, so that
        // byte must be 0, unlike the unit-only spells around it.
        rows.push_back({.name = "RingOfIce", .cast = Spell::CastRingOfIce, .level = l, .key = 21, .sound = 23,
                        .radius = 7, .side = kEnemy, .hitPoints = kLiving, .atCaster = "EZ07", .action = 19,
                        .a = 80, .b = static_cast<int16_t>(2 - l), .c = 4});
        // The radius is sent twice, in its own byte and as the third value, so a change to the
        // command radius has to reach both.
        rows.push_back({.name = "HandOfFlame", .cast = Spell::CastHandOfFlame, .level = l, .key = 23, .sound = 27,
                        .radius = kCR, .side = kEnemy, .objects = kUnits, .hitPoints = kLiving, .action = 16,
                        .a = static_cast<int16_t>(20 + 10 * l), .b = 3, .c = kCR});
        // Aimed at friendly units with the caster left out. Both values grow, but at different
        // rates: 10, 15, 20 and 10, 20, 30.
        rows.push_back({.name = "SoulFlame", .cast = Spell::CastSoulFlame, .level = l, .key = 24, .sound = 15,
                        .radius = kCR, .side = kFriend, .objects = kUnits, .hitPoints = kLiving,
                        .atCaster = "EZ30", .atTarget = "EF01", .action = 17,
                        .a = static_cast<int16_t>(10 + 5 * l), .b = static_cast<int16_t>(10 + 10 * l)});
        // Shaped like HealGroup but with smaller amounts of its own, to which the side's heal
        // bonus is not added.
        rows.push_back({.name = "Cauterize", .cast = Spell::CastCauterize, .level = l, .key = 25, .sound = 11,
                        .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                        .hitPoints = kWounded, .atCaster = "EF04", .atTarget = "EF04", .action = 2,
                        .a = std::array<int16_t, 3>{20, 50, 200}[l]});
        // Both fire spells go from the caster alone at level 0 to the group from level 1 on, so
        // they share one branch.
        if (l == 0) {
            rows.push_back({.name = "ResistFire", .cast = Spell::CastResistFire, .level = l, .key = 26,
                            .sound = 25, .targetCount = kSelf, .effects = 1, .kind = 80, .strength = 1,
                            .attached = "EZ28", .atCaster = "EZ29", .durationMs = 60000});
            rows.push_back({.name = "Firebreath", .cast = Spell::CastFirebreath, .level = l, .key = 28,
                            .sound = 26, .targetCount = kSelf, .effects = 1, .kind = 23, .strength = 0,
                            .values = {20, 3, 5}, .attached = "EZ33", .atCaster = "EZ31", .durationMs = 120000});
        } else {
            // The effect is the same at each level; what a level buys is the group and the time,
            // 60000, 120000 and 240000.
            rows.push_back({.name = "ResistFire", .cast = Spell::CastResistFire, .level = l, .key = 26,
                            .sound = 25, .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                            .hitPoints = kLiving, .effects = 1, .kind = 80, .strength = 1, .attached = "EZ28",
                            .atCaster = "EZ29", .durationMs = l == 1 ? 120000 : 240000});
            // Level 1 keeps the values of level 0 (20, 3, 5) and adds the group. Level 2 raises
            // them to 30, 3, 8. The duration does not change.
            rows.push_back({.name = "Firebreath", .cast = Spell::CastFirebreath, .level = l, .key = 28,
                            .sound = 26, .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                            .hitPoints = kLiving, .effects = 1, .kind = 23, .strength = 0,
                            .values = {l == 1 ? 20 : 30, 3, l == 1 ? 5 : 8}, .attached = "EZ33",
                            .atCaster = "EZ31", .durationMs = 120000});
        }
        rows.push_back({.name = "RingOfFire", .cast = Spell::CastRingOfFire, .level = l, .key = 27, .sound = 47,
                        .radius = 6, .side = kEnemy, .hitPoints = kLiving, .atCaster = "EZ06", .action = 19,
                        .a = 60, .b = static_cast<int16_t>(2 - l), .c = 3});
        // Level 0 carries no timed effect, yet still sends the duration and the action with its
        // value of 2. Level 1 gives kind 1 at strength 2 and kind 5 at strength 1; level 2 gives 4
        // and 2.
        rows.push_back({.name = "Berserker", .cast = Spell::CastBerserker, .level = l, .key = 29, .sound = 28,
                        .radius = kCR, .side = kFriend, .objects = kUnits, .hitPoints = kLiving,
                        .excluded = (1u << 14) | (1u << 23), .effects = static_cast<uint8_t>(l == 0 ? 0 : 2),
                        .kind = l == 0 ? 0 : 1, .strength = 2 * l, .kind2 = l == 0 ? 0 : 5, .strength2 = l,
                        .atCaster = "EZ30", .durationMs = 180000, .action = 22, .a = 2});
        // A fixed radius of 3, which like those of the two rings does not depend on the hero.
        rows.push_back({.name = "PillarOfFire", .cast = Spell::CastPillarOfFire, .level = l, .key = 30,
                        .sound = 35, .radius = 3, .side = kEnemy, .hitPoints = kLiving, .atCaster = "EZ32",
                        .action = 19, .a = 160, .b = static_cast<int16_t>(2 - l), .c = 3});
        rows.push_back({.name = "FireElemental", .cast = AtCell(Spell::CastFireElemental), .level = l, .key = 31,
                        .sound = 32, .atTarget = "EZ14", .action = 6, .a = 1, .b = bonus, .code = "AAEF",
                        .cancels = true, .atCell = true});
        // Each level improves one number: level 1 raises the first value from 100 to 150, level 2
        // lowers the second from 2 to 1.
        rows.push_back({.name = "Armageddon", .cast = Spell::CastArmageddon, .level = l, .key = 32, .sound = 9,
                        .radius = kCR, .side = kEnemy, .hitPoints = kLiving, .atTarget = "EZ32", .action = 19,
                        .a = static_cast<int16_t>(l == 0 ? 100 : 150), .b = static_cast<int16_t>(l == 2 ? 1 : 2),
                        .c = 3});
        rows.push_back({.name = "SummonSprite", .cast = AtCell(Spell::CastSummonSprite), .level = l, .key = 33,
                        .sound = 5, .atTarget = "EZ14", .action = 6, .a = 1, .b = bonus, .code = "AASP",
                        .cancels = true, .atCell = true});
        if (l == 0) {
            rows.push_back({.name = "Gemberry", .cast = Spell::CastGemberry, .level = l, .key = 34, .sound = 15,
                            .targetCount = kSelf, .atCaster = "EZ15", .atTarget = "EZ15", .action = 2, .a = 50});
        } else {
            // Level 1 spreads the same 50 over the group. Level 2 sends 200 under action 20.
            rows.push_back({.name = "Gemberry", .cast = Spell::CastGemberry, .level = l, .key = 34, .sound = 15,
                            .radius = kCR, .side = kFriend, .objects = kUnits, .includeCaster = 1,
                            .hitPoints = kLiving, .excluded = (1u << 2) | (1u << 13) | (1u << 14) | (1u << 23),
                            .atCaster = "EZ15", .atTarget = "EZ15", .action = static_cast<int16_t>(l == 2 ? 20 : 2),
                            .a = static_cast<int16_t>(l == 2 ? 200 : 50)});
        }
        // Uses the effect kind of Invigorate with a negative strength: -4, -6, -8. Both a required
        // and an excluded mask are set, so a target has to pass the two of them.
        rows.push_back({.name = "Entangle", .cast = Spell::CastEntangle, .level = l, .key = 35, .sound = 40,
                        .radius = kCR, .side = kEnemy, .objects = kUnits, .hitPoints = kLiving,
                        .excluded = (1u << 21) | (1u << 23), .required = 1u << 22, .effects = 1, .kind = 5,
                        .strength = -4 - 2 * l, .attached = "EZ16", .atCaster = "EZ19",
                        .durationMs = l == 2 ? 120000 : 60000});
        // The strengths 3, 6, 10 are looked up because the steps are uneven. No sprite is named
        // for the caster, so that field must arrive as 0.
        rows.push_back({.name = "Shillelagh", .cast = Spell::CastShillelagh, .level = l, .key = 36, .sound = 29,
                        .targetCount = kSelf, .effects = 1, .kind = 1, .strength = std::array<int32_t, 3>{3, 6, 10}[l],
                        .attached = "EZ17", .durationMs = 120000 + 60000 * l});
        rows.push_back({.name = "SummonUnicorn", .cast = AtCell(Spell::CastSummonUnicorn), .level = l, .key = 37,
                        .sound = 34, .atTarget = "EZ18", .action = 6, .a = 1, .b = bonus, .code = "AEDX",
                        .cancels = true, .atCell = true});
        // The other building. Its duration is ten times that of the portal: 600000 at level 0 and
        // 1800000 at level 2.
        rows.push_back({.name = "WallOfThorns", .cast = AtCell(Spell::CastWallOfThorns), .level = l, .key = 38,
                        .sound = 28, .atTarget = "EZ18", .durationMs = 600000 * (l + 1), .action = 7,
                        .code = "BWBR", .atCell = true});
        // Half the command radius, 6 with the fixture's 12.
        rows.push_back({.name = "CallLightning", .cast = Spell::CastCallLightning, .level = l, .key = 39,
                        .sound = 9, .radius = kCR / 2, .side = kEnemy, .hitPoints = kLiving, .atTarget = "EZ09",
                        .action = 19, .a = 60, .b = static_cast<int16_t>(l == 2 ? 1 : 2), .c = 4});
        rows.push_back({.name = "SummonTreant", .cast = AtCell(Spell::CastSummonTreant), .level = l, .key = 40,
                        .sound = 33, .atTarget = "EZ18", .action = 6, .a = 1, .b = bonus, .code = "AWJX",
                        .cancels = true, .atCell = true});
        const std::array<const char*, 4> champions = {"AULX", "AUMX", "AUGX", "AUXX"};
        // Indexed by the same choice as the codes above, so the two lists must be kept in step.
        // The third champion gets 10, the others 40.
        const std::array<int16_t, 4> championExperience = {40, 40, 10, 40};
        const std::array<const char*, 4> elements = {"AAEA", "AAEE", "AAEF", "AAEW"};
        for (int16_t choice = 0; choice < 4; ++choice) {
            // Experience is sent at level 2 alone, and the hero's bonus is not taken off it:
            // choice 0 sends exactly 0, 0, 40.
            rows.push_back({.name = "RaiseChampion", .cast = Choice(Spell::CastRaiseChampion, choice), .level = l,
                            .key = 22, .sound = 17, .atTarget = "EZ08", .action = 6, .a = 1,
                            .b = static_cast<int16_t>(l == 2 ? championExperience[choice] : 0),
                            .code = champions[choice], .cancels = false, .atCell = true});
            // The third element is the same AAEF that FireElemental summons, but the experience
            // here is 0, 10, 80.
            rows.push_back({.name = "Elementalism", .cast = Choice(Spell::CastElementalism, choice), .level = l,
                            .key = 42, .sound = 32, .atTarget = "EZ14", .action = 6, .a = 1,
                            .b = std::array<int16_t, 3>{0, 10, 80}[l], .code = elements[choice], .cancels = true,
                            .atCell = true});
            // The routine is called with 0 whatever the level of the row, so the three levels must
            // send the same record. The choice itself is the value.
            rows.push_back({.name = "ChangeWeather",
                            .cast = [choice](Unit* caster,
                                             int16_t) { return Spell::CastChangeWeather(caster, 0, choice); },
                            .level = l, .key = 41, .sound = 17, .atCaster = "EZ19", .action = 4, .a = choice});
        }
    }
    // The same action as ChangeWeather with its last choice, 3, but under its own key and sound.
    // The routine takes only the caster, so the lambda drops the level.
    rows.push_back({.name = "Darkstorm", .cast = [](Unit* caster, int16_t) { return Spell::CastDarkstorm(caster); },
                    .level = 0, .key = 19, .sound = 21, .atCaster = "EZ27", .action = 4, .a = 3});
    // Level 3, a summon at a portal: the undead and the summoning school's own reach 40.
    rows.push_back({.name = "RaiseSkeleton", .cast = AtCell(Spell::CastRaiseSkeleton), .level = 3, .key = 13,
                    .sound = 16, .atTarget = "EZ08", .action = 6, .a = 1, .b = 40, .code = "AUIX", .cancels = true,
                    .atCell = true});
    rows.push_back({.name = "SummonSprite", .cast = AtCell(Spell::CastSummonSprite), .level = 3, .key = 33,
                    .sound = 5, .atTarget = "EZ14", .action = 6, .a = 1, .b = 40, .code = "AASP", .cancels = true,
                    .atCell = true});
    // Fire stays at the 20 of level 2, where the two summons above jump to 40 instead of going on
    // to 30.
    rows.push_back({.name = "FireElemental", .cast = AtCell(Spell::CastFireElemental), .level = 3, .key = 31,
                    .sound = 32, .atTarget = "EZ14", .action = 6, .a = 1, .b = 20, .code = "AAEF", .cancels = true,
                    .atCell = true});
    return rows;
}

TEST_F(SpellRoutinesATest, EveryRowSendsItsRecordToTheHost) {
    for (const Row& row : Rows()) {
        SCOPED_TRACE(std::string(row.name) + " level " + std::to_string(row.level));
        mSent.clear();
        // Life Ward is refused while one holds on the caster, and the table casts it three times,
        // so effects left by an earlier row are cleared.
        mCaster->TimedEffects().Clear();
        // These two are ASSERTs because the code below reads mSent[0], which does not exist if the
        // cast was refused.
        ASSERT_TRUE(row.cast(mCaster, row.level));
        ASSERT_EQ(mSent.size(), 1u);
        const Sent& s = mSent[0];
        CheckRecord(s, row, *mCaster, HeroBonus(), row.atCell, kCastCell);
        // This range's timed effects carry their values, and a few spells give two.
        if (row.effects >= 1) {
            // Words 0 and 1 of an effect are its kind and strength, which CheckRecord has
            // compared; the three values follow from word 2.
            for (int v = 0; v < 3; ++v) EXPECT_EQ(s.EffectWord(0, 2 + v), row.values[v]) << "value " << v;
        }
        // Compared only for a row with two effects, so kind2 and strength2 of any other row are
        // ignored.
        if (row.effects == 2) {
            EXPECT_EQ(s.EffectWord(1, 0), row.kind2);
            EXPECT_EQ(s.EffectWord(1, 1), row.strength2);
        }
    }
}

TEST_F(SpellRoutinesATest, CastersRunElsewhereOrMissingSendNothing) {
    Unit* remote = Make(1, "AHSW");
    // Routines with differing argument lists are brought to one shape, so the sample can mix self,
    // group, summon, building, weather and bones spells.
    const std::vector<Cast> casts = {
        Spell::CastShield,
        Spell::CastHealGroup,
        Spell::CastRingOfFire,
        AtCell(Spell::CastRaiseSkeleton),
        AtCell(Spell::CastBlackPortal),
        [](Unit* caster, int16_t) { return Spell::CastDarkstorm(caster); },
        [](Unit* caster, int16_t level) { return Spell::CastCallTheDead(caster, level, 0); },
    };
    for (size_t i = 0; i < casts.size(); ++i) {
        SCOPED_TRACE(i);
        // The remote unit belongs to player 1. Both it and a null caster have to be refused by the
        // return value, not by a crash or a silent success.
        EXPECT_FALSE(casts[i](remote, 1));
        EXPECT_FALSE(casts[i](nullptr, 1));
    }
    EXPECT_TRUE(mSent.empty());
}

TEST_F(SpellRoutinesATest, ChoicesOutsideTheDialogsAreRefused) {
    // The valid choices are 0 to 3, so -1 and 4 are the nearest ones outside on either side.
    for (int16_t choice : {int16_t{-1}, int16_t{4}, int16_t{200}}) {
        SCOPED_TRACE(choice);
        EXPECT_FALSE(Spell::CastChangeWeather(mCaster, 0, choice));
        EXPECT_FALSE(Spell::CastRaiseChampion(mCaster, 1, 5, 5, 0, choice));
        EXPECT_FALSE(Spell::CastElementalism(mCaster, 1, 5, 5, 0, choice));
    }
    EXPECT_TRUE(mSent.empty());
}

TEST_F(SpellRoutinesATest, SummonsRefusedByAFullArmySendNothing) {
    // The count equals the limit, so even one more place is too many: 1000 + 1 is over 1000.
    gArmyCount[0] = kArmyLimit;
    EXPECT_FALSE(Spell::CastRaiseSkeleton(mCaster, 0, 5, 5, 0));
    EXPECT_FALSE(Spell::CastElementalism(mCaster, 0, 5, 5, 0, 2));
    // Raising the dead is refused as well, although the record itself names no unit code.
    EXPECT_FALSE(Spell::CastResurrection(mCaster, 0));
    // Buildings take no army place.
    EXPECT_TRUE(Spell::CastBlackPortal(mCaster, 0, 5, 5, 0));
    ASSERT_EQ(mSent.size(), 1u);
    // Key 16 is that of the portal, so the one record sent is the building's and none came from
    // the refused casts.
    EXPECT_EQ(mSent[0].U8(6), 16);
}

TEST_F(SpellRoutinesATest, SummonExperienceCancelsOnlyALivingHerosBonus) {
    // A dead hero adds nothing on the spawn, so nothing is taken off.
    mCaster->Stats().hitPoints = 0;
    // Level 2 starts with 20. With the hero dead the full 20 is sent.
    ASSERT_TRUE(Spell::CastRaiseZombie(mCaster, 2, 5, 5, 0));
    mCaster->Stats().hitPoints = 50;
    gPlayerHeroStates[0].summoning = 0;
    ASSERT_TRUE(Spell::CastRaiseZombie(mCaster, 2, 5, 5, 0));
    ASSERT_EQ(mSent.size(), 2u);
    EXPECT_EQ(mSent[0].Value(1), 20);
    // The bonus is taken from StatLevelBonus even for a summoning of 0, since the lookup need not
    // give 0 there.
    EXPECT_EQ(mSent[1].Value(1), 20 - StatLevelBonus(0));
}

TEST_F(SpellRoutinesATest, HealingSpellsAddTheSidesBonusButCauterizeDoesNot) {
    // A bonus of 1 is worth 20 points: 50 becomes 70, 100 becomes 120 and 500 becomes 520.
    gHealBonus[0] = 1;
    ASSERT_TRUE(Spell::CastHealSelf(mCaster, 0));
    ASSERT_TRUE(Spell::CastHealGroup(mCaster, 1));
    ASSERT_TRUE(Spell::CastMajorHealing(mCaster, 2));
    ASSERT_TRUE(Spell::CastCauterize(mCaster, 0));
    ASSERT_TRUE(Spell::CastGemberry(mCaster, 0));
    ASSERT_EQ(mSent.size(), 5u);
    EXPECT_EQ(mSent[0].Value(0), 70);
    EXPECT_EQ(mSent[1].Value(0), 120);
    EXPECT_EQ(mSent[2].Value(0), 520);
    EXPECT_EQ(mSent[3].Value(0), 20);
    // Gemberry, like Cauterize, sends its plain amount.
    EXPECT_EQ(mSent[4].Value(0), 50);
}

TEST_F(SpellRoutinesATest, CommandRadiusIsCappedAt19) {
    gPlayerHeroStates[0].commandRadius = 25;
    ASSERT_TRUE(Spell::CastHealGroup(mCaster, 0));
    ASSERT_TRUE(Spell::CastHandOfFlame(mCaster, 0));
    ASSERT_TRUE(Spell::CastPoisonCloud(mCaster, 2));
    ASSERT_EQ(mSent.size(), 3u);
    EXPECT_EQ(mSent[0].U8(8), 19);
    EXPECT_EQ(mSent[1].U8(8), 19);
    EXPECT_EQ(mSent[1].Value(2), 19);
    // The cap is applied before the level multiplies the radius: 19 * 3 = 57, not 25 * 3 = 75 and
    // not 19.
    EXPECT_EQ(mSent[2].U8(8), 57);
}

TEST_F(SpellRoutinesATest, SunshineAddsAHealFromLevel1) {
    struct Case {
        int16_t level;
        std::vector<uint8_t> keys;
    };
    // Key 9 is the weather record and comes first. Key 3 is the heal on the caster, key 7 the heal
    // on the group.
    const Case cases[] = {{0, {9}}, {1, {9, 3}}, {2, {9, 7}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        mSent.clear();
        ASSERT_TRUE(Spell::CastSunshine(mCaster, c.level));
        ASSERT_EQ(mSent.size(), c.keys.size());
        for (size_t i = 0; i < c.keys.size(); ++i) EXPECT_EQ(mSent[i].U8(6), c.keys[i]);
        EXPECT_EQ(mSent[0].I16(149), kSpellActionWeather);
        // Weather choice 0, which turns night to day and ends rain.
        EXPECT_EQ(mSent[0].Value(0), 0);
        EXPECT_EQ(mSent[0].U32(141), SpellSpriteCode("EZ19"));
        // The heal is cast at level 0.
        if (c.keys.size() == 2) {
            // The plain 50 of a level 0 heal, even when Sunshine itself is cast at level 2, where
            // the group heal would give 500.
            EXPECT_EQ(mSent[1].Value(0), 50);
        }
    }
}

TEST_F(SpellRoutinesATest, LifeWardIsNotRenewedWhileOneHolds) {
    TimedEffectData ward{};
    ward.kind = 62;
    ward.strength = 1;
    // Put on the hero directly, without a cast, so that mSent stays empty until the refused cast
    // has been checked.
    mCaster->TimedEffects().Add(ward, 100000, mCaster, nullptr, 11);
    EXPECT_FALSE(Spell::CastLifeWard(mCaster, 0));
    EXPECT_TRUE(mSent.empty());
    // A spent ward (strength 0) does not hold.
    mCaster->TimedEffects().Clear();
    ward.strength = 0;
    mCaster->TimedEffects().Add(ward, 100000, mCaster, nullptr, 11);
    EXPECT_TRUE(Spell::CastLifeWard(mCaster, 0));
    EXPECT_EQ(mSent.size(), 1u);
}

// Adds a real scene to the set-up, because Call the Dead finds its bones by walking the scene's
// rows.
class CallTheDeadTest : public SpellRoutinesATest {
protected:
    void SetUp() override {
        SpellRoutinesATest::SetUp();
        gScene = &mScene;
    }
    void TearDown() override {
        // The rows link the sprites without owning them. Members are destroyed after TearDown,
        // mScenery before mScene, so the sprites are unlinked while they still exist.
        for (auto& sprite : mScenery) mScene.RemoveFromRow(sprite.get());
        // Cleared before the base tears down, so that nothing there reaches this fixture's scene
        // through the global.
        gScene = nullptr;
        SpellRoutinesATest::TearDown();
    }
    // The tile is set before the insertion because InsertInRow is given nothing but the sprite and
    // takes the row from it.
    void Put(const char* code, uint8_t kind, int16_t x, int16_t y) {
        mScenery.push_back(std::make_unique<maptest::TestSprite>(MakeSpriteCode(code), kind));
        mScenery.back()->tileX = x;
        mScenery.back()->tileY = y;
        mScene.InsertInRow(mScenery.back().get());
    }
    Scene mScene{64};
    // Owns the sprites through pointers, so their addresses stay the same in the scene's rows when
    // the vector grows.
    std::vector<std::unique_ptr<maptest::TestSprite>> mScenery;
};

TEST_F(CallTheDeadTest, TakesTheBonesWithinTheCommandRadiusInSceneOrder) {
    // The caster stands at (20, 30), radius 12.
    Put("EDT1", kSpriteKindTimedAnimation, 25, 34);   // 41: in
    // Distances are compared as squares: 12 columns away gives 144, equal to 12 * 12, and the edge
    // counts as inside.
    Put("EDTH", kSpriteKindTimedAnimation, 8, 30);    // 144: on the edge
    // Nine away on both axes, so each axis alone is within 12, but 81 + 81 = 162 is over 144. The
    // area is a circle, not a square.
    Put("EDT2", kSpriteKindTimedAnimation, 29, 39);   // 162: out
    Put("EDT2", kSpriteKindTimedAnimation, 20, 20);   // 100: in, an earlier row
    Put("EDT1", kSpriteKindUnit, 21, 30);             // not an effect sprite
    Put("EZ08", kSpriteKindTimedAnimation, 21, 31);   // not bones
    ASSERT_TRUE(Spell::CastCallTheDead(mCaster, 1, 0));
    ASSERT_EQ(mSent.size(), 1u);
    const Sent& s = mSent[0];
    EXPECT_EQ(s.I16(149), kSpellActionRaiseFromBones);
    EXPECT_EQ(s.U32(297), SpellSpriteCode("AUIX"));
    ASSERT_EQ(s.Value(0), 3);
    // A level 1 summon starts with 10, less the living hero's bonus, as for the other undead.
    EXPECT_EQ(s.Value(1), 10 - HeroBonus());
    EXPECT_EQ(s.Value(2), 12);
    // Ordered by scene row (20, 30, 34), not in the order they were put down.
    const int16_t expected[3][2] = {{20, 20}, {8, 30}, {25, 34}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.CellX(i), expected[i][0]) << i;
        EXPECT_EQ(s.CellY(i), expected[i][1]) << i;
    }
    // No targets and no radius are sent: the caster's machine has already searched, and the record
    // carries the cells it found.
    EXPECT_EQ(s.U8(5), 0);
    EXPECT_EQ(s.U8(8), 0);
    EXPECT_EQ(s.U8(6), 20);
    EXPECT_EQ(s.U8(7), 22);
    EXPECT_EQ(s.U32(141), SpellSpriteCode("EZ27"));
    EXPECT_EQ(s.U32(145), SpellSpriteCode("EZ08"));
}

TEST_F(CallTheDeadTest, TakesAtMost24BonesAndSendsEvenWithoutAny) {
    ASSERT_TRUE(Spell::CastCallTheDead(mCaster, 0, 0));
    // Fills columns 10 to 19 of rows 28 to 30. The farthest, at (10, 28), gives 100 + 4 = 104,
    // within 144, so it is the cap and not the distance that drops six of them.
    for (int16_t i = 0; i < 30; ++i) Put("EDTH", kSpriteKindTimedAnimation, static_cast<int16_t>(10 + i % 10),
                                         static_cast<int16_t>(28 + i / 10));
    ASSERT_TRUE(Spell::CastCallTheDead(mCaster, 0, 0));
    ASSERT_EQ(mSent.size(), 2u);
    EXPECT_EQ(mSent[0].Value(0), 0);
    // The record has room for 24 cells, the 48 bytes between the offsets of the columns and the
    // rows.
    EXPECT_EQ(mSent[1].Value(0), 24);
    // A full army refuses bones but not an empty search.
    gArmyCount[0] = kArmyLimit;
    EXPECT_FALSE(Spell::CastCallTheDead(mCaster, 0, 0));
    // Unlinked first, since clearing the vector destroys the sprites the rows point to.
    for (auto& sprite : mScenery) mScene.RemoveFromRow(sprite.get());
    mScenery.clear();
    EXPECT_TRUE(Spell::CastCallTheDead(mCaster, 0, 0));
    // The refused cast in between sent nothing, so the two empty searches and the one with bones
    // make three.
    EXPECT_EQ(mSent.size(), 3u);
}

}  // namespace
