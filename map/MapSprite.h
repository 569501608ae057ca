#pragma once
// The base of everything drawn on the map: units, buildings, features, items, editor markers,
// effect animations, particles and missiles. A sprite knows its code and sprite set record, its
// action, frame and facing, its tile and map-pixel position, the rectangles it paints and answers
// hits for, the world object it draws, its links into the scene and its attached children.
// Drawing, animation and saving belong to the derived classes.

#include "map/SpriteSoundState.h"

#include <cstdint>
#include <cstdio>

class GameObject;
struct ViewRect;

enum SpriteKind : uint8_t {
    kSpriteKindNone = 0,
    kSpriteKindUnit = 1,
    kSpriteKindFeature = 2,
    kSpriteKindBuilding = 3,
    kSpriteKindItem = 4,
    kSpriteKindMarker = 5,
    kSpriteKindTimedAnimation = 6,
    kSpriteKindParticle = 8,
    kSpriteKindMissile = 9,
};

inline constexpr int kSparkleSlots = 24;
inline constexpr int kStepTimeEntries = 100;

// Milliseconds a walker of speed s takes for one tile.
extern const int32_t kStepTimeBySpeed[kStepTimeEntries];
// kStepTimeBySpeed[speed]; the caller passes 0-99.
int32_t StepTimeForSpeed(int32_t speed);

// A rectangle in map pixels.
struct SpriteBox {
    int16_t x = 0;
    int16_t y = 0;
    int16_t w = 0;
    int16_t h = 0;
};

// The running sequence id of sprites (saved with the game's globals, reset when a world is built).
extern int32_t gSpriteSerial;

class MapSprite {
public:
    // serial -1 takes the next value of gSpriteSerial, which every construction advances.
    MapSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial);
    // Frees the sprite's voice and leaves the scene when still filed.
    virtual ~MapSprite();
    MapSprite(const MapSprite&) = delete;
    MapSprite& operator=(const MapSprite&) = delete;

    // --- virtual operations, in slot order ---
    // Leaves the active list and its row, invalidates its area; children become one-shot and
    // are detached.
    virtual void RemoveFromScene();
    virtual void SetPositionPoint(int32_t point, GameObject* owner);
    virtual void SetPosition(int32_t x, int32_t y, GameObject* owner);
    // clip: view-relative rectangle, null for the whole view.
    virtual void Draw(const ViewRect* clip) = 0;
    // Advances to game time now; false when the sprite is finished and is to be destroyed.
    virtual bool Animate(int32_t now) = 0;
    virtual bool PlayRandomIdle() = 0;
    // The sprite's scenario record; classes without one write nothing.
    virtual void WriteRecord(FILE* file) = 0;
    virtual void Invalidate();
    virtual void StartDeath() {}
    // Plays what is pending in the sprite's sound state (the sound code's bodies).
    virtual void UpdateSound();
    virtual void UpdateBounds();
    // hitBox becomes the frame box of the sprite's picture for the action at its pixel position.
    void SetHitBoxFromFrame(int32_t boxAction);
    virtual void StopAnimation();
    // Launch point offsets from the top-left of hitBox for a facing (negative: the default);
    // 0 means none.
    virtual int32_t AnchorX(int32_t index) const { return 0; }
    virtual int32_t AnchorY(int32_t index) const { return 0; }
    // Whether the current frame paints (x, y), relative to the top-left of hitBox.
    virtual bool HitTest(int32_t x, int32_t y);
    // The sprite's saved-game chunks; true when written (the base writes nothing).
    virtual bool Save(FILE* file) { return true; }
    virtual void GetPixelPosition(int32_t index, int32_t* x, int32_t* y) const;
    virtual int32_t NextSequenceNumber();
    // What the scene asks of unit sprites, which answer them: the code of the remains a dying unit
    // leaves (0 none) and whether an idle unit has an idle loop to play near the view.
    virtual uint32_t DeathAnimationCode() const { return 0; }
    virtual bool HasIdleLoop() const { return false; }

    // --- positioning (nothing while the scene or the map does not exist) ---
    void PlaceAtTile(int32_t x, int32_t y, GameObject* owner);
    void RefreshPosition();
    void MoveToPixel(int32_t x, int32_t y);
    void MoveToPixelPoint(int32_t point);
    void MoveToTileCenter(int32_t x, int32_t y);
    // Re-files the sprite under a tile (clamped to the map) without moving its pixels.
    void SetTile(int32_t x, int32_t y);
    void LeaveScene();

    // --- children ---
    void AttachChild(MapSprite* child);
    bool DetachChild(MapSprite* child);
    // Deletes every attached child: what a sprite that never entered play (a saved game's object
    // freed by its reader) must do before it is deleted itself.
    void DeleteChildren();
    void MoveChildren(int32_t dtx, int32_t dty, int32_t dpx, int32_t dpy);
    void ShowChildren(bool shown);
    bool IsOwnerSelected() const;

    // --- emblem and sparkles ---
    void SetEmblem(int16_t kind);
    void AddSparkle();
    void AgeSparkles();
    void DrawSparkles(const ViewRect* clip);

    // --- fields (the scene and the sound code read them directly) ---
    SpriteSoundState& SoundState() { return soundState; }
    const SpriteSoundState& SoundState() const { return soundState; }
    GameObject* GetOwner() const { return owner; }
    void SetOwner(GameObject* object) { owner = object; }
    uint32_t GetCode() const { return code; }
    uint8_t GetSpriteKind() const { return kind; }
    int16_t GetTileColumn() const { return tileX; }
    int16_t GetTileRow() const { return tileY; }
    bool IsVisible() const { return visible != 0; }
    MapSprite* GetNextInRow() const { return rowNext; }

protected:
    // The clip rectangle (view-relative, null for the whole view) clamped to the view; false when
    // the draw bounds lie wholly outside it (touching edges count as inside) or there is no map.
    bool ClipToView(const ViewRect* clip, ViewRect& area) const;
    // The current frame at the sprite's position, clipped to the area; -1 for the drawer's
    // defaults (no team colour, the action's draw modes, the palette in force).
    void DrawCurrentFrame(const ViewRect& area, int32_t team, int32_t modeA, int32_t modeB, int32_t palette) const;

public:
    SpriteSoundState soundState;
    int32_t serial = 0;
    uint32_t code = 0;
    int32_t action = 0;
    int32_t frame = 0;
    int32_t facing = 0;
    int16_t tileX = 0;
    int16_t tileY = 0;
    int16_t pixelX = 0;
    int16_t pixelY = 0;
    SpriteBox drawBounds;
    SpriteBox hitBox;
    MapSprite* rowNext = nullptr;
    MapSprite* rowPrev = nullptr;
    MapSprite* activeNext = nullptr;
    MapSprite* activePrev = nullptr;
    GameObject* owner = nullptr;
    uint8_t playing = 0;
    uint8_t kind = kSpriteKindNone;
    uint8_t visible = 0;
    uint8_t inActiveList = 0;
    uint8_t inRow = 0;
    uint8_t eventFired = 0;
    uint8_t hiddenAtTile = 0;
    uint8_t relocated = 0;
    int16_t typeIndex = 0;
    int16_t spriteIndex = -1;
    int16_t spriteCategory = 0;
    int32_t sightRange = 10;
    int16_t sight = 10;
    uint8_t visionFlag = 0;
    int16_t visionReserved = 0;
    int16_t visionValue = 0;
    int16_t sightShape = 4;
    int16_t baseOffsetX = 0;
    int16_t baseOffsetY = 0;
    MapSprite* children = nullptr;
    MapSprite* nextSibling = nullptr;
    uint32_t emblemCode = 0;
    int16_t emblemSprite = 0;
    int16_t emblemKind = 0;
    int16_t emblemFrame = 0;
    int16_t emblemFrameDivisor = 1;
    uint8_t emblemFollowsFacing = 0;
    uint8_t sparklesOn = 0;
    uint8_t sparkleCount = 0;
    uint8_t sparkleLife[kSparkleSlots] = {};
    int16_t sparkleX[kSparkleSlots] = {};
    int16_t sparkleY[kSparkleSlots] = {};
    uint8_t hiddenWithParent = 0;
    uint8_t seen = 0;
    int16_t flashEffect = -1;
    int32_t flashEnd = 0;
    int16_t messageSerial = 0;
    // The row list the scene filed the sprite in, so it is unlinked from that row even when its
    // tile changed meanwhile.
    int16_t sceneRow = -1;
};

// The cursors into the sparkle offsets, shared by all sprites.
extern int16_t gSparkleCursorX;
extern int16_t gSparkleCursorY;
