// The scene's spatial queries: every one walks only the rows near a point or the view, each row
// from its head and no further than its column range.

#include "map/Scene.h"

#include "map/Map.h"
#include "map/MapSprite.h"
#include "net/PlayerState.h"
#include "rules/AbilityMask.h"
#include "rules/Alliances.h"
#include "rules/BuildingType.h"
#include "rules/TypeLookup.h"
#include "rules/GameDataTables.h"
#include "scenario/GameWorldState.h"
#include "world/Building.h"
#include "world/GameObject.h"

#include <algorithm>
#include <cstdlib>

namespace {

// PassesFilter compares the request with this whole mask; with one kind bit missing, sprites are
// tested kind by kind.
constexpr uint32_t kKindBits = kCollectEveryKind;
// Asking for all three groups has the same effect as asking for none: no test by player.
constexpr uint32_t kPlayerBits = kCollectLocalPlayer | kCollectAllies | kCollectOtherPlayers;
// Hit boxes wider than these are tested pixel by pixel in point queries.
constexpr int32_t kWideUnit = 110;
constexpr int32_t kWideBuildingOrFeature = 100;
constexpr int32_t kWideItem = 50;

// Both edges count, so a box with x 10 and w 5 takes x from 10 to 15.
bool BoxContains(const SpriteBox& box, int32_t x, int32_t y) {
    return x >= box.x && x <= box.x + box.w && y >= box.y && y <= box.y + box.h;
}

// Touching edges overlap: a box that ends at 20 meets a rectangle that starts at 20.
bool BoxesOverlap(const SpriteBox& box, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    return box.x <= x1 && box.x + box.w >= x0 && box.y <= y1 && box.y + box.h >= y0;
}

// Whole-number halves: x 10 with w 5 gives the centre 12.
int32_t CentreX(const SpriteBox& box) { return box.x + box.w / 2; }
int32_t CentreY(const SpriteBox& box) { return box.y + box.h / 2; }

// A sprite without an owner has no hit points to ask for and counts as not alive.
bool HasHitPointsLeft(const MapSprite& sprite) { return sprite.owner != nullptr && sprite.owner->GetHitPoints() > 0; }

// The groups add up, and one match is enough. The third group takes every player but the local
// one, allies included.
bool InPlayerGroups(int player, uint32_t groups) {
    if ((groups & kCollectLocalPlayer) && player == gLocalPlayer) return true;
    if ((groups & kCollectAllies) && IsAllyOf(gLocalPlayer, player)) return true;
    if ((groups & kCollectOtherPlayers) && player != gLocalPlayer) return true;
    return false;
}

// Only the width decides for units, buildings, features and items; a narrower box accepts a hit
// anywhere inside it. The last three kinds are tested at any size, and a kind not listed here is
// taken by its box alone.
bool NeedsPixelTest(const MapSprite& sprite) {
    switch (sprite.kind) {
        case kSpriteKindUnit: return sprite.hitBox.w > kWideUnit;
        case kSpriteKindBuilding:
        case kSpriteKindFeature: return sprite.hitBox.w > kWideBuildingOrFeature;
        case kSpriteKindItem: return sprite.hitBox.w > kWideItem;
        case kSpriteKindMarker:
        case kSpriteKindTimedAnimation:
        case kSpriteKindMissile: return true;
        default: return false;
    }
}

// Nearest-mode collection: the first of the closest candidates wins.
MapSprite* Nearest(MapSprite* const* candidates, int32_t count, int32_t x, int32_t y) {
    // Stays null for an empty list, so both callers return before the call when they have no
    // candidates.
    MapSprite* best = nullptr;
    int32_t bestDistance = 0;
    for (int32_t i = 0; i < count; ++i) {
        const SpriteBox& box = candidates[i]->hitBox;
        // The larger of the two centre offsets counts, not their sum: a sprite 30 across and 4
        // down is at 30 and loses to one 20 across and 25 down, which is at 25.
        const int32_t d = std::max(std::abs(CentreX(box) - x), std::abs(CentreY(box) - y));
        if (best == nullptr || d < bestDistance) {
            best = candidates[i];
            bestDistance = d;
        }
    }
    return best;
}

}  // namespace

// Each test can only reject, and a sprite that gets past them all is taken. The owner's hidden
// state and kCollectSeen come first and hold for every kind; the tests inside the switch hold only
// for the kind they stand under.
bool Scene::PassesFilter(const MapSprite& sprite, uint32_t flags, bool rectQuery) {
    if (sprite.owner != nullptr && sprite.owner->IsHidden()) return false;
    if ((flags & kCollectSeen) && sprite.seen == 0) return false;
    // With every kind bit set the switch is skipped, and with it the alive, flying, ground and
    // invisible flags, which then have no effect.
    const bool everyKind = (flags & kKindBits) == kKindBits;
    const bool unitOrBuilding = sprite.kind == kSpriteKindUnit || sprite.kind == kSpriteKindBuilding;
    if (!everyKind) {
        switch (sprite.kind) {
            case kSpriteKindUnit: {
                if (!(flags & kCollectUnits)) return false;
                if ((flags & kCollectAlive) && !HasHitPointsLeft(sprite)) return false;
                // Flying is a property of the sprite's code, looked up in the ability mask, not a
                // state of the single unit.
                const bool flying = (GetAbilityMask(sprite.code) & kAbilityAirborne) != 0;
                // The two flags exclude each other: with both set, no unit gets through.
                if ((flags & kCollectFlyingOnly) && !flying) return false;
                if ((flags & kCollectGroundOnly) && flying) return false;
                if ((flags & kCollectSkipInvisible) && sprite.visible == 0) return false;
                break;
            }
            case kSpriteKindBuilding:
                if (!(flags & kCollectBuildings)) return false;
                if ((flags & kCollectAlive) && !HasHitPointsLeft(sprite)) return false;
                break;
            case kSpriteKindFeature:
                if (!(flags & kCollectFeatures)) return false;
                break;
            case kSpriteKindItem:
                if (!(flags & kCollectItems)) return false;
                break;
            case kSpriteKindMarker:
                if (!(flags & kCollectMarkers)) return false;
                break;
            case kSpriteKindTimedAnimation:
                if (!(flags & kCollectTimedAnimations)) return false;
                break;
            case kSpriteKindMissile:
                if (!(flags & kCollectMissiles)) return false;
                break;
            // A kind without a case has no flag to ask for it and passes on to the player and seen
            // tests.
            default:
                break;
        }
    }
    const uint32_t groups = flags & kPlayerBits;
    // In a request for some kinds only, the player groups touch units and buildings; features,
    // items and the rest pass whoever owns them.
    if (groups != 0 && groups != kPlayerBits && (everyKind || unitOrBuilding)) {
        // With every kind asked for, each sprite counts as the neutral side's.
        const int player = everyKind || sprite.owner == nullptr ? kNeutralSide : sprite.owner->GetOwner();
        if (!InPlayerGroups(player, groups)) return false;
    }
    // This flag counts for rectangle queries only. Point queries pass rectQuery as false and still
    // find sprites that are not seen.
    if (rectQuery && (flags & kCollectSeenByFilter) && sprite.seen == 0) return false;
    return true;
}

// A row's list must stay sorted by tileX: the walk stops at the first sprite beyond x, and the
// other queries stop at their last column in the same way. When several sprites share the tile,
// the first in the list is returned.
MapSprite* Scene::SpriteAtTile(int32_t x, int32_t y) const {
    if (gMap == nullptr || x < 0 || y < 0 || x >= gMap->WidthInTiles() || y >= gMap->HeightInTiles()) return nullptr;
    for (MapSprite* sprite = RowHead(y); sprite != nullptr && sprite->tileX <= x; sprite = sprite->rowNext) {
        if (sprite->tileX == x) return sprite;
    }
    return nullptr;
}

// Works on hit boxes alone, with no filter and no pixel test, and walks each row to its end.
MapSprite* Scene::SpriteAtScreenPoint(int32_t x, int32_t y) const {
    int32_t y0 = 0, y1 = -1, x0 = 0, x1 = -1;
    if (!NearViewRange(2, 6, 6, 6, &y0, &y1, &x0, &x1)) return nullptr;
    // Hit boxes are kept in map pixels, so the view's origin is added to the screen point before
    // comparing.
    const int32_t px = x + gMap->ViewOriginX(1);
    const int32_t py = y + gMap->ViewOriginY(1);
    // Rows go from the bottom up, so where boxes overlap, the sprite on the lowest row wins.
    for (int32_t row = y1; row >= y0; --row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
            if (BoxContains(sprite->hitBox, px, py)) return sprite;
        }
    }
    return nullptr;
}

// Returns the number found. A max of 1 does not mean the first hit: it asks for the sprite nearest
// to the rectangle's centre. With any other max, hits go to out in scan order, bottom row first. A
// null out only counts.
int32_t Scene::CollectSpritesInRect(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t flags, MapSprite** out,
                                    int32_t max) {
    int32_t y0 = 0, y1 = -1, x0 = 0, x1 = -1;
    if (max <= 0 || !NearViewRange(2, 6, 6, 6, &y0, &y1, &x0, &x1)) return 0;
    const bool nearest = max == 1;
    MapSprite* candidates[kSceneNearestCandidates];
    // Nearest mode has to gather several hits before it can choose, so it fills its own array
    // rather than out, which has room for one. The choice is among the first
    // kSceneNearestCandidates hits of the scan.
    const int32_t limit = nearest ? kSceneNearestCandidates : max;
    const int32_t rx0 = x + gMap->ViewOriginX(1);
    const int32_t ry0 = y + gMap->ViewOriginY(1);
    const int32_t rx1 = rx0 + w;
    const int32_t ry1 = ry0 + h;
    int32_t count = 0;
    for (int32_t row = y1; row >= y0 && count < limit; --row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr && count < limit; sprite = sprite->rowNext) {
            // The row is sorted by column, so nothing after this sprite can be in range; sprites
            // before x0 are merely skipped.
            if (sprite->tileX > x1) break;
            if (sprite->tileX < x0) continue;
            if (!BoxesOverlap(sprite->hitBox, rx0, ry0, rx1, ry1) || !PassesFilter(*sprite, flags, true)) continue;
            if (nearest) {
                candidates[count] = sprite;
            } else if (out != nullptr) {
                out[count] = sprite;
            }
            ++count;
        }
    }
    if (!nearest) return count;
    if (count == 0) return 0;
    if (out != nullptr) out[0] = Nearest(candidates, count, rx0 + w / 2, ry0 + h / 2);
    return 1;
}

// Only mode 1 picks the nearest. Any other mode writes up to kSceneNearestCandidates sprites, and
// since no size is passed in, out must have room for that many.
int32_t Scene::CollectSpritesAtPoint(int32_t x, int32_t y, uint32_t flags, MapSprite** out, int32_t mode) {
    int32_t y0 = 0, y1 = -1, x0 = 0, x1 = -1;
    if (!NearViewRange(2, 6, 6, 6, &y0, &y1, &x0, &x1)) return 0;
    const bool nearest = mode == 1;
    MapSprite* candidates[kSceneNearestCandidates];
    const int32_t px = x + gMap->ViewOriginX(1);
    const int32_t py = y + gMap->ViewOriginY(1);
    int32_t count = 0;
    for (int32_t row = y1; row >= y0 && count < kSceneNearestCandidates; --row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr && count < kSceneNearestCandidates;
             sprite = sprite->rowNext) {
            if (sprite->tileX > x1) break;
            // Unlike the rectangle query, this one passes over sprites without an owner.
            if (sprite->tileX < x0 || sprite->owner == nullptr) continue;
            const SpriteBox& box = sprite->hitBox;
            if (!BoxContains(box, px, py) || !PassesFilter(*sprite, flags, false)) continue;
            // HitTest takes a point relative to the box's corner: px 130 in a box at x 100 is
            // column 30. It runs last, only for sprites that the box and the filter let through.
            if (NeedsPixelTest(*sprite) && !sprite->HitTest(px - box.x, py - box.y)) continue;
            if (nearest) {
                candidates[count] = sprite;
            } else if (out != nullptr) {
                out[count] = sprite;
            }
            ++count;
        }
    }
    if (!nearest) return count;
    if (count == 0) return 0;
    if (out != nullptr) out[0] = Nearest(candidates, count, px, py);
    return 1;
}

// Distances are in tiles, measured to the nearest edge of a building's footprint rather than to
// its own tile, so a large building is found as soon as the circle touches it.
int32_t Scene::FindEnemyBuildingsInRadius(int32_t x, int32_t y, int32_t radius, int16_t player, MapSprite** out,
                                          int32_t max, bool yieldingOnly) const {
    if (gMap == nullptr || max <= 0) return 0;
    auto hostile = [player](int p) {
        // The neutral side always counts as hostile and the player's own side never does. Allies
        // are spared only when the player is a computer side.
        if (p == kNeutralSide) return true;
        if (p == player) return false;
        // The side is checked first because it indexes gComputerPlayer.
        const bool computer = IsValidSide(player) && gComputerPlayer[player] != 0;
        return !(computer && IsAllyOf(player, p));
    };
    // Bounded by both the map and the row table, since rowHeads is indexed directly below.
    const int32_t lastRow = std::min(gMap->HeightInTiles(), rowCount) - 1;
    // A footprint reaches half its width to each side of the building's tile, so the search is 8
    // columns wider than the radius on both sides; a wider margin is needed if a half width ever
    // exceeds 8.
    const int32_t firstColumn = std::max(x - radius - 8, 0);
    const int32_t lastColumn = std::min(x + radius + 8, gMap->WidthInTiles() - 1);
    int32_t count = 0;
    // A footprint extends down from its tile, so only the upper limit is widened, by 16 rows. A
    // building whose tile lies below y + radius cannot reach the circle.
    for (int32_t row = std::min(y + radius, lastRow); row >= std::max(y - radius - 16, 0) && count < max; --row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr && count < max; sprite = sprite->rowNext) {
            if (sprite->tileX > lastColumn) break;
            if (sprite->tileX < firstColumn || sprite->kind != kSpriteKindBuilding || sprite->owner == nullptr) continue;
            const Building* building = ObjectCast<Building>(sprite->owner);
            if (building == nullptr || !hostile(building->GetOwner())) continue;
            if (!building->IsEnemyTargetable() || (yieldingOnly && !building->YieldsResources())) continue;
            const BuildingType* type = FindBuildingType(sprite->code);
            if (type == nullptr) continue;
            const int32_t halfWidth = type->footprintWidth / 2;
            int32_t u = sprite->tileX;
            if (x > u) {
                // Moves from the building's tile towards x, but no further than the footprint's
                // side. With x 20, tileX 14 and width 8, u is 18 and the gap 2 instead of 6.
                u = std::min(u + halfWidth, x);
            } else {
                u = std::max(u - halfWidth, x);
            }
            int32_t v = sprite->tileY;
            // Only a point below the tile is brought closer: y 30, tileY 25 and height 3 give v
            // 28. With the gap of 2 across, that is 4 + 4 = 8, inside a radius of 3.
            if (y > v) v = std::min(v + type->footprintHeight, y);
            if ((x - u) * (x - u) + (y - v) * (y - v) > radius * radius) continue;
            if (out != nullptr) out[count] = sprite;
            ++count;
        }
    }
    return count;
}

// Matches the code alone, whatever the sprite's kind, owner or visibility. Among equally near
// sprites the topmost row wins, then the leftmost column.
MapSprite* Scene::FindNearestWithCode(uint32_t code, int32_t x, int32_t y, int32_t radius) const {
    if (gMap == nullptr) return nullptr;
    // A negative radius stands for a search 1000 tiles around; 0 looks at the one tile only.
    if (radius < 0) radius = 1000;
    const int32_t lastRow = std::min(gMap->HeightInTiles(), rowCount) - 1;
    MapSprite* best = nullptr;
    int64_t bestDistance = 0;
    // Widened before multiplying, as the square of a large radius does not fit 32 bits: 50000
    // gives 2500000000.
    const int64_t limit = int64_t{radius} * radius;
    for (int32_t row = std::max(y - radius, 0); row <= std::min(y + radius, lastRow); ++row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
            if (sprite->tileX > x + radius) break;
            if (sprite->code != code) continue;
            const int64_t dx = sprite->tileX - x;
            const int64_t dy = sprite->tileY - y;
            const int64_t d = dx * dx + dy * dy;
            if (d > limit) continue;
            if (best == nullptr || d < bestDistance) {
                best = sprite;
                bestDistance = d;
            }
        }
    }
    return best;
}

// Fills out with the player's living, unhidden units, nearest first, by inserting each find into a
// sorted list. A negative reference or bound takes its default, the view centre or the map's edge,
// and code -1 accepts every unit.
int32_t Scene::FindNearestUnits(int16_t player, MapSprite** out, int32_t max, int32_t refX, int32_t refY,
                                int32_t minX, int32_t minY, int32_t maxX, int32_t maxY, int32_t code) const {
    if (gMap == nullptr || out == nullptr) return 0;
    // The upper bound is the size of distances. The lower one means that out needs room for one
    // sprite even when max is 0 or less.
    max = std::clamp(max, 1, 256);
    if (refX < 0) refX = gMap->ViewCenterX();
    if (refY < 0) refY = gMap->ViewCenterY();
    if (minX < 0) minX = 0;
    if (minY < 0) minY = 0;
    if (maxX < 0) maxX = gMap->WidthInTiles() - 1;
    if (maxY < 0) maxY = gMap->HeightInTiles() - 1;
    maxY = std::min(maxY, rowCount - 1);
    int32_t distances[256];
    int32_t count = 0;
    for (int32_t row = minY; row <= maxY; ++row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
            if (sprite->tileX > maxX) break;
            if (sprite->tileX < minX || sprite->kind != kSpriteKindUnit) continue;
            const GameObject* owner = sprite->owner;
            if (owner == nullptr || owner->GetHitPoints() <= 0 || owner->GetOwner() != player || owner->IsHidden()) {
                continue;
            }
            if (code != -1 && sprite->code != static_cast<uint32_t>(code)) continue;
            // Columns and rows are added up here, so a diagonal step counts 2.
            const int32_t d = std::abs(refX - sprite->tileX) + std::abs(refY - sprite->tileY);
            int32_t at = count;
            if (count == max) {
                // A full list takes only a strictly nearer unit, which overwrites the last. With
                // max 3 and distances 2, 5, 5, another 5 is dropped, while a 4 gives 2, 4, 5.
                if (d >= distances[max - 1]) continue;
                at = max - 1;
            } else {
                ++count;
            }
            // Moves up past every entry that is not nearer, so a later find goes before equals.
            while (at > 0 && distances[at - 1] >= d) {
                out[at] = out[at - 1];
                distances[at] = distances[at - 1];
                --at;
            }
            out[at] = sprite;
            distances[at] = d;
        }
    }
    return count;
}

// Starts at most one idle per call: the first sprite that accepts ends the walk, which runs from
// the top row down. Sprites that decline, as timed animations do, are passed over.
bool Scene::TryRandomIdle() {
    int32_t y0 = 0, y1 = -1, x0 = 0, x1 = -1;
    if (!NearViewRange(2, 6, 6, 6, &y0, &y1, &x0, &x1)) return false;
    for (int32_t row = y0; row <= y1; ++row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
            if (sprite->tileX > x1) break;
            if (sprite->tileX < x0) continue;
            if (sprite->PlayRandomIdle()) return true;
        }
    }
    return false;
}
