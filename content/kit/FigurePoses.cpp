// The poses of a figure through its actions. Hand targets are in the torso's frame, in statures
// from the pelvis (x to the right, y forward, z up); the arms reach for them. The attack and the
// cast strike on frame 2, the frame the animation records name as their event frame.

#include "content/kit/FigureModel.h"

#include <cmath>

namespace {

// Turns an action and a frame number into joint angles and hand targets for one figure.
// FigurePoseFor starts from RestPose, lets one action function change that pose, and last damps
// the leg swing of the hovering species. The action functions replace hand targets outright in
// many places but only add to or subtract from lean, so a stoop set at rest carries through every
// action. The frame tables are indexed without a check, so the wrapping and clamping in
// FigurePoseFor must stay in step with their sizes.
Vec3 Mirror(Vec3 v) { return {-v.x, v.y, v.z}; }

// Where hands and weapon rest for each way of holding it.
FigurePose RestPose(const FigureLook& look) {
    FigurePose pose;
    switch (HandlingOf(look.weapon)) {
    case WeaponHandling::kSwing:
    case WeaponHandling::kThrow:
        pose.handR = {0.2, 0.13, 0.05};
        pose.weaponDir = {0.05, 0.6, 1};
        break;
    case WeaponHandling::kTwoHanded:
        pose.handR = {0.08, 0.17, 0.05};
        pose.weaponDir = {-0.3, 0.65, 0.75};
        break;
    case WeaponHandling::kThrust:
    case WeaponHandling::kStaff:
        pose.handR = {0.21, 0.11, 0.12};
        pose.weaponDir = {0, 0.12, 1};
        break;
    case WeaponHandling::kBow:
        pose.handL = {-0.2, 0.1, 0.06};
        pose.weaponDir = {0, 0.35, 1};
        break;
    case WeaponHandling::kCrossbow:
        pose.handR = {0.12, 0.17, 0.08};
        pose.weaponDir = {0, 1, 0.35};
        break;
    case WeaponHandling::kSling:
    // These take the defaults written in FigurePose: both hands low at the sides.
    case WeaponHandling::kClaws:
    case WeaponHandling::kNone:
        break;
    }
    // Comes after the switch so that a carried item decides the left hand even when the weapon,
    // such as a bow, has already placed it.
    if (look.offhand != "none") {
        pose.handL = {-0.19, 0.14, 0.1};
        pose.shieldFront = {-0.35, 1, 0};
    }
    // Adds to the hand targets chosen above, so it must follow them: with an offhand item the left
    // hand ends at y 0.14 + 0.08 = 0.22.
    if (look.species == "ghoul" || look.species == "zombie" || look.species == "troll" || look.Has("hunch")) {
        pose.lean = 18;
        pose.handR.y += 0.08;
        pose.handL.y += 0.08;
    }
    if (look.species == "ghost" || look.species == "sprite" || look.species == "avatar") {
        // In statures, so a sprite at the default stature of 29 floats 0.3 * 29 = 8.7 pixels up.
        pose.hover = look.species == "sprite" ? 0.3 : 0.08;
    }
    return pose;
}

// One full stride spans the whole action, so frames must be above zero. With 8 frames, frame 2
// gives phase 90: the left leg is 27 degrees forward, the right 27 back, and both knees are at
// their least bend of 5. Frame 0 has the legs passing each other with the left knee bent to 37.
void Walk(FigurePose& pose, const FigureLook& look, int32_t frame, int32_t frames) {
    const double phase = 360.0 * frame / frames;
    const double s = SinDeg(phase);
    const double c = CosDeg(phase);
    const double stride = look.seated ? 0 : 27;
    pose.legSwingL = stride * s;
    pose.legSwingR = -stride * s;
    pose.kneeL = 5 + 32 * std::max(0.0, c);
    pose.kneeR = 5 + 32 * std::max(0.0, -c);
    // The absolute sine peaks twice a cycle, once for each step, and the offset centres the
    // movement on zero: from -0.006 to 0.006 statures.
    pose.bob = 0.012 * std::fabs(s) - 0.006;
    pose.lean += 4;
    const WeaponHandling handling = HandlingOf(look.weapon);
    const bool armed = handling != WeaponHandling::kNone && handling != WeaponHandling::kClaws &&
                       handling != WeaponHandling::kSling && handling != WeaponHandling::kBow;
    const double free = 0.09;
    // The right hand goes forward with the left leg, and the left hand with the right leg. A hand
    // that holds something swings about a third as far; a bow steadies the left hand and leaves
    // the right one free.
    pose.handR.y += (armed ? 0.025 : free) * s;
    pose.handL.y -= (look.offhand != "none" || handling == WeaponHandling::kBow ? 0.03 : free) * s;
    pose.handR.z += 0.01 * std::fabs(s);
    pose.twist = 5 * s;
    pose.wingBeat = s;
    // Replaces the two-beat step bob with one slow rise and fall per cycle, as these species
    // float.
    if (look.species == "ghost" || look.species == "sprite" || look.species == "avatar") pose.bob = 0.02 * s;
}

// Frame must be 0 to 3, since each table has four entries. The frames run wind-up, raise, strike,
// recovery, and frame 2 has to stay the strike to match the event frame.
void Attack(FigurePose& pose, const FigureLook& look, int32_t frame) {
    switch (HandlingOf(look.weapon)) {
    case WeaponHandling::kSwing: {
        static const Vec3 kHand[4] = {{0.17, -0.03, 0.33}, {0.15, 0.15, 0.36}, {0.1, 0.31, 0.15}, {0.16, 0.22, 0.08}};
        static const Vec3 kDir[4] = {{0.05, -0.85, 0.55}, {0, 0.5, 1}, {0, 1, -0.4}, {0, 0.85, 0.35}};
        static const double kTwist[4] = {-16, -4, 22, 6};
        static const double kLean[4] = {-5, 2, 13, 5};
        pose.handR = kHand[frame];
        pose.weaponDir = kDir[frame];
        pose.twist = kTwist[frame];
        pose.lean += kLean[frame];
        if (look.offhand != "none") pose.handL = {-0.16, 0.2, 0.14};
        break;
    }
    case WeaponHandling::kTwoHanded: {
        static const Vec3 kHand[4] = {{0.16, -0.04, 0.3}, {0.07, 0.12, 0.36}, {0.02, 0.32, 0.13}, {0.06, 0.25, 0.06}};
        static const Vec3 kDir[4] = {{-0.2, -0.85, 0.55}, {0, 0.45, 1}, {0, 1, -0.55}, {0, 0.95, 0.1}};
        static const double kLean[4] = {-6, 2, 16, 7};
        pose.handR = kHand[frame];
        pose.weaponDir = kDir[frame];
        pose.lean += kLean[frame];
        pose.twist = frame == 0 ? -14 : frame == 2 ? 10 : 0;
        break;
    }
    case WeaponHandling::kThrust: {
        static const Vec3 kHand[4] = {{0.16, -0.05, 0.19}, {0.15, 0.07, 0.19}, {0.1, 0.33, 0.18}, {0.15, 0.15, 0.16}};
        static const double kTwist[4] = {-16, -6, 20, 6};
        pose.handR = kHand[frame];
        pose.weaponDir = frame == 2 ? Vec3{0, 1, -0.06} : Vec3{0, 1, 0.06};
        pose.twist = kTwist[frame];
        pose.lean += frame == 2 ? 12 : 3;
        if (look.offhand != "none") pose.handL = {-0.15, 0.2, 0.14};
        break;
    }
    case WeaponHandling::kStaff: {
        static const Vec3 kHand[4] = {{0.2, 0.04, 0.22}, {0.2, 0.14, 0.3}, {0.13, 0.31, 0.22}, {0.19, 0.15, 0.13}};
        static const Vec3 kDir[4] = {{0, 0.2, 1}, {0, 0.5, 1}, {0, 1, 0.65}, {0, 0.3, 1}};
        static const double kGlow[4] = {0.15, 0.45, 1.0, 0.2};
        pose.handR = kHand[frame];
        pose.weaponDir = kDir[frame];
        pose.glow = kGlow[frame];
        pose.lean += frame == 2 ? 8 : 0;
        pose.handL = frame == 2 ? Vec3{-0.12, 0.3, 0.25} : Vec3{-0.18, 0.16, 0.14};
        break;
    }
    case WeaponHandling::kBow: {
        // The string is full on frame 1 and slack from frame 2, the same frame on which weaponGone
        // takes the arrow away; the two must change together.
        static const double kDraw[4] = {0.25, 1.0, 0, 0};
        pose.handL = frame == 3 ? Vec3{-0.14, 0.22, 0.14} : Vec3{-0.06, 0.31, 0.25};
        pose.weaponDir = frame == 3 ? Vec3{0, 0.4, 1} : Vec3{0, 0.1, 1};
        pose.handR = frame == 0 ? Vec3{-0.02, 0.25, 0.25} : frame == 1 ? Vec3{0.05, 0.02, 0.27} : Vec3{0.13, -0.02, 0.25};
        // Overrides the value just chosen, which for frame 3 was still the release position.
        if (frame == 3) pose.handR = {0.19, 0.06, 0.04};
        pose.draw = kDraw[frame];
        pose.weaponGone = frame >= 2;   // the arrow is away
        pose.twist = -10;
        break;
    }
    case WeaponHandling::kCrossbow: {
        static const Vec3 kHand[4] = {{0.08, 0.22, 0.24}, {0.08, 0.23, 0.25}, {0.08, 0.18, 0.27}, {0.1, 0.19, 0.13}};
        pose.handR = kHand[frame];
        pose.weaponDir = frame == 2 ? Vec3{0, 1, 0.18} : Vec3{0, 1, 0.04};
        // The shot kicks: on frame 2 the lean goes back 4 degrees, the hand drops back from y 0.23
        // to 0.18 and the weapon tips up.
        pose.lean += frame == 2 ? -4 : 3;
        pose.weaponGone = frame >= 2;
        break;
    }
    case WeaponHandling::kSling: {
        static const Vec3 kHand[4] = {{0.15, -0.02, 0.42}, {0.19, 0.12, 0.44}, {0.12, 0.3, 0.3}, {0.17, 0.15, 0.08}};
        pose.handR = kHand[frame];
        pose.weaponDir = {0, -0.4, 1};
        pose.weaponGone = frame >= 2;
        pose.twist = frame == 2 ? 20 : -10;
        break;
    }
    case WeaponHandling::kThrow: {
        static const Vec3 kHand[4] = {{0.17, -0.13, 0.34}, {0.16, 0.04, 0.42}, {0.1, 0.31, 0.22}, {0.16, 0.14, 0.06}};
        pose.handR = kHand[frame];
        pose.weaponDir = frame == 0 ? Vec3{0, -0.6, 1} : Vec3{0, 0.4, 1};
        pose.weaponGone = frame >= 2;
        pose.twist = frame == 2 ? 22 : -14;
        pose.lean += frame == 2 ? 10 : -2;
        break;
    }
    case WeaponHandling::kClaws:
    case WeaponHandling::kNone: {
        static const Vec3 kHand[4] = {{0.2, 0.1, 0.33}, {0.16, 0.24, 0.27}, {0.1, 0.33, 0.05}, {0.18, 0.18, 0.08}};
        pose.handR = kHand[frame];
        // The left hand runs one frame ahead of the right through the same table, mirrored, so the
        // claws rake in turn. On frame 2 the right hand is at entry 2 and the left at entry 3; on
        // frame 3 the left wraps to entry 0.
        pose.handL = Mirror(kHand[(frame + 1) % 4]);
        pose.lean += frame == 2 ? 20 : 6;
        break;
    }
    }
}

void Cast(FigurePose& pose, const FigureLook& look, int32_t frame) {
    static const Vec3 kHand[4] = {{0.19, 0.12, 0.3}, {0.16, 0.08, 0.45}, {0.12, 0.3, 0.3}, {0.18, 0.12, 0.12}};
    static const double kGlow[4] = {0.3, 0.65, 1.0, 0.2};
    pose.glow = kGlow[frame];
    pose.handL = Mirror(kHand[frame]);
    if (HandlingOf(look.weapon) == WeaponHandling::kStaff) {
        // The comparison counts as 0 or 1, so the hand is at height 0.31 on frame 1 and 0.28 on
        // frames 0 and 3.
        pose.handR = frame == 2 ? Vec3{0.15, 0.22, 0.3} : Vec3{0.17, 0.1, 0.28 + 0.03 * (frame == 1)};
        pose.weaponDir = frame == 2 ? Vec3{0, 0.8, 1} : Vec3{0, 0.3, 1};
    } else {
        pose.handR = kHand[frame];
        if (look.weapon != "none") pose.weaponDir = {0, 0.2, 1};
    }
    pose.headTilt = frame == 1 ? 10 : 0;
    pose.lean += frame == 2 ? 6 : -2;
    pose.wingBeat = frame % 2 != 0 ? 1 : -1;
}

// The left hand is moved on frame 2 alone; on the other frames it stays where RestPose put it.
void Special(FigurePose& pose, int32_t frame) {
    pose.handR = frame == 3 ? Vec3{0.2, 0.14, 0.2} : Vec3{0.16, 0.08, 0.42};
    pose.weaponDir = {0.05, 0.45, 1};
    if (frame == 2) pose.handL = {-0.15, 0.05, 0.42};
    pose.bob = frame == 1 ? 0.03 : 0;
    pose.headTilt = frame == 1 || frame == 2 ? 12 : 0;
    pose.wingBeat = frame % 2 != 0 ? 1 : -1;
}

void IdleAct(FigurePose& pose, int32_t frame) {
    static const double kTurn[3] = {-38, 0, 38};
    pose.headTurn = kTurn[frame];
    if (frame == 1) {
        pose.lean += 3;
        pose.handR.z -= 0.03;
        // Tips the weapon to the right relative to its own rest direction, so every way of holding
        // it keeps its character.
        pose.weaponDir = Normalized(pose.weaponDir + Vec3{0.3, 0, 0});
    }
}

// Expects frame 0 to 5. Frame 0 is the recoil from the blow, with the body thrown back; from frame
// 1 the knees give way and the fall angle grows to flat.
void Death(FigurePose& pose, int32_t frame) {
    static const double kFall[6] = {0, 8, 35, 66, 88, 90};
    pose.fall = kFall[frame];
    if (frame == 0) {
        pose.lean -= 14;
        pose.headTilt = -14;
        pose.handR = {0.25, -0.02, 0.2};
        pose.handL = {-0.25, -0.02, 0.2};
    } else {
        pose.kneeL = pose.kneeR = frame == 1 ? 45 : 25;
        pose.bob = frame == 1 ? -0.08 : 0;
        pose.handR = {0.27, 0.02, 0.18 - 0.03 * frame};
        pose.handL = {-0.27, 0.05, 0.22 - 0.03 * frame};
        pose.headTilt = -8;
    }
    pose.weaponDropped = frame >= 4;
    // Brings floating species down as they die: a sprite's 0.3 is 0.18 on frame 2 and 0 on frame
    // 5. A frame above 5 would turn the height negative, which the caller's clamp prevents.
    pose.hover *= (5 - frame) / 5.0;
}

}  // namespace

FigurePose FigurePoseFor(const FigureLook& look, int16_t action, int32_t frame, int32_t frames) {
    FigurePose pose = RestPose(look);
    switch (action) {
    case 0:
        // Frame 1 is also the turning pose: a breath, no more.
        if (frame == 1) {
            pose.bob -= 0.006;
            pose.handR.z -= 0.006;
            pose.handL.z -= 0.006;
        }
        pose.wingBeat = frame == 0 ? 0.5 : 0.2;
        break;
    case 1: Walk(pose, look, frame, frames); break;
    case 2: Attack(pose, look, frame % 4); break;
    // Clamped rather than wrapped, so a longer death holds its last pose and the figure does not
    // stand up again.
    case 3: Death(pose, std::min(frame, 5)); break;
    case 4: IdleAct(pose, frame % 3); break;
    case 6: Special(pose, frame % 4); break;
    case 7: Cast(pose, look, frame % 4); break;
    default: break;
    }
    // Comes after the action so that it scales the finished swing: a walking ghost's 27 degrees
    // become 8.1.
    if (look.species == "ghost" || look.species == "sprite" || look.species == "avatar") {
        pose.legSwingL *= 0.3;
        pose.legSwingR *= 0.3;
    }
    return pose;
}
