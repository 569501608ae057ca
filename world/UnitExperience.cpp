// Experience and levels of units that are no heroes: the thresholds, the stat gains of each
// level-gain class with their caps, and what the local player sees and hears of a level gained.

#include "world/Unit.h"

#include "audio/MusicManager.h"
#include "audio/world/SceneSound.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/GameState.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/SpawnEffect.h"
#include "net/PlayerState.h"
#include "platform/win/PlatformClock.h"
#include "world/InterfaceHooks.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>

namespace {

// Cumulative experience of levels 1-7.
constexpr std::array<int32_t, kMaxUnitLevel> kLevelThresholds = {5, 10, 20, 40, 80, 160, 320};
// Added to the maximum on reaching each level, indexed by level - 1; all seven together give 160.
constexpr std::array<int16_t, kMaxUnitLevel> kLevelHitPoints = {10, 10, 15, 20, 25, 30, 50};

// kA, kA2 and kB follow the pattern table, while kC and kPlain raise all three stats by a flat
// step. Apart from that, kA and kC gain 1 special attack a level, kA2 gains 2, and kB and kPlain
// none.
enum class GainClass { kA, kA2, kB, kC, kPlain };

constexpr std::array<const char*, 8> kClassA = {"AAEA", "AADE", "AAEE", "AAEF", "AAAR", "AAEW", "AMGX", "AOGX"};
constexpr std::array<const char*, 12> kClassB = {"AHGB", "AAPE", "AARI", "AAIM", "AHGR", "AHGW",
                                                 "ABGX", "ADGX", "AEGX", "AKGX", "AUGX", "AWGX"};
constexpr std::array<const char*, 3> kClassC = {"AEDX", "AWJX", "AULX"};

// Which of combat, speed and resistance the pattern classes raise at levels 1-7.
struct PatternGain {
    bool combat;
    bool speed;
    bool resistance;
};
// Over all seven levels this adds 4 combat, 3 speed and 7 resistance, before the caps.
constexpr std::array<PatternGain, kMaxUnitLevel> kPattern = {{
    {true, false, true},
    {false, true, true},
    {false, false, true},
    {true, false, true},
    {false, true, true},
    {true, false, true},
    {true, true, true},
}};

constexpr int16_t kStatCap = 30;
constexpr int16_t kStrengthCap = 30;
constexpr int16_t kSpecialExtraCap = 20;
// Flat classes gain 1 in each stat at levels 1-4 and 2 from level 5 on, so 4 + 6 = 10 by level 7.
constexpr int16_t kPlainStepLevel = 5;
constexpr uint32_t kLevelEffect = MakeFourCharCode("EZ12");
constexpr uint32_t kLevelSoundSpacingMs = 500;
constexpr int kLevelMusicCue = 11;

uint32_t gLastLevelSoundMs = 0;
GAME_STATE(gLastLevelSoundMs);
// Lets the first level sound through even if the clock is still below the spacing.
bool gLevelSoundPlayed = false;
GAME_STATE(gLevelSoundPlayed);

template <size_t N>
bool IsOneOf(uint32_t code, const std::array<const char*, N>& codes) {
    return std::any_of(codes.begin(), codes.end(), [code](const char* text) { return MakeFourCharCode(text) == code; });
}

// The first match wins, and a code found in no table falls to kPlain, so a new unit type levels
// without an entry here.
GainClass ClassOf(uint32_t code) {
    if (IsOneOf(code, kClassA)) return GainClass::kA;
    if (code == MakeFourCharCode("AADR")) return GainClass::kA2;
    if (IsOneOf(code, kClassB)) return GainClass::kB;
    if (IsOneOf(code, kClassC)) return GainClass::kC;
    return GainClass::kPlain;
}

int16_t SpecialGainOf(GainClass c) {
    switch (c) {
    case GainClass::kA:
    case GainClass::kC:
        return 1;
    case GainClass::kA2:
        return 2;
    default:
        return 0;
    }
}

bool UsesPattern(GainClass c) { return c == GainClass::kA || c == GainClass::kA2 || c == GainClass::kB; }

// Adds in 32 bits and clamps, so a high stat stops at the limit instead of turning negative: 32760
// + 50 gives 32767.
int16_t Add(int16_t value, int32_t gain) {
    return static_cast<int16_t>(std::clamp<int32_t>(value + gain, INT16_MIN, INT16_MAX));
}

// The right and bottom edges are excluded: a view from column 10 that is 20 tiles wide holds
// columns 10 to 29.
bool IsTileInView(int32_t x, int32_t y) {
    if (gMap == nullptr) return false;
    const int32_t left = gMap->ViewOriginX(0);
    const int32_t top = gMap->ViewOriginY(0);
    return x >= left && x < left + gMap->ViewWidthInTiles() && y >= top && y < top + gMap->ViewHeightInTiles();
}

}  // namespace

// Levels below 1 cost nothing, and a level above the last asks for INT32_MAX, so no index leaves
// the table.
int32_t Unit::ExperienceForLevel(int16_t level) {
    if (level < 1) return 0;
    if (level > kMaxUnitLevel) return INT32_MAX;
    return kLevelThresholds[static_cast<size_t>(level - 1)];
}

void Unit::AddExperience(int32_t points) {
    if (IsHero()) return;
    // Summed in 64 bits and then clamped, so a huge award cannot overflow the stored 32-bit value.
    const int64_t sum = static_cast<int64_t>(mStats.experience) + points;
    mStats.experience = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    int16_t level = std::clamp<int16_t>(mStats.level, 0, kMaxUnitLevel);
    int16_t gained = 0;
    // One award may cross several thresholds: a unit of level 1 with 8 points that gains 35 has
    // 43, passes 10, 20 and 40, and ends at level 4 with 3 levels gained. The loop only climbs, so
    // negative points lower the experience but never the level.
    while (level < kMaxUnitLevel && mStats.experience >= ExperienceForLevel(static_cast<int16_t>(level + 1))) {
        ++level;
        ++gained;
    }
    if (gained > 0) {
        mStats.level = level;
        ApplyLevelGains(level, gained);
        // The gains above are world state and apply for every owner; only effect, sound and music
        // are kept to the local player.
        if (mOwner == gLocalPlayer) {
            if (mSprite != nullptr && IsTileInView(mSprite->tileX, mSprite->tileY)) {
                (void)SpawnEffectAtObject(this, kLevelEffect, false, true, 1, false, nullptr, false, false);
                // The throttle is wall clock: it keeps a burst of level gains from stacking the sound.
                const uint32_t now = PlatformTimeMs();
                if (!gLevelSoundPlayed || now - gLastLevelSoundMs >= kLevelSoundSpacingMs) {
                    gLevelSoundPlayed = true;
                    gLastLevelSoundMs = now;
                    PlaySoundAtCell("GainedLevel.wav", mSprite->tileX, mSprite->tileY);
                }
            }
            // Played even when the unit is out of view or has no sprite.
            PlayMusicCue(kLevelMusicCue);
        }
    }
    // Sent even if no level was gained, since the experience itself has changed.
    gInterfaceHooks->ObjectChanged(PanelEvent::Changed, mOwner, mId);
}

// Replays each level gained in turn, because hit points and stat gains differ from level to level.
// The new level is counted in: level 4 with 3 gained runs through levels 2, 3 and 4.
void Unit::ApplyLevelGains(int16_t newLevel, int16_t count) {
    const GainClass gainClass = ClassOf(GetCode());
    const int16_t special = SpecialGainOf(gainClass);
    const int16_t first = static_cast<int16_t>(std::max<int32_t>(1, newLevel - count + 1));
    const int16_t last = std::min(newLevel, kMaxUnitLevel);
    // A unit at 0 hit points is dying: a level it gains then does not bring it back.
    const bool dying = mStats.hitPoints <= 0;
    for (int16_t level = first; level <= last; ++level) {
        const int16_t hitPoints = kLevelHitPoints[static_cast<size_t>(level - 1)];
        mStats.maxHitPoints = Add(mStats.maxHitPoints, hitPoints);
        // Current hit points rise by the same amount as the maximum, so the wound keeps its size:
        // 30 of 50 becomes 40 of 60 at level 1.
        if (!dying) mStats.hitPoints = Add(mStats.hitPoints, hitPoints);
        // The stats keep the speed in the word they call armor.
        if (UsesPattern(gainClass)) {
            const PatternGain& gain = kPattern[static_cast<size_t>(level - 1)];
            if (gain.combat) mStats.combat = Add(mStats.combat, 1);
            if (gain.speed) mStats.armor = Add(mStats.armor, 1);
            if (gain.resistance) mStats.resistance = Add(mStats.resistance, 1);
        } else {
            const int16_t step = level < kPlainStepLevel ? 1 : 2;
            mStats.combat = Add(mStats.combat, step);
            mStats.armor = Add(mStats.armor, step);
            mStats.resistance = Add(mStats.resistance, step);
        }
        if (special != 0) {
            // Held to 255 before the cast, as the strength is a single byte and would otherwise
            // wrap to a small number.
            mStats.specialAttackStrength =
                static_cast<uint8_t>(std::min<int32_t>(UINT8_MAX, mStats.specialAttackStrength + special));
            mStats.specialAttackReserve = Add(mStats.specialAttackReserve, special);
        }
    }
    // The caps come after the loop and hold for every class. A reserve of 19 that gains 2 ends at
    // 20, and a stat that was already above its cap is brought down to it.
    mStats.combat = std::min(mStats.combat, kStatCap);
    mStats.armor = std::min(mStats.armor, kStatCap);
    mStats.resistance = std::min(mStats.resistance, kStatCap);
    mStats.specialAttackStrength = static_cast<uint8_t>(std::min<int32_t>(mStats.specialAttackStrength, kStrengthCap));
    mStats.specialAttackReserve = std::min(mStats.specialAttackReserve, kSpecialExtraCap);
    if (mSprite != nullptr) mSprite->Invalidate();
}
