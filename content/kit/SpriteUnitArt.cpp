// Units and heroes: a posed model per unit type (figures, riders, fliers, beasts, ships, engines
// and elementals, as unit-art.tsv and races.tsv describe them), drawn for every frame of every
// action in eight facings with a shadow and a dark outline, and its portraits and icons drawn
// from the same model, close up.

#include "content/kit/SpriteArt.h"
#include "content/kit/UnitModels.h"

#include <algorithm>
#include <cmath>

namespace {

// Frames of each unit action; facings are always 8. The game computes walk steps and keyframe
// schedules from these counts.
struct UnitActionPlan {
    int16_t action;
    int32_t frames;
};
constexpr UnitActionPlan kUnitActions[] = {{0, 2}, {1, 6}, {2, 4}, {3, 6}, {4, 3}, {6, 4}, {7, 4}};
constexpr int32_t kUnitFacings = 8;

// Selection marker sizes by marker kind (the map's selection frames).
constexpr int32_t kMarkerWidths[7] = {44, 65, 97, 141, 197, 300, 396};
constexpr int32_t kMarkerHeights[7] = {33, 49, 73, 105, 147, 228, 301};

// These codes show facing 0 only; it is drawn turned toward the viewer.
bool IsSingleFacing(const std::string& code) { return code == "AAEA" || code == "AAEF" || code == "AAEW"; }

// A human's height in pixels; bigger frames hold bigger types, not bigger people.
double BaseStature(int32_t) { return 29; }

// Where the unit stands in its frame: most of the frame is above the feet, for raised weapons,
// staffs and wings, with room below for what reaches toward the viewer; ships float in the
// middle of theirs, since their hulls reach toward the viewer as far as away.
int32_t HotSpotY(const UnitArt& art, int32_t frameWidth, int32_t frameHeight) {
    if (art.body == "ship") return frameHeight * 5 / 8;
    return frameHeight - (frameWidth >= 96 ? 20 : frameWidth >= 72 ? 15 : 12);
}

UnitShape BuildUnit(SpriteModel& model, const UnitModelContext& context, int32_t facing) {
    const UnitArt& art = context.art;
    if (art.body == "rider") return AddRider(model, context);
    if (art.body == "beast") return AddBeast(model, context);
    if (art.body == "flier") return AddFlier(model, context);
    if (art.body == "ship") return AddShip(model, context);
    if (art.body == "engine") return AddEngine(model, context);
    if (art.body == "elemental") return AddElemental(model, context);
    const FigureLook look = FigureLookOf(context.race, art, context.stature);
    FigurePose pose = FigurePoseFor(look, context.action, context.frame, context.frames);
    // Bodies fall across the screen rather than along its depth, where the frame has less room.
    pose.fallSide = facing % 4 == 0 ? 1 : 0;
    AddFigure(model, look, pose);
    UnitShape shape;
    shape.shadowRadius = std::max(4.0, look.stature * 0.3 * std::sqrt(look.girth));
    shape.shadowDepth = shape.shadowRadius * 0.4;
    shape.chest = look.stature * 0.62;
    shape.crown = FigureCrown(look);
    return shape;
}

double FacingYaw(const std::string& code, int32_t facing) { return IsSingleFacing(code) ? 160.0 : 45.0 * facing; }

// How far a dead body must move to lie inside its frame; the fall carries it there gradually.
void DeathShift(const UnitModelContext& last, const SpriteSource& source, int32_t facing, double& dx, double& dy) {
    SpriteModel model;
    (void)BuildUnit(model, last, facing);
    ModelView view;
    view.yaw = FacingYaw(source.code, facing);
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    dx = dy = 0;
    if (!model.Bounds(view, left, top, right, bottom)) return;
    const double w = source.frameWidth;
    const double hx = w / 2;
    const double hy = HotSpotY(last.art, source.frameWidth, source.frameHeight);
    const double margin = 2;
    if (hy + bottom > source.frameHeight - margin) dy = source.frameHeight - margin - (hy + bottom);
    if (hx + left < margin) dx = margin - (hx + left);
    if (hx + right > w - margin) dx = w - margin - (hx + right);
}

void DrawUnitFrame(SpriteCanvas& canvas, const UnitModelContext& context, const SpriteSource& source, int32_t facing,
                   double shiftX, double shiftY) {
    SpriteModel model;
    const UnitShape shape = BuildUnit(model, context, facing);
    ModelView view;
    view.yaw = FacingYaw(source.code, facing);
    view.originX = source.frameWidth / 2 + shiftX;
    view.originY = HotSpotY(context.art, source.frameWidth, source.frameHeight) + shiftY;
    view.waterline = shape.sunk;
    model.Render(canvas, view);
    canvas.Outline(GreyIndex(1));
    if (shape.sunk) canvas.DropShadow(3, 1);   // on the water beside the hull
    if (shape.shadowRadius > 0) {
        // Under the body, which a fall may have carried off its spot.
        canvas.ShadowEllipse(static_cast<int32_t>(std::lround(source.frameWidth / 2 + 1 + shiftX)),
                             static_cast<int32_t>(std::lround(HotSpotY(context.art, source.frameWidth, source.frameHeight) + 1 + shiftY)),
                             static_cast<int32_t>(shape.shadowRadius), std::max(2, static_cast<int32_t>(shape.shadowDepth)));
    }
}

// The interface pictures: frame 0 the 32 x 32 icon, 1 and 2 the buttons (full figure), 3 and 4 the
// portraits, 5 the badge (head and shoulders). The backgrounds take the race's accent.
void DrawUnitPicture(SpriteCanvas& canvas, const UnitModelContext& context, int32_t frame) {
    const int32_t w = canvas.Width();
    const int32_t h = canvas.Height();
    const SpriteRamp ground = context.race != nullptr ? context.race->accent : SpriteRamp::kStone;
    DrawInterfaceFace(canvas, frame, ground);
    SpriteModel model;
    const UnitShape shape = BuildUnit(model, context, 4);
    ModelView view;
    view.yaw = 200;
    view.waterline = shape.sunk;
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    if (!model.Bounds(view, left, top, right, bottom)) return;
    const bool person = context.art.body == "figure" || context.art.body == "rider";
    const bool whole = frame == 1 || frame == 2 || !person;
    const double margin = 3;
    if (whole) {
        FitModelView(view, left, top, right, bottom, w, h, margin);
    } else {
        // Head and shoulders: from the crown down to the chest fills the box.
        const double bust = context.stature * 0.6;
        view.scale = (h - margin) / bust;
        view.originX = w / 2.0;
        view.originY = margin + 2 + shape.crown * view.scale;
    }
    view.contours = true;
    model.Render(canvas, view);
    canvas.Outline(GreyIndex(1));
    DrawInterfaceFaceEdges(canvas, frame);
}

}  // namespace

bool GenerateUnitSprite(const SpriteSource& source, const SpriteArtBook& book, GeneratedSprite& sprite,
                        std::string& problem) {
    const UnitArt* art = book.Unit(source.code);
    if (art == nullptr) {
        problem = source.code + " has no row in unit-art.tsv";
        return false;
    }
    const RaceArt* race = book.Race(art->race);
    const int32_t w = source.frameWidth;
    const int32_t h = source.frameHeight;
    const int32_t kind = w >= 96 ? 2 : w >= 72 ? 1 : 0;
    const bool hard = art->species == "skeleton" || art->body == "elemental" || art->body == "engine" ||
                      art->body == "ship" || art->species == "treant";
    for (const UnitActionPlan& plan : kUnitActions) {
        BeginSpriteAction(sprite, plan.action, w, h, plan.frames, kUnitFacings, true);
        AniAction& action = sprite.record.actions[plan.action];
        action.hotSpotX = static_cast<int16_t>(w / 2);
        action.hotSpotY = static_cast<int16_t>(HotSpotY(*art, w, h));
        action.markerKind = static_cast<uint16_t>(kind);
        action.markerOffsetX = static_cast<int16_t>(kMarkerWidths[kind] / 2);
        action.markerOffsetY = static_cast<int16_t>(kMarkerHeights[kind] / 2);
        action.extraValue = hard ? 2 : 1;
        if (plan.action == 2 || plan.action == 7) action.frameTimeMs = kUnitStrikeFrame;
        for (int32_t facing = 0; facing < kUnitFacings; ++facing) {
            double shiftX = 0;
            double shiftY = 0;
            if (plan.action == 3) {
                const UnitModelContext last{*art, race, plan.action, plan.frames - 1, plan.frames, BaseStature(h)};
                DeathShift(last, source, facing, shiftX, shiftY);
            }
            for (int32_t frame = 0; frame < plan.frames; ++frame) {
                const UnitModelContext context{*art, race, plan.action, frame, plan.frames, BaseStature(h)};
                const double carried = plan.action == 3 ? context.Progress() : 0;
                SpriteCanvas canvas = FrameCanvas(sprite, plan.action, frame, facing);
                DrawUnitFrame(canvas, context, source, facing, shiftX * carried, shiftY * carried);
                if (plan.action == 0 && frame == 0 && facing == 0) {
                    SpriteModel model;
                    const UnitShape shape = BuildUnit(model, context, 0);
                    action.effectOffsetY = static_cast<int16_t>(std::lround(shape.chest));
                }
            }
        }
        action.effectOffsetY = sprite.record.actions[0].effectOffsetY;
    }
    const UnitModelContext stand{*art, race, 0, 0, 2, BaseStature(h)};
    DrawInterfacePictures(sprite, [&](SpriteCanvas& canvas, int32_t frame) { DrawUnitPicture(canvas, stand, frame); });
    KeepTeamColourOffInterface(sprite, race != nullptr ? race->accent : SpriteRamp::kLinen);
    return true;
}
