/*
 * Reads an object's tile from its sprite; a result of 0 may also be a real first column or row.
 */
#include "world/WorldVocabulary.h"

#include "map/MapSprite.h"
#include "world/GameObject.h"

int32_t ObjectTileColumn(const GameObject* object) {
    return object != nullptr && object->GetSprite() != nullptr ? object->GetSprite()->GetTileColumn() : 0;
}

int32_t ObjectTileRow(const GameObject* object) {
    return object != nullptr && object->GetSprite() != nullptr ? object->GetSprite()->GetTileRow() : 0;
}
