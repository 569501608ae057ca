#pragma once
// The two sprite preload passes of a game's start: the races in play and the common effects when
// the game data is loaded, and everything already on the map when play begins. Both stop at the
// first request the sprite budget cannot take; whatever is not preloaded loads when first drawn.

#include <cstdint>
#include <span>
#include <vector>

class SpriteSet;

// Action masks of SpriteSet::PreloadActions: bit a asks for action a.
inline constexpr uint16_t kPreloadMaskDefault = 1;      // action 0: effects, items, the rest
inline constexpr uint16_t kPreloadMaskUnit = 287;       // 0-4 and 8
inline constexpr uint16_t kPreloadMaskUnitCast = 351;   // 0-4, 6 and 8
inline constexpr uint16_t kPreloadMaskBuilding = 289;   // 0, 5 and 8
inline constexpr uint16_t kPreloadMaskHero = 479;       // 0-4, 6, 7 and 8

inline constexpr int kPreloadRaceCount = 9;
inline constexpr int kPreloadHeroRaceCount = 8;
inline constexpr int kSpellSchoolCount = 8;
inline constexpr int kHeroSpellCount = 80;

struct SpritePreloadRequest {
    uint32_t code;
    uint16_t mask;
};

// One spell of a school and the effect sprite it shows.
struct SpellEffectPreload {
    int16_t spell;   // the hero's spell flag, 10 x school + 0..9
    uint32_t code;
};

// Lists in loading order; empty for a race outside the tables.
std::span<const SpritePreloadRequest> RaceUnitPreloads(int race);
std::span<const SpritePreloadRequest> RaceBuildingPreloads(int race);
std::span<const SpellEffectPreload> SchoolSpellEffects(int school);
// The hero sprite code of a hero race 0-7, 0 for any other.
uint32_t HeroSpriteForRace(int heroRace);
std::span<const SpritePreloadRequest> CommonRacePassPreloads();   // step 3 of the races pass
std::span<const SpritePreloadRequest> SharedBuildingPreloads();   // step 5 of the races pass
std::span<const SpritePreloadRequest> SpellSchoolPreloads();      // any school learnt
std::span<const SpritePreloadRequest> CommonMapPassPreloads();    // last step of the map pass
// Interface images made ready before the sprites.
std::span<const int32_t> RacePassImages();

// The current hero as the passes read it.
struct SpritePreloadHero {
    int16_t race = -1;   // hero races 0-7; any other value preloads no hero sprite
    int16_t schoolLevels[kSpellSchoolCount] = {};
    uint8_t spellFlags[kHeroSpellCount] = {};
};

// A sprite already on the map, in scene row order.
struct SpritePreloadMapSprite {
    uint32_t code = 0;
    uint8_t kind = 0;   // 1 unit, 3 building, other kinds take the default mask
};

// What the passes read of the game, gathered once per pass.
struct SpritePreloadContext {
    SpritePreloadHero hero;
    int32_t localPlayer = 0;
    int16_t gameMode = -1;
    uint8_t sideActive[7] = {};
    int16_t sideRaces[7] = {};
    std::vector<SpritePreloadMapSprite> mapSprites;
};

// The context from the game's globals (local player, sides, game mode).
SpritePreloadContext GatherSpritePreloadContext();

[[nodiscard]] bool PreloadSpritesForRaces(SpriteSet& sprites, const SpritePreloadContext& context);
[[nodiscard]] bool PreloadSpritesForMap(SpriteSet& sprites, const SpritePreloadContext& context);
// The passes on gSprites with the gathered context; false without a sprite set.
bool PreloadSpritesForRaces();
bool PreloadSpritesForMap();
