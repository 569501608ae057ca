// The scene's row and active lists, its per-frame tick, the visibility pass, drawing, and the
// operations over the whole scene. The queries are in SceneQueries.cpp.

#include "map/Scene.h"

#include "engine/core/GameClock.h"
#include "engine/core/GameState.h"
#include "engine/core/ShellState.h"
#include "map/FeatureSprite.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/MapSprite.h"
#include "map/MapTypes.h"
#include "map/MissileSprite.h"
#include "map/TimedAnimationSprite.h"
#include "net/PlayerState.h"
#include "rules/Alliances.h"
#include "rules/GameDataTables.h"
#include "rules/ObjectRemoval.h"
#include "rules/ResearchState.h"
#include "rules/AbilityMask.h"
#include "scenario/GameWorldState.h"
#include "world/GameObject.h"
#include "world/ObjectManager.h"
#include "world/PathGrid.h"
#include "world/Unit.h"

#include <algorithm>

Scene* gScene = nullptr;
GAME_STATE(gScene);
// Cycles 0 to 3, one step per tick; the fog or shroud pass is called from Tick when it comes back
// to 0.
int16_t gSceneTickPhase = 0;
GAME_STATE(gSceneTickPhase);
int16_t gSceneSweepCounter = 0;
GAME_STATE(gSceneSweepCounter);
// Runs 0 to 39 and is shared by the fog and shroud passes, so switching from one to the other
// carries on at the same step.
int16_t gFogPassStep = 0;
GAME_STATE(gFogPassStep);
uint8_t gFogPassRunning = 0;
GAME_STATE(gFogPassRunning);
int16_t gVisibilityPassCounter = 0;
GAME_STATE(gVisibilityPassCounter);

namespace {

constexpr int16_t kSweepPeriod = 100;
// Counted in calls of the pass, not ticks. Tick calls it on one tick in four, so a full cycle
// driven by Tick takes 160 ticks.
constexpr int16_t kFogPassCycle = 40;
constexpr int16_t kFogPassEvery = 5;
// Has to be a multiple of kFogPassEvery and below kFogPassCycle: the test for it sits inside the
// every-fifth-step branch, so 36, for example, would never match.
constexpr int16_t kFogHideStep = 35;
constexpr int32_t kTallEyeHeight = 6;
constexpr int32_t kRecheckMargin = 3;
constexpr int32_t kVisibilityColumns = 320;
constexpr int32_t kVisibilityRows = 255;
// Tree-like feature types, which stand in dense stands.
bool IsTreeType(int16_t type) { return (type >= 0 && type <= 22) || (type >= 29 && type <= 38); }

bool IsUnitOrBuilding(const MapSprite& sprite) {
    return sprite.kind == kSpriteKindUnit || sprite.kind == kSpriteKindBuilding;
}

// The footprint of the sprite's type (units, buildings); 1 x 1 for an index outside the table.
void FootprintOf(const MapSprite& sprite, int32_t* width, int32_t* height) {
    *width = 1;
    *height = 1;
    // The index is signed and comes from the sprite, so both ends are checked before it reaches a
    // type table.
    const int16_t type = sprite.typeIndex;
    if (sprite.kind == kSpriteKindUnit && type >= 0 && type < kUnitTypeSlots) {
        *width = gUnitTypes[type].footprintWidth;
        *height = gUnitTypes[type].footprintHeight;
    } else if (sprite.kind == kSpriteKindBuilding && type >= 0 && type < kBuildingTypeSlots) {
        *width = gBuildingTypes[type].footprintWidth;
        *height = gBuildingTypes[type].footprintHeight;
    }
}

bool IsLocalOrAllied(int player) {
    return player == gLocalPlayer || IsAllyOf(gLocalPlayer, player);
}

// A player number that is no valid side gets no bonus instead of indexing past the table.
int32_t SightBonusOf(int player) { return IsValidSide(player) ? gSightBonus[player] : 0; }

}  // namespace

// The row count is clamped to the fixed size of the row arrays. Restarting the step at 0 makes the
// first fog or shroud pass of a new scene do its work at once instead of waiting for the next
// multiple of five.
Scene::Scene(int32_t rows) : rowCount(std::clamp(rows, 0, kSceneMaxRows)) {
    gFogPassStep = 0;
    BuildVolumeTable();
    BuildPanTable();
}

Scene::~Scene() = default;

// --- lists ---

void Scene::InsertInRow(MapSprite* sprite) {
    // With no rows the clamp below would get an upper bound of -1, under its lower bound, which
    // std::clamp does not allow.
    if (sprite == nullptr || rowCount == 0) return;
    // A sprite that is already filed is unlinked first, so calling this again after a move refiles
    // it.
    if (sprite->inRow != 0) RemoveFromRow(sprite);
    // The clamped row is written back to the sprite: with 100 rows, a tileY of 120 becomes 99, and
    // the sprite's own position then agrees with the list it is in.
    sprite->tileY = static_cast<int16_t>(std::clamp<int32_t>(sprite->tileY, 0, rowCount - 1));
    const int32_t row = sprite->tileY;
    MapSprite* next = rowHeads[row];
    while (next != nullptr && next->tileX < sprite->tileX) next = next->rowNext;
    // The search stopped at the first sprite whose column is not smaller, so a newcomer goes in
    // front of those in its own column. With columns 3, 5, 5 a new 5 lands right after the 3.
    sprite->rowNext = next;
    if (next != nullptr) {
        sprite->rowPrev = next->rowPrev;
        next->rowPrev = sprite;
    } else {
        // Nothing lies at or right of the new column, or the row is empty; the sprite becomes the
        // tail, and the old tail, possibly null, its predecessor.
        sprite->rowPrev = rowTails[row];
        rowTails[row] = sprite;
    }
    if (sprite->rowPrev != nullptr) {
        sprite->rowPrev->rowNext = sprite;
    } else {
        rowHeads[row] = sprite;
    }
    sprite->inRow = 1;
    // Remembers which list holds the sprite. RemoveFromRow goes by this and not by tileY, so the
    // tile may change before the sprite is unlinked.
    sprite->sceneRow = static_cast<int16_t>(row);
    GameObject* owner = sprite->owner;
    if (gObjects != nullptr && owner != nullptr) {
        (void)gObjects->AddToPlayerList(owner);
        // Filing a sprite also claims its owner's path cells. A dead object's sprite is still
        // filed and drawn but must not block cells.
        if (owner->GetState() != kObjectStateDead) owner->OccupyCells(0);
    }
}

void Scene::RemoveFromRow(MapSprite* sprite) {
    if (sprite == nullptr || sprite->inRow == 0) return;
    const int32_t row = sprite->sceneRow;
    // A row number outside the lists skips the relinking, but the sprite's own links and flag are
    // still cleared below.
    if (row >= 0 && row < rowCount) {
        if (sprite->rowPrev != nullptr) {
            sprite->rowPrev->rowNext = sprite->rowNext;
        } else if (rowHeads[row] == sprite) {
            rowHeads[row] = sprite->rowNext;
        }
        if (sprite->rowNext != nullptr) {
            sprite->rowNext->rowPrev = sprite->rowPrev;
        } else if (rowTails[row] == sprite) {
            rowTails[row] = sprite->rowPrev;
        }
    }
    // Clears the links, so a loop that may remove the current sprite has to read rowNext
    // beforehand.
    sprite->rowNext = nullptr;
    sprite->rowPrev = nullptr;
    sprite->inRow = 0;
    sprite->sceneRow = -1;
}

void Scene::AddToActiveList(MapSprite* sprite) {
    // The flag makes a second add harmless; linking a sprite twice would turn the list into a
    // loop.
    if (sprite == nullptr || sprite->inActiveList != 0) return;
    sprite->activePrev = nullptr;
    sprite->activeNext = activeHead;
    if (activeHead != nullptr) activeHead->activePrev = sprite;
    // New sprites go in at the head, behind a walk that is already under way, so Tick does not
    // reach one added during its own pass until the next tick.
    activeHead = sprite;
    sprite->inActiveList = 1;
}

void Scene::RemoveFromActiveList(MapSprite* sprite) {
    if (sprite == nullptr || sprite->inActiveList == 0) return;
    if (sprite->activePrev != nullptr) {
        sprite->activePrev->activeNext = sprite->activeNext;
    } else if (activeHead == sprite) {
        activeHead = sprite->activeNext;
    }
    if (sprite->activeNext != nullptr) sprite->activeNext->activePrev = sprite->activePrev;
    sprite->activeNext = nullptr;
    sprite->activePrev = nullptr;
    sprite->inActiveList = 0;
}

bool Scene::NearViewRange(int32_t top, int32_t bottom, int32_t left, int32_t right, int32_t* y0, int32_t* y1,
                          int32_t* x0, int32_t* x1) const {
    // The outputs stay untouched here; callers preset y1 and x1 to -1, which describes an empty
    // range.
    if (gMap == nullptr) return false;
    const int32_t viewLeft = gMap->ViewOriginX(0);
    const int32_t viewTop = gMap->ViewOriginY(0);
    // The last column and row the view shows, the partly shown row below the whole ones included.
    const int32_t viewRight = viewLeft + (gMap->ViewWidthInPixels() - 1) / kTileWidth;
    const int32_t viewBottom = viewTop + (gMap->ViewHeightInPixels() - 1) / kTileHeight;
    // The smaller of map height and row count bounds the range, since callers index rowHeads and
    // rowTails with it unchecked.
    const int32_t lastRow = std::min(gMap->HeightInTiles(), rowCount) - 1;
    *y0 = std::max(viewTop - top, 0);
    *y1 = std::min(viewBottom + bottom, lastRow);
    *x0 = std::max(viewLeft - left, 0);
    *x1 = std::min(viewRight + right, gMap->WidthInTiles() - 1);
    return true;
}

// --- the tick ---

void Scene::AnimateOrDestroy(MapSprite* sprite, int32_t now) {
    // The sprite may be gone when this returns, so callers fetch its successor first.
    if (!sprite->Animate(now)) DestroySpriteObject(sprite);
}

// The order matters: fog and object upkeep come first, then the periodic sweep, then the active
// list, and last the sprites near the view. Without a map that last pass is skipped, while the
// earlier ones still run.
void Scene::Tick() {
    const int32_t now = gGameTimeMs;
    ++tickCount;

    gSceneTickPhase = static_cast<int16_t>((gSceneTickPhase + 1) % 4);
    if (gSceneTickPhase == 0 && IsInGame() != 0) {
        // Fog takes precedence: the shroud pass runs only when fog is off.
        if (FogEnabled(gFogOfWar)) {
            RevealAroundSprites();
        } else if (ShroudEnabled(gFogOfWar)) {
            ExploreAroundSprites();
        }
    }

    if (gObjects != nullptr) gObjects->WakeWaitingUnits();
    ++mSound.selectCounter;
    if (gSoundEnabled != 0) (void)UpdateAmbience();
    if (gObjects != nullptr) {
        gObjects->ApplyAuras();
        gObjects->WakeWaitingUnits();
    }

    // Finished effect animations are removed wherever they are, not only near the view.
    gSceneSweepCounter = static_cast<int16_t>((gSceneSweepCounter + 1) % kSweepPeriod);
    if (gSceneSweepCounter == 0) {
        for (int32_t row = 0; row < rowCount; ++row) {
            MapSprite* sprite = rowHeads[row];
            while (sprite != nullptr) {
                MapSprite* next = sprite->rowNext;
                if (sprite->kind == kSpriteKindTimedAnimation && !sprite->Animate(now)) {
                    DestroySpriteObject(sprite);
                    // The saved successor is not relied on after a destroy, so the row is walked
                    // again from its head. Timed animations already passed are animated a second
                    // time with the same clock value.
                    next = rowHeads[row];
                }
                sprite = next;
            }
        }
    }

    for (MapSprite* sprite = activeHead; sprite != nullptr;) {
        MapSprite* next = sprite->activeNext;
        if (!sprite->Animate(now)) {
            GameObject* owner = sprite->owner;
            if (IsUnitOrBuilding(*sprite) && owner != nullptr && gFogOfWar != nullptr) {
                // Has to come before the destroy, as it reads the sprite's tile, sight and owner.
                // With sight 7 and a bonus of 2 the radius is 12.
                gFogOfWar->MarkAreaForRecheck(sprite->tileX, sprite->tileY,
                                              SightBonusOf(owner->GetOwner()) + sprite->sight + kRecheckMargin);
            }
            // Zero means the unit leaves no remains; other kinds never do here.
            const uint32_t remains = sprite->kind == kSpriteKindUnit ? sprite->DeathAnimationCode() : 0;
            if (remains != 0) {
                auto* effect = new TimedAnimationSprite(remains, 0, 0, 0, true, -1);
                effect->SetPosition(sprite->pixelX, sprite->pixelY, nullptr);
                // Filed two rows above the unit's tile but not above the map: row 5 gives 3, row 1
                // gives 0.
                effect->SetTile(sprite->tileX, std::max(sprite->tileY - 2, 0));
            }
            DestroySpriteObject(sprite);
        }
        sprite = next;
    }

    int32_t y0 = 0, y1 = -1, x0 = 0, x1 = -1;
    if (!NearViewRange(2, 6, 6, 6, &y0, &y1, &x0, &x1)) return;
    const int32_t viewLeft = gMap->ViewOriginX(0);
    const int32_t viewTop = gMap->ViewOriginY(0);
    const int32_t viewRight = viewLeft + (gMap->ViewWidthInPixels() - 1) / kTileWidth;
    const int32_t viewBottom = viewTop + (gMap->ViewHeightInPixels() - 1) / kTileHeight;
    // How far a tile lies outside the view rectangle, in tiles (0 inside).
    auto distanceToView = [&](const MapSprite& s) {
        // At most one of the two differences is positive. With the view's left column at 10, a
        // sprite in column 7 is 3 away, and one in column 12 inside the view gives 0. The larger
        // of the two axes counts, so diagonal distance is not added up.
        const int32_t dx = std::max({viewLeft - s.tileX, s.tileX - viewRight, 0});
        const int32_t dy = std::max({viewTop - s.tileY, s.tileY - viewBottom, 0});
        return std::max(dx, dy);
    };
    for (int32_t row = y0; row <= y1; ++row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr;) {
            MapSprite* next = sprite->rowNext;
            const uint8_t kind = sprite->kind;
            // Units, particles and missiles are left out of this branch; units get their own test
            // below, which ignores the column limits.
            if (sprite->tileX >= x0 && sprite->tileX <= x1 && kind != kSpriteKindUnit && kind != kSpriteKindParticle &&
                kind != kSpriteKindMissile) {
                AnimateOrDestroy(sprite, now);
            } else if (kind == kSpriteKindUnit && sprite->action == 0) {
                const int32_t distance = distanceToView(*sprite);
                // Only units with action 0 get here. The 8 can be reached sideways only, because
                // the rows walked end 2 above and 6 below the view.
                if ((sprite->HasIdleLoop() && distance <= 8) || (sprite->sparkleCount > 0 && distance <= 4)) {
                    AnimateOrDestroy(sprite, now);
                }
            }
            sprite = next;
        }
    }
}

bool Scene::RevealValues(const MapSprite& sprite, int32_t* centreY, int32_t* radius, int32_t* eyeHeight) {
    const GameObject* owner = sprite.owner;
    // On false none of the outputs is written, so callers must skip the sprite.
    if (!IsUnitOrBuilding(sprite) || owner == nullptr || !IsLocalOrAllied(owner->GetOwner())) return false;
    int32_t width = 1;
    int32_t height = 1;
    FootprintOf(sprite, &width, &height);
    // A unit's footprint extends upward from its tile and a building's downward. At row 20 with
    // height 3 the centre is row 19 for the unit and 21 for the building. Airborne units see from
    // the same eye height as buildings, other units from 0.
    if (sprite.kind == kSpriteKindUnit) {
        *centreY = sprite.tileY - (height - 1) / 2;
        *eyeHeight = (GetAbilityMask(sprite.code) & kAbilityAirborne) != 0 ? kTallEyeHeight : 0;
    } else {
        *centreY = sprite.tileY + (height - 1) / 2;
        *eyeHeight = kTallEyeHeight;
    }
    *radius = SightBonusOf(owner->GetOwner()) + sprite.sight;
    return true;
}

void Scene::RevealAroundSprites() {
    // Keeps a nested call from starting a second pass and advancing the step twice.
    if (gFogPassRunning != 0) return;
    gFogPassRunning = 1;
    // Works on steps 0, 5, 10 and so on up to 35, eight of the forty; the others merely advance
    // the counter.
    if (gFogPassStep % kFogPassEvery == 0 && gFogOfWar != nullptr) {
        for (int32_t row = 0; row < rowCount; ++row) {
            for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
                int32_t centreY = 0, radius = 0, eye = 0;
                if (!RevealValues(*sprite, &centreY, &radius, &eye)) continue;
                // Own and allied units and buildings are marked visible directly, without asking
                // the fog.
                sprite->visible = 1;
                gFogOfWar->RevealCircle(sprite->tileX, centreY, radius, sprite->facing, sprite->sightShape, eye);
            }
        }
        // Once per cycle, and after this step's circles are revealed, so that what is in sight now
        // is renewed before cells are hidden.
        if (gFogPassStep == kFogHideStep && gMap != nullptr) {
            gFogOfWar->HidePendingCells(0, 0, gMap->WidthInTiles(), gMap->HeightInTiles());
        }
    }
    gFogPassStep = static_cast<int16_t>((gFogPassStep + 1) % kFogPassCycle);
    gFogPassRunning = 0;
}

void Scene::ExploreAroundSprites() {
    if (gFogPassStep % kFogPassEvery == 0 && gFogOfWar != nullptr) {
        bool explored = false;
        for (int32_t row = 0; row < rowCount; ++row) {
            for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
                int32_t centreY = 0, radius = 0, eye = 0;
                if (RevealValues(*sprite, &centreY, &radius, &eye)) {
                    // The call stands left of the || on purpose: the other way round, the first
                    // success would short-circuit it and the remaining sprites would explore
                    // nothing.
                    explored = gFogOfWar->ExploreCircle(sprite->tileX, sprite->tileY, radius, sprite->facing,
                                                        sprite->sightShape, eye) ||
                               explored;
                }
                // Outside the test above: under shroud alone, sprites of any owner and kind count
                // as visible.
                sprite->visible = 1;
            }
        }
        // Covers the whole map, so it is done once after the walk and only if some circle
        // uncovered something.
        if (explored && gMap != nullptr) gFogOfWar->UpdateShroudBlocks(0, 0, gMap->WidthInTiles(), gMap->HeightInTiles(), true);
    }
    gFogPassStep = static_cast<int16_t>((gFogPassStep + 1) % kFogPassCycle);
}

void Scene::UpdateSpriteVisibility(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    gVisibilityPassCounter = static_cast<int16_t>((gVisibilityPassCounter + 1) % 4);
    // Three calls in four do nothing, whatever rectangle they pass; a change in the fog can
    // therefore take up to four calls to show.
    if (gVisibilityPassCounter != 1) return;
    x0 = std::clamp(x0, 0, kVisibilityColumns);
    x1 = std::clamp(x1, 0, kVisibilityColumns);
    y0 = std::clamp(y0, 0, kVisibilityRows);
    // Both ends are inclusive, hence the limit to the last row; with no rows it becomes -1 and the
    // loop does not run.
    y1 = std::min(std::clamp(y1, 0, kVisibilityRows), rowCount - 1);
    for (int32_t row = y0; row <= y1; ++row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
            if (sprite->tileX < x0 || sprite->tileX > x1) continue;
            if (sprite->kind == kSpriteKindFeature) {
                sprite->visible = 1;
                continue;
            }
            bool v = gFogOfWar == nullptr || gFogOfWar->IsTileVisible(sprite->tileX, sprite->tileY);
            // A building hidden at its own tile still shows if its footprint is seen elsewhere.
            // For a 3 x 3 building at (10, 20) the further tiles tried are (10, 22), (11, 21) and
            // (9, 21).
            if (!v && sprite->kind == kSpriteKindBuilding && gFogOfWar != nullptr) {
                int32_t w = 1, h = 1;
                FootprintOf(*sprite, &w, &h);
                v = gFogOfWar->IsTileVisible(sprite->tileX, sprite->tileY + h - 1) ||
                    gFogOfWar->IsTileVisible(sprite->tileX + w / 2, sprite->tileY + h / 2) ||
                    gFogOfWar->IsTileVisible(sprite->tileX - w / 2, sprite->tileY + h / 2);
            }
            // Unchanged sprites stop here, so a redraw is requested just for those that appear or
            // vanish.
            if ((v ? 1 : 0) == sprite->visible) continue;
            sprite->visible = v ? 1 : 0;
            // Never cleared in this pass: DrawSprites goes on drawing a sprite that was seen once,
            // even after it is hidden again.
            if (v) sprite->seen = 1;
            sprite->Invalidate();
        }
    }
}

void Scene::DrawSprites(const ViewRect* clip) {
    int32_t y0 = 0, y1 = -1, x0 = 0, x1 = -1;
    // The margins are wider than in Tick, so a sprite filed up to 14 rows or 10 columns outside
    // the view is still drawn if its image reaches in.
    if (!NearViewRange(14, 14, 10, 10, &y0, &y1, &x0, &x1)) return;
    for (int32_t row = y0; row <= y1; ++row) {
        // Tail to head: of two sprites in a row the one further left is drawn last, and of two in
        // one column the one filed later.
        for (MapSprite* sprite = rowTails[row]; sprite != nullptr; sprite = sprite->rowPrev) {
            if (sprite->tileX < x0 || sprite->tileX > x1) continue;
            if (sprite->visible != 0 || sprite->seen != 0) sprite->Draw(clip);
        }
    }
}

// --- whole scene ---

void Scene::MarkAllSpritesSeen() {
    for (int32_t row = 0; row < rowCount; ++row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
            sprite->visible = 1;
            // Features get the visible flag but keep their seen and hiddenAtTile values.
            if (sprite->kind == kSpriteKindFeature) continue;
            sprite->seen = 1;
            sprite->hiddenAtTile = 0;
        }
    }
}

// Needs the sprite still alive, since its kind is read here; call it before the delete.
void Scene::ForgetSprite(MapSprite* sprite) {
    if (sprite == nullptr) return;
    // Missiles in flight keep their shooter's sprite; besides them only a parent and the sound
    // slots hold a sprite.
    MissileSprite::ForgetSource(sprite);
    // Parents are not recorded in a way this can look up, so every row is searched for sprites
    // with children; other kinds skip that cost.
    if (sprite->kind == kSpriteKindTimedAnimation) {
        for (int32_t row = 0; row < rowCount; ++row) {
            for (MapSprite* parent = rowHeads[row]; parent != nullptr; parent = parent->rowNext) {
                if (parent->children != nullptr) (void)parent->DetachChild(sprite);
            }
        }
    }
    ForgetSpriteSounds(sprite);
}

void Scene::DeleteAllSprites() {
    // Buildings go first: each frees the fires it keeps, filed one row below it or, on the last
    // row, in its own row, where deleting the row head first would free a fire twice. A deleted
    // building may take its row's next sprites with it, so the walk starts its row again.
    for (int32_t row = 0; row < rowCount; ++row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr;) {
            if (sprite->kind != kSpriteKindBuilding) {
                sprite = sprite->rowNext;
                continue;
            }
            // Both lists are left before the delete, as unlinking writes to the sprite and its
            // neighbours.
            RemoveFromActiveList(sprite);
            RemoveFromRow(sprite);
            delete sprite;
            sprite = rowHeads[row];
        }
    }
    for (int32_t row = 0; row < rowCount; ++row) {
        // Reads the head afresh each time and keeps no successor, so sprites that vanish together
        // with a deleted one do no harm.
        while (rowHeads[row] != nullptr) {
            MapSprite* sprite = rowHeads[row];
            RemoveFromActiveList(sprite);
            RemoveFromRow(sprite);
            delete sprite;
        }
        rowTails[row] = nullptr;
    }
    activeHead = nullptr;
}

void Scene::StopSoundsAndClear() {
    StopSounds();
    DeleteAllSprites();
}

void Scene::WriteSpriteRecords(FILE* file) {
    for (int32_t row = 0; row < rowCount; ++row) {
        // Records come out row by row from the top, and by rising column within a row.
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) sprite->WriteRecord(file);
    }
}

void Scene::ShadeDenseFeatures() {
    static constexpr int kNeighbours = 7;
    // Seven offsets: the tile to the left, and six in the two rows below. Since the walk goes down
    // and to the right, only the left one has already had its turn.
    static constexpr int kDx[kNeighbours] = {-1, -2, -1, -1, 0, 0, 1};
    static constexpr int kDy[kNeighbours] = {0, 1, 1, 2, 1, 2, 1};
    auto isUnshadedTree = [](const MapSprite* s) {
        // Shaded trees do not count as neighbours, so shading one tree lowers the count for the
        // tree to its right and breaks up solid dark blocks.
        return s != nullptr && s->kind == kSpriteKindFeature && IsTreeType(s->typeIndex) &&
               static_cast<const FeatureSprite*>(s)->shaded == 0;
    };
    for (int32_t row = 0; row < rowCount; ++row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
            if (sprite->kind != kSpriteKindFeature || !IsTreeType(sprite->typeIndex)) continue;
            int count = 0;
            for (int i = 0; i < kNeighbours; ++i) {
                if (isUnshadedTree(SpriteAtTile(sprite->tileX + kDx[i], sprite->tileY + kDy[i]))) ++count;
            }
            bool shade = count >= 4;
            // Four or more neighbours always shade and fewer than two never do; two or three leave
            // it to a roll, with better odds for three.
            if (count == 2) shade = RollDice(1, 100, 0) < 50;
            if (count == 3) shade = RollDice(1, 100, 0) < 75;
            if (shade) static_cast<FeatureSprite*>(sprite)->shaded = 1;
        }
    }
}

void Scene::RefreshUnitCells() {
    // Standing units claim the cell under their tile again, in case a footprint clearing of a
    // neighbour took it; walking units move between cells through their steps.
    constexpr int32_t kWalkingAction = 1;
    if (gPathGrid == nullptr) return;
    // Stops one row short of the grid's last: a grid 100 high with 100 rows ends at row 98.
    const int32_t lastRow = std::min(rowCount - 1, gPathGrid->Height() - 2);
    for (int32_t row = 0; row <= lastRow; ++row) {
        for (MapSprite* sprite = rowHeads[row]; sprite != nullptr; sprite = sprite->rowNext) {
            if (sprite->kind != kSpriteKindUnit || sprite->action == kWalkingAction) continue;
            GameObject* owner = sprite->owner;
            const Unit* unit = ObjectCast<Unit>(owner);
            // Hidden and dead units must not claim a cell, or they would block it for others.
            if (unit == nullptr || unit->IsHidden() || unit->GetHitPoints() <= 0) continue;
            const int16_t type = unit->Stats().typeIndex;
            const bool flier = type >= 0 && type < kUnitTypeSlots && gUnitTypes[type].movementClass == kMoveFly;
            const int32_t layer = flier ? kAirLayer : kGroundLayer;
            PathCell* cell = gPathGrid->CellAt(sprite->tileX, row, layer);
            // A cell outside the grid, or one the unit already holds, needs nothing; otherwise the
            // unit takes it over, even from another occupant.
            if (cell == nullptr || cell->occupant == owner) continue;
            gPathGrid->Occupy(sprite->tileX, row, flier ? kAirLayer : kGroundLayer, owner);
        }
    }
}

void Scene::OnVoiceEnded(int32_t voice) {
    for (MovementLoopChannel* channels : {mSound.loopChannels, mSound.fireChannels}) {
        // The two channel arrays differ in type of use and length, so the bound is picked by
        // comparing the pointer.
        const int count = channels == mSound.loopChannels ? kMovementLoopChannels : kFireChannels;
        for (int i = 0; i < count; ++i) {
            if (channels[i].voice == voice) {
                // Resets the whole channel to its defaults, which frees it for another sound. The
                // first match ends the search, and a voice found in neither array is ignored.
                channels[i] = MovementLoopChannel{};
                return;
            }
        }
    }
}
