// Fliers, each family drawn on its own: birds (roc, eagle, spirit hawk, goose, phoenix) with
// feathered wings and fanned tails, the bat and the dragons (drake, wyvern, dragon) with membrane
// wings on finger bones, the moth with four patterned wings, the harpy (a woman's body on bird
// legs, wings for arms) and the pegasus (a winged horse). All hover above their shadow and beat
// their wings through stand and walk; they dive to attack and fall to the ground when they die.

#include "content/kit/UnitModels.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds flying units out of capsules, spheres and polygons. AddFlier picks a builder by species;
// the builder scales everything from the unit's height in pixels and asks FlightFor for the
// frame's FlightPose. Most builders turn that pose into a tilted, lifted frame with BodyFrame and
// place every part relative to it, while the pegasus hangs its wings on the frame that
// AddQuadruped returns. AddWing serves all of them but the moth, which draws its own. Each builder
// ends by returning a UnitShape with the shadow size and chest height.
struct FlightPose {
    double altitude;    // pixels above the ground
    double beat;        // wing angle, degrees up
    double pitch = 0;   // nose down when diving
    double roll = 0;    // fallen on the side
    double fold = 0;    // 0 spread, 1 folded (dead)
    double clutch = 0;  // talons forward
};

// The altitude passed in is the cruising height, and the result holds the height for this frame.
// Fields that an action does not set stay at zero: level, spread and talons tucked.
FlightPose FlightFor(const UnitModelContext& c, double altitude) {
    FlightPose f{altitude, 0};
    switch (c.action) {
    case 0: f.beat = c.frame == 0 ? 22 : 14; break;
    // The beat starts at the top of the stroke and the height follows a quarter cycle later. At
    // phase 90 the wings pass level on their way down and the body is at its highest, 1.5 pixels
    // up, so the downstroke seems to lift it.
    case 1: f.beat = 38 * SinDeg(c.Phase() + 90); f.altitude += 1.5 * SinDeg(c.Phase()); break;
    case 2: {
        static constexpr double kBeat[4] = {45, 20, -25, 10};
        static constexpr double kPitch[4] = {-10, 10, 28, 6};
        f.beat = kBeat[c.frame % 4];
        f.pitch = kPitch[c.frame % 4];
        f.clutch = c.frame % 4 == 2 ? 1 : 0.3;
        // The strike frame drops by 30 percent of the cruising height, so a flier at 20 pixels
        // dips to 14, in step with the steepest pitch and the fully thrown talons.
        f.altitude -= c.frame % 4 == 2 ? altitude * 0.3 : 0;
        break;
    }
    case 3: {
        // Height falls evenly while the roll grows with the square of t, so the body tips over
        // late. From a cruising height of 20, t = 0.5 gives height 12 and roll 20; t = 1 gives
        // height 2, roll 80 and fully folded wings. The added 2 keeps the body's centre off the
        // ground line.
        const double t = c.Progress();
        f.altitude = altitude * (1 - t) + 2;
        f.beat = 30 - 60 * t;
        f.roll = 80 * t * t;
        f.fold = t;
        f.pitch = 20 * t;
        break;
    }
    case 4: f.beat = c.frame == 1 ? 50 : 10; break;
    // Covers the special and cast actions, with the wings thrown high on odd frames and just below
    // level on even ones.
    default: f.beat = c.frame % 2 != 0 ? 55 : -10; break;
    }
    return f;
}

// One wing on a frame at its root (x outward for side 1, y forward), beaten up by beat degrees;
// the outer half lifts further, so the wing bends as it beats.
struct WingLook {
    // The length of one wing from root to tip. Callers that work with a full wingspan pass half of
    // it.
    double span;
    double chord;
    bool membrane;
    ModelPaint inner;
    ModelPaint outer;
    // Read for membrane wings only; feathered wings ignore it, so those callers just pass one of
    // their feather paints.
    ModelPaint bones;
};

// Side is -1 or 1 and flips both the sideways offset and the roll, so a positive beat raises
// either wing. Folding shortens the wing to 45 percent of its span and pulls the outer half down
// by up to 40 degrees.
void AddWing(SpriteModel& m, const Frame3& root, int32_t side, const WingLook& w, double beat, double fold) {
    const double span = w.span * (1 - 0.55 * fold);
    const double elbow = 0.45 * span;
    // A beat of 20 gives the outer half 28 degrees. A dead flier, with beat -30 and fold 1, gets
    // -42 - 40 = -82, so the wing tip hangs almost straight down.
    const double outerBeat = beat * 1.4 - fold * 40;
    // Maps a flat wing position, u outward and v forward, to the bent wing. Past the elbow the
    // rest of the length is rolled by its own angle and added to the elbow joint. Both branches
    // give the same point at u == elbow, so inner and outer panels meet at any beat.
    auto point = [&](double u, double v) {
        if (u <= elbow) return root.Point(Roll(Vec3{side * u, v, 0}, -side * beat));
        const Vec3 joint = Roll(Vec3{side * elbow, 0, 0}, -side * beat);
        return root.Point(joint + Roll(Vec3{side * (u - elbow), v, 0}, -side * outerBeat));
    };
    const double c = w.chord;
    if (!w.membrane) {
        m.Polygon({point(0, 0.5 * c), point(elbow, 0.42 * c), point(elbow, -0.55 * c), point(0, -0.5 * c)}, w.inner);
        // The trailing edge steps in and out between 0.3 and 0.65 of the chord, which makes the
        // separate feather ends.
        m.Polygon({point(elbow, 0.42 * c), point(0.8 * span, 0.22 * c), point(span, -0.05 * c), point(0.9 * span, -0.35 * c),
                   point(0.78 * span, -0.3 * c), point(0.66 * span, -0.6 * c), point(0.55 * span, -0.48 * c),
                   point(elbow, -0.65 * c)},
                  w.outer);
        // The leading edge of the inner wing is banded in the team colour, above and below.
        m.Capsule(point(0, 0.45 * c), point(elbow, 0.38 * c), std::max(1.1, 0.1 * c), std::max(0.9, 0.08 * c), TeamPaint(0));
        return;
    }
    const Vec3 shoulder = point(0, 0.3 * c);
    const Vec3 wrist = point(elbow, 0.35 * c);
    const Vec3 tip = point(span, 0.05 * c);
    const Vec3 finger1 = point(0.8 * span, -0.55 * c);
    const Vec3 finger2 = point(0.55 * span, -0.75 * c);
    const Vec3 back = point(0, -0.5 * c);
    // The three webs share the finger points as corners, so no gap opens between them as the wing
    // bends. The extra point between two ends lies inside the straight line joining them: at 0.68
    // of the span that line is near -0.65 of the chord and the point is at -0.5, which gives the
    // scalloped edge.
    const int32_t part = m.NewPart();
    m.Polygon({shoulder, wrist, tip, point(0.88 * span, -0.25 * c), finger1}, w.inner, part);
    m.Polygon({shoulder, wrist, finger1, point(0.68 * span, -0.5 * c), finger2}, w.inner, part);
    m.Polygon({shoulder, wrist, finger2, point(0.3 * span, -0.55 * c), back}, w.outer, part);
    // The lower limit on the radius keeps the team colour visible on small wings; it applies while
    // the chord is under about 14 pixels.
    m.Capsule(shoulder, wrist, std::max(1.1, 0.08 * c), 0.9, TeamPaint(0));
    m.Capsule(wrist, tip, 0.8, 0.5, w.bones);
    m.Capsule(wrist, finger1, 0.6, 0.5, w.bones);
    m.Capsule(wrist, finger2, 0.6, 0.5, w.bones);
}

// FlightPose counts nose-down as positive, hence the minus sign. The origin is set last, as a
// plain height above the ground, so neither roll nor pitch can swing the body away from its place
// over the shadow.
Frame3 BodyFrame(const FlightPose& f) {
    Frame3 body;
    if (f.roll > 0) body = body.Rolled(-f.roll);
    body = body.Pitched(-f.pitch);
    body.origin = {0, 0, f.altitude};
    return body;
}

// Span is the full width of both wings. The lower limits keep a shadow under tiny fliers: a span
// of 10 would give a radius of 3 and gets 5.
UnitShape Shape(double span, double altitude, double size) {
    UnitShape shape;
    shape.shadowRadius = std::max(5.0, span * 0.3);
    shape.shadowDepth = std::max(2.0, size * 0.25);
    shape.chest = altitude + size * 0.3;
    return shape;
}

// Birds: a body, a head with its beak, two feathered wings and a fanned tail.
UnitShape AddBird(SpriteModel& m, const UnitModelContext& c) {
    const std::string& s = c.art.species;
    // Height is a percentage of the stature: a stature of 30 and a height of 120 give S = 36, so a
    // bird with the default proportions has a body size of 18 and a span of 34.2.
    const double S = c.stature * c.art.height / 100.0;
    double size = 0.5 * S;
    ModelPaint body = Paint(SpriteRamp::kLeather, 0, ModelTexture::kFur);
    ModelPaint head = body;
    ModelPaint wing = Paint(SpriteRamp::kLeather, 0);
    ModelPaint tip = Paint(SpriteRamp::kLeather, -1);
    ModelPaint beak = Paint(SpriteRamp::kBronze, 1);
    ModelPaint tail = wing;
    double span = 0.95 * S;
    // Each branch replaces only what differs from the leather-coloured defaults above, and a
    // species without a branch is drawn with those defaults.
    if (s == "roc") {
        size = 0.62 * S;
        span = 1.15 * S;
        head = Paint(SpriteRamp::kThatch, 0, ModelTexture::kFur);
        tip = Paint(SpriteRamp::kCharcoal, 1);
    } else if (s == "eagle") {
        body = Paint(SpriteRamp::kFur, -1, ModelTexture::kFur);
        head = Paint(SpriteRamp::kLinen, 0);
        wing = Paint(SpriteRamp::kFur, 0);
        tip = Paint(SpriteRamp::kCharcoal, 1);
        tail = Paint(SpriteRamp::kLinen, 0);
        beak = Paint(SpriteRamp::kOrange, 2);
    } else if (s == "hawk") {
        size = 0.44 * S;
        span = 0.85 * S;
        body = Paint(SpriteRamp::kLinen, 0);
        head = body;
        wing = GlowPaint(SpriteRamp::kTeal, 5);
        tip = GlowPaint(SpriteRamp::kTeal, 3);
        tail = tip;
        beak = Paint(SpriteRamp::kTeal, 2);
    } else if (s == "goose") {
        size = 0.42 * S;
        span = 0.75 * S;
        body = Paint(SpriteRamp::kLinen, 0);
        head = Paint(SpriteRamp::kIron, 0);
        wing = Paint(SpriteRamp::kIron, 1);
        tip = Paint(SpriteRamp::kIron, -1);
        tail = Paint(SpriteRamp::kCharcoal, 2);
        beak = Paint(SpriteRamp::kOrange, 1);
    } else if (s == "phoenix") {
        body = GlowPaint(SpriteRamp::kFire, 5);
        head = GlowPaint(SpriteRamp::kFire, 6);
        wing = GlowPaint(SpriteRamp::kFire, 4);
        tip = GlowPaint(SpriteRamp::kOrange, 2);
        tail = GlowPaint(SpriteRamp::kFire, 3);
        beak = Paint(SpriteRamp::kBone, 2);
    }
    const double altitude = (s == "goose" ? 0.35 : 0.55) * S;
    const FlightPose f = FlightFor(c, altitude);
    const Frame3 b = BodyFrame(f);
    const double r = size * 0.22;
    const int32_t torso = m.NewPart();
    m.Capsule(b.Point({0, -size * 0.45, -r * 0.1}), b.Point({0, size * 0.35, r * 0.2}), r * 0.85, r, body, torso);
    // The goose gets a long neck that also reaches forward. For size 20 its head is 13.5 forward
    // and 11.2 up from the body's centre, against 9 and 6.2 for the other birds.
    const double neck = s == "goose" ? size * 0.45 : size * 0.2;
    const Vec3 headAt = b.Point({0, size * 0.45 + (s == "goose" ? neck * 0.5 : 0), r * 0.5 + neck});
    m.Capsule(b.Point({0, size * 0.35, r * 0.3}), headAt, r * 0.6, r * 0.55, s == "goose" ? head : body);
    m.Sphere(headAt, r * 0.62, head);
    // Direction turns an offset with the body without adding its position, which is why it can be
    // added to headAt. The goose's beak runs nearly level, while the others slope down like a
    // hook.
    m.Capsule(headAt, headAt + b.Direction({0, r * 1.3, -r * (s == "goose" ? 0.1 : 0.5)}), r * 0.32, 0.45, beak);
    for (int32_t side : {-1, 1}) {
        m.Sphere(headAt + b.Direction({side * r * 0.42, r * 0.3, r * 0.15}), 0.5, Paint(SpriteRamp::kCharcoal, -3));
    }
    if (s == "roc" || s == "eagle" || s == "phoenix") {
        // A crest on the head.
        m.Capsule(headAt, headAt + b.Direction({0, -r * 1.2, r * 0.9}), r * 0.3, 0.45, s == "phoenix" ? TeamPaint(1) : tip);
    }
    // The tail fan, and the phoenix's streamers.
    const Vec3 tailRoot = b.Point({0, -size * 0.45, 0});
    m.Polygon({tailRoot + b.Direction({-r * 0.5, 0, 0}), tailRoot + b.Direction({-r * 1.6, -size * 0.5, -r * 0.2}),
               tailRoot + b.Direction({0, -size * 0.6, -r * 0.3}), tailRoot + b.Direction({r * 1.6, -size * 0.5, -r * 0.2}),
               tailRoot + b.Direction({r * 0.5, 0, 0})},
              tail);
    if (s == "phoenix") {
        // The outer two streamers sag 2.5 r and the middle one 1.5 r, so they spread apart; at 1.1
        // of the body size they trail well past the fan.
        for (int32_t k = -1; k <= 1; ++k) {
            m.Capsule(tailRoot, tailRoot + b.Direction({k * r * 1.2, -size * 1.1, -r * (1.5 + std::abs(k))}), r * 0.25, 0.5,
                      GlowPaint(SpriteRamp::kFire, 6));
        }
    }
    // Talons, tucked or thrown forward.
    for (int32_t side : {-1, 1}) {
        const Vec3 hip = b.Point({side * r * 0.45, -size * 0.05, -r * 0.6});
        // Clutch moves the foot from 0.1 to 0.4 of the body size forward and from 0.22 to 0.32
        // down. The 0.3 used on the other attack frames gives 0.19 and 0.25, a half-ready grip.
        const Vec3 foot = hip + b.Direction({0, size * (0.1 + 0.3 * f.clutch), -size * (0.22 + 0.1 * f.clutch)});
        m.Capsule(hip, foot, 0.8, 0.6, Paint(s == "goose" ? SpriteRamp::kOrange : SpriteRamp::kBronze, 1));
    }
    // The team's harness: a collar, a girth strap and a cloth on the back.
    m.Sphere(Lerp(b.Point({0, size * 0.35, r * 0.3}), headAt, 0.4), r * 0.66, TeamPaint(0));
    m.Capsule(b.Point({-r * 0.95, size * 0.05, 0}), b.Point({r * 0.95, size * 0.05, 0}), r * 0.45, r * 0.45, TeamPaint(1));
    if (s == "roc" || s == "eagle") {
        m.Box(b.Moved({0, size * 0.02, r * 0.75}), Vec3{r * 0.8, size * 0.18, r * 0.3}, TeamPaint(0), TeamPaint(1));
    }
    const WingLook w{span / 2, size * 0.6, false, wing, tip, wing};
    for (int32_t side : {-1, 1}) AddWing(m, b.Moved({side * r * 0.5, size * 0.1, r * 0.4}), side, w, f.beat, f.fold);
    // Passes the height of this frame, not the cruising height, so the chest point follows the
    // dive and the fall. The shadow keeps its full-span size even when the wings fold.
    return Shape(span, f.altitude, size);
}

// The bat and the dragons: membrane wings on finger bones.
UnitShape AddWyrm(SpriteModel& m, const UnitModelContext& c) {
    const std::string& s = c.art.species;
    const double S = c.stature * c.art.height / 100.0;
    const bool bat = s == "bat";
    const bool wyvern = s == "wyvern";
    const bool dragon = s == "dragon";
    // The drake has no branch of its own below: it takes the 0.6 size shared with the wyvern and
    // the bronze colours set here as defaults.
    double size = bat ? 0.42 * S : dragon ? 0.85 * S : 0.6 * S;
    ModelPaint hide = Paint(SpriteRamp::kBronze, 0, ModelTexture::kScales);
    ModelPaint belly = Paint(SpriteRamp::kThatch, 1, ModelTexture::kBands);
    ModelPaint membrane = Paint(SpriteRamp::kOrange, -1);
    ModelPaint bones = Paint(SpriteRamp::kBronze, 1);
    ModelPaint horn = Paint(SpriteRamp::kBone, 1);
    if (bat) {
        hide = Paint(SpriteRamp::kLeather, -1, ModelTexture::kFur);
        belly = hide;
        membrane = Paint(SpriteRamp::kCharcoal, 2);
        bones = Paint(SpriteRamp::kLeather, 0);
    } else if (wyvern) {
        hide = Paint(SpriteRamp::kMoss, 0, ModelTexture::kScales);
        belly = Paint(SpriteRamp::kBone, 0, ModelTexture::kBands);
        membrane = Paint(SpriteRamp::kMoss, -1);
        bones = Paint(SpriteRamp::kMoss, 1);
    } else if (dragon) {
        hide = Paint(SpriteRamp::kCharcoal, 1, ModelTexture::kScales);
        belly = Paint(SpriteRamp::kOrange, 0, ModelTexture::kBands);
        membrane = Paint(SpriteRamp::kTerracotta, -1);
        bones = Paint(SpriteRamp::kCharcoal, 2);
    }
    const double altitude = (bat ? 0.55 : dragon ? 0.42 : 0.5) * S;
    const FlightPose f = FlightFor(c, altitude);
    const Frame3 b = BodyFrame(f);
    // The bat is stouter for its length than the dragons, whose bodies are long and narrow.
    const double r = size * (bat ? 0.2 : 0.16);
    const int32_t torso = m.NewPart();
    m.Capsule(b.Point({0, -size * (bat ? 0.15 : 0.3), 0}), b.Point({0, size * 0.25, r * 0.2}), r * 0.9, r, hide, torso);
    // Lies inside the torso's outline but lower, so the banded belly shows on the underside only,
    // and it joins the torso's part.
    if (!bat) m.Capsule(b.Point({0, -size * 0.2, -r * 0.35}), b.Point({0, size * 0.2, -r * 0.2}), r * 0.75, r * 0.8, belly, torso);
    // Neck and head.
    const Vec3 neckTop = bat ? b.Point({0, size * 0.3, r * 0.5}) : b.Point({0, size * 0.55, r * 1.4});
    m.Capsule(b.Point({0, size * 0.22, r * 0.3}), neckTop, r * 0.6, r * 0.45, hide);
    // The head takes back half of the dive so that it keeps looking ahead. On the strike frame the
    // body is pitched 28 down; a bat's head is then 14 down, and a dragon's, which droops 10 more,
    // is 24 down.
    const Frame3 head = b.Moved(Vec3{0, 0, 0} + (neckTop - b.origin)).Pitched(f.pitch * 0.5 - (bat ? 0 : 10));
    const double hr = bat ? r * 0.75 : r * 0.55;
    m.Sphere(head.origin, hr, hide);
    if (bat) {
        for (int32_t side : {-1, 1}) {
            m.Capsule(head.Point({side * hr * 0.5, 0, hr * 0.5}), head.Point({side * hr * 1.1, -hr * 0.3, hr * 1.8}), hr * 0.35, 0.5, hide);
            m.Sphere(head.Point({side * hr * 0.38, hr * 0.8, hr * 0.15}), 0.5, GlowPaint(SpriteRamp::kRose, 6));
        }
    } else {
        m.Capsule(head.origin, head.Point({0, hr * 2.4, -hr * 0.4}), hr * 0.8, hr * 0.5, hide);
        for (int32_t side : {-1, 1}) {
            m.Capsule(head.Point({side * hr * 0.5, -hr * 0.2, hr * 0.6}), head.Point({side * hr * 0.9, -hr * 1.8, hr * 1.3}), hr * 0.28, 0.45, horn);
            m.Sphere(head.Point({side * hr * 0.55, hr * 0.8, hr * 0.35}), 0.5, GlowPaint(SpriteRamp::kFire, 6));
        }
    }
    // Tail.
    if (!bat) {
        // Each tail segment starts where the one before it ended, so prev must be moved on at the
        // end of every pass.
        Vec3 prev = b.Point({0, -size * 0.3, 0});
        for (int32_t k = 1; k <= 4; ++k) {
            // Neighbouring joints are a quarter wave apart, so the tail snakes from side to side,
            // and the pattern repeats every 8 frames.
            const Vec3 p = b.Point({0.15 * r * SinDeg(90.0 * k + c.frame * 45.0), -size * (0.3 + 0.22 * k), -r * 0.3 * k});
            // The taper is fitted to four segments: the start radius runs from 0.56 r down to 0.14
            // r, and a fifth would start at zero. The added 0.3 keeps the thin end from vanishing.
            m.Capsule(prev, p, r * (0.7 - 0.14 * k), r * (0.56 - 0.13 * k) + 0.3, hide);
            prev = p;
        }
        // After the loop prev holds the last joint, so the barb sits on the tip of the tail.
        if (wyvern) m.Cone(Frame3{}.Moved(prev).Pitched(-100), r * 0.5, r * 1.2, 4, horn);
        // Spines along the back.
        for (int32_t k = 0; k < 3; ++k) {
            const Vec3 base = b.Point({0, size * (0.15 - 0.2 * k), r * 0.9});
            m.Capsule(base, base + b.Direction({0, -r * 0.4, r * 0.7}), r * 0.22, 0.45, horn);
        }
    }
    // Legs: four on dragons and drakes, two on the wyvern and the bat.
    for (int32_t side : {-1, 1}) {
        // Pair 0 is the hind pair, which all of them have; pair 1 sits further forward. The foot
        // is measured from the knee, so the clutch needs to move only the knee to throw the whole
        // leg forward.
        for (int32_t pair = 0; pair < (dragon || s == "drake" ? 2 : 1); ++pair) {
            const double y = pair == 0 ? -size * 0.15 : size * 0.18;
            const Vec3 hip = b.Point({side * r * 0.7, y, -r * 0.5});
            const Vec3 knee = hip + b.Direction({side * r * 0.2, size * (0.05 + 0.15 * f.clutch), -size * 0.16});
            const Vec3 foot = knee + b.Direction({0, size * 0.08, -size * 0.12});
            m.Capsule(hip, knee, r * 0.4, r * 0.3, hide);
            m.Capsule(knee, foot, r * 0.3, r * 0.25, hide);
            m.Sphere(foot, r * 0.28, horn);
        }
    }
    // The team's harness: a collar on the neck, a girth strap and a saddle cloth.
    m.Sphere(Lerp(b.Point({0, size * 0.22, r * 0.3}), neckTop, 0.45), r * 0.72, TeamPaint(0));
    m.Capsule(b.Point({-r * 1.0, 0, 0}), b.Point({r * 1.0, 0, 0}), r * 0.62, r * 0.62, TeamPaint(1));
    if (!bat) m.Box(b.Moved({0, size * 0.02, r * 0.82}), Vec3{r * 0.85, size * 0.13, r * 0.35}, TeamPaint(0), TeamPaint(1));
    const double span = (bat ? 1.0 : dragon ? 0.9 : 0.95) * S;
    const WingLook w{span / 2, size * 0.55, true, membrane, Paint(bat ? SpriteRamp::kCharcoal : membrane.ramp, -2), bones};
    for (int32_t side : {-1, 1}) AddWing(m, b.Moved({side * r * 0.6, size * 0.12, r * 0.6}), side, w, f.beat, f.fold);
    // The shadow is taken from nine tenths of the span: at S = 40 a bat gets a radius of 10.8.
    return Shape(span * 0.9, f.altitude, size);
}

// The wings here are flat sheets hinged at the body, without an elbow, and they do not use the
// fold. In death they sink with the beat and tip over with the body.
UnitShape AddMoth(SpriteModel& m, const UnitModelContext& c) {
    const double S = c.stature * c.art.height / 100.0;
    const double size = 0.42 * S;
    const FlightPose f = FlightFor(c, 0.5 * S);
    const Frame3 b = BodyFrame(f);
    const double r = size * 0.14;
    const ModelPaint fur = Paint(SpriteRamp::kLinen, -1, ModelTexture::kFur);
    m.Capsule(b.Point({0, -size * 0.5, -r * 0.2}), b.Point({0, size * 0.2, 0}), r * 0.9, r * 1.1, fur);
    m.Sphere(b.Point({0, size * 0.32, r * 0.2}), r * 0.9, fur);
    for (int32_t side : {-1, 1}) {
        const Vec3 base = b.Point({side * r * 0.4, size * 0.38, r * 0.8});
        m.Capsule(base, base + b.Direction({side * r * 1.5, size * 0.3, r * 2.2}), 0.6, 0.5, Paint(SpriteRamp::kBone, 1));
        m.Sphere(b.Point({side * r * 0.5, size * 0.45, r * 0.3}), 0.6, GlowPaint(SpriteRamp::kTeal, 7));
    }
    // Forewings and hindwings, pale with a team-coloured eye on each.
    const double span = 1.1 * S / 2;
    for (int32_t side : {-1, 1}) {
        for (int32_t pair = 0; pair < 2; ++pair) {
            const Frame3 root = b.Moved({side * r * 0.5, pair == 0 ? size * 0.1 : -size * 0.12, r * 0.3});
            // The hind wings follow with a smaller stroke: when the forewings are at 38 degrees
            // they are at 30.4, so the two pairs separate at the ends of the beat.
            const double beat = f.beat * (pair == 0 ? 1.0 : 0.8);
            const double reach = span * (pair == 0 ? 1.0 : 0.72);
            // Shifts the outer edge forward on the forewings and back on the hind wings, as a
            // share of the body size, so the pairs fan out and do not cover each other.
            const double sweep = pair == 0 ? 0.25 : -0.55;
            auto p = [&](double u, double v) { return root.Point(Roll(Vec3{side * u, v, 0}, -side * beat)); };
            const int32_t part = m.NewPart();
            m.Polygon({p(0, size * 0.2), p(reach * 0.7, size * (0.2 + sweep)), p(reach, size * (sweep - 0.05)),
                       p(reach * 0.8, size * (sweep - 0.4)), p(reach * 0.3, -size * 0.3)},
                      pair == 0 ? Paint(SpriteRamp::kLinen, 0) : GlowPaint(SpriteRamp::kTeal, 4), part);
            const Vec3 eye = p(reach * 0.6, size * (sweep * 0.6 - 0.08));
            // A quarter-pixel offset square to the wing, turned by the same beat as the wing
            // itself, which puts the spot's centre just above the surface at any angle.
            const Vec3 lift = Roll(Vec3{0, 0, 0.25}, -side * beat);
            m.Sphere(eye + root.Direction(lift), size * (pair == 0 ? 0.12 : 0.09), TeamPaint(pair));
        }
    }
    // Span is a single wing here, so it is doubled for the full width.
    return Shape(span * 2, f.altitude, size);
}

UnitShape AddHarpy(SpriteModel& m, const UnitModelContext& c) {
    const double S = c.stature * c.art.height / 100.0;
    // The body is measured in u and the wings in S, so changing the 0.9 resizes the woman's figure
    // and leaves the wing size alone.
    const double u = S * 0.9;
    const FlightPose f = FlightFor(c, 0.32 * S);
    // The torso runs along the up axis, unlike the birds' level bodies, so pitch makes it lean
    // forward. On the strike frame the angles add up to 28 + 15 + 14 = 57 degrees.
    const Frame3 b = BodyFrame(f).Pitched(-15 - f.pitch * 0.5);
    const ModelPaint skin = Paint(SpriteRamp::kTan, 0);
    const ModelPaint feathers = Paint(SpriteRamp::kFur, 0, ModelTexture::kFur);
    // Torso with a team breastband, a woman's head with wild hair.
    m.Capsule(b.Point({0, 0, 0}), b.Point({0, 0.01 * u, 0.26 * u}), 0.08 * u, 0.085 * u, skin);
    m.Capsule(b.Point({-0.07 * u, 0.02 * u, 0.2 * u}), b.Point({0.07 * u, 0.02 * u, 0.2 * u}), 0.07 * u, 0.07 * u, TeamPaint(0));
    m.Capsule(b.Point({-0.07 * u, 0, 0.02 * u}), b.Point({0.07 * u, 0, 0.02 * u}), 0.085 * u, 0.085 * u, feathers);
    const Vec3 head = b.Point({0, 0.02 * u, 0.4 * u});
    m.Sphere(head, 0.09 * u, skin);
    // The hair is a larger ball than the head but set back, so its front reaches 0.08 u and the
    // face, at 0.09 u, shows through. Making it bigger or moving it forward would cover the face.
    m.Sphere(head + b.Direction({0, -0.02 * u, 0.02 * u}), 0.1 * u, Paint(SpriteRamp::kCharcoal, 1, ModelTexture::kFur));
    m.Capsule(head + b.Direction({0, -0.04 * u, 0}), b.Point({0, -0.1 * u, 0.2 * u}), 0.08 * u, 0.05 * u,
              Paint(SpriteRamp::kCharcoal, 1, ModelTexture::kFur));
    for (int32_t side : {-1, 1}) m.Sphere(head + b.Direction({side * 0.035 * u, 0.085 * u, 0.005 * u}), 0.5, GlowPaint(SpriteRamp::kRose, 6));
    // Bird legs with talons.
    for (int32_t side : {-1, 1}) {
        const Vec3 hip = b.Point({side * 0.06 * u, 0, -0.02 * u});
        // The knee goes forward and the foot comes back under it, which gives the bird-like joint.
        // A full clutch doubles the knee's reach from 0.1 u to 0.2 u.
        const Vec3 knee = hip + b.Direction({side * 0.02 * u, 0.1 * u + 0.1 * u * f.clutch, -0.12 * u});
        const Vec3 foot = knee + b.Direction({0, -0.05 * u, -0.14 * u});
        m.Capsule(hip, knee, 0.05 * u, 0.035 * u, feathers);
        m.Capsule(knee, foot, 0.025 * u, 0.02 * u, Paint(SpriteRamp::kBronze, 1));
        m.Capsule(foot, foot + b.Direction({0, 0.06 * u, -0.01 * u}), 0.02 * u, 0.45, Paint(SpriteRamp::kBone, 1));
    }
    const WingLook w{0.5 * S, 0.3 * S, false, feathers, Paint(SpriteRamp::kCharcoal, 1), feathers};
    for (int32_t side : {-1, 1}) AddWing(m, b.Moved({side * 0.08 * u, 0, 0.24 * u}), side, w, f.beat, f.fold);
    return Shape(S, f.altitude, 0.5 * S);
}

UnitShape AddPegasus(SpriteModel& m, const UnitModelContext& c) {
    const double S = c.stature * c.art.height / 100.0;
    QuadrupedLook q;
    q.species = "pegasus";
    q.length = 0.82 * S;
    q.height = 0.46 * S;
    q.girth = 0.16 * S;
    q.coat = Paint(SpriteRamp::kLinen, 1);
    q.mane = Paint(SpriteRamp::kTeal, 2, ModelTexture::kFur);
    q.hoof = Paint(SpriteRamp::kBronze, 1);
    const FlightPose f = FlightFor(c, 0.3 * S);
    // In the air the legs gallop, tucked; a dead pegasus lies on the ground.
    UnitModelContext gallop = c;
    // Only the copy given to AddQuadruped is switched to the walk action. FlightFor has already
    // read the real action, so the wings still follow it, and attack and death keep their own leg
    // poses.
    if (c.action == 0 || c.action == 4 || c.action == 6 || c.action == 7) gallop.action = 1;
    // A dying pegasus is lowered to a fifth of the falling height at once, and from 2 pixels to
    // 0.4 at the end, since the horse's body has to rest on the ground.
    q.lift = c.action == 3 ? f.altitude * 0.2 : f.altitude;
    // The wings hang from the returned back frame, so they follow whatever the horse's body does.
    // Of the flight pose only height, beat and fold are used here.
    const Frame3 back = AddQuadruped(m, q, gallop);
    const WingLook w{0.42 * S, 0.28 * S, false, Paint(SpriteRamp::kLinen, 1), Paint(SpriteRamp::kLinen, -1), Paint(SpriteRamp::kLinen, 0)};
    for (int32_t side : {-1, 1}) AddWing(m, back.Moved({side * q.girth * 0.7, q.length * 0.18, 0}), side, w, f.beat, f.fold);
    return Shape(S, q.lift, 0.5 * S);
}

}  // namespace

// The bird builder is the fallback, so a flier with an unlisted species still gets a model.
UnitShape AddFlier(SpriteModel& model, const UnitModelContext& context) {
    const std::string& s = context.art.species;
    if (s == "bat" || s == "drake" || s == "wyvern" || s == "dragon") return AddWyrm(model, context);
    if (s == "moth") return AddMoth(model, context);
    if (s == "harpy") return AddHarpy(model, context);
    if (s == "pegasus") return AddPegasus(model, context);
    return AddBird(model, context);
}
