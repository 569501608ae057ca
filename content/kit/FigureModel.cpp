/*
 * Builds a posed humanoid out of capsules, spheres, quads and prisms, sized in fractions of the
 * figure's stature. FigureLookOf first merges race and unit art into a FigureLook; AddFigure then
 * turns that look and a FigurePose into geometry in the caller's SpriteModel. It fixes the pelvis
 * height and fall, derives a leaning torso frame, and draws legs, trunk, cloth and cloak. The arms
 * are solved next, because weapon, offhand and spell light hang on the final hand positions.
 * FigureCrown estimates the top of the head from the same proportions without a pose.
 */
#include "content/kit/FigureModel.h"

#include <algorithm>
#include <cmath>

namespace {

// Body proportions in statures.
constexpr double kThigh = 0.245;
// Thigh and shin together make a leg of 0.47 statures before look.legs scales it. Pelvis height,
// robe length, cloak length and FigureCrown all use that sum, so a change here moves them
// together.
constexpr double kShin = 0.225;
constexpr double kShoulderHeight = 0.30;   // above the pelvis
// Half widths are measured from the spine and multiplied by girth where they are used, so a stout
// figure gets wider without getting taller.
constexpr double kShoulderHalf = 0.145;
constexpr double kHipHalf = 0.068;
// The arm bones sum to 0.34 statures, which limits how far a posed hand can get from its shoulder
// before SolveJoint pulls it back.
constexpr double kUpperArm = 0.175;
constexpr double kForearm = 0.165;
constexpr double kHeadRadius = 0.1;

double Sin(double d) { return SinDeg(d); }
double Cos(double d) { return CosDeg(d); }

// The elbow (or knee) of a two-bone limb from root to the reachable point nearest target,
// bending toward pole.
Vec3 SolveJoint(Vec3 root, Vec3& target, double upper, double lower, Vec3 pole) {
    // The joint comes from the triangle formed by the two bones and the line from root to target.
    // The caller's target is overwritten with the point the limb really reaches, so code that
    // draws the hand must read it after this call.
    Vec3 toward = target - root;
    double distance = Length(toward);
    // Stopping just short of full stretch keeps the triangle from collapsing, so the limb always
    // has a slight bend to orient.
    const double reach = upper + lower - 1e-3;
    if (distance < 1e-6) {
        toward = {0, 0, -1};
        distance = 1e-6;
    }
    const Vec3 dir = toward * (1.0 / distance);
    // Besides the far limit there is a near one: two bones of unequal length cannot fold closer
    // than their difference.
    distance = std::clamp(distance, std::fabs(upper - lower) + 1e-3, reach);
    target = root + dir * distance;
    // Law of cosines: along is the distance from root to the foot of the joint's perpendicular,
    // and out is the height of the joint off that line. Bones of 0.175 and 0.165 with the hand 0.3
    // away give along = 0.0934 / 0.6 = 0.156 and out = 0.080.
    const double along = (upper * upper - lower * lower + distance * distance) / (2 * distance);
    // Rounding can push the difference slightly below zero, and the max keeps the square root from
    // returning NaN.
    const double out = std::sqrt(std::max(0.0, upper * upper - along * along));
    // Removing the part of pole that runs along the limb leaves the sideways direction in which
    // the joint bends.
    Vec3 side = pole - dir * Dot(pole, dir);
    // A pole parallel to the limb leaves nothing sideways, so a direction perpendicular to both
    // the limb and the x axis is used instead.
    if (Length(side) < 1e-6) side = Cross(dir, {1, 0, 0});
    return root + dir * along + Normalized(side) * out;
}

// Only skeletons count. Zombies and ghouls keep skin and clothing, and FigureLookOf just gives
// them another skin ramp.
bool IsUndeadBody(const FigureLook& look) { return look.species == "skeleton"; }

// AddFigure fills two of these: one with the true pelvis frame for AddLegs, and a copy whose frame
// also has twist and lean for AddTorso.
struct Body {
    Frame3 pelvis;   // torso frame: origin at the pelvis, up the spine
    double unit;     // pixels per stature
    // A factor on widths and radii, with 1.0 as neutral. Bone lengths do not use it.
    double girth;
};

// Limb paint: bare skin, bone, or the clothing and armour over it.
ModelPaint SkinPaint(const FigureLook& look) {
    // Species is tested before look.skin, so the race's skin ramp has no effect on skeletons and
    // treants.
    if (IsUndeadBody(look)) return Paint(SpriteRamp::kBone, 0);
    if (look.species == "treant") return Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks);
    return Paint(look.skin, 0);
}

// Paints the arms and is also the starting paint of the trunk in AddTorso. Skeletons and treants
// return first, so armour does not recolour their limbs. An armour name not listed here, such as
// tunic, ends at the plain cloth colour.
ModelPaint SleevePaint(const FigureLook& look) {
    if (IsUndeadBody(look) || look.species == "treant") return SkinPaint(look);
    if (look.armour == "mail") return Metal(look.metal, 0, ModelTexture::kMail);
    if (look.armour == "plate") return Metal(look.metal, 0, ModelTexture::kBands);
    if (look.armour == "robe") return Paint(look.cloth, 0);
    // These three leave the arms bare; for fur and bone, AddTorso covers the chest separately.
    if (look.armour == "fur" || look.armour == "none" || look.armour == "bone") return SkinPaint(look);
    if (look.armour == "rags") return Paint(SpriteRamp::kCharcoal, 1);
    if (look.armour == "leather") return Paint(look.trim, 0);
    return Paint(look.cloth, 0);
}

// Also used for the hip capsule in AddTorso, so trousers run on into the trunk. Robe, tunic,
// leather, rags and bone reach the last return and get the trim colour.
ModelPaint LegPaint(const FigureLook& look) {
    if (IsUndeadBody(look) || look.species == "treant") return SkinPaint(look);
    if (look.armour == "plate") return Metal(look.metal, 0, ModelTexture::kBands);
    if (look.armour == "mail") return Metal(look.metal, -1, ModelTexture::kMail);
    if (look.armour == "fur" || look.armour == "none") return look.species == "minotaur" ? Paint(look.skin, 0, ModelTexture::kFur)
                                                                                          : Paint(look.trim, 0);
    return Paint(look.trim, -1);
}

// Builds each leg as a chain from hip to knee to ankle to toe, each direction turned from straight
// down or straight ahead in the pelvis frame. The frame must already include height and fall,
// since nothing here looks for the ground.
void AddLegs(SpriteModel& model, const FigureLook& look, const FigurePose& pose, const Body& body) {
    const double u = body.unit;
    // Scales the bone lengths only; the radii below come from stature and girth, so short legs
    // look stocky.
    const double legScale = look.legs;
    // The same species list, with the same shin radii, is repeated in AddFigure to work out how
    // high the ankles stand. Changing one alone would make the feet float or sink.
    const bool bulky = look.species == "ogre" || look.species == "troll" || look.species == "minotaur" ||
                       look.species == "ettin";
    const double thighR = (bulky ? 0.07 : 0.052) * u * body.girth;
    const double shinR = (bulky ? 0.06 : 0.044) * u * body.girth;
    const ModelPaint legPaint = LegPaint(look);
    const ModelPaint bootPaint = look.armour == "plate" ? Metal(look.metal, -1)
                                 : IsUndeadBody(look)    ? Paint(SpriteRamp::kBone, -1)
                                 : look.species == "minotaur" || look.species == "treant"
                                     ? Paint(SpriteRamp::kCharcoal, 1)
                                     : Paint(SpriteRamp::kLeather, -1);
    // -1 is the left leg and 1 the right; multiplying by side mirrors the hip offset and the
    // spread.
    for (int32_t side : {-1, 1}) {
        const double swing = side > 0 ? pose.legSwingR : pose.legSwingL;
        const double knee = side > 0 ? pose.kneeR : pose.kneeL;
        const Vec3 hip = body.pelvis.Point(Vec3{side * kHipHalf * body.girth, 0, -0.02} * u);
        Vec3 thighDir = Roll(Pitch({0, 0, -1}, swing), -side * pose.legSpread);
        // The knee angle is taken off the thigh's swing, so a swing of 20 with a knee of 30 leaves
        // the shin at -10. The shin takes half the spread, which brings the feet back toward the
        // body's midline.
        Vec3 shinDir = Roll(Pitch({0, 0, -1}, swing - knee), -side * pose.legSpread * 0.5);
        // Seated legs replace both directions computed above, so legSpread has no effect and the
        // swing only adds a small movement around the fixed riding angles.
        if (look.seated) {
            // Astride: thighs forward and apart, shins down the mount's flanks.
            thighDir = Roll(Pitch({0, 0, -1}, 55 + swing), -side * 32);
            shinDir = Roll(Pitch({0, 0, -1}, 5 + swing * 0.5), -side * 14);
        }
        // Leg directions are in the pelvis frame (which leans with the fall, not with the torso).
        const Vec3 kneeAt = hip + body.pelvis.Direction(thighDir) * (kThigh * legScale * u);
        const Vec3 ankle = kneeAt + body.pelvis.Direction(shinDir) * (kShin * legScale * u);
        // These species have no visible legs, and skipping here draws neither boots nor knee
        // guards. AddFigure still allows for a leg's length when it sets their height.
        if (look.species == "ghost" || look.species == "avatar") continue;
        model.Capsule(hip, kneeAt, thighR, thighR * 0.9, legPaint);
        model.Capsule(kneeAt, ankle, shinR, shinR * 0.85, legPaint);
        if (look.armour == "plate") model.Sphere(kneeAt, thighR * 1.05, Metal(look.metal, 1));
        // The foot starts from straight ahead and follows the shin, with 10 degrees added: swing
        // 20 and knee 30 give 20 - 30 + 10 = 0, a level foot.
        const Vec3 toe = ankle + body.pelvis.Direction(Pitch({0, 1, 0}, swing - knee + 10)) * (0.07 * u);
        model.Capsule(ankle, toe, shinR * 1.05, shinR * 0.8, bootPaint);
    }
}

// A tabard, sash or loincloth in the team colour: every figure carries one, and a team sash
// round the waist that shows from every side.
void AddTeamCloth(SpriteModel& model, const FigureLook& look, const Body& body, double chestR, double chestTop) {
    // The body passed in is the torso copy, so the cloth twists and leans with the chest and not
    // with the legs.
    const double u = body.unit;
    const Frame3& t = body.pelvis;
    const ModelPaint team = TeamPaint(0);
    const double half = kShoulderHalf * body.girth * 0.72 * u;
    // Slightly more than the chest radius, so the flat cloth lies outside the trunk and is not
    // swallowed by it.
    const double depth = chestR + 0.012 * u;
    // Must match the belly factors in AddTorso. The waist sash has radius 0.9 * belly against the
    // trunk's 0.85 * belly; without the factor an ogre's stomach, at 0.85 * 1.45 = 1.23 chest
    // radii, would hide it.
    const double belly = look.species == "ogre" ? 1.45 : look.species == "ettin" ? 1.2 : 1.0;
    model.Capsule(t.Point({-kHipHalf * body.girth * u * 1.1, 0, 0.05 * u}), t.Point({kHipHalf * body.girth * u * 1.1, 0, 0.05 * u}),
                  chestR * 0.9 * belly, chestR * 0.9 * belly, TeamPaint(-1));
    if (look.armour == "mail" || look.armour == "plate" || look.armour == "tunic" || look.armour == "leather" ||
        look.armour == "rags") {
        // A tabard front and back, from the chest to the thighs.
        const double top = chestTop - 0.03 * u;
        // Tunics and rags get a shorter tabard, ending 0.10 statures below the pelvis where the
        // others end at 0.16.
        const double bottom = look.armour == "tunic" || look.armour == "rags" ? -0.1 * u : -0.16 * u;
        const int32_t part = model.NewPart();
        // Positive y is the front of the body, so flipping the sign of depth repeats the panel on
        // the back.
        for (double face : {1.0, -1.0}) {
            model.Quad(t.Point({-half, face * depth, top}), t.Point({half, face * depth, top}),
                       t.Point({half * 0.85, face * depth * 0.9, bottom}), t.Point({-half * 0.85, face * depth * 0.9, bottom}),
                       team, part);
        }
        // A strap running diagonally across the chest from the left shoulder to the right hip,
        // worn by leather wearers even without the sash extra.
        if (look.Has("sash") || look.armour == "leather") {
            model.Capsule(t.Point({-half * 1.1, depth * 0.6, top}), t.Point({half * 1.1, depth * 0.6, 0.02 * u}),
                          0.03 * u, 0.03 * u, Paint(look.trim, -1));
        }
        // The clothing cases exclude one another; falling through would add the bare-chest sash
        // and loincloth on top of the tabard.
        return;
    }
    if (look.armour == "robe") {
        // A mantle over the shoulders; the robe's own colour shows below it.
        model.Capsule(t.Point({-half * 1.2, 0, chestTop - 0.01 * u}), t.Point({half * 1.2, 0, chestTop - 0.01 * u}),
                      chestR * 0.95, chestR * 0.95, team);
        return;
    }
    // Bare, fur or bone: a broad sash across the chest and a loincloth.
    model.Capsule(t.Point({-half * 1.15, depth * 0.55, chestTop - 0.01 * u}), t.Point({half * 1.0, depth * 0.55, 0.03 * u}),
                  0.05 * u, 0.05 * u, team);
    // The same diagonal again on the back, so the team colour can be seen from behind as well.
    model.Capsule(t.Point({-half * 1.15, -depth * 0.55, chestTop - 0.01 * u}),
                  t.Point({half * 1.0, -depth * 0.55, 0.03 * u}), 0.05 * u, 0.05 * u, team);
    const int32_t part = model.NewPart();
    for (double face : {1.0, -1.0}) {
        model.Quad(t.Point({-half * 0.7, face * depth * 0.85, -0.01 * u}), t.Point({half * 0.7, face * depth * 0.85, -0.01 * u}),
                   t.Point({half * 0.5, face * depth * 0.95, -0.2 * u}), t.Point({-half * 0.5, face * depth * 0.95, -0.2 * u}),
                   team, part);
    }
}

// Hangs the cloak from the shoulders in the torso frame as one panel or two, then rounds off the
// shoulder line. A cloak name other than none, cape or furcloak gets the wearer's cloth colour.
void AddCloak(SpriteModel& model, const FigureLook& look, const FigurePose& pose, const Body& body, double chestR) {
    if (look.cloak == "none") return;
    const double u = body.unit;
    const Frame3& t = body.pelvis;
    const ModelPaint paint = look.cloak == "cape"       ? TeamPaint(-1)
                             : look.cloak == "furcloak" ? Paint(SpriteRamp::kFur, 0, ModelTexture::kFur)
                                                        : Paint(look.cloth, -1);
    const double half = kShoulderHalf * body.girth * u;
    // Behind the chest by its radius plus a small gap, so the panel clears the trunk.
    const double back = -(chestR + 0.03 * u);
    const double top = kShoulderHeight * u;
    // The lower edge sways with the left leg: a swing of 20 adds 0.03 statures to the resting
    // 0.06.
    const double flare = 0.06 * u + pose.legSwingL * 0.0015 * u;
    // Down to the calves, whatever the leg length.
    const double bottom = look.seated ? -0.05 * u : -((kThigh + kShin) * look.legs - 0.1) * u;
    const int32_t part = model.NewPart();
    // A cloak of the wearer's own colours is hemmed in the team's.
    const double hem = look.cloak == "cape" ? bottom : bottom + (top - bottom) * 0.3;
    // The ratio (top - hem) / (top - bottom) says how far down this panel ends. A cape gives 1 and
    // reaches full width and flare. Other cloaks give 0.7: with legs of 1.0 the top is 0.30, the
    // bottom -0.37 and the hem -0.169, where the panel is 1.175 times its shoulder width.
    model.Quad(t.Point({-half, back, top}), t.Point({half, back, top}),
               t.Point({half * (1 + 0.25 * (top - hem) / (top - bottom)), back - flare * (top - hem) / (top - bottom), hem}),
               t.Point({-half * (1 + 0.25 * (top - hem) / (top - bottom)), back - flare * (top - hem) / (top - bottom), hem}), paint, part);
    if (look.cloak != "cape") {
        // The top corners repeat the lower corners of the panel above, so the two meet without a
        // gap. Change the widening or flare in both calls.
        model.Quad(t.Point({-half * (1 + 0.25 * (top - hem) / (top - bottom)), back - flare * (top - hem) / (top - bottom), hem}),
                   t.Point({half * (1 + 0.25 * (top - hem) / (top - bottom)), back - flare * (top - hem) / (top - bottom), hem}),
                   t.Point({half * 1.25, back - flare, bottom}), t.Point({-half * 1.25, back - flare, bottom}), TeamPaint(0), part);
    }
    model.Capsule(t.Point({-half, back * 0.6, top}), t.Point({half, back * 0.6, top}), 0.045 * u, 0.045 * u, paint, part);
    if (look.cloak == "furcloak") {
        model.Capsule(t.Point({-half * 1.1, -0.01 * u, top + 0.01 * u}), t.Point({half * 1.1, -0.01 * u, top + 0.01 * u}),
                      0.07 * u, 0.07 * u, Paint(SpriteRamp::kFur, 1, ModelTexture::kFur));
    }
}

// Expects the twisted and leaning torso frame in body.pelvis. Trunk and worn extras come first,
// then the team cloth, quiver and cloak, which take their depth from chestR so that they sit
// outside the trunk.
void AddTorso(SpriteModel& model, const FigureLook& look, const FigurePose& pose, const Body& body) {
    const double u = body.unit;
    const Frame3& t = body.pelvis;
    const double g = body.girth;
    // Girth enters by its square root, so the chest deepens more slowly than the shoulders widen:
    // a girth of 1.44 makes the chest 1.2 times as deep.
    const double chestR = 0.085 * u * std::sqrt(g) * (look.species == "ogre" ? 1.3 : 1.0);
    const double chestTop = kShoulderHeight * u - 0.02 * u;
    const Vec3 waist = t.Point({0, 0, 0.06 * u});
    const Vec3 chest = t.Point({0, 0.005 * u, chestTop - chestR * 0.5});
    // Skeletons skip the whole armour branch, so pauldrons, spikes, belt, collar and chains do not
    // show on them. Team cloth, quiver and cloak come after the branch and still do.
    if (look.species == "skeleton") {
        // Spine, ribs and pelvis.
        model.Capsule(t.Point({0, -0.02 * u, 0}), t.Point({0, -0.02 * u, chestTop}), 0.03 * u, 0.03 * u,
                      Paint(SpriteRamp::kBone, -1));
        // Ribs get lower and narrower: with chestTop at 0.28 statures they lie at 0.24, 0.185 and
        // 0.13, with half widths 0.1, 0.088 and 0.076 times girth.
        for (int32_t rib = 0; rib < 3; ++rib) {
            const double z = chestTop - (0.04 + rib * 0.055) * u;
            const double r = (0.1 - rib * 0.012) * u * g;
            model.Capsule(t.Point({-r, 0.02 * u, z}), t.Point({r, 0.02 * u, z}), 0.026 * u, 0.026 * u,
                          Paint(SpriteRamp::kBone, 1));
        }
        model.Capsule(t.Point({-kHipHalf * g * u, 0, 0}), t.Point({kHipHalf * g * u, 0, 0}), 0.04 * u, 0.04 * u,
                      Paint(SpriteRamp::kBone, 0));
    } else {
        // Later lines override earlier ones, so their order decides: a treant stays wooden
        // whatever its armour, because its test follows the armour tests.
        ModelPaint body_ = SleevePaint(look);
        if (look.armour == "tunic") body_ = Paint(look.cloth, 0);
        if (look.armour == "fur") body_ = Paint(SpriteRamp::kFur, 0, ModelTexture::kFur);
        if (look.armour == "bone") body_ = Paint(SpriteRamp::kBone, 0, ModelTexture::kBands);
        if (look.species == "treant") body_ = Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks);
        if (look.species == "minotaur" && look.armour == "none") body_ = Paint(look.skin, 0, ModelTexture::kFur);
        const double belly = look.species == "ogre" ? 1.45 : look.species == "ettin" ? 1.2 : 1.0;
        const int32_t part = model.NewPart();
        model.Capsule(waist, chest, chestR * 0.85 * belly, chestR, body_, part);
        model.Capsule(t.Point({-kShoulderHalf * g * u * 0.8, 0, chestTop - chestR * 0.35}),
                      t.Point({kShoulderHalf * g * u * 0.8, 0, chestTop - chestR * 0.35}), chestR * 0.75, chestR * 0.75,
                      body_, part);
        model.Capsule(t.Point({-kHipHalf * g * u, 0, 0}), t.Point({kHipHalf * g * u, 0, 0}), chestR * 0.78 * belly,
                      chestR * 0.78 * belly, LegPaint(look), part);
        if (look.armour == "robe") {
            // The robe falls from the waist to the ankles, wider at the hem.
            const double drop = ((kThigh + kShin) * look.legs - 0.03) * u;
            // The frame slides down along the torso's own axis, so the skirt tilts with a leaning
            // wearer.
            Frame3 hem = t.Moved({0, 0, -drop});
            // The prism stands on the hem and rises by drop plus 0.06 statures, which brings its
            // top to the height of the waist point. It narrows from the hem radius to just under
            // the chest radius.
            model.Prism(hem, 0.13 * u * g, drop + 0.06 * u, 10, Paint(look.cloth, -1), Paint(look.cloth, 0), -1, chestR * 0.95);
            // The trim band is a little wider than the robe at the hem, so it shows on the
            // outside.
            model.Prism(hem, 0.135 * u * g, 0.05 * u, 10, Paint(look.trim, 0), Paint(look.trim, 0), -1, 0.131 * u * g);
        }
        if (look.armour == "mail" || look.armour == "plate" || look.armour == "leather") {
            model.Capsule(t.Point({-kHipHalf * g * u * 1.1, 0, 0.03 * u}), t.Point({kHipHalf * g * u * 1.1, 0, 0.03 * u}),
                          chestR * 0.86, chestR * 0.86, Paint(SpriteRamp::kLeather, -1));
        }
        // Plate brings its own shoulder guards, and other armour shows them only with the extra.
        if (look.armour == "plate" || look.Has("pauldrons")) {
            for (int32_t side : {-1, 1}) {
                model.Sphere(t.Point({side * kShoulderHalf * g * u, 0, kShoulderHeight * u}), 0.07 * u * std::sqrt(g),
                             Metal(look.metal, 1));
            }
        }
        if (look.armour == "fur" || look.species == "minotaur") {
            model.Capsule(t.Point({-kShoulderHalf * g * u * 0.7, -0.01 * u, kShoulderHeight * u}),
                          t.Point({kShoulderHalf * g * u * 0.7, -0.01 * u, kShoulderHeight * u}), 0.06 * u, 0.06 * u,
                          Paint(SpriteRamp::kFur, 1, ModelTexture::kFur));
        }
        if (look.Has("spikes")) {
            for (int32_t side : {-1, 1}) {
                const Vec3 s = t.Point({side * kShoulderHalf * g * u, 0, kShoulderHeight * u + 0.03 * u});
                // Each spike tapers from 0.025 to 0.004 statures and tilts outward on its own
                // side.
                model.Capsule(s, s + t.Direction({side * 0.06, 0, 0.08}) * u, 0.025 * u, 0.004 * u, Paint(SpriteRamp::kBone, 1));
            }
        }
        if (look.Has("belt")) {
            // A pouch and a buckle on the sash.
            model.Sphere(t.Point({kHipHalf * g * u * 1.2, chestR * 0.4, -0.01 * u}), 0.045 * u, Paint(SpriteRamp::kLeather, 1));
            // The buckle keeps a radius of at least 0.6 pixels, which takes effect below a stature
            // of 24, where 0.025 * u would be smaller.
            model.Sphere(t.Point({0, chestR * 0.95, 0.05 * u}), std::max(0.6, 0.025 * u), Metal(SpriteRamp::kBronze, 1));
        }
        if (look.Has("collar")) {
            model.Capsule(t.Point({-0.07 * u, 0, kShoulderHeight * u}), t.Point({0.07 * u, 0, kShoulderHeight * u}), 0.05 * u, 0.05 * u,
                          Metal(SpriteRamp::kIron, -1));
        }
        if (look.Has("chains")) {
            model.Capsule(t.Point({-0.1 * u, chestR, chestTop}), t.Point({0.1 * u, chestR, 0.1 * u}), 0.018 * u, 0.018 * u,
                          Metal(SpriteRamp::kIron, -1));
        }
    }
    // Treants are left out here because the next block gives them their own team sash, front and
    // back.
    if (look.species != "treant") AddTeamCloth(model, look, body, chestR, chestTop);
    if (look.species == "treant") {
        // Bark with a team-coloured sash of woven leaves.
        model.Capsule(t.Point({-0.14 * u, chestR, chestTop}), t.Point({0.12 * u, chestR, 0.02 * u}), 0.05 * u, 0.05 * u,
                      TeamPaint(0));
        model.Capsule(t.Point({-0.14 * u, -chestR, chestTop}), t.Point({0.12 * u, -chestR, 0.02 * u}), 0.05 * u,
                      0.05 * u, TeamPaint(0));
    }
    // Slung across the back from above the right shoulder to the left of the waist; the three
    // shafts start at its upper end a.
    if (look.Has("quiver")) {
        const Vec3 a = t.Point({0.06 * u, -chestR - 0.02 * u, chestTop + 0.06 * u});
        const Vec3 b = t.Point({-0.06 * u, -chestR - 0.02 * u, 0.04 * u});
        model.Capsule(a, b, 0.04 * u, 0.035 * u, Paint(SpriteRamp::kLeather, 0));
        for (int32_t i = -1; i <= 1; ++i) {
            model.Capsule(a + t.Direction({i * 0.02, 0, 0}) * u, a + t.Direction({i * 0.02 + 0.02, 0, 0.06}) * u,
                          0.012 * u, 0.012 * u, Paint(SpriteRamp::kLinen, 1));
        }
    }
    AddCloak(model, look, pose, body, chestR);
}

}  // namespace

// Expected height of the head's top above the figure's base, from the look alone. With legs and
// headSize at 1.0 a standing figure gives 0.52 + 0.52 = 1.04 statures, so 20.8 pixels at a stature
// of 20; a seated one counts from the saddle and gives 0.52. Hover is a fixed allowance per
// species, not the pose's value.
double FigureCrown(const FigureLook& look) {
    const double hip = look.seated ? 0 : ((kThigh + kShin) * look.legs + 0.05) * look.stature;
    const double hover = look.species == "sprite" ? 0.3 : look.species == "ghost" || look.species == "avatar" ? 0.08 : 0;
    return hip + (kShoulderHeight + 0.02 + 2 * kHeadRadius * look.headSize + hover) * look.stature;
}

// Settings are applied in layers: FigureLook defaults, then race, then unit, then fixed species
// traits. Each later layer replaces the earlier one, so the order matters. A null race is allowed
// and leaves the defaults in place.
FigureLook FigureLookOf(const RaceArt* race, const UnitArt& unit, double baseStature) {
    FigureLook look;
    if (race != nullptr) {
        look.skin = race->skin;
        look.hair = race->hair;
        look.cloth = race->cloth;
        look.trim = race->trim;
        look.metal = race->metal;
        look.accent = race->accent;
        look.hairStyle = race->hairStyle;
        look.beard = race->beard;
        look.ears = race->ears;
        look.face = race->face;
        look.eyes = race->eyes;
        // Art values are percentages, so 100 means no change.
        look.girth = race->build / 100.0;
        look.legs = race->legs / 100.0;
        look.headSize = race->headSize / 100.0;
        baseStature *= race->height / 100.0;
    }
    look.species = unit.species;
    // Race and unit heights multiply: a base of 20 with a race at 110 and a unit at 120 gives 20 *
    // 1.1 * 1.2 = 26.4. Girth combines in the same way on the next line.
    look.stature = baseStature * unit.height / 100.0;
    look.girth *= unit.build / 100.0;
    look.head = unit.head;
    look.weapon = unit.weapon;
    look.offhand = unit.offhand;
    look.armour = unit.armour;
    look.cloak = unit.cloak;
    look.extras = unit.extras;
    // A unit without its own cloth keeps the colour from the race.
    if (unit.hasCloth) look.cloth = unit.cloth;
    // Only the head features need overriding here, since SkinPaint picks bone from the species and
    // ignores look.skin.
    if (look.species == "skeleton") {
        look.hairStyle = "none";
        look.beard = "none";
        look.face = "skull";
        look.ears = "none";
        look.eyes = "glow";
    }
    // Beard, ears and face still come from the race, so the undead of different races differ.
    if (look.species == "zombie" || look.species == "ghoul") {
        look.skin = look.species == "zombie" ? SpriteRamp::kMoss : SpriteRamp::kAsh;
        look.hairStyle = look.species == "zombie" ? "short" : "none";
        look.eyes = "glow";
    }
    if (look.species == "minotaur") {
        look.face = "bull";
        look.ears = "bull";
        look.skin = SpriteRamp::kFur;
        look.hairStyle = "none";
        look.beard = "none";
    }
    // Three large species share one block, with nested choices for hair, skin and face; the
    // pointed ears and missing beard apply to all three.
    if (look.species == "troll" || look.species == "ogre" || look.species == "ettin") {
        look.hairStyle = look.species == "troll" ? "topknot" : "none";
        look.beard = "none";
        look.skin = look.species == "troll" ? SpriteRamp::kMoss : look.species == "ettin" ? SpriteRamp::kTan
                                                                                           : SpriteRamp::kOrcSkin;
        look.face = look.species == "ettin" ? "plain" : "tusks";
        look.ears = "pointed";
    }
    if (look.species == "treant") {
        look.face = "plain";
        look.hairStyle = "none";
        look.beard = "none";
        look.ears = "none";
        look.eyes = "glow";
    }
    return look;
}

// Adds the whole figure to model, standing on or seated at the origin of base. The pose gives hand
// positions in statures within the torso frame and angles in degrees.
void AddFigure(SpriteModel& model, const FigureLook& look, const FigurePose& pose, const Frame3& base) {
    const double u = look.stature;
    const double g = look.girth;
    // The identity frame is a placeholder until the pelvis is known, and it must be replaced
    // before any part is drawn.
    Body body{Frame3{}, u, g};

    // Where the pelvis stands: the lower foot of the straight-legged figure touches the ground.
    double hipZ = 0;
    // A rider's pelvis sits exactly at the base origin, so bob and hover do not apply.
    if (!look.seated) {
        const double legLength = (kThigh + kShin) * look.legs;
        // Vertical reach of a bent leg in statures. With legs of 1.0, a swing of 30 and a knee of
        // 40 it is 0.245 * cos 30 + 0.225 * cos 10 = 0.434, against 0.47 for a straight leg.
        auto legDrop = [&](double swing, double knee) {
            const Vec3 thigh = Pitch({0, 0, -1}, swing) * (kThigh * look.legs);
            const Vec3 shin = Pitch({0, 0, -1}, swing - knee) * (kShin * look.legs);
            return -(thigh.z + shin.z);
        };
        // The soles touch the ground: the ankles stand a boot's radius up.
        const bool bulky = look.species == "ogre" || look.species == "troll" || look.species == "minotaur" ||
                           look.species == "ettin";
        // Equals the ankle radius of the boot in AddLegs, shinR * 1.05, but in statures because u
        // is multiplied in on the next line.
        const double boot = (bulky ? 0.06 : 0.044) * g * 1.05;
        // The longer reach wins, so the planted foot carries the body while the other lifts.
        // Straight legs at girth 1 give 0.47 + 0.0462 + 0.01 = 0.526 statures.
        hipZ = (std::max(legDrop(pose.legSwingL, pose.kneeL), legDrop(pose.legSwingR, pose.kneeR)) + boot + 0.01) * u;
        // With no legs drawn, the height must not dip with the stride, so the full leg length is
        // used whatever the swing.
        if (look.species == "ghost" || look.species == "avatar") hipZ = (legLength + boot) * u;
        hipZ += (pose.bob + pose.hover) * u;
    }
    Frame3 local;
    local.origin = {0, 0, hipZ};
    if (pose.fall > 0) {
        // Falling: the body turns about the pelvis, which sinks until the figure lies on the ground.
        const double f = std::min(pose.fall, 90.0);
        local = pose.fallSide == 0 ? Frame3{}.Pitched(f) : Frame3{}.Rolled(-f);
        // Height blends linearly from hipZ to 0.09 statures: a pelvis at 0.52 is at 0.305 when
        // fall reaches 45. Capping f at 90 keeps it from sinking further.
        local.origin = {0, 0, hipZ + (0.09 * u - hipZ) * f / 90.0};
    }
    const Frame3 pelvis = base.Compose(local);
    // Twist and lean go into the torso frame only, so the upper body can turn while the legs keep
    // their stance.
    const Frame3 torso = pelvis.Yawed(pose.twist).Pitched(-pose.lean);
    body.pelvis = pelvis;

    AddLegs(model, look, pose, body);
    Body upper = body;
    upper.pelvis = torso;
    AddTorso(model, look, pose, upper);

    // Arms.
    GearContext gear{model, look, pose, u};
    const double armR = (look.species == "ogre" || look.species == "troll" ? 0.066 : 0.05) * u * std::sqrt(g);
    const ModelPaint sleeve = SleevePaint(look);
    const ModelPaint hand = look.armour == "plate" ? Metal(look.metal, 0) : SkinPaint(look);
    // Longer arms scale both bones, so the reach grows from 0.34 to 0.442 statures.
    const double armScale = look.species == "troll" || look.species == "ghoul" ? 1.3 : 1.0;
    const WeaponHandling handling = HandlingOf(look.weapon);
    // Index 0 is the left hand and 1 the right. Both are filled by the loop before weapon, offhand
    // or spell light reads them.
    Vec3 handAt[2];
    for (int32_t side : {-1, 1}) {
        const Vec3 shoulder = torso.Point(Vec3{side * kShoulderHalf * g, 0, kShoulderHeight} * u);
        Vec3 target = torso.Point((side > 0 ? pose.handR : pose.handL) * u + Vec3{0, 0, 0});
        // A dropped weapon has no shaft to hold, so the left hand goes back to its own posed
        // position.
        if (side < 0 && (handling == WeaponHandling::kTwoHanded || handling == WeaponHandling::kThrust ||
                         handling == WeaponHandling::kCrossbow) && !pose.weaponDropped) {
            // The second hand holds the same shaft, further down.
            const Vec3 right = torso.Point(pose.handR * u);
            // The gap is subtracted along weaponDir, so 0.13 puts the left hand behind the right
            // one, while the crossbow's negative value puts it ahead.
            const double gap = handling == WeaponHandling::kCrossbow ? -0.14 : 0.13;
            target = right - torso.Direction(Normalized(pose.weaponDir)) * (gap * u);
        }
        // Outward, back and down in the torso frame, so the elbows bend away from the chest.
        const Vec3 pole = torso.Direction({side * 0.6, -1.0, -0.5});
        // Moves target to the point the arm can reach. Forearm, hand, claws and handAt all use the
        // corrected value, which keeps the hand attached to the arm.
        const Vec3 elbow = SolveJoint(shoulder, target, kUpperArm * armScale * u, kForearm * armScale * u, pole);
        model.Capsule(shoulder, elbow, armR, armR * 0.9, sleeve);
        // A band of the team colour round the upper arm, seen from the side.
        if (look.species != "treant") model.Capsule(Lerp(shoulder, elbow, 0.3), Lerp(shoulder, elbow, 0.62), armR * 1.12, armR * 1.05, TeamPaint(0));
        // Robe and plate cover the forearm; other armour leaves it in the hand's paint.
        model.Capsule(elbow, target, armR * 0.9, armR * 0.8, look.armour == "robe" ? sleeve : (look.armour == "plate" ? sleeve : hand));
        model.Sphere(target, armR * 1.2, hand);
        if (handling == WeaponHandling::kClaws) {
            // Claws follow the forearm and fan out sideways by k * 0.3 around it.
            const Vec3 fore = Normalized(target - elbow);
            for (int32_t k = -1; k <= 1; ++k) {
                const Vec3 tip = target + (fore + torso.Direction({k * 0.3, 0.2, 0})) * (0.07 * u);
                model.Capsule(target, tip, armR * 0.4, 0.15, Paint(SpriteRamp::kBone, 1));
            }
        }
        handAt[side > 0 ? 1 : 0] = target;
    }

    // Neck and head.
    const double headR = kHeadRadius * look.headSize * u * (look.species == "ogre" ? 0.8 : 1.0);
    const Vec3 neckBase = torso.Point({0, 0.005 * u, kShoulderHeight * u});
    // The centre lies 1.05 head radii above the shoulder line, and turn and tilt build on the
    // torso's, so the head follows the body's lean.
    Frame3 head = torso.Moved({0, 0.01 * u, kShoulderHeight * u + headR * 1.05}).Yawed(pose.headTurn).Pitched(-pose.headTilt);
    // Shifts the head forward and down. It must come before the neck is drawn, because the neck
    // ends at the head's origin.
    if (look.species == "minotaur" || look.Has("hunch")) head = head.Moved({0, headR * 0.6, -headR * 0.3});
    if (look.species != "treant") model.Capsule(neckBase, head.origin, headR * 0.45, headR * 0.4, SkinPaint(look));
    if (look.species == "treant") {
        // A crown of leaves over the head and shoulders, branches reaching out of it.
        const ModelPaint leaves = Paint(SpriteRamp::kMoss, 1, ModelTexture::kFur);
        for (int32_t k = 0; k < 7; ++k) {
            // Seven steps of 51.4 degrees make almost a full circle, while the remainders of k
            // vary height and size so that the crown looks uneven.
            const double a = 51.4 * k;
            model.Sphere(head.Point(Vec3{0.16 * SinDeg(a), 0.12 * CosDeg(a) - 0.04, 0.1 + 0.05 * (k % 3)} * u), (0.09 + 0.02 * (k % 2)) * u, leaves);
        }
        model.Sphere(head.Point(Vec3{0, -0.03, 0.2} * u), 0.11 * u, leaves);
        for (int32_t side : {-1, 1}) {
            model.Capsule(torso.Point(Vec3{side * 0.12, 0, 0.28} * u), torso.Point(Vec3{side * 0.3, -0.04, 0.5} * u), 0.03 * u, 0.012 * u,
                          Paint(SpriteRamp::kWood, 1));
        }
    }
    if (look.species == "ettin") {
        // Two full-size heads set 1.05 radii either side of the centre, each turned 18 degrees in
        // opposite directions.
        for (int32_t side : {-1, 1}) AddHead(gear, head.Moved({side * headR * 1.05, 0, -headR * 0.1}).Yawed(side * 18), headR);
    } else {
        AddHead(gear, head, headR);
    }

    // Weapon and second hand.
    const bool bow = handling == WeaponHandling::kBow;
    // weaponGone hides a weapon unless it is a bow, crossbow or sling, which stay in hand. Claws
    // were already drawn with the hands.
    if ((!pose.weaponGone || bow || handling == WeaponHandling::kCrossbow || handling == WeaponHandling::kSling) &&
        look.weapon != "none" && handling != WeaponHandling::kClaws) {
        Frame3 grip;
        // A bow is held in the left hand and other weapons in the right; the opposite hand goes to
        // AddWeapon as its last argument.
        grip.origin = handAt[bow ? 0 : 1];
        Vec3 up = Normalized(torso.Direction(pose.weaponDir));
        if (pose.weaponDropped) {
            // On the ground beside the body.
            grip.origin = base.Point(Vec3{0.2 * u, 0.05 * u, 0.03 * u});
            up = Normalized(base.Direction({0.2, 1, 0.02}));
        }
        const Vec3 sideways = torso.Direction({1, 0, 0});
        // Gives the grip a facing at right angles to the weapon: held upright, up is z and
        // sideways is x, so front is y, straight ahead.
        Vec3 front = Cross(up, sideways);
        // A weapon pointing straight sideways is parallel to sideways and the cross product
        // vanishes, so the torso's forward direction is used.
        if (Length(front) < 1e-6) front = torso.Direction({0, 1, 0});
        grip.up = up;
        grip.front = Normalized(front);
        grip.right = Normalized(Cross(grip.front, grip.up));
        AddWeapon(gear, grip, handAt[bow ? 1 : 0]);
    }
    // The bow already occupies the left hand, so an offhand item is left out with it.
    if (look.offhand != "none" && HandlingOf(look.weapon) != WeaponHandling::kBow) {
        Frame3 left;
        left.origin = handAt[0];
        const Vec3 face = Normalized(torso.Direction(pose.shieldFront));
        left.front = face;
        // Needs a shieldFront that is not parallel to the spine, because this cross product gives
        // the shield its sideways axis.
        left.right = Normalized(Cross(face, torso.Direction({0, 0, 1})));
        left.up = Cross(left.right, left.front);
        AddOffhand(gear, left);
    }

    // Wings of the sprite.
    if (look.species == "sprite") {
        const Vec3 back = torso.Point({0, -0.08 * u, 0.24 * u});
        for (int32_t side : {-1, 1}) {
            // A wingBeat of 1 rolls the wings by 30 degrees, and the sign of side mirrors the roll
            // so that they beat as a pair.
            const double beat = pose.wingBeat * 30;
            const Vec3 tipUp = back + torso.Direction(Roll(Vec3{side * 0.45, -0.2, 0.35}, side * beat)) * u;
            const Vec3 tipDown = back + torso.Direction(Roll(Vec3{side * 0.32, -0.15, -0.22}, side * beat)) * u;
            model.Triangle(back, tipUp, back + torso.Direction({side * 0.12, -0.25, 0.05}) * u,
                           Paint(SpriteRamp::kTeal, 2));
            model.Triangle(back, tipDown, back + torso.Direction({side * 0.1, -0.2, -0.05}) * u, TeamPaint(1));
        }
    }
    if (look.species == "avatar" || look.Has("glow")) {
        // A ring of light behind the head.
        const Frame3 halo = head.Moved({0, -headR * 1.2, headR * 0.6});
        // Twelve spheres at 30 degree steps form a circle of 1.6 head radii, upright in the head's
        // frame, so the ring turns and tilts with the head.
        for (int32_t i = 0; i < 12; ++i) {
            model.Sphere(halo.Point({headR * 1.6 * Sin(i * 30.0), 0, headR * 1.6 * Cos(i * 30.0)}), headR * 0.28,
                         GlowPaint(SpriteRamp::kTeal, 6));
        }
    }
    if (pose.glow > 0) {
        // The spell's light at the focus: the staff's head, else between the hands.
        const Vec3 focus = HandlingOf(look.weapon) == WeaponHandling::kStaff
                               ? handAt[1] + Normalized(torso.Direction(pose.weaponDir)) * (0.52 * u)
                               : (handAt[0] + handAt[1]) * 0.5 + torso.Direction({0, 0.06, 0.02}) * u;
        // The light grows with the spell: a glow of 0.5 gives a radius of 0.085 statures and a
        // glow of 1 gives 0.12.
        const double r = (0.05 + 0.07 * pose.glow) * u;
        // A bone accent is swapped for teal, and any other accent colours the light itself.
        model.Sphere(focus, r, GlowPaint(look.accent == SpriteRamp::kBone ? SpriteRamp::kTeal : look.accent, 7));
    }
}
