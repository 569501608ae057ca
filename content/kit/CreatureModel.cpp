// Four-legged creatures: the mounts under riders (horse, warhorse, pony, unicorn, elk, wolf,
// nightmare), the great stag, and livestock (sheep, cow). Each has its own head, neck, legs,
// tail and coat; every one carries a team-coloured cloth, collar or harness.

#include "content/kit/UnitModels.h"

#include <algorithm>
#include <cmath>

namespace {

// The joint angles of one animation frame, worked out apart from the body's measurements so that
// all species share them. The defaults describe an animal standing still, which is what an action
// without a branch in GaitFor gets.
struct Gait {
    double swing[4] = {0, 0, 0, 0};   // front left, front right, hind left, hind right: degrees forward
    double lift[4] = {0, 0, 0, 0};    // knee bend
    double rear = 0;                  // body pitched up at the front, degrees
    double roll = 0;                  // fallen over to the side, degrees
    double bob = 0;
    double headDip = 0;
};

// Turns the action and frame into angles only; AddQuadruped applies them. It sets just the fields
// that differ from standing.
Gait GaitFor(const UnitModelContext& c) {
    Gait g;
    const double phase = c.Phase();
    if (c.action == 1) {
        // A walk: diagonal legs move together.
        static constexpr double kOffset[4] = {0, 180, 180, 0};
        // The knee bends while the leg travels forward and is straight on the way back. At phase 0
        // the front left leg passes the middle with a bend of 34, while the front right, half a
        // cycle away, has a negative cosine and so a bend of 0.
        for (int32_t leg = 0; leg < 4; ++leg) {
            const double p = phase + kOffset[leg];
            g.swing[leg] = 24 * SinDeg(p);
            g.lift[leg] = 34 * std::max(0.0, CosDeg(p));
        }
        // The absolute value makes the body rise twice in a cycle, once for each diagonal pair,
        // and the doubled phase gives the head the same rhythm.
        g.bob = 0.4 * std::fabs(SinDeg(phase));
        g.headDip = 6 * SinDeg(phase * 2);
    } else if (c.action == 2) {
        static constexpr double kRear[4] = {14, 22, 4, 8};
        // Frame 1 is the height of the movement, with the body at 22 degrees and the forelegs
        // thrown out; frame 2 comes down to 4 with the head lowered. The remainder repeats this
        // for longer animations, so frame 5 looks like frame 1.
        g.rear = kRear[c.frame % 4];
        g.swing[0] = g.swing[1] = c.frame % 4 == 1 ? 35 : 10;
        g.lift[0] = g.lift[1] = c.frame % 4 == 1 ? 60 : 20;
        g.headDip = c.frame % 4 == 2 ? 18 : -8;
    } else if (c.action == 3) {
        static constexpr double kRoll[6] = {0, 8, 30, 62, 86, 90};
        // Frames past the fifth keep the last value, so the animal stays on its side at 90 degrees
        // instead of reading beyond the table.
        g.roll = kRoll[std::min(c.frame, 5)];
        for (double& l : g.lift) l = c.frame == 1 ? 40 : 10;
        g.headDip = c.frame >= 4 ? 20 : 0;
    } else if (c.action == 4) {
        g.headDip = c.frame == 1 ? 30 : 0;   // grazing, sniffing
    } else if (c.action == 6 || c.action == 7) {
        g.rear = c.frame == 1 || c.frame == 2 ? 16 : 4;
    }
    return g;
}

}  // namespace

// Builds the animal outwards from one body frame, with x to the side, y forward and z up. Torso,
// hips, neck, tail and saddle are all placed through that frame, so a pitch or roll carries them
// along. The returned frame is where a rider sits.
Frame3 AddQuadruped(SpriteModel& m, const QuadrupedLook& q, const UnitModelContext& c) {
    const Gait g = GaitFor(c);
    const double L = q.length;
    const double H = q.height;
    const double R = q.girth;
    // The body turns about the hind feet when rearing, about its long axis when falling.
    Frame3 root;
    root.origin = {0, 0, g.bob + q.lift};
    // A falling body gets a new root, so the walking bob does not apply. The H * 0.12 share of the
    // height fades out as the roll nears 90 degrees, leaving R * 0.2 plus q.lift.
    if (g.roll > 0) {
        root = Frame3{}.Rolled(-g.roll);
        root.origin = {0, 0, (H * 0.12) * (1 - g.roll / 90.0) + R * 0.2 + q.lift};
    }
    // Moving back, pitching and moving forward again puts the pivot at y = -0.45 L. At 22 degrees
    // the body's middle rises by 0.45 L times sin 22, about 0.17 L; with no pitch the two moves
    // cancel.
    Frame3 body = root.Moved({0, -L * 0.45, 0}).Pitched(g.rear).Moved({0, L * 0.45, 0});
    const bool sheep = q.species == "sheep";
    const bool wolf = q.species == "wolf";
    const bool deer = q.species == "elk" || q.species == "stag";
    const bool cow = q.species == "cow";

    const Vec3 rump = body.Point({0, -L * 0.42, H + R * 0.05});
    const Vec3 chest = body.Point({0, L * 0.42, H + R * (wolf ? 0.25 : 0.15)});
    const int32_t torso = m.NewPart();
    if (sheep) {
        // A fleece of round tufts.
        for (int32_t i = 0; i < 5; ++i) {
            // t runs from 0 at the rump to 1 at the chest. The main tufts are 1.05 R in the middle
            // and 0.975 R at both ends, and the smaller ones alternate sides.
            const double t = i / 4.0;
            const Vec3 at = Lerp(rump, chest, t);
            m.Sphere(at + body.Direction({0, 0, R * 0.15}), R * (1.05 - 0.15 * std::fabs(t - 0.5)), q.coat, torso);
            m.Sphere(at + body.Direction({(i % 2 != 0 ? 1 : -1) * R * 0.35, 0, R * 0.45}), R * 0.7, q.coat, torso);
        }
    } else {
        m.Capsule(rump, chest, R * (cow ? 1.05 : 0.95), R * (wolf ? 1.05 : 1.0), q.coat, torso);
    }

    // Legs: front pair under the chest, hind pair under the rump.
    const double legTop = H - R * 0.1;
    for (int32_t leg = 0; leg < 4; ++leg) {
        const bool front = leg < 2;
        // Even legs are on the negative x side, odd ones on the positive. This and the leg < 2
        // test must match the leg order in Gait.
        const int32_t side = leg % 2 == 0 ? -1 : 1;
        const Vec3 hip = body.Point({side * R * 0.55, (front ? 0.36 : -0.36) * L, legTop});
        // Upper and lower parts add up to 1.02 H, a little more than the hip's height, so a
        // straight leg reaches the ground.
        const double upper = H * 0.52;
        const double lower = H * 0.5;
        // Hind legs subtract the body's pitch, which body.Direction then adds back. With a pitch
        // of 22 and no swing they still point straight down and carry the animal, while the
        // forelegs tip up with the body.
        const Vec3 kneeDir = body.Direction(Pitch({0, 0, -1}, g.swing[leg] - g.rear * (front ? 0.0 : 1.0)));
        const Vec3 knee = hip + kneeDir * upper;
        // An animal raised off the ground folds its legs by another 50 degrees.
        const double tuck = q.lift > 0 ? 50 : 0;
        // The sign folds the lower foreleg backwards and the lower hind leg forwards. A foreleg
        // with a bend of 34 and no swing has its lower part 34 degrees behind the vertical.
        const double bend = front ? -(g.lift[leg] + tuck) : g.lift[leg] + tuck;
        const Vec3 footDir = body.Direction(Pitch({0, 0, -1}, g.swing[leg] + bend - g.rear * (front ? 0.0 : 1.0)));
        const Vec3 foot = knee + footDir * lower;
        // The floor of 0.9 keeps the legs of small animals from becoming too thin to show.
        const double thick = std::max(0.9, R * (sheep ? 0.2 : cow ? 0.32 : 0.27));
        m.Capsule(hip, knee, thick * 1.35, thick, sheep ? q.hoof : q.coat);
        m.Capsule(knee, foot, thick, thick * 0.8, sheep ? q.hoof : q.coat);
        m.Sphere(foot, thick * (wolf ? 1.0 : 1.05), q.hoof);
    }

    // Neck and head.
    double neckUp = 0.55;
    double neckOut = 0.2;
    double headLength = 0.32;
    double headR = R * 0.55;
    // The values above serve the horse kinds; these blocks replace all four for the other builds.
    // The neck measures are shares of the body length, so a wolf's 0.12 carries its head low where
    // a horse's 0.55 holds it high.
    if (wolf) { neckUp = 0.12; neckOut = 0.22; headLength = 0.36; headR = R * 0.6; }
    if (deer) { neckUp = 0.6; neckOut = 0.18; headLength = 0.28; headR = R * 0.5; }
    if (cow) { neckUp = 0.15; neckOut = 0.2; headLength = 0.3; headR = R * 0.6; }
    if (sheep) { neckUp = 0.2; neckOut = 0.25; headLength = 0.22; headR = R * 0.5; }
    const Frame3 neckFrame = body.Moved({0, L * 0.42, H + R * 0.35}).Pitched(-g.headDip);
    const Vec3 neckBase = neckFrame.origin;
    const Vec3 poll = neckFrame.Point({0, L * neckOut, L * neckUp});
    m.Capsule(neckBase, poll, R * (wolf ? 0.85 : 0.62), headR, q.coat);
    if (!sheep && !cow) {
        m.Capsule(neckBase + neckFrame.Direction({0, -R * 0.35, R * 0.55}), poll + neckFrame.Direction({0, -R * 0.3, R * 0.35}),
                  R * 0.32, R * 0.26, q.mane);
    }
    // The head points forward and down from the poll.
    const Frame3 head = neckFrame.Moved({0, L * neckOut, L * neckUp}).Pitched(wolf ? -8 : -38 - (cow || sheep ? 10 : 0));
    // The head hangs on the neck frame, so a dip of the neck takes it along. Its own slope is 8
    // degrees down for a wolf, 48 for cow and sheep and 38 for the others.
    const Vec3 muzzle = head.Point({0, L * headLength, 0});
    m.Capsule(head.origin, muzzle, headR, headR * (wolf ? 0.45 : 0.7), sheep ? q.hoof : q.coat);
    for (int32_t side : {-1, 1}) {
        m.Sphere(head.Point({side * headR * 0.75, L * headLength * 0.3, headR * 0.35}), std::max(0.5, headR * 0.2),
                 q.species == "nightmare" ? GlowPaint(SpriteRamp::kFire, 6) : Paint(SpriteRamp::kCharcoal, -3));
        // Ears.
        const Vec3 earBase = head.Point({side * headR * 0.55, -headR * 0.1, headR * 0.75});
        // Sheep and cow ears stick out sideways, 1.6 head radii across but only 0.5 up; a wolf's
        // stand tallest at 2.0.
        const Vec3 earTip = head.Point({side * headR * (sheep || cow ? 1.6 : 0.85), -headR * 0.5,
                                         headR * (sheep || cow ? 0.5 : wolf ? 2.0 : 1.6)});
        m.Capsule(earBase, earTip, headR * 0.3, std::max(0.45, headR * 0.1), sheep ? q.hoof : q.coat);
    }
    if (wolf) m.Sphere(muzzle, headR * 0.3, Paint(SpriteRamp::kCharcoal, -2));
    // The value is both switch and length: zero draws no horns, and antlers and cow horns scale
    // with it.
    if (q.horns > 0) {
        const ModelPaint horn = Paint(SpriteRamp::kBone, deer ? -1 : 1);
        for (int32_t side : {-1, 1}) {
            if (deer) {
                // Antlers: a beam back and up with tines; the elk's are broad palms.
                const Vec3 a = head.Point({side * headR * 0.5, 0, headR * 0.8});
                const Vec3 b = a + head.Direction({side * 0.5, -0.45, 1.0}) * (q.horns * 0.55);
                const Vec3 c2 = b + head.Direction({side * 0.55, -0.5, 0.7}) * (q.horns * 0.5);
                m.Capsule(a, b, std::max(0.6, headR * 0.22), std::max(0.55, headR * 0.18), horn);
                m.Capsule(b, c2, std::max(0.55, headR * 0.18), 0.5, horn);
                if (q.species == "elk") {
                    m.Triangle(b, c2, b + head.Direction({side * 0.9, 0.2, 0.5}) * (q.horns * 0.45), horn);
                } else {
                    for (double t : {0.3, 0.7}) {
                        const Vec3 base = Lerp(a, c2, t);
                        m.Capsule(base, base + head.Direction({side * 0.1, 0.5, 0.6}) * (q.horns * 0.35), 0.55, 0.5, horn);
                    }
                }
            } else {
                const Vec3 a = head.Point({side * headR * 0.7, 0, headR * 0.6});
                m.Capsule(a, a + head.Direction({side * 1.0, 0.2, 0.5}) * q.horns, headR * 0.25, 0.5, horn);
            }
        }
    }
    // This horn sits on the head's middle line and takes its size from the head, so q.horns stays
    // zero for a unicorn.
    if (q.species == "unicorn") {
        m.Capsule(head.Point({0, headR * 0.7, headR * 0.8}), head.Point({0, headR * 2.6, headR * 2.4}), headR * 0.24, 0.45,
                  GlowPaint(SpriteRamp::kLinen, 6));
    }
    // Tail.
    const Vec3 tailRoot = body.Point({0, -L * 0.46, H + R * 0.4});
    if (wolf) {
        m.Capsule(tailRoot, body.Point({0, -L * 0.78, H - R * 0.2}), R * 0.3, R * 0.42, q.coat);
    } else if (sheep) {
        m.Sphere(body.Point({0, -L * 0.55, H + R * 0.2}), R * 0.4, q.coat);
    } else {
        const double hang = cow || deer ? 0.6 : 1.0;
        m.Capsule(tailRoot, body.Point({0, -L * 0.6, H - R * 1.4 * hang}), R * (deer ? 0.3 : 0.25), R * 0.3,
                  cow || deer ? q.coat : q.mane);
    }
    if (cow) {
        m.Sphere(body.Point({0, -L * 0.18, H - R * 0.9}), R * 0.38, Paint(SpriteRamp::kRose, 1));
        // A collar with a bronze bell, in the team colour.
        const Vec3 collar = Lerp(neckBase, poll, 0.45);
        // Drawn before q.team is looked at, so a cow wears the collar either way.
        m.Sphere(collar, R * 0.8, TeamPaint(0));
        m.Sphere(collar + neckFrame.Direction({0, R * 0.35, -R * 0.8}), R * 0.3, Metal(SpriteRamp::kBronze, 1));
    }

    // The team's cloth over the back, and the saddle on it.
    Frame3 saddle = body.Moved({0, -L * 0.04, H + R * 0.92});
    if (q.team) {
        if (sheep) {
            // Painted marks on the fleece and a collar.
            m.Sphere(body.Point({0, -L * 0.1, H + R * 1.0}), R * 0.55, TeamPaint(1));
            for (int32_t side : {-1, 1}) m.Sphere(body.Point({side * R * 0.95, -L * 0.05, H + R * 0.3}), R * 0.42, TeamPaint(0));
            m.Sphere(Lerp(neckBase, poll, 0.3), R * 0.5, TeamPaint(0));
        } else if (cow) {
            m.Box(body.Moved({0, -L * 0.05, H + R * 0.25}), Vec3{R * 1.04, L * 0.2, R * 0.8}, TeamPaint(0), TeamPaint(1));
        } else {
            // Barding stretches the cloth from 0.26 to 0.46 of the body length and lets it hang
            // lower, and adds covers for neck and head. These are slightly thicker than the parts
            // they cover, or they would be hidden inside them.
            const double length = q.barding ? 0.46 : 0.26;
            const double drop = q.barding ? 1.2 : 0.85;
            m.Box(body.Moved({0, -L * 0.04, H + R * 0.1}), Vec3{R * 1.06, L * length, R * drop}, TeamPaint(0), TeamPaint(1));
            if (q.barding) {
                m.Capsule(Lerp(neckBase, poll, 0.15), Lerp(neckBase, poll, 0.75), R * 0.7, headR * 1.05, TeamPaint(0));
                m.Capsule(head.origin, Lerp(head.origin, muzzle, 0.8), headR * 1.06, headR * 0.8, Metal(SpriteRamp::kIron, 0));
            }
            m.Box(saddle.Moved({0, 0, -R * 0.05}), Vec3{R * 0.7, L * 0.14, R * 0.18}, Paint(SpriteRamp::kLeather, 0));
        }
    }
    return saddle;
}

namespace {

// Measures are shares of the rider's stature: at 50 a plain horse is 43 long and 25 high with a
// girth of 8. The branches override only what differs, so an unknown species gives the brown
// horse.
QuadrupedLook MountLook(const std::string& species, double stature) {
    QuadrupedLook q;
    q.species = species;
    q.length = 0.86 * stature;
    q.height = 0.5 * stature;
    q.girth = 0.16 * stature;
    q.coat = Paint(SpriteRamp::kWood, 1);
    q.mane = Paint(SpriteRamp::kCharcoal, 1, ModelTexture::kFur);
    q.hoof = Paint(SpriteRamp::kCharcoal, 0);
    if (species == "warhorse") {
        q.length = 0.94 * stature;
        q.height = 0.54 * stature;
        q.girth = 0.18 * stature;
        q.coat = Paint(SpriteRamp::kLinen, -1);
        q.mane = Paint(SpriteRamp::kLinen, 1, ModelTexture::kFur);
    } else if (species == "pony") {
        q.length = 0.76 * stature;
        q.height = 0.42 * stature;
        q.girth = 0.165 * stature;
        q.coat = Paint(SpriteRamp::kTan, 0, ModelTexture::kFur);
        q.mane = Paint(SpriteRamp::kThatch, 0, ModelTexture::kFur);
    } else if (species == "unicorn") {
        q.coat = Paint(SpriteRamp::kLinen, 1);
        q.mane = Paint(SpriteRamp::kTeal, 1, ModelTexture::kFur);
        q.hoof = Paint(SpriteRamp::kBronze, 1);
    } else if (species == "elk") {
        q.length = 0.84 * stature;
        q.height = 0.56 * stature;
        q.coat = Paint(SpriteRamp::kLeather, 1, ModelTexture::kFur);
        q.mane = Paint(SpriteRamp::kLeather, -1, ModelTexture::kFur);
        q.horns = 0.42 * stature;
    } else if (species == "wolf") {
        q.length = 0.8 * stature;
        q.height = 0.36 * stature;
        q.girth = 0.15 * stature;
        q.coat = Paint(SpriteRamp::kIron, 0, ModelTexture::kFur);
        q.mane = Paint(SpriteRamp::kIron, -1, ModelTexture::kFur);
    } else if (species == "nightmare") {
        q.coat = Paint(SpriteRamp::kCharcoal, 1);
        q.mane = GlowPaint(SpriteRamp::kFire, 5);
        q.hoof = GlowPaint(SpriteRamp::kFire, 4);
    }
    return q;
}

}  // namespace

// The mount has to be built first, since its saddle frame places the rider.
UnitShape AddRider(SpriteModel& model, const UnitModelContext& context) {
    QuadrupedLook mount = MountLook(context.art.species, context.stature);
    mount.barding = context.art.Has("barding");
    const Frame3 saddle = AddQuadruped(model, mount, context);
    FigureLook look = FigureLookOf(context.race, context.art, context.stature);
    look.seated = true;
    // For action 3 the rider keeps the pose of action 0; the fall comes from the mount's roll,
    // passed on through the saddle frame.
    FigurePose pose = FigurePoseFor(look, context.action == 3 ? 0 : context.action, context.frame, context.frames);
    if (HandlingOf(look.weapon) == WeaponHandling::kThrust && context.action != 2) {
        pose.weaponDir = {0, 1, 0.75};   // couched, not upright: a lance would leave the frame
        pose.handR = {0.18, 0.12, 0.12};
    }
    if (context.action == 3) pose.headTilt = -10;
    AddFigure(model, look, pose, saddle);
    UnitShape shape;
    // The saddle's height already includes bob, pitch and roll, so the crown follows the frame
    // being drawn.
    shape.crown = saddle.origin.z + FigureCrown(look);
    shape.shadowRadius = mount.length * 0.55;
    shape.shadowDepth = mount.girth * 1.3;
    shape.chest = mount.height + mount.girth;
    return shape;
}

UnitShape AddBeast(SpriteModel& model, const UnitModelContext& context) {
    const std::string& species = context.art.species;
    // art.height is a percentage of the stature: 50 with a height of 80 gives 40, and a sheep then
    // stands 12 high.
    const double s = context.stature * context.art.height / 100.0;
    QuadrupedLook q;
    q.species = species;
    if (species == "sheep") {
        q.length = 0.5 * s;
        q.height = 0.3 * s;
        q.girth = 0.17 * s;
        q.coat = Paint(SpriteRamp::kLinen, 0, ModelTexture::kFur);
        q.mane = q.coat;
        q.hoof = Paint(SpriteRamp::kCharcoal, 1);
    } else if (species == "cow") {
        q.length = 0.72 * s;
        q.height = 0.38 * s;
        q.girth = 0.17 * s;
        q.coat = Paint(SpriteRamp::kLinen, 0, ModelTexture::kSpots);
        q.mane = q.coat;
        q.hoof = Paint(SpriteRamp::kCharcoal, 0);
        q.horns = 0.1 * s;
    } else {
        // The great stag: a deer the size of a horse, crowned with antlers.
        q.species = "stag";
        q.length = 0.95 * s;
        q.height = 0.6 * s;
        q.girth = 0.16 * s;
        q.coat = Paint(SpriteRamp::kFur, 1, ModelTexture::kFur);
        q.mane = Paint(SpriteRamp::kLinen, 0, ModelTexture::kFur);
        q.hoof = Paint(SpriteRamp::kCharcoal, 0);
        q.horns = 0.5 * s;
    }
    (void)AddQuadruped(model, q, context);
    // The shadow and chest come from the animal's own measures, and the saddle frame is dropped
    // because nobody rides it.
    UnitShape shape;
    shape.shadowRadius = q.length * 0.55;
    shape.shadowDepth = q.girth * 1.2;
    shape.chest = q.height + q.girth * 0.5;
    return shape;
}
