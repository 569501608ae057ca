// What figures hold and wear: weapons drawn large enough to read at game scale (blades about
// three pixels wide, heads and crossbars several), shields with the team colour on their face,
// and heads with hair, ears, faces and headgear.

#include "content/kit/FigureModel.h"

#include <algorithm>

namespace {

// Thin parts stay at least this wide on the screen, so strings and rims never vanish.
constexpr double kThinnest = 0.5;

// Applied after scaling by the figure's unit: 0.012 of a unit of 30 would be 0.36 and is raised to
// 0.5, while at a unit of 50 it stays 0.6.
double Thin(double r) { return std::max(r, kThinnest); }

// Blades of a bronze figure are painted as iron. Parts that call Metal with the look's metal
// directly stay bronze.
ModelPaint BladePaint(const FigureLook& look) { return Metal(look.metal == SpriteRamp::kBronze ? SpriteRamp::kIron : look.metal, 1); }
ModelPaint HaftPaint() { return Paint(SpriteRamp::kWood, 1); }

// A flat piece with a little thickness: two faces a hair apart, so it shows edge-on too.
void Slab(SpriteModel& model, const std::vector<Vec3>& outline, Vec3 normal, double thickness, const ModelPaint& paint) {
    // Both faces and all the edge quads go into this one part. The corners are moved half the
    // thickness each way along the normal, so the thickness is true only for a normal of length
    // one.
    const int32_t part = model.NewPart();
    std::vector<Vec3> front;
    std::vector<Vec3> back;
    for (const Vec3& p : outline) {
        front.push_back(p + normal * (thickness / 2));
        back.push_back(p - normal * (thickness / 2));
    }
    model.Polygon(front, paint, part);
    model.Polygon(back, paint, part);
    for (size_t i = 0; i < outline.size(); ++i) {
        // The modulo joins the last corner back to the first, which closes the edge: with five
        // corners, 4 pairs with 0.
        const size_t j = (i + 1) % outline.size();
        model.Quad(front[i], front[j], back[j], back[i], paint, part);
    }
}

// A ring of short capsules: crowns, circlets, headbands, rims.
void Hoop(SpriteModel& model, const Frame3& f, double radius, double thickness, const ModelPaint& paint) {
    // Ten chords of 36 degrees, beginning at the front of the frame. The last one ends at 360
    // degrees, on the start of the first, so the ring has no gap.
    const int32_t part = model.NewPart();
    for (int32_t i = 0; i < 10; ++i) {
        const double a0 = 36.0 * i;
        const double a1 = 36.0 * (i + 1);
        model.Capsule(f.Point({radius * SinDeg(a0), radius * CosDeg(a0), 0}),
                      f.Point({radius * SinDeg(a1), radius * CosDeg(a1), 0}), thickness, thickness, paint, part);
    }
}

// A flat round in the frame's ground plane (hat brims).
void Brim(SpriteModel& model, const Frame3& f, double radius, const ModelPaint& paint) {
    std::vector<Vec3> rim;
    // Twelve corners 30 degrees apart. The brim is a single polygon without thickness, unlike the
    // pieces made by Slab.
    for (int32_t i = 0; i < 12; ++i) rim.push_back(f.Point({radius * SinDeg(30.0 * i), radius * CosDeg(30.0 * i), 0}));
    model.Polygon(rim, paint);
}

// Two capsules that share the middle point and its width of 0.16 r, so the bend has no step. The
// side is -1 or 1 and mirrors the horn. The size moves the middle and the tip but not the root or
// the widths: the tip lies 1.65 r out at size 1 and 1.33 r out at size 0.6.
void Horn(SpriteModel& model, const Frame3& head, double r, int32_t side, double size, const ModelPaint& paint) {
    const Vec3 a = head.Point(Vec3{side * 0.75, 0.05, 0.45} * r);
    const Vec3 b = head.Point(Vec3{side * (0.75 + 0.65 * size), 0.15, 0.55 + 0.15 * size} * r);
    const Vec3 c = head.Point(Vec3{side * (0.85 + 0.8 * size), 0.35, 0.75 + 0.6 * size} * r);
    model.Capsule(a, b, 0.24 * r, 0.16 * r, paint);
    model.Capsule(b, c, 0.16 * r, Thin(0.05 * r), paint);
}

// Adds the ornament on the upper end of a staff. The top is given in figure units along the grip's
// up axis and must equal the upper end of the shaft that AddWeapon draws, or the ornament floats
// or sinks. A name without a branch of its own gets a plain wooden knob.
void StaffHead(GearContext& g, const Frame3& grip, double top) {
    const double u = g.unit;
    SpriteModel& m = g.model;
    const std::string& w = g.look.weapon;
    const Vec3 end = grip.Point({0, 0, top * u});
    // Only the orb uses this colour. A bone accent is replaced by teal there; any other accent is
    // kept.
    const SpriteRamp glow = g.look.accent == SpriteRamp::kBone ? SpriteRamp::kTeal : g.look.accent;
    if (w == "orbstaff") {
        // Three prongs at 0, 120 and 240 degrees lean outwards and end 0.08 units up, just above
        // the centre of the orb they hold.
        for (int32_t k = 0; k < 3; ++k) {
            const double a = 120.0 * k;
            m.Capsule(end, grip.Point({0.04 * u * SinDeg(a), 0.04 * u * CosDeg(a), (top + 0.08) * u}), Thin(0.015 * u),
                      Thin(0.01 * u), Metal(SpriteRamp::kBronze, 0));
        }
        m.Sphere(grip.Point({0, 0, (top + 0.07) * u}), 0.055 * u, GlowPaint(glow, 6));
    } else if (w == "skullstaff") {
        const Frame3 skull = grip.Moved({0, 0, (top + 0.05) * u});
        m.Sphere(skull.origin, 0.055 * u, Paint(SpriteRamp::kBone, 1));
        // The eye centres lie about 0.050 units from the skull's centre, inside its radius of
        // 0.055, and their own radius carries them through the surface, so they show as small
        // glowing bumps.
        for (int32_t side : {-1, 1}) m.Sphere(skull.Point(Vec3{side * 0.022, 0.045, 0.005} * u), Thin(0.013 * u), GlowPaint(SpriteRamp::kTeal, 6));
    } else if (w == "crookstaff") {
        Vec3 prev = end;
        // Five steps of 36 degrees make a half circle that bends forward. It starts at the end of
        // the shaft, and at 180 degrees it is back at the height of the top, 0.14 units in front.
        for (int32_t k = 1; k <= 5; ++k) {
            const double a = 36.0 * k;
            const Vec3 p = grip.Point(Vec3{0, 0.07 * (1 - CosDeg(a)), top + 0.07 * SinDeg(a)} * u);
            m.Capsule(prev, p, Thin(0.02 * u), Thin(0.018 * u), HaftPaint());
            prev = p;
        }
        m.Sphere(grip.Point({0, 0.1 * u, (top + 0.02) * u}), 0.025 * u, Paint(SpriteRamp::kLeaf, 2));
    } else if (w == "runestaff") {
        m.Box(grip.Moved({0, 0, (top + 0.02) * u}), Vec3{0.035, 0.07, 0.04} * u, Metal(SpriteRamp::kBronze, 0));
        m.Sphere(grip.Point({0, 0, (top + 0.02) * u}) + grip.Direction({0.04, 0, 0}) * u, Thin(0.02 * u), GlowPaint(SpriteRamp::kTeal, 6));
        m.Sphere(grip.Point({0, 0, (top + 0.02) * u}) - grip.Direction({0.04, 0, 0}) * u, Thin(0.02 * u), GlowPaint(SpriteRamp::kTeal, 6));
    } else if (w == "crystalstaff") {
        const Frame3 c = grip.Moved({0, 0, top * u});
        m.Cone(c, 0.04 * u, 0.14 * u, 5, GlowPaint(SpriteRamp::kTeal, 6));
        // The same frame turned over, so the short lower cone meets the tall upper one base to
        // base.
        m.Cone(c.Pitched(180), 0.04 * u, 0.04 * u, 5, GlowPaint(SpriteRamp::kTeal, 4));
    } else if (w == "moonstaff") {
        // A crescent with its horns up.
        auto arc = [&](int32_t k) {
            // The angle runs from -120 to 120 degrees. The middle, at 0, is the lowest point,
            // 0.005 units above the shaft's top, and the two ends rise to about 0.118, which
            // leaves the upper third of the circle open.
            const double a = -120.0 + 40.0 * k;
            return grip.Point(Vec3{0.075 * SinDeg(a), 0, top + 0.08 - 0.075 * CosDeg(a)} * u);
        };
        for (int32_t k = 0; k < 6; ++k) m.Capsule(arc(k), arc(k + 1), Thin(0.022 * u), Thin(0.022 * u), GlowPaint(SpriteRamp::kLinen, 6));
    } else if (w == "totemstaff") {
        m.Sphere(grip.Point({0, 0, (top + 0.04) * u}), 0.05 * u, Paint(SpriteRamp::kBone, 1));
        // Three strips hang from one point just under the top and spread sideways. The middle one
        // takes the accent colour, the outer two are linen.
        for (int32_t k = -1; k <= 1; ++k) {
            m.Capsule(grip.Point({0, 0, (top - 0.02) * u}), grip.Point(Vec3{0.05 * k, -0.02, top - 0.14} * u), Thin(0.02 * u),
                      Thin(0.01 * u), Paint(k == 0 ? g.look.accent : SpriteRamp::kLinen, 1));
        }
    } else {
        m.Sphere(end, 0.035 * u, Paint(SpriteRamp::kWood, 2));
    }
}

}  // namespace

// Maps a weapon name to the way it is handled. Names that match nothing, like sword, wand or pick,
// fall through to a swing, so an unknown name is not reported here. AddWeapon relies on the staff
// answer to choose its last branch.
WeaponHandling HandlingOf(const std::string& weapon) {
    if (weapon == "none") return WeaponHandling::kNone;
    if (weapon == "claws") return WeaponHandling::kClaws;
    if (weapon == "greatsword" || weapon == "greataxe" || weapon == "warhammer" || weapon == "sledge" ||
        weapon == "scythe") {
        return WeaponHandling::kTwoHanded;
    }
    if (weapon == "spear" || weapon == "glaive" || weapon == "lance") return WeaponHandling::kThrust;
    if (weapon == "bow" || weapon == "longbow") return WeaponHandling::kBow;
    if (weapon == "crossbow") return WeaponHandling::kCrossbow;
    if (weapon == "sling") return WeaponHandling::kSling;
    if (weapon == "throwaxe") return WeaponHandling::kThrow;
    // Any longer name that ends in "staff" counts, so a new kind of staff needs no entry here. The
    // bare word "staff" is exactly five letters long and is handled as a swing.
    if (weapon.size() > 5 && weapon.compare(weapon.size() - 5, 5, "staff") == 0) return WeaponHandling::kStaff;
    return WeaponHandling::kSwing;
}

// Builds the weapon in the frame of the holding hand: up runs along the weapon, front is the way
// its edge or head faces, and right is the normal of flat blades. The other hand's position
// matters only to a drawn bow. Names without a branch, "none" and "claws" among them, add nothing.
void AddWeapon(GearContext& g, const Frame3& grip, const Vec3& otherHand) {
    SpriteModel& m = g.model;
    const double u = g.unit;
    const std::string& w = g.look.weapon;
    const ModelPaint blade = BladePaint(g.look);
    const ModelPaint guard = Metal(SpriteRamp::kBronze, 0);
    // Takes the distance to the front first and the height second, both in figure units, and stays
    // in the middle plane of the weapon.
    auto at = [&](double front, double up) { return grip.Point({0, front * u, up * u}); };
    auto shaft = [&](double from, double to, double r, const ModelPaint& paint) {
        m.Capsule(at(0, from), at(0, to), Thin(r * u), Thin(r * u), paint);
    };
    if (w == "sword" || w == "greatsword" || w == "dagger") {
        // The length runs from the grip to the tip, not from the guard. A sword's blade starts at
        // 0.05, keeps its shoulders up to 0.42 and comes to a point at 0.48; a dagger's shoulders
        // are at 0.14.
        const double length = w == "greatsword" ? 0.64 : w == "dagger" ? 0.2 : 0.48;
        const double half = w == "greatsword" ? 0.058 : 0.05;
        // The greatsword's handle reaches twice as far below the grip. The handle ends just under
        // the guard at 0.035, and the blade begins just above it.
        shaft(w == "greatsword" ? -0.12 : -0.06, 0.03, 0.022, Paint(SpriteRamp::kLeather, 0));
        m.Capsule(at(-half * 1.6, 0.035), at(half * 1.6, 0.035), Thin(0.02 * u), Thin(0.02 * u), guard);
        Slab(m, {at(-half, 0.05), at(half, 0.05), at(half * 0.8, length - 0.06), at(0, length), at(-half * 0.8, length - 0.06)},
             grip.right, 0.03 * u, blade);
        // A line down the middle of the blade in another shade. It uses the look's own metal, so
        // on a bronze figure it is bronze on an iron blade.
        m.Capsule(at(0, 0.06), at(0, length - 0.06), Thin(0.012 * u), Thin(0.01 * u), Metal(g.look.metal, -1));
    } else if (w == "axe" || w == "greataxe" || w == "woodaxe" || w == "throwaxe") {
        const double length = w == "greataxe" ? 0.68 : w == "throwaxe" ? 0.28 : 0.44;
        const double head = w == "greataxe" ? 1.2 : w == "throwaxe" ? 0.75 : 1.0;
        shaft(-0.08, length, 0.022, HaftPaint());
        // The head turned a little about the haft, so its face shows from the front as well.
        const Frame3 h = grip.Moved({0, 0, (length - 0.06) * u}).Yawed(28);
        // Scales the head alone, about a point 0.06 units below the haft's end. The edge at 0.15
        // reaches 0.18 on a greataxe and about 0.11 on a throwing axe, while the haft keeps its
        // own length.
        auto hp = [&](double front, double up) { return h.Point(Vec3{0, front * head, up * head} * u); };
        Slab(m, {hp(0.015, 0.05), hp(0.12, 0.11), hp(0.15, -0.04), hp(0.12, -0.16), hp(0.015, -0.07)}, h.right, 0.035 * u, blade);
        if (w == "greataxe") {
            // The same outline with the front values negated gives the second blade. Change both
            // lists together to keep the head symmetric.
            Slab(m, {hp(-0.015, 0.05), hp(-0.12, 0.11), hp(-0.15, -0.04), hp(-0.12, -0.16), hp(-0.015, -0.07)}, h.right,
                 0.035 * u, blade);
        }
    } else if (w == "spear" || w == "glaive" || w == "lance") {
        if (w == "lance") {
            // The lance is one tapering capsule, with a quarter unit behind the hand and a full
            // unit ahead of it, and has no separate blade. The cone after it sits just in front of
            // the hand.
            m.Capsule(at(0, -0.25), at(0, 1.0), Thin(0.036 * u), Thin(0.014 * u), Paint(SpriteRamp::kLinen, 0));
            m.Cone(grip.Moved({0, 0, 0.02 * u}), 0.075 * u, 0.12 * u, 8, Metal(g.look.metal, 0));
            // A pennant in the team colour below the point.
            m.Triangle(at(0, 0.86), at(0, 0.7), at(-0.22, 0.76) + grip.Direction({0.05, 0, 0}) * u, TeamPaint(0));
        } else {
            // The shaft extends almost as far behind the hand as ahead of it. Its upper end at 0.5
            // lies inside both blade outlines, which start at 0.47 and 0.45, so no gap shows at
            // the joint.
            shaft(-0.42, 0.5, 0.021, HaftPaint());
            if (w == "spear") {
                Slab(m, {at(0, 0.47), at(0.045, 0.55), at(0, 0.68), at(-0.045, 0.55)}, grip.right, 0.03 * u, blade);
                m.Sphere(at(0, 0.46), 0.028 * u, Paint(g.look.accent, 1));
            } else {
                // Unlike the spear's even point, this outline bulges to the front only, up to 0.1
                // units, which gives the glaive a single cutting side.
                Slab(m, {at(-0.02, 0.45), at(0.06, 0.48), at(0.1, 0.6), at(0.04, 0.74), at(0.0, 0.6)}, grip.right, 0.03 * u, blade);
            }
        }
    } else if (w == "mace" || w == "hammer" || w == "warhammer" || w == "club" || w == "sledge") {
        // The club does not use this length; it has its own size below and widens towards the top
        // instead of carrying a separate head.
        const double length = w == "warhammer" || w == "sledge" ? 0.52 : 0.33;
        if (w == "club") {
            m.Capsule(at(0, -0.04), at(0, 0.42), Thin(0.025 * u), 0.065 * u, Paint(SpriteRamp::kWood, 0, ModelTexture::kFur));
            m.Sphere(at(0.03, 0.33), 0.03 * u, Paint(SpriteRamp::kWood, -1));
        } else {
            shaft(w == "warhammer" || w == "sledge" ? -0.18 : -0.05, length, 0.022, HaftPaint());
        }
        if (w == "mace") {
            m.Sphere(at(0, length + 0.03), 0.06 * u, Metal(g.look.metal, 0));
            for (int32_t k = 0; k < 4; ++k) {
                // The four flanges stand at 45, 135, 225 and 315 degrees, between the axes of the
                // grip. They reach 0.085 units from the centre of a head with radius 0.06, so
                // about 0.025 shows.
                const Vec3 d = grip.Direction({0.085 * SinDeg(90.0 * k + 45), 0.085 * CosDeg(90.0 * k + 45), 0});
                m.Capsule(at(0, length + 0.03), at(0, length + 0.03) + d * u, Thin(0.025 * u), Thin(0.008 * u), blade);
            }
        } else if (w == "hammer") {
            m.Box(grip.Moved({0, 0, (length + 0.02) * u}), Vec3{0.035, 0.07, 0.04} * u, Metal(g.look.metal, 0));
        } else if (w == "warhammer" || w == "sledge") {
            // The factor enlarges the sledge's head along its front and up axes but not across:
            // 0.085 becomes about 0.106 and 0.055 about 0.069. The sledge's head is iron whatever
            // metal the figure wears.
            const double k = w == "sledge" ? 1.25 : 1.0;
            m.Box(grip.Moved({0, 0, (length + 0.02) * u}).Yawed(25), Vec3{0.045, 0.085 * k, 0.055 * k} * u,
                  Metal(w == "sledge" ? SpriteRamp::kIron : g.look.metal, 0));
            if (w == "warhammer") m.Capsule(at(-0.08, length + 0.02), at(-0.16, length - 0.02), Thin(0.025 * u), Thin(0.005 * u), blade);
        }
    } else if (w == "pick") {
        shaft(-0.06, 0.38, 0.022, HaftPaint());
        // The front arm is longer and droops a little more than the back one. Both start at the
        // very end of the haft.
        m.Capsule(at(0, 0.38), at(0.15, 0.33), Thin(0.03 * u), Thin(0.008 * u), blade);
        m.Capsule(at(0, 0.38), at(-0.13, 0.34), Thin(0.03 * u), Thin(0.01 * u), blade);
    } else if (w == "shovel") {
        shaft(-0.12, 0.42, 0.02, HaftPaint());
        m.Capsule(at(-0.04, -0.12), at(0.04, -0.12), Thin(0.02 * u), Thin(0.02 * u), HaftPaint());
        Slab(m, {at(-0.06, 0.42), at(0.06, 0.42), at(0.055, 0.56), at(0, 0.6), at(-0.055, 0.56)}, grip.right, 0.025 * u,
             Metal(SpriteRamp::kIron, 0));
    } else if (w == "bow" || w == "longbow") {
        // The grip is the bow hand; the string runs from the tips to the drawing hand.
        const double half = w == "longbow" ? 0.44 : 0.32;
        // The limbs follow a parabola. The tips, at t = 1 and t = -1, lie 0.02 units behind the
        // grip, and the middle, at t = 0, lies 0.07 in front. The loop starts at the upper tip and
        // ends exactly on the lower one, where the string is tied.
        const double bulge = 0.09;
        Vec3 prev = at(-0.02, half);
        Vec3 tips[2] = {at(-0.02, half), at(-0.02, -half)};
        for (int32_t k = 1; k <= 6; ++k) {
            const double t = 1.0 - 2.0 * k / 6.0;
            const Vec3 p = at(bulge * (1 - t * t) - 0.02, half * t);
            m.Capsule(prev, p, Thin(0.024 * u), Thin(0.024 * u), Paint(SpriteRamp::kWood, 1));
            prev = p;
        }
        Vec3 nock = at(-0.02, 0);
        // At rest the string runs straight between the tips. Once the draw is above zero its
        // middle moves to the other hand, so that position must be in the same space as the points
        // the grip frame returns.
        if (g.pose.draw > 0) nock = otherHand;
        // A fixed width, not scaled by the unit, so the string looks equally thin on small and
        // large figures.
        for (const Vec3& tip : tips) m.Capsule(tip, nock, 0.45, 0.45, Paint(SpriteRamp::kLinen, 2));
        // The arrow exists only while the string is drawn and the shot has not left. It points
        // from the drawing hand to a spot 0.3 units ahead of the grip, so it follows the hand when
        // the pose moves. The bow itself is drawn in either case.
        if (g.pose.draw > 0 && !g.pose.weaponGone) {
            const Vec3 dir = Normalized(at(0.3, 0) - nock);
            m.Capsule(nock, nock + dir * (0.46 * u), Thin(0.012 * u), Thin(0.012 * u), Paint(SpriteRamp::kWood, 2));
            m.Capsule(nock + dir * (0.44 * u), nock + dir * (0.5 * u), Thin(0.03 * u), 0.4, blade);
        }
    } else if (w == "crossbow") {
        // Up is the line of shot.
        m.Capsule(at(0, -0.12), at(0, 0.26), Thin(0.032 * u), Thin(0.026 * u), HaftPaint());
        const Vec3 nut = at(0, 0.06);
        for (int32_t side : {-1, 1}) {
            const Vec3 tip = grip.Point(Vec3{side * 0.17, 0, 0.19} * u);
            m.Capsule(at(0, 0.25), tip, Thin(0.026 * u), Thin(0.018 * u), Metal(g.look.metal, 0));
            // A loaded string is pulled back to the nut at 0.06. After the shot it runs to 0.2,
            // close to the height of the bow tips at 0.19, and so looks nearly straight.
            m.Capsule(tip, g.pose.weaponGone ? at(0, 0.2) : nut, 0.45, 0.45, Paint(SpriteRamp::kLinen, 2));
        }
        if (!g.pose.weaponGone) m.Capsule(nut, at(0, 0.3), Thin(0.014 * u), Thin(0.02 * u), blade);
    } else if (w == "sling") {
        // After the throw the pouch hangs slightly higher and straight below the hand, and the
        // stone is left out.
        const Vec3 pouch = g.pose.weaponGone ? at(0, -0.18) : at(0.02, -0.2);
        m.Capsule(grip.origin, pouch, 0.45, 0.45, Paint(SpriteRamp::kLeather, 1));
        m.Sphere(pouch, 0.035 * u, Paint(SpriteRamp::kLeather, 0));
        if (!g.pose.weaponGone) m.Sphere(pouch + grip.Direction({0, 0, 0.01}) * u, 0.025 * u, Paint(SpriteRamp::kStone, 1));
    } else if (w == "wand") {
        m.Capsule(at(0, -0.02), at(0, 0.2), Thin(0.016 * u), Thin(0.012 * u), Paint(SpriteRamp::kBone, 0));
        m.Sphere(at(0, 0.21), 0.03 * u, GlowPaint(g.look.accent, 6));
    } else if (w == "scythe") {
        shaft(-0.42, 0.48, 0.02, Paint(SpriteRamp::kWood, 0));
        // The blade curves forward from the top of the shaft, and its point drops to 0.3 units up,
        // well below the joint at 0.48. It is iron for all figures.
        Slab(m, {at(0, 0.48), at(0.12, 0.5), at(0.26, 0.42), at(0.3, 0.3), at(0.2, 0.4), at(0.02, 0.43)}, grip.right,
             0.03 * u, Metal(SpriteRamp::kIron, -1));
    } else if (HandlingOf(w) == WeaponHandling::kStaff) {
        // The last branch takes any staff by its ending, so a staff with a special shape would
        // have to be tested before it. The bone shaft is chosen here and the matching ornament in
        // StaffHead, so a new bone staff needs both places.
        const bool bone = w == "totemstaff" || w == "skullstaff";
        shaft(-0.46, 0.5, 0.022, bone ? Paint(SpriteRamp::kBone, -1) : Paint(SpriteRamp::kWood, 1));
        // The 0.5 repeats the upper end of the shaft above; change the two together.
        StaffHead(g, grip, 0.5);
    }
}

// Builds what the second hand carries, in that hand's frame. Shields lie across the right and up
// axes and face the front. A name without a branch adds nothing.
void AddOffhand(GearContext& g, const Frame3& hand) {
    SpriteModel& m = g.model;
    const double u = g.unit;
    const std::string& o = g.look.offhand;
    const ModelPaint rim = Metal(g.look.metal, 0);
    const Frame3 face = hand.Moved({0, 0.035 * u, 0.02 * u});
    // The order is right, up, then lift towards the front, not the order of the frame's axes. The
    // lift raises details off the shield's face.
    auto point = [&](double x, double z, double lift = 0) { return face.Point(Vec3{x, lift, z} * u); };
    if (o == "shield" || o == "spikeshield" || o == "buckler") {
        const double r = o == "buckler" ? 0.085 : 0.16;
        const int32_t part = m.NewPart();
        // The rim is a full disc, wider by 0.018 units and set slightly behind the face, so only
        // its edge shows around the face.
        m.Disc(face.Moved({0, -0.008 * u, 0}), (r + 0.018) * u, 12, rim, part);
        // A buckler has a metal face, so the team colour goes on a small disc laid just in front
        // of it. The other round shields show the team colour on the whole face.
        m.Disc(face, r * u, 12, o == "buckler" ? Metal(g.look.metal, 1) : TeamPaint(0), part);
        if (o == "buckler") m.Disc(face.Moved({0, 0.004 * u, 0}), 0.045 * u, 8, TeamPaint(1), part);
        m.Sphere(point(0, 0, 0.01), 0.032 * u, Metal(SpriteRamp::kBronze, 1));
        if (o == "spikeshield") {
            for (int32_t k = 0; k < 4; ++k) {
                // The spikes stand on the diagonals, 0.1 units from the boss, and point straight
                // out from the shield.
                const double a = 90.0 * k + 45;
                m.Capsule(point(0.1 * SinDeg(a), 0.1 * CosDeg(a), 0.01), point(0.1 * SinDeg(a), 0.1 * CosDeg(a), 0.07),
                          Thin(0.02 * u), Thin(0.004 * u), Paint(SpriteRamp::kBone, 1));
            }
        }
    } else if (o == "kite" || o == "tower") {
        const bool tower = o == "tower";
        const std::vector<Vec3> outer = tower ? std::vector<Vec3>{point(-0.15, 0.2), point(0.15, 0.2), point(0.15, -0.32), point(-0.15, -0.32)}
                                              : std::vector<Vec3>{point(-0.14, 0.15), point(0.14, 0.15), point(0.12, -0.06), point(0, -0.27), point(-0.12, -0.06)};
        const int32_t part = m.NewPart();
        std::vector<Vec3> behind;
        // The backing is the same outline moved back by 0.01 units and enlarged by 12 percent
        // about the face's origin, so a corner 0.15 out goes to 0.168. The surplus shows as a
        // metal border for either shape.
        for (const Vec3& p : outer) behind.push_back(p + face.front * (-0.01 * u) + (p - face.origin) * 0.12);
        m.Polygon(behind, rim, part);
        m.Polygon(outer, TeamPaint(0), part);
        if (tower) {
            // The three bands span the full width of the tower shield and are lifted by 0.008
            // units, so that they do not sink into the face.
            for (double z : {0.12, -0.05, -0.22}) {
                m.Capsule(point(-0.15, z, 0.008), point(0.15, z, 0.008), Thin(0.014 * u), Thin(0.014 * u), rim);
            }
        } else {
            m.Capsule(point(0, 0.12, 0.008), point(0, -0.2, 0.008), Thin(0.018 * u), Thin(0.018 * u), Paint(g.look.accent, 1));
        }
    } else if (o == "dagger") {
        m.Capsule(hand.origin, hand.Point(Vec3{0, 0.06, -0.03} * u), Thin(0.02 * u), Thin(0.02 * u), Paint(SpriteRamp::kLeather, 0));
        // The second dagger points forward out of the hand rather than up, so its flat side is set
        // by the hand's up axis. Its blade is a plain triangle.
        Slab(m, {hand.Point(Vec3{-0.03, 0.06, -0.01} * u), hand.Point(Vec3{0.03, 0.06, -0.01} * u), hand.Point(Vec3{0, 0.22, -0.05} * u)},
             hand.up, 0.02 * u, BladePaint(g.look));
    } else if (o == "lantern") {
        const Frame3 lamp = hand.Moved({0, 0.02 * u, -0.09 * u});
        m.Capsule(hand.origin, lamp.origin, 0.45, 0.45, Metal(SpriteRamp::kIron, 0));
        m.Box(lamp, Vec3{0.035, 0.035, 0.045} * u, Metal(SpriteRamp::kBronze, 0));
        m.Sphere(lamp.origin, 0.03 * u, GlowPaint(SpriteRamp::kFire, 6));
    } else if (o == "book") {
        m.Box(hand.Moved({0, 0.04 * u, 0.02 * u}), Vec3{0.06, 0.02, 0.075} * u, Paint(SpriteRamp::kLeather, 0),
              Paint(SpriteRamp::kLinen, 1));
    } else if (o == "orb") {
        m.Sphere(hand.Point(Vec3{0, 0.03, 0.05} * u), 0.05 * u, GlowPaint(g.look.accent, 6));
    }
}

// Builds the head from the skin outwards: skull, face, ears, hair, beard, then headgear. The
// headgear name also decides which inner layers are left out, so a new closed helm or hood has to
// be entered in those tests as well as in the chain at the end.
void AddHead(GearContext& g, const Frame3& head, double r) {
    SpriteModel& m = g.model;
    const FigureLook& look = g.look;
    // Coordinates are in head radii: right, front, up. A point at distance 1 from the centre lies
    // on the skin, and anything beyond that stands out.
    auto p = [&](double x, double y, double z) { return head.Point(Vec3{x, y, z} * r); };
    const bool skull = look.face == "skull";
    // A skull face wins over the species, so a treant with a skull is bone. The ears use this
    // paint too.
    const ModelPaint skin = skull ? Paint(SpriteRamp::kBone, 1) : look.species == "treant" ? Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks)
                                                                                             : Paint(look.skin, 0);
    const ModelPaint hair = Paint(look.hair, 0, ModelTexture::kFur);
    const std::string& gear = look.head;
    // These two helms enclose the head, so face, hair and beard are skipped. Ears are not, and
    // pointed ones reach past the helm.
    const bool covered = gear == "greathelm" || gear == "plumehelm";
    const int32_t headPart = m.NewPart();
    m.Sphere(head.origin, r, skin, headPart);

    // Face.
    if (!covered) {
        if (skull) {
            for (int32_t side : {-1, 1}) {
                m.Sphere(p(side * 0.36, 0.78, 0.08), 0.27 * r, Paint(SpriteRamp::kCharcoal, -2), headPart);
                m.Sphere(p(side * 0.36, 0.92, 0.08), std::max(0.45, 0.12 * r), GlowPaint(SpriteRamp::kTeal, 7));
            }
            m.Capsule(p(-0.3, 0.7, -0.55), p(0.3, 0.7, -0.55), 0.22 * r, 0.22 * r, Paint(SpriteRamp::kBone, -1));
        } else if (look.face == "bull") {
            m.Capsule(p(0, 0.55, -0.2), p(0, 1.25, -0.45), 0.55 * r, 0.45 * r, Paint(look.skin, 1, ModelTexture::kFur));
            m.Sphere(p(0, 1.5, -0.5), 0.28 * r, Paint(SpriteRamp::kCharcoal, 2));
            // The bull's horns belong to its face. A horned helm adds its own pair besides them,
            // and a closed helm removes them with the rest of the face.
            for (int32_t side : {-1, 1}) Horn(m, head, r, side, 1.2, Paint(SpriteRamp::kBone, 1));
            for (int32_t side : {-1, 1}) m.Sphere(p(side * 0.45, 0.75, 0.25), std::max(0.5, 0.14 * r), Paint(SpriteRamp::kCharcoal, -2));
        } else {
            // Glowing eyes take the accent colour, except on a treant, where they are leaf green.
            const ModelPaint eye = look.eyes == "glow" ? GlowPaint(look.species == "treant" ? SpriteRamp::kLeaf : look.accent, 7)
                                                       : Paint(SpriteRamp::kCharcoal, -3);
            // The centres lie about 0.95 r out, just under the skin, so the eyes show as shallow
            // bumps. The floor of 0.5 takes over when r is below about 3.6 and keeps them visible
            // on small figures.
            for (int32_t side : {-1, 1}) m.Sphere(p(side * 0.36, 0.88, 0.08), std::max(0.5, 0.14 * r), eye);
            if (look.face == "tusks") {
                for (int32_t side : {-1, 1}) {
                    m.Capsule(p(side * 0.32, 0.8, -0.5), p(side * 0.42, 0.98, -0.05), 0.14 * r, std::max(0.4, 0.05 * r),
                              Paint(SpriteRamp::kBone, 2));
                }
            }
        }
    }
    // Ears.
    if (look.ears == "pointed" || look.ears == "long") {
        const double reach = look.ears == "long" ? 1.95 : 1.55;
        for (int32_t side : {-1, 1}) {
            // Each ear starts inside the skull at 0.85 r, so no gap appears at the root, and
            // slants up and back. Long and pointed ears differ only in how far out the tip lies.
            m.Capsule(p(side * 0.85, -0.1, 0.05), p(side * reach, -0.4, 0.55), 0.22 * r, std::max(0.45, 0.05 * r), skin);
        }
    } else if (look.ears == "bull") {
        for (int32_t side : {-1, 1}) m.Capsule(p(side * 0.8, 0, 0.2), p(side * 1.35, -0.1, 0.05), 0.2 * r, 0.12 * r, skin);
    }
    // Hair and beard.
    if (!covered && gear != "hood" && gear != "leafhood" && gear != "mask" && gear != "veil") {
        if (look.hairStyle == "short" || look.hairStyle == "long" || look.hairStyle == "braids") {
            // Slightly larger than the skull and moved back and up by 0.16 r. It reaches only 0.88
            // r to the front, short of the skin at 1, so the face stays free.
            m.Sphere(p(0, -0.16, 0.16), 1.04 * r, hair);
        }
        if (look.hairStyle == "long") m.Capsule(p(0, -0.55, -0.1), p(0, -0.75, -1.5), 0.78 * r, 0.5 * r, hair);
        if (look.hairStyle == "braids") {
            for (int32_t side : {-1, 1}) m.Capsule(p(side * 0.75, 0.1, -0.2), p(side * 0.8, 0.25, -1.5), 0.25 * r, 0.18 * r, hair);
        }
        if (look.hairStyle == "topknot") {
            m.Sphere(p(0, -0.2, 1.05), 0.36 * r, hair);
            m.Capsule(p(0, -0.3, 1.1), p(0, -1.0, 0.2), 0.22 * r, 0.12 * r, hair);
        }
    }
    // Any value other than "none" gives a beard: "long" hangs down, everything else becomes a
    // short round one. It shares the colour of the hair.
    if (!covered && look.beard != "none") {
        if (look.beard == "long") {
            m.Capsule(p(0, 0.62, -0.45), p(0, 0.85, -1.9), 0.78 * r, 0.4 * r, hair);
        } else {
            m.Sphere(p(0, 0.55, -0.55), 0.6 * r, hair);
        }
    }

    // Headgear.
    const ModelPaint metal = Metal(look.metal, 0);
    if (gear == "hood" || gear == "leafhood" || gear == "mask" || gear == "veil") {
        const ModelPaint cloth = gear == "leafhood" ? Paint(SpriteRamp::kMoss, 0)
                                 : gear == "veil"   ? Paint(SpriteRamp::kLinen, 0)
                                 : gear == "mask"   ? Paint(SpriteRamp::kCharcoal, 1)
                                                    : Paint(look.cloth, -1);
        // Like the hair, the hood is a larger ball set back: 1.2 r around a centre 0.32 r behind
        // gives 0.88 r in front, which leaves the face open. The capsule after it widens downwards
        // over the neck.
        m.Sphere(p(0, -0.32, 0.14), 1.2 * r, cloth);
        m.Capsule(p(0, -0.5, -0.3), p(0, -0.6, -1.2), 0.95 * r, 1.05 * r, cloth);
        if (gear == "leafhood") {
            for (int32_t k = -1; k <= 1; ++k) m.Capsule(p(k * 0.5, -0.4, 1.0), p(k * 0.9, -0.9, 1.6), 0.25 * r, 0.45, Paint(SpriteRamp::kLeaf, 1));
        }
        if (gear == "mask") m.Capsule(p(-0.55, 0.82, -0.35), p(0.55, 0.82, -0.35), 0.38 * r, 0.38 * r, Paint(SpriteRamp::kCharcoal, 0));
        if (gear == "veil") Hoop(m, head.Moved(Vec3{0, 0, 0.45} * r), 0.98 * r, std::max(0.45, 0.1 * r), Metal(SpriteRamp::kLinen, 1));
    } else if (gear == "cap" || gear == "bandana") {
        // The cap takes the trim colour and the bandana the accent, which its hanging tail repeats
        // in another shade.
        m.Sphere(p(0, -0.14, 0.5), 0.95 * r, Paint(gear == "bandana" ? look.accent : look.trim, 0));
        if (gear == "bandana") m.Capsule(p(0, -0.9, 0.3), p(0.2, -1.5, -0.4), 0.2 * r, 0.12 * r, Paint(look.accent, -1));
    } else if (gear == "strawhat") {
        Brim(m, head.Moved(Vec3{0, 0, 0.5} * r), 1.75 * r, Paint(SpriteRamp::kThatch, 0, ModelTexture::kThatch));
        // The crown starts at 0.45 r, a little below the brim at 0.5 r, so the two overlap and no
        // slit shows between them.
        m.Prism(head.Moved(Vec3{0, 0, 0.45} * r), 0.85 * r, 0.6 * r, 8, Paint(SpriteRamp::kThatch, 0), Paint(SpriteRamp::kThatch, 1),
                -1, 0.6 * r);
    } else if (gear == "helm" || gear == "nasalhelm" || gear == "minerhelm" || gear == "hornhelm" || gear == "spikehelm" ||
               gear == "tallhelm" || gear == "skullhelm") {
        const ModelPaint cap = gear == "skullhelm" ? Paint(SpriteRamp::kBone, 0) : metal;
        // Seven helms share this dome, raised so that it tops out at 1.42 r and leaves the eyes
        // free. The tests below add the parts that tell them apart, so a new open helm needs its
        // name in the condition above as well as its own detail.
        m.Sphere(p(0, -0.14, 0.42), 1.0 * r, cap);
        if (gear == "helm") Brim(m, head.Moved(Vec3{0, 0, 0.32} * r), 1.45 * r, Metal(look.metal, -1));
        if (gear == "nasalhelm") m.Capsule(p(0, 1.02, 0.45), p(0, 1.08, -0.2), 0.14 * r, 0.12 * r, metal);
        if (gear == "minerhelm") {
            Brim(m, head.Moved(Vec3{0, 0, 0.32} * r), 1.25 * r, Metal(SpriteRamp::kBronze, 0));
            m.Sphere(p(0, 0.95, 0.75), 0.3 * r, GlowPaint(SpriteRamp::kFire, 6));
        }
        if (gear == "hornhelm" || gear == "skullhelm") {
            for (int32_t side : {-1, 1}) Horn(m, head, r, side, gear == "hornhelm" ? 1.0 : 0.6, Paint(SpriteRamp::kBone, 1));
        }
        if (gear == "skullhelm") {
            for (int32_t side : {-1, 1}) m.Sphere(p(side * 0.32, 0.85, 0.62), 0.2 * r, Paint(SpriteRamp::kCharcoal, -1));
        }
        if (gear == "spikehelm") m.Cone(head.Moved(Vec3{0, -0.05, 1.1} * r), 0.3 * r, 0.9 * r, 6, metal);
        if (gear == "tallhelm") {
            // The crest stands upright along the middle of the head from front to back, with its
            // normal to the side, so it is broad in profile and narrow from the front.
            Slab(m, {p(0, 1.0, 0.9), p(0, 0.2, 1.8), p(0, -1.2, 1.5), p(0, -0.9, 0.9)}, head.right, 0.25 * r, Paint(look.accent, 1));
        }
    } else if (gear == "greathelm" || gear == "plumehelm") {
        // Encloses the whole skin sphere: 1.12 r around a centre raised by 0.05 r still reaches
        // 1.07 r below.
        m.Sphere(p(0, 0, 0.05), 1.12 * r, metal);
        m.Capsule(p(-0.5, 1.05, 0.12), p(0.5, 1.05, 0.12), std::max(0.45, 0.12 * r), std::max(0.45, 0.12 * r), Paint(SpriteRamp::kCharcoal, -2));
        // The upright bar lies at 1.1 r, in front of the dark slit at 1.05 r, and so divides it in
        // two.
        m.Capsule(p(0, 1.1, 0.3), p(0, 1.12, -0.6), std::max(0.4, 0.1 * r), std::max(0.4, 0.1 * r), Metal(look.metal, 1));
        if (gear == "plumehelm") {
            m.Capsule(p(0, 0.1, 1.0), p(0, -0.6, 1.55), 0.3 * r, 0.36 * r, TeamPaint(1));
            // The second half of the plume starts at the point and width where the first one ends,
            // which keeps the bend smooth.
            m.Capsule(p(0, -0.6, 1.55), p(0, -1.3, 0.9), 0.36 * r, 0.22 * r, TeamPaint(0));
        }
    } else if (gear == "crown" || gear == "circlet") {
        const ModelPaint gold = Metal(gear == "crown" ? SpriteRamp::kBronze : SpriteRamp::kLinen, 1);
        const Frame3 band = head.Moved(Vec3{0, 0, 0.42} * r);
        Hoop(m, band, 0.98 * r, std::max(0.5, (gear == "crown" ? 0.2 : 0.1) * r), gold);
        if (gear == "crown") {
            for (int32_t k = 0; k < 5; ++k) {
                // Five points from -60 to 60 degrees, so only the front of the crown has them. The
                // back is the bare hoop.
                const double a = -60.0 + 30.0 * k;
                m.Capsule(band.Point(Vec3{0.98 * SinDeg(a), 0.98 * CosDeg(a), 0} * r),
                          band.Point(Vec3{1.0 * SinDeg(a), 1.0 * CosDeg(a), 0.65} * r), 0.18 * r, std::max(0.4, 0.05 * r), gold);
            }
        }
        // Crown and circlet both carry this stone in the accent colour, set just outside the band
        // at the middle of the forehead.
        m.Sphere(band.Point(Vec3{0, 1.02, 0.05} * r), std::max(0.5, 0.18 * r), GlowPaint(look.accent, 6));
    } else if (gear == "wizardhat") {
        Brim(m, head.Moved(Vec3{0, 0, 0.5} * r), 1.55 * r, Paint(look.cloth, -1));
        // The cone starts below the brim at 0.5 r, so its base is hidden when it is tilted. The
        // band above the brim covers its lower part.
        m.Cone(head.Moved(Vec3{0, -0.1, 0.45} * r).Pitched(-12), 0.85 * r, 2.3 * r, 8, Paint(look.cloth, 0));
        Hoop(m, head.Moved(Vec3{0, 0, 0.62} * r), 0.8 * r, std::max(0.45, 0.12 * r), Paint(look.accent, 1));
    } else if (gear == "feathers") {
        Hoop(m, head.Moved(Vec3{0, 0, 0.4} * r), 0.98 * r, std::max(0.45, 0.15 * r), Paint(SpriteRamp::kLeather, 0));
        for (int32_t k = -2; k <= 2; ++k) {
            // The feathers fan out with the middle one highest: 2.0 r up at k = 0, 1.7 at 1 and
            // 1.4 at 2.
            m.Capsule(p(k * 0.35, -0.6, 0.7), p(k * 0.7, -1.1, 2.0 - std::abs(k) * 0.3), 0.2 * r, 0.1 * r,
                      Paint(k % 2 == 0 ? look.accent : SpriteRamp::kLinen, 1));
        }
    } else if (gear == "antlers") {
        const ModelPaint horn = Paint(SpriteRamp::kBone, -1);
        for (int32_t side : {-1, 1}) {
            const Vec3 a = p(side * 0.55, -0.1, 0.8);
            const Vec3 b = p(side * 1.3, -0.2, 1.8);
            const Vec3 c = p(side * 1.6, -0.5, 2.6);
            m.Capsule(a, b, 0.16 * r, 0.12 * r, horn);
            m.Capsule(b, c, 0.12 * r, 0.06 * r, horn);
            m.Capsule(b, p(side * 1.0, 0.3, 2.3), 0.1 * r, 0.05 * r, horn);
            // The lower tine branches off 40 percent of the way along the first piece, at 0.85 r
            // out and 1.2 r up, so it follows if either end of that piece is moved.
            m.Capsule(a + (b - a) * 0.4, p(side * 1.7, 0.2, 1.3), 0.1 * r, 0.05 * r, horn);
        }
    }
}
