#pragma once
// The posed models of units that are not plain figures: riders and their mounts, beasts and
// livestock (CreatureModel.cpp), fliers (FlierModel.cpp), ships, siege engines and elementals
// (MachineModel.cpp). Each stands on the model's origin, faces +y, and takes the pose of one
// frame of one unit action (0 stand, 1 walk, 2 fight, 3 die, 4 idle act, 6 special, 7 cast).

#include "content/kit/FigureModel.h"
#include "content/kit/SpriteArtTables.h"
#include "content/kit/SpriteModel.h"

#include <cstdint>

struct UnitModelContext {
    const UnitArt& art;
    const RaceArt* race;
    int16_t action;
    int32_t frame;
    int32_t frames;
    double stature;   // pixels: a human's height in this frame size

    // The action's progress, 0 at the first frame to 1 at the last.
    double Progress() const { return frames > 1 ? static_cast<double>(frame) / (frames - 1) : 0; }
    // The walk cycle's phase in degrees, or 0 outside the walk.
    double Phase() const { return action == 1 ? 360.0 * frame / frames : 0; }
};

// What the frame's framing needs to know of a model.
struct UnitShape {
    double shadowRadius = 8;    // pixels across the ground
    double shadowDepth = 3;     // pixels
    double chest = 14;          // pixels above the ground where hits land
    double crown = 0;           // pixels above the ground of the top of a person's head; 0 for the rest
    bool sunk = false;          // a ship: hidden below the waterline (z < 0)
};

UnitShape AddRider(SpriteModel& model, const UnitModelContext& context);
UnitShape AddBeast(SpriteModel& model, const UnitModelContext& context);
UnitShape AddFlier(SpriteModel& model, const UnitModelContext& context);
UnitShape AddShip(SpriteModel& model, const UnitModelContext& context);
UnitShape AddEngine(SpriteModel& model, const UnitModelContext& context);
UnitShape AddElemental(SpriteModel& model, const UnitModelContext& context);

// A four-legged body: horses, deer, wolves and livestock, sized by length and height at the
// shoulder, legs in a walk gait. Returns the saddle's frame (on the back, facing forward).
struct QuadrupedLook {
    std::string species;
    double length = 22;       // body, pixels
    double height = 15;       // shoulder
    double girth = 5;         // body radius
    ModelPaint coat;
    ModelPaint mane;
    ModelPaint hoof;
    bool team = true;         // a team-coloured cloth over the back
    bool barding = false;     // armoured cloth down the flanks
    double horns = 0;         // antler or horn size, 0 none
    double lift = 0;          // flying: the body this far above the ground, legs tucked
};
Frame3 AddQuadruped(SpriteModel& model, const QuadrupedLook& look, const UnitModelContext& context);
