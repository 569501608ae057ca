#pragma once
// Standing figures: people of every race, the undead, giants, the sprite and the avatar. A look
// (from the race and unit tables) and a pose (from the action and frame) give a jointed model:
// legs from the hips, a torso that leans and twists, arms that reach their hands' targets (two
// bones solved toward the pose's hand points), a head with its hair, ears, face and headgear,
// the weapon in the right hand, a shield or second item in the left, armour, tabard and cloak.
// Lengths are in statures (the figure's height unit); the model is built in pixels.

#include "content/kit/SpriteArtTables.h"
#include "content/kit/SpriteModel.h"

#include <set>
#include <string>

struct FigureLook {
    std::string species = "human";
    double stature = 29;     // pixels
    double girth = 1;        // 1: a human's
    double legs = 1;         // leg length share
    double headSize = 1;
    SpriteRamp skin = SpriteRamp::kSkin;
    SpriteRamp hair = SpriteRamp::kLeather;
    SpriteRamp cloth = SpriteRamp::kLinen;
    SpriteRamp trim = SpriteRamp::kLeather;
    SpriteRamp metal = SpriteRamp::kIron;
    SpriteRamp accent = SpriteRamp::kOrange;
    std::string hairStyle = "short";
    std::string beard = "none";
    std::string ears = "round";
    std::string face = "plain";
    std::string eyes = "dark";
    std::string head = "none";
    std::string weapon = "none";
    std::string offhand = "none";
    std::string armour = "tunic";
    std::string cloak = "none";
    std::set<std::string> extras;
    bool seated = false;     // astride a mount: the pelvis sits on the model's origin

    bool Has(const std::string& extra) const { return extras.count(extra) != 0; }
};

// How the weapon is handled: which attack and rest poses it takes.
enum class WeaponHandling { kNone, kSwing, kTwoHanded, kThrust, kBow, kCrossbow, kSling, kThrow, kStaff, kClaws };
WeaponHandling HandlingOf(const std::string& weapon);

struct FigurePose {
    double legSwingL = 0;    // degrees, forward positive
    double legSwingR = 0;
    double kneeL = 4;        // degrees bent
    double kneeR = 4;
    double legSpread = 3;
    Vec3 handR{0.19, 0.05, 0.02};   // torso frame, statures, from the pelvis
    Vec3 handL{-0.19, 0.05, 0.02};
    Vec3 weaponDir{0, 0.35, 1};     // torso frame
    Vec3 shieldFront{0.25, 1, 0};   // where the shield's face looks, torso frame
    double lean = 0;          // degrees forward
    double twist = 0;         // degrees, the right shoulder forward
    double headTurn = 0;
    double headTilt = 0;
    double bob = 0;           // statures up
    double hover = 0;         // statures above the ground (fliers and ghosts)
    double fall = 0;          // degrees lying down, 90 flat
    int32_t fallSide = 0;     // 0 backward, 1 to the figure's left
    double draw = 0;          // bow string, 0 slack to 1 drawn
    double glow = 0;          // light at the caster's focus, 0-1
    bool weaponGone = false;  // thrown, or a released arrow
    bool weaponDropped = false;
    double wingBeat = 0;      // -1 down to 1 up
};

// The figure's pose for frame f of a unit action (0 stand, 1 walk, 2 fight, 3 die, 4 idle act,
// 6 special, 7 cast).
FigurePose FigurePoseFor(const FigureLook& look, int16_t action, int32_t frame, int32_t frames);

// Adds the figure standing on the base frame's origin (or seated on it).
void AddFigure(SpriteModel& model, const FigureLook& look, const FigurePose& pose, const Frame3& base = Frame3{});

// How high the top of the figure's head stands, in pixels, standing (or seated on its origin).
double FigureCrown(const FigureLook& look);

// The figure's look from its race and unit rows.
FigureLook FigureLookOf(const RaceArt* race, const UnitArt& unit, double baseStature);

// Gear, drawn at the hand or head frame (FigureGear.cpp).
struct GearContext {
    SpriteModel& model;
    const FigureLook& look;
    const FigurePose& pose;
    double unit;   // pixels per stature
};
// The weapon with its grip on the frame's origin and its shaft along the frame's up axis.
void AddWeapon(GearContext& gear, const Frame3& grip, const Vec3& otherHand);
// A shield or second item at the left hand; front is where its face looks.
void AddOffhand(GearContext& gear, const Frame3& hand);
// Hair, ears, face and headgear on a head of the given radius centred on the frame.
void AddHead(GearContext& gear, const Frame3& head, double radius);
