/*
 * Fixes a marker's picture once, from its code, then draws that frame clipped to the view with no
 * fog test, and takes the sprite out of the scene when it is destroyed.
 */
#include "map/MarkerSprite.h"

#include "engine/sprites/SpriteSet.h"
#include "map/MapTypes.h"
#include "scenario/Editor.h"

MarkerSprite::MarkerSprite(uint32_t code, int32_t action, int32_t facing, int32_t frame, int32_t serial)
    : MapSprite(code, action, facing, frame, serial) {
    spriteCategory = kSpriteCategoryEditorMarkers;
    typeIndex = Editor::FindMarkerCode(code);
    // A code the editor does not list has no picture and draws nothing.
    spriteIndex = gSprites != nullptr && typeIndex >= 0
                      ? gSprites->GetCategoryIndex(kSpriteCategoryEditorMarkers, typeIndex)
                      : kSpriteNoIndex;
    owner = nullptr;
    kind = kSpriteKindMarker;
    seen = 1;
}

MarkerSprite::~MarkerSprite() {
    // A sprite that is not linked into a row has nothing to leave.
    if (inRow != 0) LeaveScene();
}

void MarkerSprite::Draw(const ViewRect* clip) {
    ViewRect area;
    if (!ClipToView(clip, area)) return;
    DrawCurrentFrame(area, -1, -1, -1, -1);
}
