/*
 * Turns a context of players, hero and map sprites into an ordered run of preload requests. The
 * races pass covers the hero, common effects and the local player's race; the map pass covers what
 * stands on the map, the other sides' races and the hero's spells. Requests go through one helper,
 * and the first refusal travels back up as false and ends the pass. The overloads without
 * arguments gather a context from the globals and run the same passes on gSprites.
 */
#include "rules/SpritePreload.h"

#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "net/PlayerState.h"
#include "rules/SideRecord.h"
#include "scenario/GameMode.h"

namespace {

constexpr int16_t kCampaignMode = 2;
constexpr int16_t kTutorialMode = 3;
constexpr uint8_t kUnitSpriteKind = 1;
constexpr uint8_t kBuildingSpriteKind = 3;
constexpr uint32_t kCampaignMarker = MakeSpriteCode("EMDV");
constexpr uint32_t kTutorialMarker = MakeSpriteCode("EMDQ");

bool Request(SpriteSet& sprites, uint32_t code, uint16_t mask) { return sprites.PreloadActions(code, mask); }

// An empty list counts as success, so a race without a table does not end a pass.
bool RequestAll(SpriteSet& sprites, std::span<const SpritePreloadRequest> list) {
    for (const SpritePreloadRequest& request : list) {
        if (!Request(sprites, request.code, request.mask)) return false;
    }
    return true;
}

// Returns -1 for a player outside the sides, which the list lookups answer with an empty list.
int16_t LocalRace(const SpritePreloadContext& context) {
    if (context.localPlayer < 0 || context.localPlayer >= kSideCount) return -1;
    return context.sideRaces[context.localPlayer];
}

// The other players' sides in play, in side order; the neutral side takes no part.
template <typename Visit>
bool ForEachOtherSide(const SpritePreloadContext& context, Visit visit) {
    for (int side = 0; side < kPlayerSideCount; ++side) {
        if (context.sideActive[side] != 1 || side == context.localPlayer) continue;
        const int16_t race = context.sideRaces[side];
        // A race outside the tables skips that side and lets the sides after it have their turn.
        if (race < 0 || race >= kPreloadRaceCount) continue;
        if (!visit(race)) return false;
    }
    return true;
}

uint16_t MaskForKind(uint8_t kind) {
    if (kind == kUnitSpriteKind) return kPreloadMaskUnit;
    if (kind == kBuildingSpriteKind) return kPreloadMaskBuilding;
    return kPreloadMaskDefault;
}

}  // namespace

// Copies the values, so a pass works from one fixed picture of the sides.
SpritePreloadContext GatherSpritePreloadContext() {
    SpritePreloadContext context;
    context.localPlayer = gLocalPlayer;
    context.gameMode = gGameMode;
    for (int side = 0; side < kSideCount; ++side) {
        context.sideActive[side] = gSides[side].active;
        context.sideRaces[side] = gSides[side].race;
    }
    return context;
}

bool PreloadSpritesForRaces(SpriteSet& sprites, const SpritePreloadContext& context) {
    if (gGraphics != nullptr) {
        // The result is ignored: a failed image does not stop the sprite requests, and without a
        // graphics device the step is skipped.
        for (int32_t image : RacePassImages()) (void)gGraphics->EnsureImage(image);
    }
    const uint32_t hero = HeroSpriteForRace(context.hero.race);
    // Code 0 means no hero sprite, so it is left out instead of being requested.
    if (hero != 0 && !Request(sprites, hero, kPreloadMaskHero)) return false;
    if (!RequestAll(sprites, CommonRacePassPreloads())) return false;
    const int16_t race = LocalRace(context);
    if (!RequestAll(sprites, RaceUnitPreloads(race))) return false;
    if (!RequestAll(sprites, RaceBuildingPreloads(race))) return false;
    return RequestAll(sprites, SharedBuildingPreloads());
}

bool PreloadSpritesForMap(SpriteSet& sprites, const SpritePreloadContext& context) {
    if (context.gameMode == kCampaignMode && !Request(sprites, kCampaignMarker, kPreloadMaskDefault)) return false;
    for (const SpritePreloadMapSprite& sprite : context.mapSprites) {
        if (!Request(sprites, sprite.code, MaskForKind(sprite.kind))) return false;
    }
    // Two separate walks put the units of all other sides ahead of any of their buildings. If the
    // budget runs out, buildings are what is missing.
    if (!ForEachOtherSide(context, [&](int race) { return RequestAll(sprites, RaceUnitPreloads(race)); })) return false;
    if (!ForEachOtherSide(context, [&](int race) { return RequestAll(sprites, RaceBuildingPreloads(race)); })) {
        return false;
    }

    // One school above level 0 is enough to load the shared spell list, which is requested once
    // however many schools are learnt.
    bool anySchool = false;
    for (int16_t level : context.hero.schoolLevels) anySchool = anySchool || level > 0;
    if (anySchool && !RequestAll(sprites, SpellSchoolPreloads())) return false;
    for (int school = 0; school < kSpellSchoolCount; ++school) {
        if (context.hero.schoolLevels[school] <= 0) continue;
        for (const SpellEffectPreload& effect : SchoolSpellEffects(school)) {
            // The range test comes first because the spell number indexes spellFlags. A spell the
            // hero lacks is passed over without ending the pass.
            if (effect.spell < 0 || effect.spell >= kHeroSpellCount || context.hero.spellFlags[effect.spell] == 0) {
                continue;
            }
            if (!Request(sprites, effect.code, kPreloadMaskDefault)) return false;
        }
    }

    if (context.gameMode == kTutorialMode && !Request(sprites, kTutorialMarker, kPreloadMaskDefault)) return false;
    return RequestAll(sprites, CommonMapPassPreloads());
}

bool PreloadSpritesForRaces() {
    // Must precede the dereference below; callers get the same false as for a refused request.
    if (gSprites == nullptr) return false;
    return PreloadSpritesForRaces(*gSprites, GatherSpritePreloadContext());
}

bool PreloadSpritesForMap() {
    if (gSprites == nullptr) return false;
    return PreloadSpritesForMap(*gSprites, GatherSpritePreloadContext());
}
