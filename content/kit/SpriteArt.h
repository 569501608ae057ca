#pragma once
// The kit's sprite drawings. Each generator makes, from a source row and the art tables, the
// animation record and one indexed sheet per present action, in the layout the game reads: frame
// f of facing d at (f x frame width, d x frame height). Units, buildings and features carry
// shadows ("RS" sheets) and team-colour areas; their records darken shadows (draw mode A 1).
//   SpriteUnitArt.cpp       units and heroes: stand, walk, fight, death, idle, special, cast and
//                           the portraits and icons of action 8, from posed models (UnitModels.h)
//   SpriteBuildingArt.cpp   buildings: standing, plundered, ruin, spent, construction, icons
//   SpriteFeatureArt.cpp    map features
//   SpriteEffectArt.cpp     missiles, effects, interface pictures, items and editor markers
//   SpriteBannerArt.cpp     the banners over the map view

#include "content/kit/SpriteArtTables.h"
#include "content/kit/SpriteCanvas.h"
#include "content/kit/SpriteSourceTable.h"
#include "engine/sprites/RleCodec.h"
#include "engine/sprites/SpriteSet.h"

#include <cstdint>
#include <string>

struct ModelView;

struct GeneratedSprite {
    AniRecord record{};
    SpriteSheetImage sheets[kSpriteActionCount];   // meaningful where the record's action is present
};

// Sets up an action's record entry and an empty sheet of frames x facings frames.
void BeginSpriteAction(GeneratedSprite& sprite, int16_t action, int32_t frameWidth, int32_t frameHeight,
                       int32_t frames, int32_t facings, bool shadows);
// A canvas on one frame of an action's sheet.
SpriteCanvas FrameCanvas(GeneratedSprite& sprite, int16_t action, int32_t frame, int32_t facing);

// Facing d as a direction in eighths: 0 north, then clockwise; 4 is south, toward the viewer.
struct FacingStep {
    int32_t x;
    int32_t y;
};
FacingStep FacingDirection(int32_t facing);

// The interface sheet of action 8: frame 0 a 32 x 32 icon, frames 1 and 2 the 32 x 50 buttons,
// 3 and 4 the 90 x 90 portraits, 5 the 50 x 47 badge; painter(canvas, frame) draws each box.
template <typename Painter>
void DrawInterfacePictures(GeneratedSprite& sprite, Painter painter);

// The interface pictures are drawn without a team: their team-coloured areas take a ramp of
// their own instead, so no picture shows the colours of whichever team last used its palette.
void KeepTeamColourOffInterface(GeneratedSprite& sprite, SpriteRamp ramp);

// The buttons and portraits (frames 1 to 5 of the interface sheet) stand on a face of the given
// ramp, lit from the top left and pressed in frames 2 and 4; the icon (frame 0) has none.
void DrawInterfaceFace(SpriteCanvas& canvas, int32_t frame, SpriteRamp ramp);
// The same boxes' dark bottom and right edges, drawn last so the picture does not cover them.
void DrawInterfaceFaceEdges(SpriteCanvas& canvas, int32_t frame);
// Scales and centres a view so that a model's bounds fill a w x h box but for the margin.
void FitModelView(ModelView& view, double left, double top, double right, double bottom, int32_t w, int32_t h,
                  double margin);

[[nodiscard]] bool GenerateUnitSprite(const SpriteSource& source, const SpriteArtBook& book, GeneratedSprite& sprite,
                                      std::string& problem);
[[nodiscard]] bool GenerateBuildingSprite(const SpriteSource& source, const SpriteArtBook& book, GeneratedSprite& sprite,
                                          std::string& problem);
[[nodiscard]] bool GenerateFeatureSprite(const SpriteSource& source, GeneratedSprite& sprite, std::string& problem);
// The banners over the map view by their code: "EZDW" waiting, "EZDV" victory, "EZDD" defeat
// (SpriteBannerArt.cpp).
void DrawBannerPicture(SpriteCanvas& canvas, const SpriteSource& source);
[[nodiscard]] bool GenerateEffectSprite(const SpriteSource& source, GeneratedSprite& sprite, std::string& problem);

// By category.
[[nodiscard]] bool GenerateSprite(const SpriteSource& source, const SpriteArtBook& book, GeneratedSprite& sprite,
                                  std::string& problem);

// The attack and cast actions' event frame (animation record word 12): the blow lands, the
// missile leaves or the spell goes off when the animation reaches it.
inline constexpr int16_t kUnitStrikeFrame = 2;

inline constexpr int32_t kInterfaceIconSize = 32;
inline constexpr int32_t kInterfaceSheetWidth = 140;

template <typename Painter>
void DrawInterfacePictures(GeneratedSprite& sprite, Painter painter) {
    BeginSpriteAction(sprite, kSpriteInterfaceAction, kInterfaceIconSize, kInterfaceIconSize, 6, 1, false);
    AniAction& action = sprite.record.actions[kSpriteInterfaceAction];
    action.hotSpotX = 0;
    action.hotSpotY = 0;
    action.extraValue = 2;   // frame 5 at its large size
    SpriteSheetImage& sheet = sprite.sheets[kSpriteInterfaceAction];
    sheet.width = kInterfaceSheetWidth;
    sheet.height = kInterfaceIconSize + 230;
    sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, kSheetTransparent);
    SpriteCanvas icon(sheet, 0, 0, kInterfaceIconSize, kInterfaceIconSize);
    painter(icon, 0);
    for (int16_t frame = 1; frame <= 5; ++frame) {
        SpriteSheetBox box;
        (void)GetInterfaceFrameBox(action, frame, box);
        SpriteCanvas canvas(sheet, box.x, box.y, box.width, box.height);
        painter(canvas, frame);
    }
}
