// Ships, siege engines and elementals. Each ship has its own hull, rig and deck (the fishing boat's
// nets, the barge's cargo under an awning, the galley's oars and shields, the sloop's lateen sail,
// the fire ship's braziers, the ram ship's bronze ram), sits in the water (what lies below the
// waterline is not drawn) and sinks when it dies. The engines are a wheeled ballista, a catapult
// with its throwing arm and a dwarven bolt thrower with its magazine. Elementals are bodies of
// their element: rock, flame, wind and water, each with a team-coloured heart.

#include "content/kit/UnitModels.h"

#include <algorithm>
#include <cmath>

namespace {

// Hull sections from stern to bow: half-width and the height of the gunwale.
struct HullLook {
    // Measured along y and centred on the frame's origin, so the hull runs from -length / 2 to
    // length / 2.
    double length;
    double beam;       // half-width amidships
    double freeboard;  // gunwale above the water
    double depth;      // keel below it
    ModelPaint planks;
    ModelPaint deck;
    double sheer = 0.3;   // how far the bow and stern rise
    bool flat = false;    // a barge's square ends
};

// The hull on the frame (y to the bow); returns the deck height.
double AddHull(SpriteModel& m, const Frame3& f, const HullLook& h) {
    // Nine stations put t at steps of 1/8, so the middle one lies exactly amidships, where the
    // beam is full.
    constexpr int32_t kStations = 9;
    // Each ring holds five points, from the gunwale at -x under the keel to the gunwale at +x. The
    // deck and the rails below rely on this order: 0 and 4 are the gunwales, 2 is the keel.
    std::vector<std::vector<Vec3>> rings;
    for (int32_t i = 0; i < kStations; ++i) {
        const double t = static_cast<double>(i) / (kStations - 1);   // 0 stern, 1 bow
        const double y = (t - 0.5) * h.length;
        // A pointed hull follows an ellipse: 0.87 of the beam at t = 0.25 and 0 at both ends. A
        // barge keeps 0.55 at its ends and has 0.99 already at the next station. The inner max
        // stops a rounding error from giving sqrt a negative number.
        double width = h.beam * (h.flat ? std::min(1.0, 4 * t * (1 - t) + 0.55) : std::sqrt(std::max(0.0, 1 - std::pow(2 * t - 1, 2.0))));
        // Slims the forward half, by a factor of 0.94 at t = 0.75, so the bow is finer than the
        // stern.
        if (!h.flat && t > 0.5) width *= 1.0 - 0.25 * (t - 0.5);
        // The rise is zero amidships and grows with the square of the distance. At the ends the
        // default sheer of 0.3 lifts the gunwale to 1.6 times the freeboard, the barge's 0.1 only
        // to 1.2 times.
        const double rise = h.freeboard + h.sheer * h.freeboard * std::pow(2 * t - 1, 2.0) * 2;
        // The ellipse closes to nothing at both ends; the floor of 0.4 leaves the end rings a
        // narrow edge instead of a zero width.
        width = std::max(width, h.flat ? h.beam * 0.5 : 0.4);
        rings.push_back({f.Point({-width, y, rise}), f.Point({-width * 0.8, y, -h.depth * 0.4}), f.Point({0, y, -h.depth}),
                         f.Point({width * 0.8, y, -h.depth * 0.4}), f.Point({width, y, rise})});
    }
    const int32_t part = m.NewPart();
    for (int32_t i = 0; i + 1 < kStations; ++i) {
        for (int32_t k = 0; k + 1 < 5; ++k) {
            m.Quad(rings[i][k], rings[i + 1][k], rings[i + 1][k + 1], rings[i][k + 1], h.planks, part);
        }
    }
    std::vector<Vec3> deck;
    // Below the gunwale, so the top fifth of the freeboard stands up around the deck as a low
    // wall.
    const double deckZ = h.freeboard * 0.8;
    for (int32_t i = 0; i < kStations; ++i) {
        const Vec3 a = rings[i][0];
        // Draws the edge 8 percent towards the centre line, so the deck does not poke through the
        // planks: with the origin at 0, an x of 10 becomes 9.2.
        deck.push_back({a.x * 0.92 + f.origin.x * 0.08, a.y, f.origin.z + deckZ});
    }
    // Goes back from bow to stern, so the points run round the outline in order. Taking both sides
    // in the same direction would make the polygon cross itself.
    for (int32_t i = kStations - 1; i >= 0; --i) {
        const Vec3 b = rings[i][4];
        deck.push_back({b.x * 0.92 + f.origin.x * 0.08, b.y, f.origin.z + deckZ});
    }
    m.Polygon(deck, h.deck);
    // Rails along the gunwales, painted in the team colour so the side shows from every quarter.
    for (int32_t side : {0, 4}) {
        for (int32_t i = 0; i + 1 < kStations; ++i) m.Capsule(rings[i][side], rings[i + 1][side], 0.9, 0.9, TeamPaint(0));
    }
    // Counted from the frame's origin, so the caller can move the frame by it and build on the
    // deck.
    return deckZ;
}

// A mast with the team's pennant at its head.
void Mast(SpriteModel& m, const Frame3& f, double y, double height) {
    m.Capsule(f.Point({0, y, 0}), f.Point({0, y, height}), 0.8, 0.6, Paint(SpriteRamp::kWood, 0));
    // Streams 7 units astern. Its size is fixed and does not follow the height of the mast.
    m.Triangle(f.Point({0, y, height}), f.Point({0, y, height - 3}), f.Point({0, y - 7, height - 1.5}), TeamPaint(1));
}

// A square sail hanging from a yard, bellied forward in the wind.
void SquareSail(SpriteModel& m, const Frame3& f, double y, double bottom, double top, double half, double belly, bool stripes) {
    m.Capsule(f.Point({-half * 1.1, y, top}), f.Point({half * 1.1, y, top}), 0.6, 0.6, Paint(SpriteRamp::kWood, 1));
    const int32_t part = m.NewPart();
    // The sail is two quads that meet at half height, where the belly is deepest. With a belly of
    // 2.5 the middle stands 2.5 ahead of the yard and the foot 0.75.
    const double mid = (top + bottom) / 2;
    m.Quad(f.Point({-half, y, top}), f.Point({half, y, top}), f.Point({half, y + belly, mid}), f.Point({-half, y + belly, mid}),
           TeamPaint(1), part);
    // The lower half is where stripes shows: linen under the team colour, or the team colour
    // throughout.
    m.Quad(f.Point({-half, y + belly, mid}), f.Point({half, y + belly, mid}), f.Point({half * 0.95, y + belly * 0.3, bottom}),
           f.Point({-half * 0.95, y + belly * 0.3, bottom}), stripes ? Paint(SpriteRamp::kLinen, 0) : TeamPaint(0), part);
}

// Works out the motion from action and frame, tilts one frame by it, chooses the hull's measures
// by species and then builds the rig on a frame moved up to the deck, so that rig and hull move
// together. Action 1 is moving, 2 attacking and 3 dying. A species not named here gets the ram
// ship's hull but no rig.
UnitShape AddShipHull(SpriteModel& m, const UnitModelContext& c) {
    const std::string& s = c.art.species;
    const double S = c.stature;
    double bob = c.action == 1 ? 0.6 * SinDeg(c.Phase()) : c.action == 0 ? 0.3 * c.frame : 0;
    // A quarter turn ahead of the bob, so the ship leans furthest as it passes its middle height.
    double roll = c.action == 1 ? 3 * SinDeg(c.Phase() + 90) : 0;
    double pitch = 0;
    double lunge = 0;
    if (c.action == 2) {
        static constexpr double kRock[4] = {-3, -5, 4, 1};
        // The four attack frames repeat. Frame 2 is the blow: the pitch jumps from -5 to 4, the
        // ram ship, which drew back 1.5 in frame 1, lunges 3 forward, and the sloop's gun fires.
        pitch = kRock[c.frame % 4];
        lunge = s == "ramship" ? (c.frame % 4 == 2 ? 3 : c.frame % 4 == 1 ? -1.5 : 0) : 0;
    }
    if (c.action == 3) {
        const double t = c.Progress();
        roll = 35 * t;
        pitch = -14 * t;
        // Sinks with the square of t, slowly at first: 0.1 S at half time and 0.4 S at the end,
        // while the roll and the pitch grow evenly.
        bob = -S * 0.4 * t * t;
    }
    Frame3 f;
    f = f.Rolled(roll).Pitched(pitch);
    // Assigned after the turns as an absolute position, so lunge and bob are not themselves turned
    // with the hull.
    f.origin = {0, lunge, bob};

    // Common measures; each branch below sets only what differs. The depth of 0.2 S and the deck's
    // paint are the same for all ships.
    HullLook h{1.5 * S, 0.2 * S, 0.2 * S, 0.2 * S, Paint(SpriteRamp::kWood, 0, ModelTexture::kLogs), Paint(SpriteRamp::kWood, 2, ModelTexture::kPlanks)};
    if (s == "fishing") {
        h.length = 1.15 * S;
        h.beam = 0.2 * S;
        h.freeboard = 0.16 * S;
        h.planks = Paint(SpriteRamp::kLeather, 0, ModelTexture::kLogs);
    } else if (s == "barge") {
        h.length = 1.5 * S;
        h.beam = 0.32 * S;
        h.freeboard = 0.13 * S;
        h.flat = true;
        h.sheer = 0.1;
        h.planks = Paint(SpriteRamp::kThatch, -2, ModelTexture::kLogs);
    } else if (s == "galley") {
        h.length = 1.85 * S;
        h.beam = 0.2 * S;
        h.planks = Paint(SpriteRamp::kWood, 1, ModelTexture::kLogs);
    } else if (s == "sloop") {
        h.length = 1.55 * S;
        h.beam = 0.19 * S;
        h.planks = Paint(SpriteRamp::kCharcoal, 2, ModelTexture::kLogs);
        h.sheer = 0.45;
    } else if (s == "fireship") {
        h.length = 1.45 * S;
        h.beam = 0.22 * S;
        h.planks = Paint(SpriteRamp::kCharcoal, 1, ModelTexture::kLogs);
    } else {   // ram ship
        h.length = 1.65 * S;
        h.beam = 0.23 * S;
        h.freeboard = 0.22 * S;
        h.planks = Paint(SpriteRamp::kIron, -1, ModelTexture::kBlocks);
    }
    const double deck = AddHull(m, f, h);
    const double L = h.length;
    // From here on z = 0 means the deck, and negative heights hang below it.
    const Frame3 d = f.Moved({0, 0, deck});
    if (s == "fishing") {
        Mast(m, d, L * 0.1, 0.75 * S);
        SquareSail(m, d, L * 0.1, 0.25 * S, 0.7 * S, 0.22 * S, 2.5, false);
        // Nets over the side and a little cabin aft.
        for (int32_t k = 0; k < 4; ++k) {
            // Four strands on the +x side only, 0.12 L apart, each falling outwards from the rail.
            m.Capsule(d.Point({h.beam * 1.05, -L * 0.3 + k * L * 0.12, 0}), d.Point({h.beam * 1.3, -L * 0.25 + k * L * 0.12, -0.12 * S}),
                      0.5, 0.5, Paint(SpriteRamp::kThatch, 1));
        }
        m.Capsule(d.Point({h.beam * 1.3, -L * 0.3, -0.1 * S}), d.Point({h.beam * 1.3, L * 0.12, -0.1 * S}), 0.6, 0.6, Paint(SpriteRamp::kThatch, 0));
        m.Box(d.Moved({0, -L * 0.3, 0.08 * S}), Vec3{h.beam * 0.6, L * 0.1, 0.08 * S}, Paint(SpriteRamp::kLeather, 1), Paint(SpriteRamp::kThatch, 0, ModelTexture::kThatch));
    } else if (s == "barge") {
        for (int32_t k = 0; k < 3; ++k) {
            // The crates stand at -0.28 L, -0.04 L and 0.2 L, shifted to alternate sides so that
            // they do not form a straight row.
            m.Box(d.Moved({(k % 2 != 0 ? 0.12 : -0.1) * S, (-0.35 + 0.3 * k) * L * 0.8, 0.07 * S}), Vec3{0.1, 0.1, 0.07} * S,
                  Paint(SpriteRamp::kWood, 1, ModelTexture::kPlanks));
        }
        // An awning over the cargo in the team colour, on four poles.
        const double z = 0.32 * S;
        for (int32_t sx : {-1, 1}) {
            for (int32_t sy : {-1, 1}) m.Capsule(d.Point({sx * h.beam * 0.8, sy * L * 0.22, 0}), d.Point({sx * h.beam * 0.8, sy * L * 0.22, z}), 0.55, 0.55, Paint(SpriteRamp::kWood, 0));
        }
        const int32_t part = m.NewPart();
        // Two slopes that share a ridge 0.1 S above the poles' tops, each with its own team paint
        // so the fold can be seen.
        m.Quad(d.Point({-h.beam * 0.9, -L * 0.26, z}), d.Point({0, -L * 0.26, z + 0.1 * S}), d.Point({0, L * 0.26, z + 0.1 * S}),
               d.Point({-h.beam * 0.9, L * 0.26, z}), TeamPaint(0), part);
        m.Quad(d.Point({h.beam * 0.9, -L * 0.26, z}), d.Point({0, -L * 0.26, z + 0.1 * S}), d.Point({0, L * 0.26, z + 0.1 * S}),
               d.Point({h.beam * 0.9, L * 0.26, z}), TeamPaint(1), part);
        m.Capsule(d.Point({0, -L * 0.5, 0.1 * S}), d.Point({0.05 * S, -L * 0.7, -0.1 * S}), 0.8, 0.6, Paint(SpriteRamp::kWood, 1));
    } else if (s == "galley" || s == "ramship") {
        const bool ram = s == "ramship";
        // Oars sweep with the stroke while it moves.
        const double stroke = c.action == 1 ? 22 * SinDeg(c.Phase()) : 0;
        const int32_t oars = ram ? 4 : 6;
        for (int32_t side : {-1, 1}) {
            for (int32_t k = 0; k < oars; ++k) {
                // Spreads the oars evenly from -0.3 L to 0.3 L: six stand 0.12 L apart, four stand
                // 0.2 L apart. The division needs at least two oars.
                const double y = (-0.3 + 0.6 * k / (oars - 1)) * L;
                const Vec3 lock = d.Point({side * h.beam * 0.95, y, -0.02 * S});
                // The stroke's sign changes with the side, so both banks sweep towards the bow
                // together; with one sign for both, one bank would row against the other.
                const Vec3 blade = lock + d.Direction(Yaw(Vec3{side * 0.55 * S, 0, -0.22 * S}, side * stroke));
                m.Capsule(lock, blade, 0.5, 0.7, Paint(SpriteRamp::kWood, 2));
                // The yaw turns the shield to face outwards. Only its position comes from the
                // deck; the frame itself is a fresh one, so the disc does not tilt with the hull.
                if (!ram) m.Disc(Frame3{}.Moved(d.Point({side * h.beam * 1.02, y + L * 0.05, 0.05 * S})).Yawed(side * 90.0), 0.06 * S, 8,
                                 TeamPaint(k % 2), -1);
            }
        }
        Mast(m, d, L * 0.02, (ram ? 0.75 : 0.95) * S);
        SquareSail(m, d, L * 0.02, 0.3 * S, (ram ? 0.7 : 0.9) * S, (ram ? 0.24 : 0.3) * S, c.action == 1 ? 3.5 : 1.5, !ram);
        if (ram) {
            // The pitch lays the cone down to point ahead. The deck is at 0.8 * 0.22 S = 0.176 S,
            // so the ram's axis lies about 0.1 S above the water and its lower edge just meets it.
            m.Cone(d.Moved({0, L * 0.5, -0.08 * S}).Pitched(-90), 0.1 * S, 0.32 * S, 8, Metal(SpriteRamp::kBronze, 1));
            m.Box(d.Moved({0, -L * 0.32, 0.08 * S}), Vec3{h.beam * 0.7, L * 0.08, 0.08 * S}, Metal(SpriteRamp::kIron, 0));
        } else {
            m.Capsule(d.Point({0, -L * 0.5, 0.1 * S}), d.Point({0, -L * 0.56, 0.45 * S}), 0.7, 0.5, Paint(SpriteRamp::kWood, 1));
            m.Triangle(d.Point({0, -L * 0.56, 0.45 * S}), d.Point({0, -L * 0.56, 0.3 * S}), d.Point({0, -L * 0.8, 0.38 * S}), TeamPaint(0));
        }
    } else if (s == "sloop") {
        // A raked mast with a great triangular sail, a jib, and a gun at the bow.
        const Vec3 foot = d.Point({0, L * 0.08, 0});
        const Vec3 head = d.Point({0, -L * 0.02, 1.0 * S});
        m.Capsule(foot, head, 0.8, 0.6, Paint(SpriteRamp::kWood, 0));
        // Direction turns an offset with the deck without adding the deck's position, which head
        // already contains.
        m.Triangle(head, head + d.Direction({0, 0, -3}), head + d.Direction({0, -7, -1.5}), TeamPaint(1));
        const double fill = c.action == 1 ? 3 : 1.5;
        // These sails lie along the keel, so fill pushes their corners sideways in x, whereas
        // SquareSail bellies forward in y.
        m.Triangle(head, d.Point({0, -L * 0.42, 0.15 * S}), d.Point({fill, L * 0.02, 0.2 * S}), TeamPaint(1));
        m.Triangle(head, d.Point({fill * 0.5, L * 0.5, 0.1 * S}), d.Point({fill, L * 0.14, 0.15 * S}), Paint(SpriteRamp::kLinen, 0));
        m.Capsule(d.Point({0, -L * 0.42, 0.15 * S}), d.Point({0, L * 0.06, 0.15 * S}), 0.6, 0.6, Paint(SpriteRamp::kWood, 1));
        // The gun jumps back in the same frame in which its flash is drawn, and in no other.
        const double recoil = c.action == 2 && c.frame % 4 == 2 ? -0.06 * S : 0;
        m.Capsule(d.Point({0, L * 0.3 + recoil, 0.06 * S}), d.Point({0, L * 0.46 + recoil, 0.08 * S}), 1.3, 1.1, Metal(SpriteRamp::kBronze, 0));
        if (c.action == 2 && c.frame % 4 == 2) m.Sphere(d.Point({0, L * 0.55, 0.09 * S}), 2.2, GlowPaint(SpriteRamp::kFire, 6));
    } else if (s == "fireship") {
        Mast(m, d, -L * 0.1, 0.8 * S);
        SquareSail(m, d, -L * 0.1, 0.3 * S, 0.75 * S, 0.24 * S, 2, false);
        // Braziers fore and aft; their flames leap as it attacks.
        const double flare = c.action == 2 ? 1.0 + 0.5 * (c.frame % 2) : 0.7 + 0.15 * ((c.frame + 1) % 2);
        for (double y : {L * 0.3, -L * 0.35, L * 0.05}) {
            m.Prism(d.Moved({0, y, 0}), 0.07 * S, 0.08 * S, 6, Metal(SpriteRamp::kIron, -1), Paint(SpriteRamp::kCharcoal, 0));
            m.Cone(d.Moved({0, y, 0.08 * S}), 0.07 * S * flare, 0.22 * S * flare, 6, GlowPaint(SpriteRamp::kFire, 5));
            m.Sphere(d.Point({0, y, 0.12 * S}), 0.05 * S * flare, GlowPaint(SpriteRamp::kFire, 7));
        }
    }
    if (c.action == 1) {
        // A wake of foam along the waterline.
        for (int32_t k = 0; k < 6; ++k) {
            // Runs from the bow at 0.5 L back to -0.3 L and widens by 0.3 a step. The points use
            // neither f nor d, so the foam stays on the water while the ship bobs and rolls.
            const double y = (0.5 - k * 0.16) * L;
            for (int32_t side : {-1, 1}) m.Sphere({side * (h.beam + 0.6 + k * 0.3), y, 0.1}, 0.9, Paint(SpriteRamp::kLinen, 1));
        }
    }
    UnitShape shape;
    // Both shadow measures are zero for a ship; engines and elementals scale theirs with their
    // size.
    shape.shadowRadius = 0;
    shape.shadowDepth = 0;
    shape.chest = deck + 0.2 * S;
    shape.sunk = true;
    return shape;
}

// The yaw turns the disc so that its axis points sideways. Three bars through the hub, 60 degrees
// apart, look like six spokes; they and the hub sit a little off the disc's plane so they are not
// buried in it.
void Wheel(SpriteModel& m, const Frame3& axle, double radius, double turn, const ModelPaint& rim) {
    const Frame3 w = axle.Yawed(90).Pitched(0);
    m.Disc(w, radius, 10, rim);
    for (int32_t k = 0; k < 3; ++k) {
        const double a = turn + 60.0 * k;
        m.Capsule(w.Point({radius * 0.9 * SinDeg(a), 0.3, radius * 0.9 * CosDeg(a)}),
                  w.Point({-radius * 0.9 * SinDeg(a), 0.3, -radius * 0.9 * CosDeg(a)}), 0.55, 0.55, Paint(SpriteRamp::kWood, 2));
    }
    m.Sphere(w.Point({0, 0.5, 0}), radius * 0.22, Metal(SpriteRamp::kIron, 0));
}

}  // namespace

UnitShape AddShip(SpriteModel& model, const UnitModelContext& context) { return AddShipHull(model, context); }

// Builds one of three engines on a common frame; any species other than catapult and ballista
// becomes the bolt thrower. The art's height acts as a percentage, so a stature of 50 with a
// height of 80 gives S = 40. Dying topples the whole frame sideways by up to 28 degrees.
UnitShape AddEngine(SpriteModel& m, const UnitModelContext& c) {
    const std::string& s = c.art.species;
    const double S = c.stature * c.art.height / 100.0;
    const double turn = c.action == 1 ? 60.0 * c.frame : 0;
    double tilt = 0;
    if (c.action == 3) tilt = 28 * c.Progress();
    Frame3 f = Frame3{}.Rolled(-tilt);
    f.origin = {0, 0, 0};
    const ModelPaint beam = Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks);
    const ModelPaint iron = Metal(SpriteRamp::kIron, 0);
    // The attack frame from 0 to 3, or -1 when not attacking. This one number moves the arm, the
    // string and the missile, so they stay in step; in all three engines frame 2 is the shot.
    const int32_t strike = c.action == 2 ? c.frame % 4 : -1;
    UnitShape shape;
    shape.shadowRadius = 0.6 * S;
    shape.shadowDepth = 0.28 * S;
    if (s == "catapult") {
        const double wr = 0.13 * S;
        for (int32_t sx : {-1, 1}) {
            // The axle is lifted by the wheel's own radius, so the rim touches the ground.
            for (int32_t sy : {-1, 1}) Wheel(m, f.Moved({sx * 0.3 * S, sy * 0.34 * S, wr}), wr, turn, Paint(SpriteRamp::kWood, -1));
        }
        m.Box(f.Moved({0, 0, wr + 0.05 * S}), Vec3{0.26, 0.45, 0.05} * S, beam);
        // The frame's uprights, the team's painted boards on the sides and a pennant on top.
        for (int32_t sx : {-1, 1}) {
            m.Capsule(f.Point(Vec3{sx * 0.2, 0.1, 0.18} * S), f.Point(Vec3{sx * 0.2, -0.05, 0.62} * S), 1.1, 1.0, beam);
            m.Capsule(f.Point(Vec3{sx * 0.2, -0.25, 0.18} * S), f.Point(Vec3{sx * 0.2, -0.05, 0.62} * S), 1.0, 0.9, beam);
            // At 0.265 the boards lie just outside the carriage's side at 0.26; in the same plane
            // they would compete with its planks. The end boards do the same with 0.455 against
            // 0.45.
            m.Quad(f.Point(Vec3{sx * 0.265, -0.4, 0.14} * S), f.Point(Vec3{sx * 0.265, 0.4, 0.14} * S),
                   f.Point(Vec3{sx * 0.265, 0.4, 0.25} * S), f.Point(Vec3{sx * 0.265, -0.4, 0.25} * S), TeamPaint(0));
        }
        for (double end : {-1.0, 1.0}) {
            m.Quad(f.Point(Vec3{-0.26, end * 0.455, 0.14} * S), f.Point(Vec3{0.26, end * 0.455, 0.14} * S),
                   f.Point(Vec3{0.26, end * 0.455, 0.24} * S), f.Point(Vec3{-0.26, end * 0.455, 0.24} * S), TeamPaint(1));
        }
        m.Capsule(f.Point(Vec3{-0.22, -0.05, 0.62} * S), f.Point(Vec3{0.22, -0.05, 0.62} * S), 1.0, 1.0, beam);
        m.Capsule(f.Point(Vec3{0.2, -0.05, 0.62} * S), f.Point(Vec3{0.2, -0.05, 0.85} * S), 0.6, 0.6, Paint(SpriteRamp::kWood, 1));
        m.Triangle(f.Point(Vec3{0.2, -0.05, 0.85} * S), f.Point(Vec3{0.2, -0.05, 0.74} * S), f.Point(Vec3{0.2, -0.3, 0.8} * S), TeamPaint(1));
        // The arm: back and loaded at rest, forward when it throws.
        static constexpr double kArm[4] = {-70, -55, 35, -20};
        // The resting angle of -68 is close to the first attack frame's -70, so the arm does not
        // jump when an attack begins. It swings to 35 in frame 2 and is on its way back at -20 in
        // frame 3.
        const double arm = strike >= 0 ? kArm[strike] : -68;
        const Vec3 pivot = f.Point(Vec3{0, 0.02, 0.26} * S);
        const Vec3 end = pivot + f.Direction(Pitch({0, 0, 1}, -arm)) * (0.55 * S);
        m.Capsule(pivot, end, 1.3, 1.0, Paint(SpriteRamp::kWood, 1));
        // An upright frame at the arm's end keeps the bucket level whatever the angle of the arm.
        m.Prism(Frame3{}.Moved(end), 0.08 * S, 0.06 * S, 6, iron, Paint(SpriteRamp::kCharcoal, 0));
        // True for -1 as well, so the stone lies ready at rest and in frames 0 and 1, and is gone
        // once thrown.
        if (strike < 2) m.Sphere(end + Vec3{0, 0, 0.07 * S}, 0.06 * S, Paint(SpriteRamp::kStone, 1));
        shape.chest = 0.4 * S;
    } else if (s == "ballista") {
        const double wr = 0.16 * S;
        for (int32_t sx : {-1, 1}) Wheel(m, f.Moved({sx * 0.32 * S, -0.12 * S, wr}), wr, turn, Paint(SpriteRamp::kWood, -1));
        m.Box(f.Moved({0, -0.05 * S, wr + 0.03 * S}), Vec3{0.28, 0.3, 0.05} * S, beam);
        m.Capsule(f.Point(Vec3{0, -0.05, 0.2} * S), f.Point(Vec3{0, 0, 0.38} * S), 1.4, 1.2, beam);
        // How far the string is drawn: 0.1 at rest, most in frame 1, nothing at the shot, then
        // partly drawn again.
        const double pull = strike == 0 ? 0.12 : strike == 1 ? 0.18 : strike == 3 ? 0.06 : strike == 2 ? 0 : 0.1;
        const Frame3 bow = f.Moved(Vec3{0, 0.05, 0.42} * S);
        m.Capsule(bow.Point(Vec3{0, -0.35, 0} * S), bow.Point(Vec3{0, 0.38, 0} * S), 1.2, 1.0, beam);
        // At the full pull of 0.18 the string's middle goes back to -0.174, and at the shot it
        // springs to 0.15. The bow's tips below follow with half the pull, from 0.18 to 0.09.
        const Vec3 nock = bow.Point(Vec3{0, 0.15 - pull * 1.8, 0.02} * S);
        for (int32_t side : {-1, 1}) {
            const Vec3 root = bow.Point(Vec3{side * 0.04, 0.3, 0} * S);
            const Vec3 tip = bow.Point(Vec3{side * 0.42, 0.18 - pull * 0.5, 0.03} * S);
            m.Capsule(root, tip, 1.2, 0.8, iron);
            // Both halves of the string end at the same nock, so it stays closed at any pull.
            m.Capsule(tip, nock, 0.45, 0.45, Paint(SpriteRamp::kLinen, 2));
        }
        // Starts at the nock and so moves back with the string; in the frame of the shot it has
        // left the bow.
        if (strike != 2) m.Capsule(nock, bow.Point(Vec3{0, 0.5, 0.03} * S), 0.7, 0.7, Paint(SpriteRamp::kWood, 2));
        // A pavise in the team colour shields the crew.
        m.Quad(f.Point(Vec3{-0.22, 0.28, 0.2} * S), f.Point(Vec3{0.22, 0.28, 0.2} * S), f.Point(Vec3{0.2, 0.32, 0.4} * S),
               f.Point(Vec3{-0.2, 0.32, 0.4} * S), TeamPaint(0));
        shape.chest = 0.42 * S;
    } else {
        // The dwarven bolt thrower: an iron-shod carriage, a repeating bow and its magazine.
        const double wr = 0.09 * S;
        for (int32_t sx : {-1, 1}) {
            for (int32_t sy : {-1, 1}) Wheel(m, f.Moved({sx * 0.27 * S, sy * 0.25 * S, wr}), wr, turn, Metal(SpriteRamp::kBronze, -1));
        }
        m.Box(f.Moved({0, 0, wr + 0.08 * S}), Vec3{0.25, 0.34, 0.09} * S, Metal(SpriteRamp::kBronze, 0, ModelTexture::kBands),
              Paint(SpriteRamp::kWood, 1, ModelTexture::kPlanks));
        m.Box(f.Moved({0, 0.36 * S, wr + 0.14 * S}).Pitched(10), Vec3{0.26, 0.03, 0.14} * S, TeamPaint(0));
        // A recoil for the whole gun: bow, magazine and string hang on the frame made from it and
        // move back together.
        const double kick = strike == 2 ? -0.04 : 0;
        const Frame3 gun = f.Moved(Vec3{0, kick, 0.36} * S);
        m.Capsule(gun.Point(Vec3{0, -0.28, 0} * S), gun.Point(Vec3{0, 0.34, 0} * S), 1.5, 1.3, Paint(SpriteRamp::kWood, 1));
        m.Box(gun.Moved(Vec3{0, -0.02, 0.1} * S), Vec3{0.07, 0.12, 0.07} * S, iron, Paint(SpriteRamp::kWood, 2));
        for (int32_t side : {-1, 1}) {
            const Vec3 root = gun.Point(Vec3{side * 0.03, 0.3, 0} * S);
            const Vec3 tip = gun.Point(Vec3{side * 0.34, 0.2, 0} * S);
            m.Capsule(root, tip, 1.3, 0.9, Metal(SpriteRamp::kIron, 1));
            // At the shot the string's middle lies at 0.2, level with the tips, so it is straight;
            // otherwise it is drawn back to 0.02.
            m.Capsule(tip, gun.Point(Vec3{0, strike == 2 ? 0.2 : 0.02, 0.01} * S), 0.45, 0.45, Paint(SpriteRamp::kLinen, 2));
        }
        if (strike != 2) m.Capsule(gun.Point(Vec3{0, 0.02, 0.03} * S), gun.Point(Vec3{0, 0.42, 0.03} * S), 0.7, 0.7, Paint(SpriteRamp::kBone, 1));
        m.Sphere(gun.Point(Vec3{0.08, -0.02, 0.1} * S), 1.0, GlowPaint(SpriteRamp::kTeal, 6));
        shape.chest = 0.38 * S;
    }
    return shape;
}

// All species share the torso, head, heart and arms; the name chooses the paints, the lower body
// and the ornaments. A name not known here keeps the stone paints but stands on the column, since
// only earth has legs.
UnitShape AddElemental(SpriteModel& m, const UnitModelContext& c) {
    const std::string& s = c.art.species;
    const double S = c.stature * 1.25;
    // A body that stands like a figure: arms from the pose, a core in the team colour.
    FigureLook look;
    // The look serves only to ask for a pose; no figure is drawn from it.
    look.weapon = "none";
    look.stature = S;
    const FigurePose pose = FigurePoseFor(look, c.action, c.frame, c.frames);
    const double sink = c.action == 3 ? c.Progress() : 0;
    // Steps through -1, 0 and 1, and moves only the fire species.
    const double flicker = (c.frame % 3) - 1;
    // The body's centre stands at 0.45 S and sinks to 0.1 S by the end of dying. Half of the
    // figure's lean is enough for this heavy body.
    const Frame3 body = Frame3{}.Moved({0, 0, S * (0.45 - 0.35 * sink)}).Pitched(-pose.lean * 0.5);
    ModelPaint main = Paint(SpriteRamp::kStone, 0, ModelTexture::kBlocks);
    ModelPaint light = Paint(SpriteRamp::kStone, 2);
    if (s == "fire") {
        main = Paint(SpriteRamp::kFire, 1);
        light = GlowPaint(SpriteRamp::kFire, 7);
    } else if (s == "air") {
        main = Paint(SpriteRamp::kLinen, 0);
        light = GlowPaint(SpriteRamp::kTeal, 6);
    } else if (s == "water") {
        main = Paint(SpriteRamp::kTeal, 0);
        light = Paint(SpriteRamp::kLinen, 1);
    }
    const double r = S * 0.15;
    // The lower body: legs of rock; a column of flame, wind or water below the others.
    if (s == "earth") {
        for (int32_t side : {-1, 1}) {
            const double swing = side > 0 ? pose.legSwingR : pose.legSwingL;
            const Vec3 hip = body.Point({side * r * 0.6, 0, -r * 0.6});
            // Not taken through the body's frame, so the feet stay on the ground while the body
            // leans or sinks. A swing of 30 degrees moves a foot by 0.08 S.
            const Vec3 foot = Vec3{side * r * 0.7, S * 0.02 * SinDeg(swing) * 8, r * 0.4};
            m.Capsule(hip, foot, r * 0.7, r * 0.75, main);
        }
    } else {
        for (int32_t k = 0; k < 5; ++k) {
            const double t = k / 4.0;
            const double spin = (s == "air" ? 40.0 : 15.0) * (c.frame + k);
            // The column reaches the ground: its last ball hangs 0.075 S + 0.32 S under a centre
            // at 0.45 S, so at 0.055 S, and has a radius of 0.06 S. The sideways sway fades
            // towards the bottom.
            const Vec3 at = body.Point({r * 0.35 * SinDeg(spin) * (1 - t), r * 0.2 * CosDeg(spin), -r * 0.5 - t * S * 0.32});
            m.Sphere(at, r * (1.0 - 0.6 * t) + (s == "fire" ? flicker * 0.4 : 0), k % 2 == 0 ? main : light);
        }
    }
    const int32_t torso = m.NewPart();
    m.Capsule(body.Point({0, 0, -r * 0.3}), body.Point({0, 0, r * 1.3}), r * 1.05, r * 1.25, main, torso);
    if (s == "earth") {
        for (int32_t k = 0; k < 4; ++k) {
            // Boulders on alternate sides, each 0.4 r higher than the one before.
            m.Sphere(body.Point({(k % 2 != 0 ? 1 : -1) * r * 0.8, -r * 0.3, r * (0.2 + 0.4 * k)}), r * 0.55, light);
        }
        m.Sphere(body.Point({-r * 0.6, -r * 0.4, r * 1.4}), r * 0.35, Paint(SpriteRamp::kMoss, 1, ModelTexture::kFur));
    }
    if (s == "fire") {
        for (int32_t k = -1; k <= 1; ++k) {
            // The outer flames change in opposite directions: at a flicker of 1 they are 1.3 r and
            // 1.9 r high, while the middle one stays at 1.6 r.
            m.Cone(body.Moved({k * r * 0.7, -r * 0.2, r * 1.6}).Pitched(-15 + flicker * 8), r * 0.45, r * (1.6 + 0.3 * flicker * k), 5, light);
        }
    }
    if (s == "air") {
        for (int32_t ring = 0; ring < 3; ++ring) {
            for (int32_t k = 0; k < 8; ++k) {
                // Eight motes to a ring, 45 degrees apart. The rings are offset by 20 degrees from
                // one another, so the motes do not line up in columns, and all turn by 30 degrees
                // a frame.
                const double a = 45.0 * k + c.frame * 30.0 + ring * 20.0;
                m.Sphere(body.Point({r * 1.5 * SinDeg(a), r * 1.5 * CosDeg(a), -r * 0.8 + ring * r * 0.9}), r * 0.18, light);
            }
        }
    }
    if (s == "water") {
        for (int32_t side : {-1, 1}) {
            m.Capsule(body.Point({side * r * 0.9, r * 0.2, r * 1.4}), body.Point({side * r * 1.6, -r * 0.4, r * 2.0}), r * 0.4, r * 0.2, light);
        }
    }
    // Head, eyes and the core.
    const Vec3 head = body.Point({0, r * 0.2, r * 2.3});
    m.Sphere(head, r * 0.7, main);
    for (int32_t side : {-1, 1}) {
        // The lower limit keeps the eyes visible on small bodies, where r is below about 4.3. Fire
        // has dark eyes because glowing ones would be lost in its flames.
        m.Sphere(head + body.Direction({side * r * 0.28, r * 0.6, r * 0.05}), std::max(0.6, r * 0.14),
                 s == "fire" ? Paint(SpriteRamp::kCharcoal, -2) : GlowPaint(s == "earth" ? SpriteRamp::kTeal : SpriteRamp::kLinen, 7));
    }
    // A heart in the team's colour, and a band of it round the waist, seen from every side.
    m.Sphere(body.Point({0, r * 0.9, r * 0.7}), r * 0.55, TeamPaint(2));
    m.Capsule(body.Point({-r * 1.1, 0, 0}), body.Point({r * 1.1, 0, 0}), r * 0.55, r * 0.55, TeamPaint(0));
    // Arms reach where a figure's would.
    for (int32_t side : {-1, 1}) {
        const Vec3 shoulder = body.Point({side * r * 1.3, 0, r * 1.3});
        // The pose gives hands as fractions of the stature, hence the factor S. Being in the
        // body's frame, the arms lean and sink with it.
        const Vec3 hand = body.Point((side > 0 ? pose.handR : pose.handL) * S + Vec3{0, 0, -S * 0.05});
        // Rock arms grow thicker towards the fist, the others taper.
        m.Capsule(shoulder, hand, r * (s == "earth" ? 0.6 : 0.45), r * (s == "earth" ? 0.7 : 0.3), s == "earth" ? light : main);
        if (s == "earth") m.Sphere(hand, r * 0.65, main);
    }
    UnitShape shape;
    // With r at 0.15 S the shadow is 0.33 S wide and 0.135 S deep; it keeps that size while the
    // body sinks.
    shape.shadowRadius = r * 2.2;
    shape.shadowDepth = r * 0.9;
    shape.chest = S * 0.5;
    return shape;
}
