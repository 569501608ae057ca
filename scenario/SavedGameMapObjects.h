#pragma once
// The saved-game reader's steps for the map's features and item piles: an "SDSF" or "SDSI" sprite
// chunk and the looping effects riding on it ("SDIE"), read and checked whole before the sprite
// and its object are built. A feature belongs to the neutral player; an item is filed in the
// ground path cell of its record's tile. The rest of the reader (the file, its other chunks)
// comes with the saved-game loader.

#include "map/ItemSprite.h"
#include "map/SpriteChunks.h"

#include <cstdint>
#include <cstdio>

class GameObject;
class MapFeature;
class MapItem;

inline constexpr uint32_t kSavedFeatureSpriteSize = 40;

enum class SavedMapObjectResult : int32_t {
    kBuilt = 0,
    kDamaged,   // short, foreign or out of range: nothing was built
};

// The chunk head after the last "SDIE" of the object, which belongs to whatever the file holds
// next; atEnd when the file ended there instead.
struct SavedMapObjectTail {
    uint8_t nextHead[8] = {};
    bool atEnd = false;
};

// Whether a body may be built from: a code of the feature table or of the sprite set's items
// (any code while no sprite set is loaded), action 0-8, facing 0-7, frame 0-255, a pixel position
// on the map and a serial of its own (not negative); an item's record holds at most four entries,
// flags of 0 or 1 and a tile on the path grid (on the map while there is none, never past 256).
[[nodiscard]] bool IsValidSavedFeatureSprite(const uint8_t (&body)[kSavedFeatureSpriteSize]);
[[nodiscard]] bool IsValidSavedItemSprite(const uint8_t (&body)[kSavedItemSpriteSize]);

// More looping effects than this never ride on one feature or pile; a longer run is a damaged file.
inline constexpr int32_t kMaxSavedMapObjectEffects = 64;

// Everything of one saved feature or pile, read and checked, nothing built yet: what a reader
// holds for every chunk of a file before it applies the first.
struct SavedMapObjectChunks {
    bool item = false;
    // A feature's body fills the first kSavedFeatureSpriteSize bytes.
    uint8_t body[kSavedItemSpriteSize] = {};
    int32_t childCount = 0;
    SavedChildEffect children[kMaxSavedMapObjectEffects] = {};
    SavedMapObjectTail tail;
};

// The file stands after an "SDSF" (or "SDSI") head whose length field is headLength. Reads and
// checks the body and the "SDIE" chunks that follow, and the next head, without building anything.
[[nodiscard]] bool ReadSavedFeatureChunks(FILE* file, uint32_t headLength, SavedMapObjectChunks& out);
[[nodiscard]] bool ReadSavedItemChunks(FILE* file, uint32_t headLength, SavedMapObjectChunks& out);
// Builds the feature or the item of checked chunks, placed at its saved pixels with its effects;
// an item is filed in its ground cell. Null for a pile whose cell holds another pile already.
[[nodiscard]] GameObject* BuildSavedMapObject(const SavedMapObjectChunks& chunks);

// Both steps at once. The file stands after an "SDSF" head whose length field is headLength. On kBuilt *built is the
// new feature (its sprite is its GetSprite()), placed at its saved pixels, otherwise null.
[[nodiscard]] SavedMapObjectResult ReadSavedFeature(FILE* file, uint32_t headLength, MapFeature** built,
                                                    SavedMapObjectTail& tail);
// The same for an "SDSI" head; a tile whose ground cell holds another pile already is refused.
[[nodiscard]] SavedMapObjectResult ReadSavedItem(FILE* file, uint32_t headLength, MapItem** built,
                                                 SavedMapObjectTail& tail);

// Frees a feature or item one of the readers built, with its sprite and the effects attached to
// it, while it is not yet filed in a scene; an item leaves its path cell first.
void FreeSavedMapObject(GameObject* object);
