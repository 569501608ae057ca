/*
 * Keeps a sprite's place on the map consistent across its pixel position, tile, draw bounds, hit
 * box, fog flag and the scene's lists. Placement runs through SetPosition and later movement
 * through MoveToPixel, which also carries attached children along; the tile and packed-point
 * variants convert their arguments and end in one of these two. Positions are map pixels, and the
 * view origin is subtracted only when drawing or invalidating. Sprites share the global scene,
 * map, fog and sprite set, whose pointers are checked for null before use. Emblem choice and a
 * small pool of fading sparkles complete the sprite.
 */
#include "map/MapSprite.h"

#include "engine/core/GameState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/sprites/SpriteSet.h"
#include "map/FogOfWar.h"
#include "map/Map.h"
#include "map/Scene.h"
#include "map/TimedAnimationSprite.h"
#include "net/PlayerState.h"
#include "world/GameObject.h"

#include <algorithm>

// Serial for the next sprite that does not bring its own. It advances on each construction either
// way: with the counter at 7, a sprite given serial 3 keeps 3 and the counter still becomes 8.
int32_t gSpriteSerial = 0;
GAME_STATE(gSpriteSerial);
// The sparkle cursors are shared by all sprites and index the two offset tables. They step by 5
// and 4 modulo 19; neither step shares a factor with 19, so each cursor visits every entry before
// the pattern repeats after 19 sparkles.
int16_t gSparkleCursorX = 0;
GAME_STATE(gSparkleCursorX);
int16_t gSparkleCursorY = 0;
GAME_STATE(gSparkleCursorY);

// Step times indexed by speed, falling as speed rises: speed 0 gives 1200 and speed 24 gives 250.
// StepTimeForSpeed clamps its index to this table.
const int32_t kStepTimeBySpeed[kStepTimeEntries] = {
    1200, 900, 800, 700, 600, 550, 525, 500, 475, 450, 430, 410, 390, 370, 350, 340, 330, 320, 310, 300,  // 0
    290,  280, 270, 260, 250, 240, 230, 220, 210, 200, 195, 190, 185, 180, 175, 170, 165, 160, 158, 156,  // 20
    154,  152, 150, 149, 148, 147, 146, 145, 144, 142, 140, 139, 138, 137, 136, 135, 134, 133, 132, 131,  // 40
    130,  129, 128, 127, 126, 125, 124, 123, 122, 121, 120, 119, 118, 117, 116, 115, 114, 113, 112, 111,  // 60
    110,  109, 108, 107, 106, 105, 104, 103, 102, 101, 100, 99,  98,  97,  96,  95,  94,  93,  92,  91,   // 80
};

namespace {

// Both offset tables must have this many entries, because the cursors wrap at it. Offsets stay
// within -9 to 9, which also bounds the lifetime that AddSparkle derives from them.
constexpr int kSparkleOffsetCount = 19;
constexpr int16_t kSparkleOffsetsX[kSparkleOffsetCount] = {0, 6, -4, 9, -2, 5, -8, -9, 3, 8, -4, -2, 3, -8, 0, -1, -7, 6, 5};
constexpr int16_t kSparkleOffsetsY[kSparkleOffsetCount] = {2, -1, -9, 6, 4, 5, -8, -9, 3, 9, 0, -3, 6, -4, 9, 7, -2, -4, -8};
// Above this life a sparkle is drawn in solid colour; from here down it blends with the picture
// beneath.
constexpr uint8_t kSparkleFullLife = 27;
// The sparkle colour, 5 bits a channel, and as written at full life in either layout.
constexpr int kSparkleRed = 25;
// Green is kept to five bits even for the 565 layout, so one blend formula serves both layouts.
constexpr int kSparkleGreen = 31;
constexpr int kSparkleBlue = 31;
constexpr uint16_t kSparkleFull555 = 0xE7FF;
constexpr uint16_t kSparkleFull565 = 0xCFFF;

// Turns a frame box relative to the sprite's anchor into a position and size in map pixels. A box
// from left -10 to right 20 at x 100 becomes x 90, width 30.
SpriteBox FrameBoxAt(int16_t spriteIndex, int32_t action, int32_t x, int32_t y) {
    SpriteFrameBox box;
    if (gSprites != nullptr) gSprites->GetFrameBox(spriteIndex, static_cast<int16_t>(action), box);
    return SpriteBox{static_cast<int16_t>(x + box.left), static_cast<int16_t>(y + box.top),
                     static_cast<int16_t>(box.right - box.left), static_cast<int16_t>(box.bottom - box.top)};
}

// Only enabled fog hides a tile here; shroud alone does not, though the constructor takes either
// one as a reason to start a sprite invisible.
bool FogHidesTile(int32_t x, int32_t y) {
    return gFogOfWar != nullptr && gFogOfWar->IsFogEnabled() && !gFogOfWar->IsTileVisible(x, y);
}

// Mixes the sparkle colour into a pixel in eighths. Life 27 gives k = 7 and life 1 gives k = 1, so
// a fading sparkle never fully replaces or fully leaves the pixel. At life 10, k is 3 and a red of
// 8 becomes (8 * 5 + 25 * 3) / 8 = 14.
uint16_t SparklePixel(uint16_t pixel, int life, bool is555) {
    if (life > kSparkleFullLife) return is555 ? kSparkleFull555 : kSparkleFull565;
    const int k = life / 4 + 1;
    int r, g, b;
    if (is555) {
        r = (pixel >> 10) & 31;
        g = (pixel >> 5) & 31;
        b = pixel & 31;
    } else {
        r = (pixel >> 11) & 31;
        // Shifting by 6 drops the lowest of the six green bits; the result is written back with
        // that bit clear.
        g = (pixel >> 6) & 31;
        b = pixel & 31;
    }
    r = (r * (8 - k) + kSparkleRed * k) / 8;
    g = (g * (8 - k) + kSparkleGreen * k) / 8;
    b = (b * (8 - k) + kSparkleBlue * k) / 8;
    if (is555) return static_cast<uint16_t>(0x8000 | r << 10 | g << 5 | b);
    return static_cast<uint16_t>(r << 11 | g << 6 | b);
}

}  // namespace

// Speeds outside the table use its nearest end, so a negative speed gives the slowest time, 1200.
int32_t StepTimeForSpeed(int32_t speed) { return kStepTimeBySpeed[std::clamp(speed, 0, kStepTimeEntries - 1)]; }

// A serial of -1 asks for the next number from the shared counter. The sprite joins no scene list
// here; that happens when it is positioned.
MapSprite::MapSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial)
    : serial(serial == -1 ? gSpriteSerial : serial), code(code), action(action), frame(frame), facing(facing) {
    ++gSpriteSerial;
    const bool hidden = gFogOfWar != nullptr && (gFogOfWar->IsFogEnabled() || gFogOfWar->IsShroudEnabled());
    visible = hidden ? 0 : 1;
}

MapSprite::~MapSprite() {
    // The sound code releases the voices the sprite holds and the channels it claimed.
    if (gScene != nullptr) gScene->ForgetSpriteSounds(this);
    // The scene must not keep a pointer to a destroyed sprite, so one still marked as listed is
    // taken out first. Children are not deleted here; DeleteChildren does that.
    if (inRow != 0 || inActiveList != 0) LeaveScene();
}

// --- virtual operations with a base body ---

void MapSprite::RemoveFromScene() {
    if (gScene != nullptr) gScene->RemoveFromActiveList(this);
    Invalidate();
    LeaveScene();
    // Children are released, not deleted, and each loses its sibling link so that it no longer
    // points into this list. The next pointer is read before that link is cleared.
    for (MapSprite* child = children; child != nullptr;) {
        MapSprite* next = child->nextSibling;
        if (child->kind == kSpriteKindTimedAnimation) static_cast<TimedAnimationSprite*>(child)->oneShot = 1;
        child->nextSibling = nullptr;
        child = next;
    }
    children = nullptr;
}

void MapSprite::DeleteChildren() {
    for (MapSprite* child = children; child != nullptr;) {
        // The sibling has to be read before the delete, since the link lives inside the child
        // being freed.
        MapSprite* next = child->nextSibling;
        delete child;
        child = next;
    }
    children = nullptr;
}

void MapSprite::SetPositionPoint(int32_t point, GameObject* owner) {
    if (gScene == nullptr || gMap == nullptr) return;
    // The point packs x in the low 16 bits and y in the high 16, both signed: 0xFFFF0010 means x
    // 16, y -1.
    SetPosition(static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>((point >> 16) & 0xFFFF), owner);
}

// Places the sprite and sets its owner. Without a scene or map nothing changes, not even the
// owner. Children stay where they are; MoveToPixel is the call that shifts them.
void MapSprite::SetPosition(int32_t x, int32_t y, GameObject* newOwner) {
    if (gScene == nullptr || gMap == nullptr) return;
    owner = newOwner;
    int32_t tx = 0;
    int32_t ty = 0;
    Map::PixelToTile(x, y, &tx, &ty);
    // Only the local player's units and buildings request a fog recheck, around the new tile and
    // three tiles beyond their sight range.
    if ((kind == kSpriteKindUnit || kind == kSpriteKindBuilding) && owner != nullptr &&
        owner->GetOwner() == gLocalPlayer && gFogOfWar != nullptr) {
        gFogOfWar->MarkAreaForRecheck(tx, ty, sightRange + 3);
    }
    pixelX = static_cast<int16_t>(x);
    pixelY = static_cast<int16_t>(y);
    tileX = static_cast<int16_t>(tx);
    tileY = static_cast<int16_t>(ty);
    // The bounds are computed from the stored pixel position, so the new coordinates must be
    // assigned first.
    UpdateBounds();
    // The base offsets come from action 0 whatever action is current, and fall back to zero if
    // that action is not found.
    const AniAction* rest = gSprites != nullptr ? gSprites->GetAction(spriteIndex, 0) : nullptr;
    baseOffsetX = rest != nullptr ? rest->effectOffsetX : 0;
    baseOffsetY = rest != nullptr ? rest->effectOffsetY : 0;
    hitBox = FrameBoxAt(spriteIndex, action, pixelX, pixelY);
    hiddenAtTile = FogHidesTile(tileX, tileY) ? 1 : 0;
    gScene->InsertInRow(this);
}

void MapSprite::Invalidate() {
    // The bounds are in map pixels while the rectangle passed on is relative to the view: bounds
    // at x 500 with the view origin at 320 give 180.
    if (gMap == nullptr) return;
    gMap->InvalidateRect(drawBounds.x - gMap->ViewOriginX(1), drawBounds.y - gMap->ViewOriginY(1), drawBounds.w,
                         drawBounds.h, true);
}

void MapSprite::UpdateBounds() { drawBounds = FrameBoxAt(spriteIndex, action, pixelX, pixelY); }

// Takes the hit box from a chosen action, which may differ from the one being shown; the draw
// bounds are left alone.
void MapSprite::SetHitBoxFromFrame(int32_t boxAction) {
    SpriteFrameBox box;
    if (gSprites != nullptr) gSprites->GetFrameBox(spriteIndex, static_cast<int16_t>(boxAction), box);
    hitBox = SpriteBox{static_cast<int16_t>(pixelX + box.left), static_cast<int16_t>(pixelY + box.top),
                       static_cast<int16_t>(box.right - box.left), static_cast<int16_t>(box.bottom - box.top)};
}

void MapSprite::StopAnimation() {
    // A dead owner, or one with no hit points left, keeps its sprite's current action and frame
    // instead of snapping back to the first frame of action 0.
    if (owner != nullptr && (owner->GetState() == kObjectStateDead || owner->GetHitPoints() <= 0)) return;
    action = 0;
    frame = 0;
    if (playing != 0) {
        playing = 0;
        if (gScene != nullptr) gScene->RemoveFromActiveList(this);
    }
}

bool MapSprite::HitTest(int32_t x, int32_t y) {
    if (gSprites == nullptr) return false;
    return gSprites->HitTestFrame(spriteIndex, static_cast<int16_t>(action), static_cast<int16_t>(facing),
                                  static_cast<int16_t>(frame), x, y, true);
}

// The base ignores its first argument and reports the plain position. Either output pointer may be
// null.
void MapSprite::GetPixelPosition(int32_t, int32_t* x, int32_t* y) const {
    if (x) *x = pixelX;
    if (y) *y = pixelY;
}

// Returns numbers from 0 to 255 and then wraps: after 255 is handed out, the stored value is 0.
int32_t MapSprite::NextSequenceNumber() {
    const int32_t value = messageSerial & 0xFF;
    messageSerial = static_cast<int16_t>((value + 1) % 256);
    return value;
}

// Trims the requested rectangle to the view and reports whether the draw bounds touch it. Edges
// count as touching, and the area is filled in even when the answer is false, except when there is
// no map.
bool MapSprite::ClipToView(const ViewRect* clip, ViewRect& area) const {
    if (gMap == nullptr) return false;
    const int32_t width = gMap->ViewWidthInPixels();
    const int32_t height = gMap->ViewHeightInPixels();
    area = clip ? *clip : ViewRect{0, 0, width, height};
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    area.right = std::min(area.right, width);
    area.bottom = std::min(area.bottom, height);
    const int32_t x = drawBounds.x - gMap->ViewOriginX(1);
    const int32_t y = drawBounds.y - gMap->ViewOriginY(1);
    return !(x > area.right || y > area.bottom || x + drawBounds.w < area.left || y + drawBounds.h < area.top);
}

void MapSprite::DrawCurrentFrame(const ViewRect& area, int32_t team, int32_t modeA, int32_t modeB,
                                 int32_t palette) const {
    // A negative index means there is no sprite to draw. An empty area is also dropped, so the
    // width and height passed on are positive.
    if (gSprites == nullptr || gMap == nullptr || spriteIndex < 0) return;
    if (area.right <= area.left || area.bottom <= area.top) return;
    gSprites->DrawFrame(spriteIndex, action, team, facing, frame, pixelX - gMap->ViewOriginX(1),
                        pixelY - gMap->ViewOriginY(1), area.left, area.top, area.right - area.left,
                        area.bottom - area.top, modeA, modeB, palette);
}

// --- positioning ---

void MapSprite::PlaceAtTile(int32_t x, int32_t y, GameObject* newOwner) {
    int32_t px = 0;
    int32_t py = 0;
    Map::TileToPixelCenter(x, y, &px, &py);
    SetPosition(px, py, newOwner);
}

// Snaps the sprite to the centre of its current tile, discarding any offset within the tile, and
// keeps its owner.
void MapSprite::RefreshPosition() { PlaceAtTile(tileX, tileY, owner); }

// Moves the sprite and shifts its children by the same distance. An unchanged pixel position
// returns early and leaves the row and hit box untouched.
void MapSprite::MoveToPixel(int32_t x, int32_t y) {
    if (gScene == nullptr || gMap == nullptr) return;
    if (x == pixelX && y == pixelY) return;
    const int32_t oldTileX = tileX;
    const int32_t oldTileY = tileY;
    const int32_t oldPixelX = pixelX;
    const int32_t oldPixelY = pixelY;
    // The sprite leaves its row while its old tile is still stored and is inserted again once the
    // new tile and bounds are set. Changing the tile first would make the removal work from the
    // wrong tile.
    gScene->RemoveFromRow(this);
    int32_t tx = 0;
    int32_t ty = 0;
    Map::PixelToTile(x, y, &tx, &ty);
    pixelX = static_cast<int16_t>(x);
    pixelY = static_cast<int16_t>(y);
    tileX = static_cast<int16_t>(tx);
    tileY = static_cast<int16_t>(ty);
    UpdateBounds();
    gScene->InsertInRow(this);
    hitBox = FrameBoxAt(spriteIndex, action, pixelX, pixelY);
    hiddenAtTile = FogHidesTile(tileX, tileY) ? 1 : 0;
    if (children != nullptr) MoveChildren(tileX - oldTileX, tileY - oldTileY, pixelX - oldPixelX, pixelY - oldPixelY);
}

void MapSprite::MoveToPixelPoint(int32_t point) {
    MoveToPixel(static_cast<int16_t>(point & 0xFFFF), static_cast<int16_t>((point >> 16) & 0xFFFF));
}

void MapSprite::MoveToTileCenter(int32_t x, int32_t y) {
    // Only tiles are compared, so a sprite standing off centre in the requested tile is not
    // recentred.
    if (x == tileX && y == tileY) return;
    int32_t px = 0;
    int32_t py = 0;
    Map::TileToPixelCenter(x, y, &px, &py);
    MoveToPixel(px, py);
}

// Changes only the tile and row membership; pixel position, bounds and hit box stay as they were.
void MapSprite::SetTile(int32_t x, int32_t y) {
    if (gScene == nullptr || gMap == nullptr) return;
    gScene->RemoveFromRow(this);
    // The inner max keeps the upper limit at zero or more, because clamp requires ordered limits
    // even for an empty map. On a map 64 tiles wide, x 70 becomes 63.
    tileX = static_cast<int16_t>(std::clamp(x, 0, std::max(gMap->WidthInTiles() - 1, 0)));
    tileY = static_cast<int16_t>(std::clamp(y, 0, std::max(gMap->HeightInTiles() - 1, 0)));
    gScene->InsertInRow(this);
}

void MapSprite::LeaveScene() {
    if (gScene == nullptr) return;
    gScene->RemoveFromActiveList(this);
    gScene->RemoveFromRow(this);
}

// --- children ---

void MapSprite::AttachChild(MapSprite* child) {
    if (child == nullptr) return;
    // New children go to the front, so the newest comes first. The child's sibling link is
    // overwritten, so it must not still be in another parent's list.
    child->nextSibling = children;
    children = child;
}

bool MapSprite::DetachChild(MapSprite* child) {
    // Walking the links rather than the sprites lets the first child be removed in the same way as
    // a later one. The child is only unlinked, never deleted, and false means it was not in this
    // list.
    for (MapSprite** link = &children; *link != nullptr; link = &(*link)->nextSibling) {
        if (*link == child) {
            *link = child->nextSibling;
            child->nextSibling = nullptr;
            return true;
        }
    }
    return false;
}

// Shifts direct children by the parent's change in tiles and pixels, which preserves their offsets
// from the parent. The child's tile is shifted by the tile change, not recomputed from its pixels.
void MapSprite::MoveChildren(int32_t dtx, int32_t dty, int32_t dpx, int32_t dpy) {
    for (MapSprite* child = children; child != nullptr; child = child->nextSibling) {
        if (dpx != 0 || dpy != 0) {
            // Invalidated before and after the shift, so that both the place it leaves and the
            // place it enters are repainted.
            child->Invalidate();
            child->drawBounds.x = static_cast<int16_t>(child->drawBounds.x + dpx);
            child->drawBounds.y = static_cast<int16_t>(child->drawBounds.y + dpy);
            child->hitBox.x = static_cast<int16_t>(child->hitBox.x + dpx);
            child->hitBox.y = static_cast<int16_t>(child->hitBox.y + dpy);
            child->pixelX = static_cast<int16_t>(child->pixelX + dpx);
            child->pixelY = static_cast<int16_t>(child->pixelY + dpy);
            child->Invalidate();
        }
        if ((dtx != 0 || dty != 0) && gScene != nullptr) {
            gScene->RemoveFromRow(child);
            child->tileX = static_cast<int16_t>(child->tileX + dtx);
            child->tileY = static_cast<int16_t>(child->tileY + dty);
            gScene->InsertInRow(child);
        }
    }
}

void MapSprite::ShowChildren(bool shown) {
    // Uses a flag separate from the child's own visibility, so showing the children again does not
    // disturb that state.
    for (MapSprite* child = children; child != nullptr; child = child->nextSibling) child->hiddenWithParent = shown ? 0 : 1;
}

bool MapSprite::IsOwnerSelected() const { return owner != nullptr && owner->IsSelected(); }

// --- emblem and sparkles ---

void MapSprite::SetEmblem(int16_t newKind) {
    static constexpr const char* kEmblemCodes[7] = {nullptr, "EMS0", "EMS1", "EMS2", "EMS3", "EMS4", "EMS5"};
    // Kinds outside 0 to 6 become 0, which has no code. The code names run one behind the kind:
    // kind 1 uses EMS0 and kind 6 uses EMS5.
    if (newKind < 0 || newKind > 6) newKind = 0;
    emblemCode = kEmblemCodes[newKind] != nullptr ? MakeSpriteCode(kEmblemCodes[newKind]) : 0;
    emblemFollowsFacing = newKind == 5 ? 1 : 0;
    emblemFrameDivisor = newKind == 6 ? 4 : 1;
    emblemSprite = gSprites != nullptr ? gSprites->FindCode(emblemCode) : kSpriteNoIndex;
    emblemKind = newKind;
    // Kinds 5 and 6 start from frame 0; the others leave the emblem frame as it was.
    if (newKind == 5 || newKind == 6) emblemFrame = 0;
    UpdateBounds();
}

void MapSprite::AddSparkle() {
    if (sparkleCount >= kSparkleSlots) return;
    int slot = -1;
    for (int i = 0; i < kSparkleSlots; ++i) {
        // A life of zero marks a free slot, and sparkleCount tracks the slots that are not free.
        if (sparkleLife[i] == 0) {
            slot = i;
            break;
        }
    }
    if (slot < 0) return;
    int32_t x = 0;
    int32_t y = 0;
    GetPixelPosition(facing, &x, &y);
    // The position is stored in map pixels, so moving the sprite later leaves the sparkle where it
    // appeared.
    sparkleX[slot] = static_cast<int16_t>(x + kSparkleOffsetsX[gSparkleCursorX]);
    sparkleY[slot] = static_cast<int16_t>(y + kSparkleOffsetsY[gSparkleCursorY]);
    gSparkleCursorX = static_cast<int16_t>((gSparkleCursorX + 5) % kSparkleOffsetCount);
    gSparkleCursorY = static_cast<int16_t>((gSparkleCursorY + 4) % kSparkleOffsetCount);
    ++sparkleCount;
    // The cursor has already advanced, so the life uses the next x offset. A negative offset wraps
    // in the byte and the sum wraps back: -9 is 247, and 247 + 40 = 287 is stored as 31. Lives
    // therefore run from 31 to 49, and every sparkle starts in solid colour.
    sparkleLife[slot] = static_cast<uint8_t>(static_cast<uint8_t>(kSparkleOffsetsX[gSparkleCursorX]) + 40);
}

// Each call takes one from every live sparkle, and reaching zero frees its slot. A sparkle
// starting at 45 reaches the fading range after 18 calls.
void MapSprite::AgeSparkles() {
    if (sparkleCount == 0) return;
    for (uint8_t& life : sparkleLife) {
        if (life == 0) continue;
        if (--life == 0 && sparkleCount > 0) --sparkleCount;
    }
}

void MapSprite::DrawSparkles(const ViewRect* clip) {
    if (sparkleCount == 0 || gMap == nullptr || gGraphics == nullptr) return;
    ViewRect area = clip ? *clip : ViewRect{0, 0, gMap->ViewWidthInPixels(), gMap->ViewHeightInPixels()};
    int32_t pitch = 0;
    uint8_t* pixels = gGraphics->LockImage(0, nullptr, &pitch);
    if (pixels == nullptr) return;
    // The pixels are written directly, so the area is also limited to the real size of the
    // surface, which may be smaller than the view or clip.
    if (const ImageSurface* surface = gGraphics->GetImageSurface(0)) {
        area.right = std::min(area.right, surface->description.width);
        area.bottom = std::min(area.bottom, surface->description.height);
    }
    area.left = std::max(area.left, 0);
    area.top = std::max(area.top, 0);
    const bool is555 = gGraphics->Is555();
    const int32_t originX = gMap->ViewOriginX(1);
    const int32_t originY = gMap->ViewOriginY(1);
    for (int i = 0; i < kSparkleSlots; ++i) {
        if (sparkleLife[i] == 0) continue;
        const int32_t x = sparkleX[i] - originX;
        const int32_t y = sparkleY[i] - originY;
        // The right and bottom edges are excluded, unlike in ClipToView, because a pixel at x
        // equal to the width would fall outside its row.
        if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) continue;
        // The pitch counts bytes, so the row offset is added before the cast; x counts 16-bit
        // pixels and is added after it.
        auto* pixel = reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch) + x;
        *pixel = SparklePixel(*pixel, sparkleLife[i], is555);
    }
    // Every path after a successful lock must reach this unlock, so the loop skips sparkles with
    // continue and does not return early.
    gGraphics->UnlockImage(0);
}
