// Each kind of building, assembled from the kit of parts: its walls, roof, towers and the props
// that tell what it is for (the forge and anvil, the stable's fence and hay, the steeple, the
// pier, the mine entrance and ore, the quarry's cut stones...). Keeps grow from level to level;
// resource sites hold more at higher levels.

#include "content/kit/BuildingParts.h"
#include "content/kit/FigureModel.h"

#include <algorithm>
#include <cmath>

namespace {

using K = BuildingParts;

// These three shorthands differ only in the texture they ask WallTexture for. The bias goes
// through unchanged, as with Bricks(k, -1) for the tomb.
ModelPaint Bricks(const K& k, int32_t bias = 0) { return k.WallTexture(ModelTexture::kBricks, bias); }
ModelPaint Logs(const K& k, int32_t bias = 0) { return k.WallTexture(ModelTexture::kLogs, bias); }
ModelPaint Rough(const K& k, int32_t bias = 0) { return k.WallTexture(ModelTexture::kBlocks, bias); }

// A hall: walls, a door in the middle of the front, windows and a gabled roof.
void Hall(K& k, double x, double y, double hx, double hy, double h, double rise, const ModelPaint& wall, bool windows,
          bool alongX = true) {
    // x and y give the centre and hx and hy are half extents, so the front wall lies at y - hy;
    // smaller y is nearer the front throughout these builders. The roof gets the same extents as
    // the walls and starts at their height h.
    k.Block(x, y, hx, hy, h, wall, k.Wall(1));
    k.GableRoof(x, y, hx, hy, h, rise, alongX);
    // Narrow or low halls get a smaller door. The side hall of the level 1 stone keep, with hx 13
    // and h 18, gets min(8, 5.85) = 5.85 and min(16, 11) = 11.
    k.Door(x, y - hy, std::min(8.0, hx * 0.45), std::min(h - 2, 11.0));
    if (windows) {
        k.Windows(x - hx * 0.6, y - hy, hx * 0.12, h * 0.55, 2, false);
        k.Windows(x + hx * 0.6, y - hy, hx * 0.12, h * 0.55, 2, false);
    }
}

// Draws a round pillar with a square cap for the porticos and temples. It adds nothing at the
// foundation stage, so callers needn't test for that themselves.
void Column(K& k, double x, double y, double h, const ModelPaint& paint) {
    SpriteModel& m = k.Model();
    if (k.State() == BuildState::kFoundation) return;
    // A ruined pillar breaks off at 0.3 h plus up to half of h, Random being used here as a
    // fraction from 0 to 1. The seed comes from the position, so pillars in a row get different
    // seeds: x 12 and y 3 give 87, x 26 and y 3 give 185.
    const double height = k.Ruined() ? h * (0.3 + 0.5 * k.Random(static_cast<int32_t>(x * 7 + y))) : h;
    m.Prism(Frame3{}.Moved({x, y, 0}), 2.2, height, 8, paint, k.Wall(1));
    // Box takes half extents about its centre, so a cap raised by 0.8 with half height 0.8 rests
    // exactly on the shaft. Broken pillars lose it.
    if (!k.Ruined()) m.Box(Frame3{}.Moved({x, y, height + 0.8}), {2.8, 2.8, 0.8}, k.Wall(1));
}

// Keeps ---------------------------------------------------------------------------------------

void StoneKeep(K& k) {
    const int32_t level = k.Art().level;
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint wall = Bricks(k);
    const ModelPaint roof = k.Roof();
    if (level == 0) {
        Hall(k, -6, 4, hx * 0.55, hy * 0.45, 22, 14, wall, true);
        k.Tower(hx * 0.5, 6, 8, 34, true, wall, roof);
        k.Awning(-6, 4 - hy * 0.45, 7, 12, 5);
        k.Banner(-20, 4 - hy * 0.45, 19, 5, 11);
        k.Banner(8, 4 - hy * 0.45, 19, 5, 11);
        return;
    }
    // The keep thickens as it rises: level 1 is 42 high with a half width of 16, level 4 is 60
    // high with a half width of 22.
    const double keepH = 36 + 6 * level;
    const double keepHalf = 14 + 2 * level;
    // The last argument turns false at level 3, the same level at which the pointed roof below
    // takes over the top of the keep. Change the two tests together.
    k.Block(0, hy * 0.18, keepHalf, keepHalf * 0.8, keepH, wall, k.Wall(1), level < 3);
    if (level >= 3) k.PointedRoof(0, hy * 0.18, keepHalf * 1.35, keepH, 18 + 2 * level, 4, roof);
    k.Windows(0, hy * 0.18 - keepHalf * 0.8, keepHalf * 0.5, keepH * 0.6, 3, level >= 2);
    k.Banner(-keepHalf * 0.55, hy * 0.18 - keepHalf * 0.8, keepH - 4, 6, 16);
    k.Banner(keepHalf * 0.55, hy * 0.18 - keepHalf * 0.8, keepH - 4, 6, 16);
    if (level == 1) {
        Hall(k, -hx * 0.5, -hy * 0.2, 13, 11, 18, 10, wall, false);
        k.Door(0, hy * 0.18 - keepHalf * 0.8, 8, 12);
        k.Flag(0, hy * 0.18, keepH + 3, 10);
        return;
    }
    // A curtain wall in front with a gatehouse, and towers at its corners.
    const double front = -hy * 0.72;
    // Each wall piece runs from 0.18 hx to 0.78 hx, so it reaches the corner tower at 0.8 hx. The
    // gatehouse spans 9 to either side of the middle and closes the gap between the pieces as long
    // as hx is at most 50.
    k.Block(-hx * 0.48, front, hx * 0.3, 2.5, 14, wall, k.Wall(1), true);
    k.Block(hx * 0.48, front, hx * 0.3, 2.5, 14, wall, k.Wall(1), true);
    k.Block(0, front, 9, 4, 20, wall, k.Wall(1), true);
    k.Door(0, front - 4, 8, 13);
    k.Banner(0, front - 4, 19, 7, 6);
    const bool roofed = level >= 3;
    for (double side : {-1.0, 1.0}) {
        k.Tower(side * hx * 0.8, front, 7.5, 22 + 3 * level, roofed, wall, roof);
        if (level >= 3) k.Tower(side * hx * 0.78, hy * 0.58, 7, 30 + 3 * level, true, wall, roof);
        // The flag's foot is the tower height plus 14. At level 4 that is 22 + 12 + 14 = 48, so a
        // change to the tower height above has to be made here too.
        if (level >= 4) k.Flag(side * hx * 0.8, front, 22 + 3 * level + 14, 8);
    }
    if (level >= 4) {
        // At level 4 this tower, 60 + 22 = 82 high, takes the place of the flag that lower levels
        // fly from the middle.
        k.Tower(0, hy * 0.45, 5, keepH + 22, true, wall, roof);
        k.Trim({-keepHalf, hy * 0.18 - keepHalf * 0.8 - 0.6, keepH - 1}, {keepHalf, hy * 0.18 - keepHalf * 0.8 - 0.6, keepH - 1}, 1.0);
    } else {
        // The 24 is the rise of the level 3 roof, 18 + 2 * 3, which puts the flag at its tip: 54 +
        // 24 = 78. Level 2 has no such roof and flies the flag 3 above the walls.
        k.Flag(0, hy * 0.18, keepH + (level >= 3 ? 24 : 3), 10);
    }
}

// Level 0 is a round hut with its own return; from level 1 on it is a long log hall that widens
// with the level. A palisade joins at 2, corner towers at 3, and a stone footing with flags at 4.
void TimberKeep(K& k) {
    const int32_t level = k.Art().level;
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    SpriteModel& m = k.Model();
    const ModelPaint logs = Logs(k);
    if (level == 0) {
        // A great round hut of hides on poles.
        if (k.State() != BuildState::kFoundation) {
            // The height of the hut's wall depends on the state: 6 while walls go up, 5 in ruins,
            // 14 otherwise. The foundation stage doesn't get here and marks out a square block
            // instead.
            const double h = k.State() == BuildState::kWalls ? 6 : k.Ruined() ? 5 : 14;
            m.Prism(Frame3{}.Moved({0, 6, 0}), hx * 0.55, h, 14, Paint(SpriteRamp::kLeather, 0, ModelTexture::kPlanks), k.Wall(1));
            if (k.State() == BuildState::kWalls) k.PointedRoof(0, 6, hx * 0.6, h, 20, 10, k.Roof());
        } else {
            k.Block(0, 6, hx * 0.5, hx * 0.5, 10, logs, k.Wall(1));
        }
        k.PointedRoof(0, 6, hx * 0.62, 14, 24, 12, k.Roof());
        k.Door(0, 6 - hx * 0.55, 8, 10);
        k.Trim({-hx * 0.62, 6 - hx * 0.3, 14.5}, {hx * 0.62, 6 - hx * 0.3, 14.5}, 1.2);
        k.Banner(-hx * 0.3, 6 - hx * 0.55 - 1, 13, 5, 9);
        k.Banner(hx * 0.3, 6 - hx * 0.55 - 1, 13, 5, 9);
        k.Skull(hx * 0.75, -hy * 0.5, 18);
        return;
    }
    // The half width goes from 0.51 hx at level 1 to 0.78 hx at level 4, while the wall height
    // goes from 15 to 24.
    const double hallHalf = hx * (0.42 + 0.09 * level);
    const double hallH = 12 + 3 * level;
    if (level >= 4) k.Block(0, 2, hallHalf + 3, hy * 0.5, 4, Rough(k), k.Wall(1));
    // From level 4 the hall stands on a stone footing 4 high. The hall block still starts at the
    // ground, so base is added to its height and to whatever is hung on it or set on top; leaving
    // it out of one would sink that part by 4.
    const double base = level >= 4 ? 4 : 0;
    k.Block(0, 2, hallHalf, hy * 0.42, hallH + base, logs, k.Wall(1));
    k.GableRoof(0, 2, hallHalf, hy * 0.42, hallH + base, 12 + 2 * level, true);
    k.Door(0, 2 - hy * 0.42, 9, 12);
    if (k.Whole()) {
        // Crossed horns over the gable ends.
        for (double side : {-1.0, 1.0}) {
            // This is the end of the roof ridge: wall, footing and the roof's rise added up. Level
            // 4 gives 24 + 4 + 12 + 8 = 48. The rise is the one passed to GableRoof above, so the
            // two must stay equal or the horns float or sink.
            const Vec3 top{side * (hallHalf + 1), 2, hallH + base + 12 + 2 * level};
            // The two horns share a foot and part in y, by -2 and +2, while both lean outwards by
            // 3, which makes the fork at the gable end.
            m.Capsule(top, top + Vec3{side * 3, -2, 6}, 1.0, 0.5, Paint(SpriteRamp::kBone, 1));
            m.Capsule(top, top + Vec3{side * 3, 2, 6}, 1.0, 0.5, Paint(SpriteRamp::kBone, 1));
        }
    }
    k.Banner(-hallHalf * 0.55, 2 - hy * 0.42, hallH + base - 2, 6, 12);
    k.Banner(hallHalf * 0.55, 2 - hy * 0.42, hallH + base - 2, 6, 12);
    if (level >= 2) {
        const double front = -hy * 0.8;
        // The two front runs stop at -8 and 8 and leave a gateway 16 wide before the door. The
        // side runs below go back to 0.6 hy and leave the rear open.
        k.Fence({{-hx * 0.9, front, 0}, {-8, front, 0}}, 12, true);
        k.Fence({{8, front, 0}, {hx * 0.9, front, 0}}, 12, true);
        k.Fence({{-hx * 0.9, front, 0}, {-hx * 0.9, hy * 0.6, 0}}, 12, true);
        k.Fence({{hx * 0.9, front, 0}, {hx * 0.9, hy * 0.6, 0}}, 12, true);
    }
    if (level >= 3) {
        // Log towers at the front corners of the palisade.
        for (double side : {-1.0, 1.0}) {
            // A log tower is 39 high at level 3 and 44 at level 4. Its roof starts at h + 3.
            const double h = 24 + 5 * level;
            k.Block(side * hx * 0.8, -hy * 0.6, 7, 7, h, logs, k.Wall(1), true);
            k.PointedRoof(side * hx * 0.8, -hy * 0.6, 10, h + 3, 10, 4, k.Roof());
            k.Banner(side * hx * 0.8, -hy * 0.6 - 7, h - 2, 6, 12);
            k.Skull(side * 12, -hy * 0.86, 15);
        }
    }
    if (level >= 4) {
        // 47 is the foot of the corner tower's roof at level 4: 24 + 5 * 4 + 3. It's written out
        // as a number, so it doesn't follow a change to the tower height above.
        k.Flag(-hx * 0.8, -hy * 0.6, 47, 8);
        k.Flag(hx * 0.8, -hy * 0.6, 47, 8);
    }
}

// The hall is there at every level and grows by 2 in height per level, while the slender towers
// around it arrive one level at a time from the table below.
void ElvenKeep(K& k) {
    const int32_t level = k.Art().level;
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint wall = k.WallTexture(ModelTexture::kBricks, 1);
    const ModelPaint roof = k.Roof();
    const double hallH = 18 + 2 * level;
    k.Block(0, 0, hx * 0.55, hy * 0.42, hallH, wall, k.Wall(1));
    // A roof that sweeps: a steep upper pitch over a shallow lower one.
    k.GableRoof(0, 0, hx * 0.55, hy * 0.42, hallH, 8, true);
    // The steep upper roof starts at hallH + 7, one below the ridge of the shallow one, which
    // rises 8. That overlap keeps a gap from opening between the two pitches.
    k.GableRoof(0, 0, hx * 0.42, hy * 0.22, hallH + 7, 12, true);
    k.Door(0, -hy * 0.42, 8, 13);
    k.Windows(0, -hy * 0.42, hx * 0.4, hallH * 0.55, 4, k.Has("glow"));
    k.Banner(-hx * 0.3, -hy * 0.42, hallH - 2, 5, 14);
    k.Banner(hx * 0.3, -hy * 0.42, hallH - 2, 5, 14);
    // One corner or rear tower: its place, radius and height, and the lowest keep level that has
    // it.
    struct Spire {
        double x, y, r, h;
        int32_t level;
    };
    // Level 0 builds none of these, level 2 the first two, level 3 adds the tall one at the back
    // and level 4 has all five. The order of the rows doesn't matter, as each is tested by itself.
    const Spire spires[] = {{hx * 0.62, hy * 0.35, 5, 46, 1},
                            {-hx * 0.62, hy * 0.35, 5, 46, 2},
                            {0, hy * 0.55, 7, 66, 3},
                            {hx * 0.75, -hy * 0.55, 4.5, 38, 4},
                            {-hx * 0.75, -hy * 0.55, 4.5, 38, 4}};
    for (const Spire& s : spires) {
        if (level < s.level) continue;
        k.Tower(s.x, s.y, s.r, s.h, true, wall, roof);
        // The light hangs above the tower's tip, reckoned as 1.6 times the radius over the wall.
        // The tall one gives 66 + 11.2 + 5 = 82.2.
        if (k.Has("stars")) k.Glow(s.x, s.y, s.h + s.r * 1.6 + 5, 2.2, SpriteRamp::kTeal);
    }
    if (level >= 3) k.Glow(0, -hy * 0.42 - 1, hallH + 10, 2.5, SpriteRamp::kTeal);
}

// Resource sites ----------------------------------------------------------------------------

// A rocky mound with the site's ore in it; its size follows the level.
void Mound(K& k, double scale, const ModelPaint& ore, bool spent) {
    // The rocks and the ore get their places from Random with seeds taken from the loop index, and
    // scale sizes the whole heap. The ore seeds start at 40, above the highest rock seed, 26, so
    // ore doesn't copy the pattern of the rocks.
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint rock = Paint(SpriteRamp::kStone, 0, ModelTexture::kBlocks);
    for (int32_t i = 0; i < 7; ++i) {
        const double x = (k.Random(i) * 2 - 1) * hx * 0.7;
        const double y = hy * (0.15 + 0.5 * k.Random(i + 10));
        m.Sphere({x, y, 4 * scale}, (8 + 5 * k.Random(i + 20)) * scale, rock);
    }
    // This rock has a fixed place, so the mound has a peak near its middle however the others
    // fall. Its top is at (8 + 13) * scale.
    m.Sphere({0, hy * 0.3, 8 * scale}, 13 * scale, rock);
    // A worked-out site keeps its rocks and loses its ore. Crystal passes true for the same
    // effect, since it grows its own shards on the mound.
    if (spent) return;
    // There are 6 lumps at level 0 and 14 at level 2, each also larger, with radius 1.6 against
    // 2.2. They lie between y 0 and 0.5 hy, a little nearer the front than the rocks at 0.15 to
    // 0.65 hy, so that they show.
    for (int32_t i = 0; i < 6 + 4 * k.Art().level; ++i) {
        const double x = (k.Random(i + 40) * 2 - 1) * hx * 0.6;
        const double y = hy * (0.0 + 0.5 * k.Random(i + 50));
        m.Sphere({x, y, (9 + 6 * k.Random(i + 60)) * scale}, 1.6 + k.Art().level * 0.3, ore);
    }
}

// The dark opening is drawn in every state, while the timber frame waits until the foundation is
// done. y is the plane of the opening; posts and boards are set in front of it by smaller y
// values.
void MineEntrance(K& k, double y, bool spent) {
    SpriteModel& m = k.Model();
    const ModelPaint beam = Paint(SpriteRamp::kWood, 1);
    // A dark trapezoid, 12 wide at the foot, 10 at the top and 11 high.
    m.Quad({-6, y, 0}, {6, y, 0}, {5, y, 11}, {-5, y, 11}, Paint(SpriteRamp::kCharcoal, -2));
    if (k.State() == BuildState::kFoundation) return;
    m.Capsule({-6, y - 0.8, 0}, {-6, y - 0.8, 12}, 1.0, 1.0, beam);
    m.Capsule({6, y - 0.8, 0}, {6, y - 0.8, 12}, 1.0, 1.0, beam);
    m.Capsule({-7.5, y - 0.8, 12}, {7.5, y - 0.8, 12}, 1.1, 1.1, beam);
    if (spent) {
        // Boarded up: the mine is worked out.
        for (double z : {3.0, 7.0}) m.Capsule({-6, y - 1.5, z}, {6, y - 1.5, z + 2}, 0.9, 0.9, Paint(SpriteRamp::kWood, 2));
    }
}

// Serves gold and iron alike; the flag changes just the shade of the ore. The mound comes first
// and the entrance is set into its front, then rails, cart, heap and winding gear are added as the
// level's features and the state allow.
void Mine(K& k, bool iron) {
    SpriteModel& m = k.Model();
    const int32_t level = k.Art().level;
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const bool spent = k.State() == BuildState::kSpent;
    // Ore takes the art's accent colour with a metal finish, one step brighter for gold. In a
    // spent mine the same variable becomes dull stone.
    const ModelPaint ore = spent ? Paint(SpriteRamp::kStone, -1) : Metal(k.Art().accent, iron ? 0 : 1, ModelTexture::kSpeckle);
    // The mound grows with the level: scale 0.85 at level 0, 1.09 at level 2.
    Mound(k, 0.85 + 0.12 * level, ore, spent);
    MineEntrance(k, -hy * 0.1, spent);
    // Rails out of the entrance and a cart of ore.
    if (k.Has("rails") && k.State() != BuildState::kFoundation) {
        for (double side : {-2.0, 2.0}) m.Capsule({side, -hy * 0.1, 0.3}, {side + 3, -hy * 0.85, 0.3}, 0.5, 0.5, Metal(SpriteRamp::kIron, 0));
    }
    if (k.Whole() && !spent) {
        const bool tipped = k.State() == BuildState::kPlundered;
        // In a plundered mine the cart lies on its side: rolled by 70 degrees, set 1 lower, and
        // without its load.
        const Frame3 cart = Frame3{}.Moved({4, -hy * 0.6, tipped ? 2.5 : 3.5}).Rolled(tipped ? 70 : 0);
        m.Box(cart, {4, 3, 2.2}, Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks));
        if (!tipped) {
            // Point places the load in the cart's own frame, at x -2, -0.6, 0.8 and 2.2. Height
            // 2.4 is just over the rim, since the box has a half height of 2.2.
            for (int32_t i = 0; i < 4; ++i) m.Sphere(cart.Point({-2 + 1.4 * i, 0, 2.4}), 1.5, ore);
        }
        // The ore heap by the entrance, larger at richer sites.
        for (int32_t i = 0; i < 4 + 3 * level; ++i) {
            // Taking 0.5 off centres the scatter, giving up to 5 either way in x and 3 in y. Level
            // 0 has 4 lumps and level 2 has 10.
            m.Sphere({-hx * 0.45 + (k.Random(i + 70) - 0.5) * 10, -hy * 0.5 + (k.Random(i + 80) - 0.5) * 6, 1.2}, 1.8, ore);
        }
    }
    if (k.Has("crane")) {
        // A headframe over the shaft with its wheel, flying the team's flag.
        for (double side : {-1.0, 1.0}) m.Capsule({hx * 0.45 + side * 5, hy * 0.05, 0}, {hx * 0.45, hy * 0.05, 24}, 1.0, 0.8, Paint(SpriteRamp::kWood, 1));
        // The wheel hangs 1 in front of the legs and 2 below the point at height 24 where they
        // meet, which is also where the flag stands.
        m.Disc(Frame3{}.Moved({hx * 0.45, hy * 0.05 - 1, 22}), 4, 10, Paint(SpriteRamp::kWood, 2));
        k.Flag(hx * 0.45, hy * 0.05, 24, 8);
    }
    if (k.Has("chimney")) k.Block(-hx * 0.55, hy * 0.35, 3.5, 3.5, 26, Bricks(k), Paint(SpriteRamp::kCharcoal, 0));
    // The side's banner over the entrance and its claim poles.
    k.Banner(0, -hy * 0.1 - 1, 12.5, 9, 5);
    // The two poles differ in height and place, and like the banner above they are asked for in
    // every state, so the owner can be told even from a spent or unfinished mine.
    k.BannerPole(-hx * 0.75, -hy * 0.55, 18);
    k.BannerPole(hx * 0.8, -hy * 0.7, 14);
}

void Crystal(K& k) {
    SpriteModel& m = k.Model();
    const int32_t level = k.Art().level;
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const bool spent = k.State() == BuildState::kSpent;
    // Passing true keeps Mound from scattering ore, because the shards below are what this site
    // yields.
    Mound(k, 0.7 + 0.1 * level, Paint(SpriteRamp::kStone, 1), true);
    // 4 shards at level 0, 10 at level 2.
    const int32_t count = 4 + 3 * level;
    for (int32_t i = 0; i < count; ++i) {
        const double x = (k.Random(i + 5) * 2 - 1) * hx * 0.6;
        const double y = hy * (-0.35 + 0.7 * k.Random(i + 15));
        // Both the random part and the level stretch a shard: from 8 to 17.6 at level 0, from 11
        // to 24.2 at level 2.
        const double h = (10 + 12 * k.Random(i + 25)) * (0.8 + 0.15 * level);
        // Subtracting 0.5 lets a shard lean either way, by up to 10 degrees in pitch and 12 in
        // roll, so the cluster looks grown and not planted.
        const Frame3 at = Frame3{}.Moved({x, y, 2}).Pitched(20 * (k.Random(i + 35) - 0.5)).Rolled(24 * (k.Random(i + 45) - 0.5));
        if (spent || k.State() == BuildState::kFoundation) {
            // Spent sites and foundations show grey stumps a quarter as long, at the same places
            // and angles as the full shards.
            m.Cone(at, 2.2, h * 0.25, 5, Paint(SpriteRamp::kAsh, 0));
        } else if (k.State() == BuildState::kPlundered && i % 2 == 0) {
            // In a plundered site the shards with even index lie almost flat, at 60% of their
            // length; the odd ones fall through to the branch below and stay upright.
            m.Cone(Frame3{}.Moved({x, y - 3, 1}).Pitched(-80), 2.2, h * 0.6, 5, GlowPaint(SpriteRamp::kTeal, 4));
        } else {
            // i % 3 varies the glow between 4, 5 and 6, so neighbouring shards can be told apart.
            m.Cone(at, 2.4 + level * 0.4, h, 5, GlowPaint(SpriteRamp::kTeal, 4 + i % 3));
        }
    }
    if (k.Has("stars") && k.Whole() && !spent) {
        for (int32_t i = 0; i < 4; ++i) k.Glow((k.Random(i + 90) * 2 - 1) * hx * 0.6, -hy * 0.2, 26 + 6 * k.Random(i + 91), 1.2, SpriteRamp::kLinen);
    }
    k.BannerPole(hx * 0.75, -hy * 0.6, 18);
    k.BannerPole(-hx * 0.8, -hy * 0.45, 16);
}

// The cut cliff is there in every state, while the blocks, crane and cart in front show how far
// the work has come or what was taken.
void Quarry(K& k) {
    SpriteModel& m = k.Model();
    const int32_t level = k.Art().level;
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const bool spent = k.State() == BuildState::kSpent;
    // A cliff cut back in steps, the cut blocks stacked in front.
    const ModelPaint face = Paint(SpriteRamp::kStone, 0, ModelTexture::kBlocks);
    for (int32_t step = 0; step < 3; ++step) {
        // Each step is nearer the front, lower and narrower: y is 0.55, 0.35 and 0.15 hy, the
        // height 16, 11 and 6.
        const double y = hy * (0.55 - 0.2 * step);
        // Half the step's height serves both as the box's centre and as its half height, which
        // keeps the base at 0. Change the two together.
        m.Box(Frame3{}.Moved({0, y, (16 - 5 * step) * 0.5}), {hx * (0.8 - 0.1 * step), hy * 0.18, (16 - 5 * step) * 0.5}, face,
              Paint(SpriteRamp::kStone, -2, ModelTexture::kSpeckle));
    }
    if (!spent && k.State() != BuildState::kFoundation) {
        const int32_t blocks = 3 + 2 * level;
        for (int32_t i = 0; i < blocks; ++i) {
            // Blocks are stacked four to a row, 7 apart. Block 5 has i % 4 = 1 and i / 4 = 1, so
            // it sits above block 1. Layers are 4.5 apart for blocks 4.4 high, which leaves a thin
            // joint.
            const double x = -hx * 0.7 + (i % 4) * 7;
            const double z = (i / 4) * 4.5;
            // Plundering tips the blocks with odd index; the rest stay in the stack.
            const bool toppled = k.State() == BuildState::kPlundered && i % 2 == 1;
            m.Box(Frame3{}.Moved({x, -hy * 0.55, z + 2.2}).Yawed(toppled ? 35 : 0).Rolled(toppled ? 40 : 0), {3, 2.5, 2.2},
                  Paint(SpriteRamp::kStone, 2, ModelTexture::kBricks));
        }
    } else {
        // Spent quarries and bare foundations get loose rubble where the stack would be.
        for (int32_t i = 0; i < 6; ++i) m.Sphere({(k.Random(i) * 2 - 1) * hx * 0.6, -hy * 0.4, 0.8}, 1.5, Paint(SpriteRamp::kStone, 0));
    }
    if (k.Has("crane") && k.State() != BuildState::kFoundation) {
        // The other crane parts are offsets from this point, so the crane can be moved by changing
        // foot alone.
        const Vec3 foot{hx * 0.55, -hy * 0.3, 0};
        m.Capsule(foot, foot + Vec3{0, 0, 22}, 1.1, 0.9, Paint(SpriteRamp::kWood, 1));
        m.Capsule(foot + Vec3{0, 0, 20}, foot + Vec3{-14, -2, 26}, 0.9, 0.7, Paint(SpriteRamp::kWood, 1));
        // The rope ends at height 12, exactly the top of the hanging block, whose centre is at 10
        // with half height 2. In a spent quarry the rope hangs empty.
        m.Capsule(foot + Vec3{-14, -2, 26}, foot + Vec3{-14, -2, 12}, 0.45, 0.45, Paint(SpriteRamp::kLinen, 1));
        if (!spent) m.Box(Frame3{}.Moved(foot + Vec3{-14, -2, 10}), {2.5, 2, 2}, Paint(SpriteRamp::kStone, 2));
        k.Flag(foot.x, foot.y, 22, 8);
    }
    if (k.Has("cart") && k.Whole() && !spent) m.Box(Frame3{}.Moved({-hx * 0.2, -hy * 0.8, 3}), {4, 3, 2}, Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks));
    k.BannerPole(-hx * 0.85, -hy * 0.7, 18);
    k.BannerPole(hx * 0.1, -hy * 0.75, 14);
    // 0.55 hy - 0.18 hy is the front face of the rearmost step, and 15 is just below its top at
    // 16.
    k.Banner(0, hy * 0.55 - hy * 0.18, 15, 8, 8);
}

// Production and special buildings -----------------------------------------------------------

void Barracks(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    // The hall is centred at y 6, so its front wall is at 6 - 0.45 hy. The shields and banners
    // below repeat that sum and have to follow if the hall is moved.
    Hall(k, 0, 6, hx * 0.7, hy * 0.45, 20, 13, Bricks(k), true);
    // The side's shields hung along the front, and a rack of spears.
    if (k.Whole()) {
        for (int32_t i = 0; i < 4; ++i) {
            const double x = -hx * 0.55 + i * hx * 0.37;
            // Leaves out shields that would hang over the door. The four places are -0.55, -0.18,
            // 0.19 and 0.56 hx; with hx 25 the inner two are at -4.5 and 4.75, so just the outer
            // pair is hung.
            if (std::fabs(x) < 5) continue;
            m.Disc(Frame3{}.Moved({x, 6 - hy * 0.45 - 0.8, 13}), 3.2, 10, TeamPaint(0));
            // The boss sits 0.6 further forward than the shield, so it isn't hidden by it.
            m.Sphere({x, 6 - hy * 0.45 - 1.4, 13}, 0.9, Metal(SpriteRamp::kBronze, 1));
        }
        for (int32_t i = 0; i < 4; ++i) {
            const double x = hx * 0.5 + i * 2.5;
            m.Capsule({x, -hy * 0.5, 0}, {x, -hy * 0.5, 16}, 0.5, 0.5, Paint(SpriteRamp::kWood, 1));
            m.Cone(Frame3{}.Moved({x, -hy * 0.5, 16}), 1.0, 3, 4, Metal(SpriteRamp::kIron, 1));
        }
        // The rail runs to 9 past 0.5 hx, beyond the last spear at 7.5, so the whole row leans on
        // it.
        m.Capsule({hx * 0.45, -hy * 0.5, 9}, {hx * 0.5 + 9, -hy * 0.5, 9}, 0.6, 0.6, Paint(SpriteRamp::kWood, 0));
        // A training dummy.
        m.Capsule({-hx * 0.6, -hy * 0.6, 0}, {-hx * 0.6, -hy * 0.6, 13}, 0.8, 0.8, Paint(SpriteRamp::kWood, 0));
        m.Capsule({-hx * 0.6 - 4, -hy * 0.6, 10}, {-hx * 0.6 + 4, -hy * 0.6, 10}, 0.7, 0.7, Paint(SpriteRamp::kWood, 0));
        m.Sphere({-hx * 0.6, -hy * 0.6, 14}, 2.2, Paint(SpriteRamp::kThatch, 1, ModelTexture::kThatch));
    }
    k.Banner(-hx * 0.25, 6 - hy * 0.45, 18, 5, 8);
    k.Banner(hx * 0.25, 6 - hy * 0.45, 18, 5, 8);
}

// A tent is a floor slab 0.5 high with a gable roof starting right on it, so the cloth comes down
// to the ground. The false turns the ridge from front to back, and the flag goes over the front
// end.
void Tent(K& k, double x, double y, double hx, double hy, double h) {
    k.Block(x, y, hx, hy, 0.5, k.Wall(), k.Wall(1));
    k.GableRoof(x, y, hx, hy, 0.5, h, false);
    k.Flag(x, y - hy, h, 6);
}

void Camp(K& k) {
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    Tent(k, -hx * 0.45, hy * 0.3, 9, 12, 16);
    Tent(k, hx * 0.45, hy * 0.3, 9, 12, 16);
    // The middle tent is larger and set forward, between and before the other two. Its half depth
    // of 14 comes back in the banner's y at the end of this function.
    Tent(k, 0, -hy * 0.15, 11, 14, 20);
    // The path goes from the front left round the back to the front right; the front stays open
    // because the points don't close the loop.
    k.Fence({{-hx * 0.9, -hy * 0.85, 0}, {-hx * 0.9, hy * 0.8, 0}, {hx * 0.9, hy * 0.8, 0}, {hx * 0.9, -hy * 0.85, 0}}, 10, true);
    if (k.Whole()) {
        k.Glow(-hx * 0.45, -hy * 0.6, 1.5, 2.2, SpriteRamp::kFire);
        k.Model().Sphere({-hx * 0.45, -hy * 0.6, 0.5}, 2.6, Paint(SpriteRamp::kCharcoal, 1));
    }
    k.Banner(0, -hy * 0.15 - 14, 11, 6, 9);
}

void Cathedral(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint wall = Bricks(k, 1);
    // A long nave running back, its tower and steeple over the front.
    k.Block(0, hy * 0.15, hx * 0.42, hy * 0.7, 22, wall, k.Wall(1));
    // The nave's ridge runs front to back, as its depth is the long side; it reaches from -0.55 hy
    // to 0.85 hy.
    k.GableRoof(0, hy * 0.15, hx * 0.42, hy * 0.7, 22, 14, false);
    for (double side : {-1.0, 1.0}) {
        // Each aisle covers 0.42 hx to 0.82 hx, so its inner wall meets the nave's at 0.42 hx. At
        // 14 high against 22 it leaves the upper nave wall in view.
        k.Block(side * hx * 0.62, hy * 0.2, hx * 0.2, hy * 0.5, 14, wall, k.Wall(1));
        k.GableRoof(side * hx * 0.62, hy * 0.2, hx * 0.2, hy * 0.5, 14, 7, false);
    }
    const double front = hy * 0.15 - hy * 0.7;
    // The tower's centre is 5 behind the nave's front and its half depth is 6, so its face stands
    // at front - 1. The door, the round window and the upper window are set from that plane.
    k.Block(0, front + 5, 8, 6, 36, wall, k.Wall(1));
    // The steeple starts at the tower's top and rises 34, ending at 70.
    k.PointedRoof(0, front + 5, 9.5, 36, 34, 4, k.Roof());
    k.Door(0, front - 1, 8, 14);
    if (k.Whole()) {
        // Two discs make the round window. The smaller, brighter one lies 0.3 further forward, so
        // it shows as the centre and isn't covered.
        m.Disc(Frame3{}.Moved({0, front - 1.5, 24}), 3.5, 12, GlowPaint(SpriteRamp::kRose, 5));
        m.Disc(Frame3{}.Moved({0, front - 1.8, 24}), 1.6, 8, GlowPaint(SpriteRamp::kOrange, 6));
        if (k.Has("bell")) m.Sphere({0, front + 5, 31}, 2.2, Metal(SpriteRamp::kBronze, 1));
    }
    k.Windows(0, front + 5 - 6, 0, 29, 1, false);
    k.Banner(-hx * 0.45, front + 2, 20, 6, 15);
    k.Banner(hx * 0.45, front + 2, 20, 6, 15);
}

// The hall stands back on the left and the targets spread to the right of it, with the yard in
// front closed by a fence.
void Range(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    Hall(k, -hx * 0.5, hy * 0.45, hx * 0.35, hy * 0.3, 14, 10, Logs(k), false);
    if (k.Whole()) {
        for (int32_t i = 0; i < 3; ++i) {
            const double x = -hx * 0.2 + i * hx * 0.45;
            // The frame gives the face of one target. The rings are placed relative to it, so a
            // target moves as a whole when this point changes.
            const Frame3 target = Frame3{}.Moved({x, hy * 0.2, 9});
            m.Capsule({x - 2, hy * 0.2 + 2, 0}, {x, hy * 0.2, 10}, 0.7, 0.7, Paint(SpriteRamp::kWood, 0));
            m.Disc(target, 6, 14, Paint(SpriteRamp::kThatch, 1, ModelTexture::kThatch));
            // Each smaller ring comes 0.3 further forward than the one behind it, at -0.3 and
            // -0.6; in the same plane they would fight over the same pixels.
            m.Disc(target.Moved({0, -0.3, 0}), 4, 12, Paint(SpriteRamp::kLinen, 1));
            m.Disc(target.Moved({0, -0.6, 0}), 2.2, 10, TeamPaint(1));
        }
        for (int32_t i = 0; i < 3; ++i) m.Capsule({-hx * 0.7 + i * 3, -hy * 0.5, 0}, {-hx * 0.7 + i * 3, -hy * 0.5, 8}, 0.6, 0.6, Paint(SpriteRamp::kWood, 1));
    }
    k.Fence({{-hx * 0.9, -hy * 0.8, 0}, {hx * 0.9, -hy * 0.8, 0}}, 7);
    k.Banner(-hx * 0.5, hy * 0.45 - hy * 0.3, 12, 5, 8);
    k.Flag(hx * 0.8, -hy * 0.6, 0, 18);
}

void Altar(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint black = Paint(k.Art().wall, 1, ModelTexture::kBlocks);
    // Three tiers 4, 8 and 14 high, the upper ones smaller, so each shows above the one below.
    k.Block(0, 4, hx * 0.75, hy * 0.6, 4, black, k.Wall(2));
    k.Block(0, 6, hx * 0.5, hy * 0.4, 8, black, k.Wall(2));
    k.Block(0, 8, 8, 5, 14, black, k.Wall(2));
    k.Glow(0, 8, 17, 3.5, k.Art().accent);
    if (k.Whole()) {
        for (int32_t i = 0; i < 6; ++i) {
            // Angles run from the back, since x takes the sine and y the cosine. Starting at 30
            // gives 30, 90, 150, 210, 270 and 330, which leaves 180, the middle of the front, free
            // for the view of the altar.
            const double a = 60.0 * i + 30;
            const Vec3 base{hx * 0.75 * SinDeg(a), 4 + hy * 0.6 * CosDeg(a), 0};
            m.Capsule(base, base + Vec3{0, 0, 14}, 1.4, 0.3, Paint(SpriteRamp::kBone, 1));
        }
        k.Skull(-hx * 0.4, -hy * 0.55, 10);
        k.Skull(hx * 0.4, -hy * 0.55, 10);
    }
    k.BannerPole(-hx * 0.8, -hy * 0.2, 22);
    k.BannerPole(hx * 0.8, -hy * 0.2, 22);
    // 8 - 5 is the front face of the top tier, whose centre is at y 8 with a half depth of 5.
    k.Banner(0, 8 - 5, 13, 6, 9);
}

void Stables(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    // From level 2 the stable is built in brick, has a pale horse, and gains an extra banner, a
    // flag and trim; below that its walls are planks.
    const bool royal = k.Art().level >= 2;
    const ModelPaint wall = royal ? Bricks(k) : k.WallTexture(ModelTexture::kPlanks);
    k.Block(0, hy * 0.35, hx * 0.8, hy * 0.35, 16, wall, k.Wall(1));
    k.GableRoof(0, hy * 0.35, hx * 0.8, hy * 0.35, 16, 12, true);
    // Stall doors, one with a horse looking out, and the paddock fence with hay.
    if (k.Whole()) {
        for (int32_t i = 0; i < 4; ++i) {
            const double x = -hx * 0.6 + i * hx * 0.4;
            // The block's centre and half depth are both 0.35 hy, so the front wall is at y 0 and
            // the doors lie 0.4 before it. The fixed -0.5 and -0.8 further down depend on this as
            // well.
            const double y = hy * 0.35 - hy * 0.35 - 0.4;
            m.Quad({x - 4, y, 0}, {x + 4, y, 0}, {x + 4, y, 10}, {x - 4, y, 10}, Paint(SpriteRamp::kWood, -1, ModelTexture::kPlanks));
            m.Capsule({x - 4, y - 0.4, 5}, {x + 4, y - 0.4, 5}, 0.6, 0.6, Paint(SpriteRamp::kWood, 2));
            // Just the second stall has a horse: a neck reaching 5 out over the door, and short
            // dark ears or mane above it.
            if (i == 1) {
                m.Capsule({x, y - 1, 8}, {x, y - 5, 7}, 2.0, 1.4, Paint(royal ? SpriteRamp::kLinen : SpriteRamp::kWood, 1));
                m.Capsule({x, y - 0.5, 10}, {x, y - 1, 12}, 0.6, 0.5, Paint(SpriteRamp::kCharcoal, 1));
            }
        }
    }
    k.Fence({{-hx * 0.9, -hy * 0.1, 0}, {-hx * 0.9, -hy * 0.9, 0}, {hx * 0.9, -hy * 0.9, 0}, {hx * 0.9, -hy * 0.1, 0}}, 7);
    k.Hay(-hx * 0.5, -hy * 0.5, 3.5);
    k.Hay(-hx * 0.3, -hy * 0.6, 3);
    k.Banner(-hx * 0.2, hy * 0.35 - hy * 0.35, 15, 5, 6);
    if (royal) {
        k.Banner(hx * 0.4, -0.5, 15, 5, 6);
        // 28 is the ridge of the roof, 16 for the wall and 12 for its rise.
        k.Flag(0, hy * 0.35, 28, 8);
        k.Trim({-hx * 0.8, -0.8, 15.6}, {hx * 0.8, -0.8, 15.6}, 0.8);
    }
}

void Pyramid(K& k) {
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint stone = Paint(k.Art().wall, 0, ModelTexture::kBricks);
    for (int32_t step = 0; step < 5; ++step) {
        // The five steps shrink to 1, 0.82, 0.64, 0.46 and 0.28 of the base.
        const double s = 1.0 - 0.18 * step;
        // The steps are nested blocks that all start at the ground, 9, 18, 27, 36 and 45 high. A
        // narrower block shows as a step where it rises above the wider one around it.
        k.Block(0, 0, hx * 0.85 * s, hy * 0.8 * s, 9.0 * (step + 1), stone, k.Wall(1));
        k.Trim({-hx * 0.85 * s, -hy * 0.8 * s - 0.5, 9.0 * (step + 1) - 1}, {hx * 0.85 * s, -hy * 0.8 * s - 0.5, 9.0 * (step + 1) - 1}, 1.0);
    }
    // The shrine on top is again a block from the ground; 7 of its 52 stand clear of the highest
    // step at 45.
    k.Block(0, 0, 7, 6, 52, stone, k.Wall(1));
    k.Door(0, -6, 6, 8);
    // In the quest state the stones flicker between 6 and 7 with the animation phase; otherwise
    // they glow steadily at 4.
    const int32_t glow = k.State() == BuildState::kQuest ? 6 + k.Phase() % 2 : 4;
    if (k.Whole()) {
        for (int32_t i = 0; i < 5; ++i) {
            k.Model().Sphere({-hx * 0.6 + i * hx * 0.3, -hy * 0.8 - 0.5, 4}, 1.3, GlowPaint(SpriteRamp::kTeal, glow));
        }
        k.Glow(0, 0, 57, k.State() == BuildState::kQuest ? 4.5 : 2.5, SpriteRamp::kTeal);
    }
    // Long banners down the stairway.
    k.Banner(-10, -hy * 0.8 * 0.28 - 1, 40, 6, 28);
    // 0.28 is the shrink factor of the top step, so this banner hangs 1 before its face. The pair
    // further down uses 0.64, the factor of the third step. Changing the 0.18 in the loop means
    // changing these too.
    k.Banner(10, -hy * 0.8 * 0.28 - 1, 40, 6, 28);
    k.BannerPole(hx * 0.85, -hy * 0.85, 22);
    k.BannerPole(-hx * 0.85, -hy * 0.85, 22);
    k.Banner(-hx * 0.55, -hy * 0.8 * 0.64 - 1, 22, 6, 14);
    k.Banner(hx * 0.55, -hy * 0.8 * 0.64 - 1, 22, 6, 14);
}

void SiegeWorks(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    Hall(k, hx * 0.35, hy * 0.4, hx * 0.45, hy * 0.35, 16, 11, k.WallTexture(ModelTexture::kPlanks), false);
    if (k.Whole()) {
        // A catapult half built in the yard, a great wheel and the crane.
        const ModelPaint beam = Paint(SpriteRamp::kWood, 1);
        // The frame and the legs, arm and beams below share the point (-0.35 hx, -0.3 hy), which
        // is written out in each line, so the catapult has to be moved in all of them at once.
        m.Box(Frame3{}.Moved({-hx * 0.35, -hy * 0.3, 3}), {8, 11, 1.2}, beam);
        m.Capsule({-hx * 0.35 - 6, -hy * 0.3, 3}, {-hx * 0.35, -hy * 0.3, 15}, 0.9, 0.9, beam);
        m.Capsule({-hx * 0.35 + 6, -hy * 0.3, 3}, {-hx * 0.35, -hy * 0.3, 15}, 0.9, 0.9, beam);
        // The throwing arm goes from height 4 behind the trestle to 16 in front of it, passing
        // near the legs' meeting point at 15.
        m.Capsule({-hx * 0.35, -hy * 0.3 + 8, 4}, {-hx * 0.35, -hy * 0.3 - 9, 16}, 1.1, 0.9, beam);
        m.Disc(Frame3{}.Moved({hx * 0.7, -hy * 0.6, 6}).Yawed(20), 6, 12, Paint(SpriteRamp::kWood, 0));
        m.Sphere({hx * 0.7, -hy * 0.6 - 0.8, 6}, 1.3, Metal(SpriteRamp::kIron, 0));
        m.Capsule({-hx * 0.8, hy * 0.3, 0}, {-hx * 0.8, hy * 0.3, 30}, 1.1, 0.9, beam);
        // The jib leaves the mast 2 below its top at 30, and the rope starts exactly at the jib's
        // far end. The flag at the end of this function stands on the mast's top.
        m.Capsule({-hx * 0.8, hy * 0.3, 28}, {-hx * 0.2, hy * 0.1, 32}, 0.9, 0.8, beam);
        m.Capsule({-hx * 0.2, hy * 0.1, 32}, {-hx * 0.2, hy * 0.1, 18}, 0.45, 0.45, Paint(SpriteRamp::kLinen, 1));
        k.Crate(hx * 0.2, -hy * 0.7, 3);
        k.Crate(hx * 0.35, -hy * 0.75, 2.5);
    }
    k.Banner(hx * 0.35, hy * 0.4 - hy * 0.35, 15, 6, 10);
    k.Flag(-hx * 0.8, hy * 0.3, 30, 8);
}

void Workshop(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    Hall(k, 0, hy * 0.2, hx * 0.65, hy * 0.45, 20, 12, Bricks(k), false);
    // The chimney at 38 clears the hall's ridge, 20 + 12 = 32, by 6.
    k.Block(hx * 0.45, hy * 0.4, 3.5, 3.5, 38, Bricks(k, -1), Paint(SpriteRamp::kCharcoal, 0));
    k.Windows(0, hy * 0.2 - hy * 0.45, hx * 0.45, 11, 2, true);
    if (k.Whole()) {
        // Great cogs on the front wall.
        for (int32_t i = 0; i < 2; ++i) {
            // The second cog is 7 to the right and 4 lower, so the centres are about 8.06 apart
            // while the radii add up to 4.5 + 3.5 = 8. The rims all but touch and the cogs look
            // engaged.
            const Frame3 cog = Frame3{}.Moved({-hx * 0.45 + i * 7, hy * 0.2 - hy * 0.45 - 0.8, 14.0 - i * 4});
            m.Disc(cog, 4.5 - i, 12, Metal(SpriteRamp::kBronze, 0));
            for (int32_t t = 0; t < 6; ++t) {
                // Teeth are 60 degrees apart, so the 30 added for the second cog turns it by half
                // a tooth and lets its teeth fall between those of the first.
                const double a = 60.0 * t + i * 30;
                // The tooth is moved 0.7 beyond the rim's radius and then rolled by the same
                // angle, so that it points away from the hub.
                m.Box(cog.Moved({(5.2 - i) * SinDeg(a), 0, (5.2 - i) * CosDeg(a)}).Rolled(a), {0.8, 0.6, 1.2}, Metal(SpriteRamp::kBronze, 0));
            }
            m.Sphere(cog.origin + Vec3{0, -0.6, 0}, 1.2, Metal(SpriteRamp::kIron, 1));
        }
        k.Crate(-hx * 0.6, -hy * 0.6, 3);
        k.Barrel(hx * 0.55, -hy * 0.55);
    }
    k.Awning(hx * 0.1, hy * 0.2 - hy * 0.45, 7, 13, 5);
    k.Banner(hx * 0.45, hy * 0.2 - hy * 0.45, 18, 5, 7);
}

void Smithy(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    Hall(k, -hx * 0.1, hy * 0.25, hx * 0.6, hy * 0.45, 16, 10, Bricks(k), false);
    k.Block(hx * 0.38, hy * 0.35, 4, 4, 30, Rough(k, -1), Paint(SpriteRamp::kCharcoal, 0));
    // The front wall of the hall, -0.2 hy. The forge, awning and banner are placed from it.
    const double front = hy * 0.25 - hy * 0.45;
    if (k.Whole()) {
        // The open forge glowing under an awning, the anvil and quench barrel before it.
        m.Quad({hx * 0.15, front - 0.5, 1}, {hx * 0.45, front - 0.5, 1}, {hx * 0.45, front - 0.5, 7}, {hx * 0.15, front - 0.5, 7},
               GlowPaint(SpriteRamp::kFire, 5));
        // The fire in the hearth is brighter, 7 against 5, and lies in front of the glowing
        // opening, so it stands out from it.
        m.Sphere({hx * 0.3, front - 1, 2.5}, 2.0, GlowPaint(SpriteRamp::kFire, 7));
        // The stump reaches from 0 to 4, and the anvil on it from 3.9 to 5.7; the small overlap
        // hides the joint.
        m.Box(Frame3{}.Moved({-hx * 0.1, -hy * 0.55, 2}), {1.5, 1.5, 2}, Paint(SpriteRamp::kWood, 0));
        m.Box(Frame3{}.Moved({-hx * 0.1, -hy * 0.55, 4.8}), {3.2, 1.4, 0.9}, Metal(SpriteRamp::kIron, 0));
        // The horn is a cone rolled on its side, starting at 3.2 from the anvil's middle, which is
        // just where the anvil's box ends.
        m.Cone(Frame3{}.Moved({-hx * 0.1 + 3.2, -hy * 0.55, 4.8}).Rolled(-90), 1.0, 2.5, 4, Metal(SpriteRamp::kIron, 0));
        k.Barrel(-hx * 0.6, -hy * 0.5);
    }
    k.Awning(hx * 0.3, front, 7, 11, 6);
    k.Banner(-hx * 0.45, front, 14, 5, 8);
}

// A ring of standing stones around a low altar. Stones, altar and flags are asked for in every
// state; the basin, its glow and the bones need a whole building.
void BloodShrine(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint stone = Paint(k.Art().wall, 1, ModelTexture::kBlocks);
    for (int32_t i = 0; i < 8; ++i) {
        const double a = 45.0 * i;
        // Every second stone is 14 high and the others 10, to break up the ring.
        k.Stone(hx * 0.75 * SinDeg(a), hy * 0.7 * CosDeg(a), 4, 10 + 4 * (i % 2), stone);
    }
    k.Block(0, 0, 9, 6, 7, stone, k.Wall(2));
    if (k.Whole()) {
        // The basin stands on the altar's top at 7 and is 2 high. The second paint is for its
        // upper face, which makes the contents glow while the sides stay bronze.
        m.Prism(Frame3{}.Moved({0, 0, 7}), 5, 2, 10, Metal(SpriteRamp::kBronze, -1), GlowPaint(SpriteRamp::kRose, 5));
        k.Glow(0, 0, 11, 2, SpriteRamp::kRose);
        for (int32_t i = 0; i < 4; ++i) {
            m.Capsule({-hx * 0.5 + i * 6, -hy * 0.55, 0.5}, {-hx * 0.5 + i * 6 + 3, -hy * 0.65, 1}, 0.8, 0.8, Paint(SpriteRamp::kBone, 1));
        }
    }
    k.Flag(-hx * 0.85, -hy * 0.1, 0, 18);
    k.Flag(hx * 0.85, -hy * 0.1, 0, 18);
}

void MageTower(K& k) {
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint wall = Bricks(k);
    k.Block(0, 0, hx * 0.6, hy * 0.45, 8, wall, k.Wall(1));
    k.Tower(0, 4, 10, 48, false, wall, k.Roof());
    // The tower itself is asked for with false, and this roof is put on it instead: 28 high and 3
    // wider than the tower's radius of 10, so it overhangs.
    k.PointedRoof(0, 4, 13, 48, 28, 10, k.Roof());
    // 4 - 10 is the front of the tower, from its centre and radius. The second window and the door
    // use the same plane, and the banners hang 0.2 before it.
    k.Windows(0, 4 - 10, 0, 36, 1, true);
    k.Windows(0, 4 - 10, 0, 22, 1, true);
    k.Door(0, 4 - 10, 6, 9);
    if (k.Has("stars")) {
        // The middle light sits higher than the outer two, 67 against 62, so they form an arc
        // around the roof.
        for (int32_t i = 0; i < 3; ++i) k.Glow(-12 + 12 * i, 4 - 8, 62 + 5 * (i % 2), 1.5, SpriteRamp::kTeal);
    }
    k.Banner(-5, 4 - 10.2, 44, 4, 12);
    k.Banner(5, 4 - 10.2, 44, 4, 12);
}

void SpellShrine(K& k) {
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    k.Block(0, 0, hx * 0.75, hy * 0.7, 3, k.Wall(1), k.Wall(2));
    for (double sx : {-1.0, 1.0}) {
        // Four pillars, one in each corner; 2.5 beyond the front pair hang the banners.
        for (double sy : {-1.0, 1.0}) Column(k, sx * hx * 0.5, sy * hy * 0.45, 18, k.Wall(0));
    }
    k.Block(0, 0, hx * 0.6, hy * 0.55, 2, k.Wall(1), k.Wall(2));
    // This slab spans 17.8 to 20.2 and closes over the pillars' caps, which reach from 18 to 19.6.
    // The dome at 20 starts just inside it, so no gap shows.
    k.Model().Box(Frame3{}.Moved({0, 0, 19}), {hx * 0.62, hy * 0.55, 1.2}, k.Wall(1), k.Wall(2));
    k.Dome(0, 0, hx * 0.42, 20, Paint(k.Art().roof, 0));
    // The crystal floats between the columns; awake, it rises and burns brighter.
    const bool awake = k.State() == BuildState::kQuest;
    // In the quest state the crystal climbs 2 per animation phase, so phase 3 puts it at 14, and
    // it is half as large again. Otherwise it rests at 8.
    k.Glow(0, -hy * 0.2, 8 + (awake ? 2 * k.Phase() : 0), awake ? 3.6 : 2.4, SpriteRamp::kTeal);
    k.Banner(-hx * 0.5, -hy * 0.45 - 2.5, 17, 5, 10);
    k.Banner(hx * 0.5, -hy * 0.45 - 2.5, 17, 5, 10);
    k.Trim({-hx * 0.62, -hy * 0.55 - 0.6, 18.5}, {hx * 0.62, -hy * 0.55 - 0.6, 18.5}, 1.1);
}

// Built like a hall but to a larger measure: walls 32 high and a door of 16 by 24, where the
// ordinary hall stops at 8 by 11.
void GiantsHall(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint wall = Rough(k);
    k.Block(0, hy * 0.15, hx * 0.8, hy * 0.55, 32, wall, k.Wall(1));
    k.GableRoof(0, hy * 0.15, hx * 0.8, hy * 0.55, 32, 16, true);
    const double front = hy * 0.15 - hy * 0.55;
    k.Door(0, front, 16, 24);
    for (double side : {-1.0, 1.0}) {
        // Two pillars on each side, at 12 and 26 from the middle, which keeps them clear of the
        // door.
        for (int32_t i = 0; i < 2; ++i) Column(k, side * (12 + i * 14), front - 3, 30, Rough(k, 1));
    }
    if (k.Whole()) {
        for (double side : {-1.0, 1.0}) {
            // A pair of tusks starts 3 above the door's top at 24 and spreads outwards to 14 on
            // each side.
            m.Capsule({side * 4, front - 1, 27}, {side * 14, front - 2, 36}, 2.0, 0.6, Paint(SpriteRamp::kBone, 1));
        }
    }
    k.Banner(-hx * 0.6, front, 30, 7, 18);
    k.Banner(hx * 0.6, front, 30, 7, 18);
    k.Banner(0, front - 0.4, 38, 6, 6);
}

void Tomb(K& k) {
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint stone = Bricks(k, -1);
    k.Block(0, 0, hx * 0.85, hy * 0.75, 3, stone, k.Wall(1));
    k.Block(0, hy * 0.15, hx * 0.55, hy * 0.45, 22, stone, k.Wall(1));
    // The roof is a little wider and deeper than the walls, 0.62 hx against 0.55 and 0.5 hy
    // against 0.45, which gives it eaves.
    k.GableRoof(0, hy * 0.15, hx * 0.62, hy * 0.5, 22, 10, false);
    // The pillars are at -0.5, -0.17, 0.16 and 0.49 hx, so the middle stays open and the glowing
    // doorway shows between the inner two.
    for (int32_t i = 0; i < 4; ++i) Column(k, -hx * 0.5 + i * hx * 0.33, -hy * 0.45, 20, k.Wall(1));
    if (k.Whole()) {
        // The doorway lies 0.5 before the wall's front at 0.15 hy - 0.45 hy, so that the wall
        // doesn't cover it.
        k.Model().Quad({-4, hy * 0.15 - hy * 0.45 - 0.5, 0}, {4, hy * 0.15 - hy * 0.45 - 0.5, 0}, {4, hy * 0.15 - hy * 0.45 - 0.5, 13},
                       {-4, hy * 0.15 - hy * 0.45 - 0.5, 13}, GlowPaint(SpriteRamp::kTeal, 3));
    }
    k.Banner(-hx * 0.65, -hy * 0.55, 18, 5, 12);
    k.Banner(hx * 0.65, -hy * 0.55, 18, 5, 12);
}

void ElfHall(K& k) {
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint wall = k.WallTexture(ModelTexture::kBricks, 1);
    k.Block(0, hy * 0.2, hx * 0.7, hy * 0.42, 18, wall, k.Wall(1));
    k.GableRoof(0, hy * 0.2, hx * 0.7, hy * 0.42, 18, 7, true);
    // Same sweep of two pitches as on the elven keep: the upper roof starts at 24, one below the
    // lower ridge at 18 + 7 = 25.
    k.GableRoof(0, hy * 0.2, hx * 0.52, hy * 0.22, 24, 10, true);
    const double front = hy * 0.2 - hy * 0.42;
    k.Door(0, front, 7, 12);
    k.Windows(0, front, hx * 0.5, 10, 4, true);
    for (double side : {-1.0, 1.0}) {
        k.Tower(side * hx * 0.8, -hy * 0.55, 3.5, 26, true, wall, k.Roof());
    }
    k.Banner(-hx * 0.3, front, 17, 5, 12);
    k.Banner(hx * 0.3, front, 17, 5, 12);
}

void Bridge(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const ModelPaint stone = Bricks(k);
    // An arch across the footprint from west to east, glowing runes on its parapet.
    constexpr int32_t kSegments = 8;
    for (int32_t i = 0; i < kSegments; ++i) {
        // t0 is where the segment starts along the span, from 0 to 7/8. Half a segment is added
        // below, so position and height are taken at the segment's middle.
        const double t0 = static_cast<double>(i) / kSegments;
        const double x = -hx * 0.9 + hx * 1.8 * (t0 + 0.5 / kSegments);
        // The deck follows half a sine wave. The first segment is at 11.25 degrees, giving about
        // 3.1, and the fourth at 78.75 degrees, giving about 15.7; the 4 added in the block keeps
        // the ends from running out to nothing.
        const double z = 16 * SinDeg(180.0 * (t0 + 0.5 / kSegments));
        // Half the spacing of the segments is 0.9 hx / 8; the extra 0.3 makes neighbours overlap,
        // so no slits show between them.
        k.Block(x, 0, hx * 0.9 / kSegments + 0.3, 9, z + 4, stone, k.Wall(1));
    }
    if (k.Whole()) {
        for (int32_t i = 0; i < 5; ++i) {
            const double t = (i + 0.5) / 5;
            // The runes follow the same sine curve, 2 above it, and lie just outside the parapet's
            // face at -9.
            m.Sphere({-hx * 0.8 + hx * 1.6 * t, -9.5, 16 * SinDeg(180.0 * t) + 2}, 1.4, GlowPaint(SpriteRamp::kTeal, 6));
        }
    }
    k.Flag(-hx * 0.85, -8, 4, 14);
    k.Flag(hx * 0.85, -8, 4, 14);
    // The trim is straight while the deck is curved, so it covers just the two slopes, from 5 up
    // to 14 on each side, and leaves out the crown.
    k.Trim({-hx * 0.9, -9.4, 5}, {-hx * 0.3, -9.4, 14}, 0.9);
    k.Trim({hx * 0.3, -9.4, 14}, {hx * 0.9, -9.4, 5}, 0.9);
}

void Dungeon(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    k.Block(0, hy * 0.25, hx * 0.7, hy * 0.45, 14, Rough(k), k.Wall(1), true);
    const double front = hy * 0.25 - hy * 0.45;
    if (k.Whole()) {
        // Steps down into the dark, behind an iron grate.
        m.Quad({-7, front - 0.3, 0}, {7, front - 0.3, 0}, {7, front - 0.3, 11}, {-7, front - 0.3, 11}, Paint(SpriteRamp::kCharcoal, -2));
        // Four flat slabs, 2.5 apart going out from the wall, each a shade darker than the last:
        // 1, 0, -1, -2.
        for (int32_t i = 0; i < 4; ++i) m.Box(Frame3{}.Moved({0, front - 2 - i * 2.5, 0.6}), {7, 1.2, 0.6 + 0.0 * i}, Paint(SpriteRamp::kStone, 1 - i));
        // The bars stand at -6, -3, 0, 3 and 6, inside the dark opening of 7 to either side and
        // 0.3 before it.
        for (int32_t i = 0; i < 5; ++i) m.Capsule({-6.0 + i * 3, front - 0.6, 0}, {-6.0 + i * 3, front - 0.6, 11}, 0.5, 0.5, Metal(SpriteRamp::kIron, 0));
        for (double side : {-1.0, 1.0}) {
            m.Capsule({side * 10, front - 0.5, 8}, {side * 10, front - 2.5, 10}, 0.6, 0.6, Paint(SpriteRamp::kWood, 0));
            // The flame sits 1.5 above the outer end of its bracket; both use front - 2.5, so they
            // move together.
            k.Glow(side * 10, front - 2.5, 11.5, 1.6, SpriteRamp::kFire);
        }
    }
    k.Banner(-hx * 0.5, front, 13, 6, 10);
    k.Banner(hx * 0.5, front, 13, 6, 10);
    k.BannerPole(-hx * 0.85, -hy * 0.6, 18);
    k.BannerPole(hx * 0.85, -hy * 0.6, 18);
}

void Graveyard(K& k) {
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    Hall(k, hx * 0.45, hy * 0.45, hx * 0.3, hy * 0.25, 14, 8, Bricks(k, -1), false);
    const ModelPaint grave = Paint(SpriteRamp::kStone, 1);
    for (int32_t i = 0; i < 8; ++i) {
        // Eight graves in two rows: i % 4 picks the column, i / 4 the row. Grave 5 is the second
        // one in the back row.
        const double x = -hx * 0.65 + (i % 4) * hx * 0.28;
        const double y = -hy * 0.35 + (i / 4) * hy * 0.4;
        k.Stone(x, y, 4, 6 + 2 * k.Random(i + 3), grave);
        // Graves 0, 3 and 6 get a crossbar in front of the stone, which makes a cross of it.
        if (k.Whole() && i % 3 == 0) k.Model().Capsule({x - 2, y - 1, 5}, {x + 2, y - 1, 5}, 0.7, 0.7, grave);
    }
    k.Fence({{-hx * 0.9, -hy * 0.85, 0}, {-6, -hy * 0.85, 0}}, 7);
    // The two fence runs leave a gap from -6 to 6 as the gate, with the banners on its posts.
    k.Fence({{6, -hy * 0.85, 0}, {hx * 0.9, -hy * 0.85, 0}}, 7);
    k.Banner(-6, -hy * 0.85 - 0.5, 11, 4, 8);
    k.Banner(6, -hy * 0.85 - 0.5, 11, 4, 8);
    k.Flag(hx * 0.45, hy * 0.45, 22, 8);
}

void MoonTemple(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    k.Block(0, 0, hx * 0.8, hy * 0.75, 4, k.Wall(1), k.Wall(2));
    for (int32_t i = 0; i < 8; ++i) {
        // The extra 22.5 turns the ring by half a gap, so the front lies open between the pillars
        // at 157.5 and 202.5 degrees.
        const double a = 45.0 * i + 22.5;
        Column(k, hx * 0.55 * SinDeg(a), hy * 0.5 * CosDeg(a), 20, k.Wall(0));
    }
    k.Dome(0, 0, hx * 0.58, 21, Paint(k.Art().roof, 0));
    if (k.Whole()) {
        for (int32_t j = 0; j < 5; ++j) {
            const double a = -70.0 + 35.0 * j;
            // Five lights from -70 to 70 degrees on an arc of radius 5 make the crescent above the
            // dome. Its centre rises with hx, as the dome's radius does, so it stays above larger
            // domes.
            m.Sphere({5 * SinDeg(a), 0, 22 + hx * 0.6 + 6 + 5 * CosDeg(a)}, 1.2, GlowPaint(SpriteRamp::kLinen, 6));
        }
    }
    k.Banner(-hx * 0.4, -hy * 0.5, 19, 5, 12);
    k.Banner(hx * 0.4, -hy * 0.5, 19, 5, 12);
    k.Banner(0, -hy * 0.5 - 1, 21, 6, 14);
    k.Trim({-hx * 0.6, -hy * 0.35, 22.5}, {hx * 0.6, -hy * 0.35, 22.5}, 1.2);
}

void Circle(K& k) {
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint stone = Paint(k.Art().wall, 0, ModelTexture::kBlocks);
    for (int32_t i = 0; i < 8; ++i) {
        const double a = 45.0 * i;
        // Stones of 16 and 22 take turns around the ring.
        k.Stone(hx * 0.72 * SinDeg(a), hy * 0.68 * CosDeg(a), 5, 16 + 6 * (i % 2), stone);
    }
    if (k.Whole()) {
        // A round floor 1 high: stone at the sides and glowing on top.
        k.Model().Prism(Frame3{}.Moved({0, 0, 0}), hx * 0.35, 1, 12, Paint(SpriteRamp::kStone, 1), GlowPaint(SpriteRamp::kTeal, 4));
        k.Glow(0, 0, 8, 3, SpriteRamp::kTeal);
    }
    k.Flag(-hx * 0.72, 0, 20, 8);
    k.Flag(hx * 0.72, 0, 20, 8);
}

void Totem(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    // A carved pole of stacked faces, a crossbar of horns and the side's banners.
    const ModelPaint wood = Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks);
    // Four nested blocks from the ground, 12, 24, 36 and 48 high and each 0.5 slimmer on a side.
    // What shows of each one above its neighbour is a face 12 high, wood and red by turns.
    for (int32_t i = 0; i < 4; ++i) k.Block(0, 2, 5 - i * 0.5, 4.5 - i * 0.5, 12.0 * (i + 1), i % 2 == 0 ? wood : Paint(SpriteRamp::kTerracotta, 0), k.Wall(1));
    if (k.Whole()) {
        for (int32_t i = 0; i < 4; ++i) {
            const double z = 6 + 12 * i;
            // The eyes are at half height of their face, and their y moves back by 0.5 per face,
            // just as the pole tapers. That keeps them 0.5 before the surface, which they would
            // sink into or float off with a fixed y.
            for (double side : {-1.0, 1.0}) m.Sphere({side * 2, 2 - 5 + i * 0.5, z}, 1.0, GlowPaint(SpriteRamp::kOrange, 6));
            m.Capsule({-2.5, 2 - 5.2 + i * 0.5, z - 3}, {2.5, 2 - 5.2 + i * 0.5, z - 3}, 0.8, 0.8, Paint(SpriteRamp::kBone, 1));
        }
        m.Capsule({-12, 2, 40}, {12, 2, 40}, 1.2, 1.2, Paint(SpriteRamp::kWood, 1));
        for (double side : {-1.0, 1.0}) m.Capsule({side * 10, 2, 40}, {side * 16, 0, 48}, 1.5, 0.5, Paint(SpriteRamp::kBone, 1));
        k.Skull(-hx * 0.7, -hy * 0.6, 10);
        k.Skull(hx * 0.7, -hy * 0.6, 10);
    }
    k.Banner(-8, 1, 39, 5, 14);
    k.Banner(8, 1, 39, 5, 14);
}

void Harbour(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    // Water in front, a pier out into it, a crane and a boat; the warehouse behind.
    m.Polygon({{-hx, -hy * 0.2, 0.2}, {hx, -hy * 0.2, 0.2}, {hx, -hy, 0.2}, {-hx, -hy, 0.2}}, Paint(SpriteRamp::kTeal, -1));
    // The water above is drawn without a test of the state, so the building shows as a harbour
    // from its first stage.
    Hall(k, 0, hy * 0.45, hx * 0.7, hy * 0.3, 16, 10, k.WallTexture(ModelTexture::kPlanks), false);
    if (k.State() != BuildState::kFoundation) {
        // The pier covers -1.0 hy to -0.1 hy, so it joins the shore at -0.2 hy, and its deck ends
        // at 2.8.
        m.Box(Frame3{}.Moved({-hx * 0.3, -hy * 0.55, 2}), {6, hy * 0.45, 0.8}, Paint(SpriteRamp::kWood, 1, ModelTexture::kPlanks));
        for (int32_t i = 0; i < 3; ++i) {
            // Three pairs of piles under the pier's edges, begun at -2 so that they reach below
            // the water's surface.
            for (double side : {-1.0, 1.0}) m.Capsule({-hx * 0.3 + side * 6, -hy * (0.25 + 0.3 * i), -2}, {-hx * 0.3 + side * 6, -hy * (0.25 + 0.3 * i), 3.5}, 0.9, 0.9, Paint(SpriteRamp::kWood, 0));
        }
    }
    if (k.Whole()) {
        // 2.8 is the top of the pier's deck, and 4 to the right stays inside its half width of 6.
        // Mast, jib, rope and crate are placed from here.
        const Vec3 foot{-hx * 0.3 + 4, -hy * 0.45, 2.8};
        m.Capsule(foot, foot + Vec3{0, 0, 20}, 1.0, 0.8, Paint(SpriteRamp::kWood, 1));
        m.Capsule(foot + Vec3{0, 0, 18}, foot + Vec3{14, -6, 22}, 0.8, 0.6, Paint(SpriteRamp::kWood, 1));
        m.Capsule(foot + Vec3{14, -6, 22}, foot + Vec3{14, -6, 8}, 0.45, 0.45, Paint(SpriteRamp::kLinen, 1));
        k.Crate(foot.x + 14, foot.y - 6, 2.2);
        // A small boat moored alongside, its sail in the team colour.
        const Frame3 boat = Frame3{}.Moved({hx * 0.45, -hy * 0.65, 0});
        m.Box(boat.Moved({0, 0, 1.0}), {4.5, 9, 1.5}, Paint(SpriteRamp::kWood, 0, ModelTexture::kLogs));
        m.Capsule(boat.Point({0, 0, 1}), boat.Point({0, 0, 16}), 0.6, 0.5, Paint(SpriteRamp::kWood, 1));
        // The sail's corners go through Point, like the mast's ends, so hull, mast and sail follow
        // when the boat's frame is moved.
        m.Quad(boat.Point({0, 0.5, 15}), boat.Point({0, 6, 6}), boat.Point({0, -3, 5}), boat.Point({0, -0.5, 15}), TeamPaint(1));
    }
    k.Banner(-hx * 0.4, hy * 0.45 - hy * 0.3, 15, 5, 8);
    k.Banner(hx * 0.4, hy * 0.45 - hy * 0.3, 15, 5, 8);
}

void Farm(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    if (k.State() != BuildState::kFoundation) {
        // Furrows of a field beside the house.
        for (int32_t i = 0; i < 4; ++i) {
            // Four rows, 4 apart. They look like ripe corn when the farm is whole and like bare
            // earth otherwise; the foundation stage has none.
            m.Capsule({-hx * 0.9, -hy * 0.85 + i * 4, 0.6}, {-hx * 0.1, -hy * 0.85 + i * 4, 0.6}, 1.3, 1.3,
                      k.Whole() ? Paint(SpriteRamp::kThatch, 1, ModelTexture::kThatch) : Paint(SpriteRamp::kWood, 0));
        }
    }
    Hall(k, hx * 0.25, hy * 0.3, hx * 0.55, hy * 0.4, 13, 11, k.WallTexture(ModelTexture::kPlanks, 1), false);
    // The chimney at 26 comes 2 above the ridge, 13 + 11.
    k.Block(hx * 0.55, hy * 0.4, 2, 2, 26, Rough(k), Paint(SpriteRamp::kCharcoal, 0));
    k.Fence({{-hx * 0.95, -hy * 0.95, 0}, {-hx * 0.95, -hy * 0.05, 0}, {-hx * 0.05, -hy * 0.05, 0}}, 6);
    k.Hay(hx * 0.6, -hy * 0.55, 3.5);
    k.Awning(hx * 0.25, hy * 0.3 - hy * 0.4, 6, 10, 4);
}

// Level 0 is logs and wooden bars; from level 1 it is brick and bronze with a small dome on top.
// Radius and base height grow with the level, and the rest is measured from those two.
void Aviary(K& k) {
    SpriteModel& m = k.Model();
    const int32_t level = k.Art().level;
    const double hx = k.HalfWidth();
    const double r = hx * (0.5 + 0.1 * level);
    k.Block(0, 0, r, r * 0.9, 6 + 2 * level, level >= 1 ? Bricks(k) : Logs(k), k.Wall(1));
    const double base = 6 + 2 * level;
    if (k.Whole()) {
        // A cage of bent bars over the base, a nest and perches inside.
        const ModelPaint bar = level >= 1 ? Metal(SpriteRamp::kBronze, 0) : Paint(SpriteRamp::kWood, 1);
        // Ten bars, each bent from four straight pieces that start where the last one ended.
        for (int32_t i = 0; i < 10; ++i) {
            const double a = 36.0 * i;
            Vec3 prev{r * SinDeg(a), r * 0.9 * CosDeg(a), base};
            for (int32_t j = 1; j <= 4; ++j) {
                const double b = 22.5 * j;
                // As b goes from 22.5 to 90 degrees, the cosine draws the bar in and the sine
                // lifts it. At 90 the cosine is 0, so the ten bars meet over the centre at base +
                // 1.1 r.
                const Vec3 p{r * CosDeg(b) * SinDeg(a), r * 0.9 * CosDeg(b) * CosDeg(a), base + r * 1.1 * SinDeg(b)};
                m.Capsule(prev, p, 0.6, 0.6, bar);
                prev = p;
            }
        }
        m.Prism(Frame3{}.Moved({0, 0, base}), r * 0.4, 2.5, 10, Paint(SpriteRamp::kThatch, 0, ModelTexture::kThatch), Paint(SpriteRamp::kThatch, 1));
        m.Capsule({-r * 0.7, 0, base + 8}, {r * 0.7, 0, base + 8}, 0.7, 0.7, Paint(SpriteRamp::kWood, 1));
    }
    // The dome starts where the bars meet, so it caps the cage.
    if (level >= 1) k.Dome(0, 0, r * 0.35, base + r * 1.1, Paint(k.Art().roof, 0));
    k.Door(0, -r * 0.9, 6, 5 + 2 * level);
    k.Banner(-r * 0.55, -r * 0.9, base - 0.5, 6, 6);
    k.Banner(r * 0.55, -r * 0.9, base - 0.5, 6, 6);
    k.BannerPole(-hx * 0.85, -r * 0.95, 18);
    // Adds the dome's radius when there is one. Level 1 with hx 20 has r 12 and base 8: 8 + 13.2 +
    // 4.2 = 25.4.
    k.Flag(0, 0, base + r * 1.1 + (level >= 1 ? r * 0.35 : 0), 8);
}

void Roost(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint rock = Paint(SpriteRamp::kStone, 0, ModelTexture::kBlocks);
    for (int32_t i = 0; i < 6; ++i) {
        const double a = 60.0 * i;
        m.Sphere({hx * 0.45 * SinDeg(a), hy * 0.4 * CosDeg(a), 8}, 12 + 3 * k.Random(i), rock);
    }
    // The crag's flat top at 30 carries the nest, and the eggs lie at 34, level with its rim.
    k.Block(0, 4, 14, 12, 30, rock, Paint(SpriteRamp::kStone, 1));
    if (k.Whole()) {
        m.Prism(Frame3{}.Moved({0, 4, 30}), 13, 4, 12, Paint(SpriteRamp::kThatch, -1, ModelTexture::kThatch), Paint(SpriteRamp::kWood, 0));
        for (int32_t i = 0; i < 3; ++i) m.Sphere({-4.0 + 4 * i, 4, 34}, 2.4, Paint(SpriteRamp::kBone, 2));
        for (int32_t i = 0; i < 5; ++i) m.Capsule({-hx * 0.6 + i * 8, -hy * 0.7, 0.5}, {-hx * 0.6 + i * 8 + 4, -hy * 0.75, 1}, 0.9, 0.9, Paint(SpriteRamp::kBone, 1));
    }
    k.Flag(-hx * 0.75, -hy * 0.5, 0, 24);
    k.Flag(hx * 0.75, -hy * 0.5, 0, 24);
    // 4 - 12 is the crag's front face, from its centre and half depth.
    k.Banner(0, 4 - 12, 26, 7, 14);
}

void Heroes(K& k) {
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint wall = Bricks(k, 1);
    k.Block(0, hy * 0.2, hx * 0.75, hy * 0.45, 22, wall, k.Wall(1));
    k.GableRoof(0, hy * 0.2, hx * 0.8, hy * 0.5, 22, 12, true);
    const double front = hy * 0.2 - hy * 0.45;
    // Six pillars from -0.62 hx to 0.63 hx, 3 before the wall, so they stand as a porch across the
    // whole front.
    for (int32_t i = 0; i < 6; ++i) Column(k, -hx * 0.62 + i * hx * 0.25, front - 3, 21, k.Wall(1));
    k.Door(0, front, 8, 13);
    if (k.Whole()) {
        // Statues of champions flank the steps.
        for (double side : {-1.0, 1.0}) {
            SpriteModel& m = k.Model();
            const Vec3 base{side * hx * 0.85, -hy * 0.75, 0};
            m.Box(Frame3{}.Moved(base + Vec3{0, 0, 2}), {3, 3, 2}, k.Wall(0));
            FigureLook statue;
            statue.stature = 16;
            // Giving skin, hair, cloth, trim and metal one colour makes the figure look carved
            // from a single piece.
            statue.skin = statue.hair = statue.cloth = statue.trim = statue.metal = k.Art().accent;
            statue.weapon = "sword";
            statue.offhand = "shield";
            statue.armour = "robe";
            statue.head = "helm";
            const FigurePose pose = FigurePoseFor(statue, 6, 1, 4);
            // The feet are at 4, the top of the plinth, whose centre is at 2 with half height 2.
            // The two statues are turned to 160 and 200 degrees, so they mirror each other.
            AddFigure(m, statue, pose, Frame3{}.Moved(base + Vec3{0, 0, 4}).Yawed(180 + side * 20));
        }
    }
    k.Banner(-hx * 0.5, front - 3.5, 20, 5, 10);
    k.Banner(hx * 0.5, front - 3.5, 20, 5, 10);
}

// Three builds, tried in order: a platform on stilts for "logs", a squat square tower for one
// exact code, and a round tower for the rest. The first two return early, so the round tower's
// features don't reach them.
void TowerKind(K& k) {
    SpriteModel& m = k.Model();
    const std::string& code = k.Art().code;
    // Every tower's platform stands about 24 pixels up, where the frame's middle (the missile
    // launch point) lies.
    if (k.Has("logs")) {
        // The orc watchtower: a platform on stilts under a hide roof.
        const ModelPaint wood = Paint(SpriteRamp::kWood, 1);
        for (double sx : {-1.0, 1.0}) {
            // The stilts lean inwards, from (10, 9) on the ground to (7, 6) at the platform, so
            // their tops end up under its edge.
            for (double sy : {-1.0, 1.0}) m.Capsule({sx * 10, sy * 9, 0}, {sx * 7, sy * 6, 22}, 1.2, 1.0, wood);
        }
        k.Block(0, 0, 10, 8, 0.01, wood, wood);
        if (k.State() != BuildState::kFoundation) m.Box(Frame3{}.Moved({0, 0, 22}), {10, 8, 1}, Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks));
        // 23 is the platform's upper face, at 22 with half height 1. The railing runs along the
        // front edge alone.
        k.Fence({{-10, -8, 23}, {10, -8, 23}}, 5);
        k.PointedRoof(0, 0, 12, 30, 14, 6, Paint(k.Art().roof, 0, ModelTexture::kFur));
        if (k.Whole()) {
            for (double side : {-1.0, 1.0}) m.Capsule({side * 5, -8, 29}, {side * 5, -8, 36}, 0.6, 0.5, wood);
            k.Skull(-12, -10, 12);
        }
        k.Banner(0, -8.5, 22, 6, 10);
        return;
    }
    const ModelPaint wall = k.Has("spikes") ? Paint(k.Art().wall, 1, ModelTexture::kBlocks) : Bricks(k);
    // An exact match on the code, so a tower with another code takes the round form even if the
    // rest of its art is alike.
    if (code == "BWT0") {
        // The dwarven tower: squat, square, capped in bronze.
        k.Block(0, 0, 14, 12, 22, wall, k.Wall(1), true);
        k.PointedRoof(0, 0, 12, 25, 10, 4, Metal(k.Art().roof, 0));
        if (k.Whole()) {
            for (int32_t i = 0; i < 3; ++i) m.Sphere({-7.0 + 7 * i, -12.5, 10}, 1.2, GlowPaint(SpriteRamp::kTeal, 6));
        }
        k.Door(0, -12, 6, 9);
        k.Banner(-8, -12.2, 20, 4, 9);
        k.Banner(8, -12.2, 20, 4, 9);
        return;
    }
    const bool slender = k.Has("stars");
    // Radius 8 for towers with "stars" and 12 for the rest. Door, banners, spikes and light are
    // all set out from it.
    const double radius = slender ? 8 : 12;
    k.Tower(0, 0, radius, 24, true, wall, k.Roof());
    k.Door(0, -radius, 5, 8);
    k.Banner(-radius * 0.45, -radius - 0.4, 22, 4, 10);
    k.Banner(radius * 0.45, -radius - 0.4, 22, 4, 10);
    if (k.Has("spikes") && k.Whole()) {
        for (int32_t i = 0; i < 10; ++i) {
            const double a = 36.0 * i;
            // The feet of the spikes lie on the tower's wall and take turns between heights 8 and
            // 16; each spike points 6 straight outwards and 1 up.
            const Vec3 base{radius * SinDeg(a), radius * CosDeg(a), 8.0 + (i % 2) * 8};
            m.Capsule(base, base + Vec3{SinDeg(a) * 6, CosDeg(a) * 6, 1}, 1.1, 0.3, Paint(SpriteRamp::kBone, 1));
        }
        k.Glow(0, -radius - 0.5, 18, 1.6, SpriteRamp::kRose);
    }
    // Above the tip of the slender tower: 24 + 8 * 1.6 + 8 = 44.8.
    if (slender) k.Glow(0, 0, 24 + radius * 1.6 + 8, 2.2, SpriteRamp::kTeal);
}

void Gate(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const bool iron = k.Has("spikes");
    const ModelPaint wall = Bricks(k);
    // The side towers begin at 0.44 hx and the middle block reaches to 0.45 hx. That small overlap
    // closes the joint.
    for (double side : {-1.0, 1.0}) k.Block(side * hx * 0.72, 0, hx * 0.28, hy * 0.8, 26, wall, k.Wall(1), true);
    k.Block(0, 0, hx * 0.45, hy * 0.7, 26, wall, k.Wall(1), true);
    // The gate's leaves are already hung while the rafters go up; earlier stages and ruins leave
    // the passage blank.
    if (k.Whole() || k.State() == BuildState::kRafters) {
        const double front = -hy * 0.7 - 0.5;
        m.Quad({-hx * 0.4, front, 0}, {hx * 0.4, front, 0}, {hx * 0.4, front, 16}, {-hx * 0.4, front, 16}, Paint(SpriteRamp::kCharcoal, -1));
        if (iron) {
            // Seven bars from -0.38 hx to about 0.38 hx, just inside the dark opening of 0.4 hx.
            // They go 0.3 before it and the crossbars 0.4, so each layer covers the one behind.
            for (int32_t i = 0; i <= 6; ++i) m.Capsule({-hx * 0.38 + i * hx * 0.127, front - 0.3, 0}, {-hx * 0.38 + i * hx * 0.127, front - 0.3, 16}, 0.6, 0.5, Metal(SpriteRamp::kIron, 0));
            for (double z : {5.0, 11.0}) m.Capsule({-hx * 0.4, front - 0.4, z}, {hx * 0.4, front - 0.4, z}, 0.6, 0.6, Metal(SpriteRamp::kIron, 0));
        } else {
            m.Quad({-hx * 0.38, front - 0.3, 0}, {hx * 0.38, front - 0.3, 0}, {hx * 0.38, front - 0.3, 15}, {-hx * 0.38, front - 0.3, 15},
                   Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks));
            // The dark line down the middle divides the planks into two leaves.
            m.Capsule({0, front - 0.6, 0}, {0, front - 0.6, 15}, 0.5, 0.5, Paint(SpriteRamp::kCharcoal, 0));
            for (double z : {4.0, 11.0}) m.Capsule({-hx * 0.38, front - 0.6, z}, {hx * 0.38, front - 0.6, z}, 0.6, 0.6, Metal(SpriteRamp::kIron, 0));
        }
    }
    k.Banner(-hx * 0.72, -hy * 0.8, 24, 5, 11);
    k.Banner(hx * 0.72, -hy * 0.8, 24, 5, 11);
}

void SpellGate(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const ModelPaint stone = k.WallTexture(ModelTexture::kBricks, 1);
    for (double side : {-1.0, 1.0}) k.Block(side * hx * 0.7, 0, hx * 0.2, 6, 30, stone, k.Wall(1));
    if (k.Whole() || k.State() == BuildState::kRafters) {
        for (int32_t i = 0; i < 6; ++i) {
            const double a0 = 180.0 * i / 6;
            const double a1 = 180.0 * (i + 1) / 6;
            // Six straight pieces of 30 degrees make half an ellipse from post to post, 28 high at
            // the ends and 38 in the middle. Each ends where the next begins.
            m.Capsule({-hx * 0.6 * CosDeg(a0), 0, 28 + 10 * SinDeg(a0)}, {-hx * 0.6 * CosDeg(a1), 0, 28 + 10 * SinDeg(a1)}, 2.5, 2.5, stone);
        }
    }
    if (k.Whole()) {
        // The curtain of light changes between 4 and 5 with the animation phase; here this goes on
        // whenever the gate is whole, with no quest needed.
        const int32_t glow = 4 + k.Phase() % 2;
        m.Polygon({{-hx * 0.5, -0.5, 0}, {hx * 0.5, -0.5, 0}, {hx * 0.5, -0.5, 26}, {0, -0.5, 34}, {-hx * 0.5, -0.5, 26}},
                  GlowPaint(SpriteRamp::kTeal, glow));
        // i % 2 picks the post and i / 2 the row, giving a stud at 6 and another at 13 on each
        // side.
        for (int32_t i = 0; i < 4; ++i) m.Sphere({(i % 2 == 0 ? -1 : 1) * hx * 0.7, -6.5, 6.0 + 7 * (i / 2)}, 1.3, GlowPaint(SpriteRamp::kTeal, 6));
    }
    k.Banner(-hx * 0.7, -6, 28, 5, 12);
    k.Banner(hx * 0.7, -6, 28, 5, 12);
}

// The features are tried in order: palisade, hedge, bones and then the solid wall. The first three
// return, so a wall with "palisade" ignores the later features. The pieces run from -hx to hx, the
// full width, so that neighbours can join.
void WallKind(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double depth = 7;
    if (k.Has("palisade")) {
        for (double y : {-3.0, 1.5}) k.Fence({{-hx, y, 0}, {hx, y, 0}}, 22, true);
        k.Trim({-hx, -4.5, 14}, {hx, -4.5, 14}, 0.9);
        if (k.Whole()) k.Model().Capsule({-hx, -4.6, 14}, {hx, -4.6, 14}, 1.0, 1.0, TeamPaint(0));
        k.Flag(0, -4, 18, 6);
        return;
    }
    // Both tests are needed, since "spikes" is a feature of gates and towers too; without the moss
    // colour the wall goes on to the forms below.
    if (k.Has("spikes") && k.Art().wall == SpriteRamp::kMoss) {
        // A thorn hedge in flower.
        for (int32_t i = 0; i < 7; ++i) {
            // Spreads seven bushes evenly and keeps 1 free at each end: i 0 gives -hx + 1, i 6
            // gives hx - 1.
            const double x = -hx + 1 + i * (2 * hx - 2) / 6;
            m.Sphere({x, 0, 7 + 3 * k.Random(i)}, 6 + 1.5 * k.Random(i + 9), Paint(SpriteRamp::kMoss, 0, ModelTexture::kFur));
            if (k.Whole()) {
                m.Capsule({x, -5, 8}, {x + 2, -9, 10}, 0.8, 0.3, Paint(SpriteRamp::kBone, 0));
                m.Sphere({x + 1.5, -6, 12}, 1.2, Paint(k.Art().accent, 2));
            }
        }
        k.Trim({-hx, -6.6, 3}, {hx, -6.6, 3}, 1.0);
        // The flag stands in just while the hedge isn't whole.
        if (!k.Whole()) k.Flag(0, -6, 0, 12);
        return;
    }
    if (k.Has("bones")) {
        for (int32_t row = 0; row < 5; ++row) {
            for (int32_t i = 0; i < 4; ++i) {
                // Four bones to a row, and odd rows are shifted by 2 so that the joints don't line
                // up.
                const double x = -hx + 3 + i * (2 * hx - 6) / 3 + (row % 2) * 2;
                const double z = 2 + row * 3.4;
                // The rows lie at 2, 5.4, 8.8, 12.2 and 15.6. A ruin keeps those up to 7, which is
                // two rows, a half-built wall those up to 9, which is three, and the rest have all
                // five.
                if (z > (k.Ruined() ? 7 : k.State() == BuildState::kWalls ? 9 : 99)) continue;
                // The foundation passes the height test with all its rows, so it is cut down to
                // the first one here.
                if (k.State() == BuildState::kFoundation && row > 0) continue;
                m.Capsule({x - 3, -2, z}, {x + 3, 2, z}, 1.5, 1.5, Paint(SpriteRamp::kBone, row % 2));
            }
        }
        if (k.Whole()) {
            for (double x : {-hx * 0.6, 0.0, hx * 0.6}) k.Skull(x, -1, 18);
        }
        k.Trim({-hx, -4, 8}, {hx, -4, 8}, 1.0);
        if (!k.Whole()) k.Flag(0, -5, 0, 12);
        return;
    }
    const int32_t level = k.Art().level;
    // Later tests win over earlier ones: charcoal over stones, stones over logs, logs over plain
    // brick. The order of these lines decides the look of a wall with more than one of them.
    ModelPaint face = Bricks(k);
    if (k.Has("logs")) face = Logs(k);
    if (k.Has("stones")) face = Paint(k.Art().wall, 1, ModelTexture::kBlocks);
    if (k.Art().wall == SpriteRamp::kCharcoal) face = Paint(SpriteRamp::kCharcoal, 2, ModelTexture::kBlocks);
    // 16 at level 0; a level 2 wall with "banners" is 16 + 8 + 4 = 28.
    const double h = 16 + 4 * level + (k.Has("banners") ? 4 : 0);
    // The last argument is true for plain brick walls alone; log, stone and charcoal walls get
    // false.
    k.Block(0, 0, hx, depth, h, face, k.Wall(1), !k.Has("logs") && !k.Has("stones") && k.Art().wall != SpriteRamp::kCharcoal);
    if (k.Has("logs") && k.Whole()) {
        // Posts 1 in from either end rise 3 above the wall.
        for (double x : {-hx + 1, hx - 1}) m.Capsule({x, -depth - 0.5, 0}, {x, -depth - 0.5, h + 3}, 1.6, 1.2, Paint(SpriteRamp::kWood, 0));
    }
    if (k.Has("runes") && k.Whole()) {
        for (int32_t i = 0; i < 3; ++i) m.Sphere({-hx * 0.6 + i * hx * 0.6, -depth - 0.5, h * 0.5 + (i % 2) * 3}, 1.3, GlowPaint(SpriteRamp::kTeal, 6));
    }
    if (k.Art().wall == SpriteRamp::kCharcoal && k.Whole()) {
        for (int32_t i = 0; i < 5; ++i) {
            const double x = -hx + 2 + i * (2 * hx - 4) / 4;
            // Five spikes along the top, from 2 inside one end to 2 inside the other, 7 and 9 high
            // by turns.
            m.Cone(Frame3{}.Moved({x, 0, h}), 1.6, 7 + 2 * (i % 2), 4, Metal(SpriteRamp::kIron, 0));
        }
        m.Sphere({0, -depth - 0.6, h * 0.5}, 1.4, GlowPaint(k.Art().accent, 6));
    }
    if (k.Has("banners")) {
        if (k.Whole()) {
            // Narrow dark slits on both sides of the banner, between 35% and 55% of the wall's
            // height.
            for (double x : {-hx * 0.55, hx * 0.55}) m.Capsule({x, -depth - 0.4, h * 0.35}, {x, -depth - 0.4, h * 0.55}, 0.6, 0.6, Paint(SpriteRamp::kCharcoal, -2));
        }
        k.Banner(0, -depth, h - 1, 6, 10);
    } else {
        k.Trim({-hx, -depth - 0.6, h - 2.5}, {hx, -depth - 0.6, h - 2.5}, 1.0);
        // Walls without "banners" carry a smaller one, hung 1 below the trim line.
        k.Banner(0, -depth, h - 3.5, 4, 5);
    }
}

void Ruins(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint stone = Paint(k.Art().wall, 0, ModelTexture::kBricks);
    k.Block(0, 0, hx * 0.8, hy * 0.7, 3, Paint(k.Art().wall, -1, ModelTexture::kBlocks), k.Wall(0));
    // Fixed heights, one per pillar, so the broken outline is the same each time. The loop below
    // goes to 6 and has to match the table's length.
    static constexpr double kHeights[6] = {26, 14, 20, 8, 24, 11};
    for (int32_t i = 0; i < 6; ++i) {
        const double a = 60.0 * i + 30;
        const double h = kHeights[i];
        // The pillars stand on the platform, whose top is at 3. In the ruined state they lose half
        // of their height: 26 becomes 13.
        m.Prism(Frame3{}.Moved({hx * 0.6 * SinDeg(a), hy * 0.55 * CosDeg(a), 3}), 2.6, h * (k.Ruined() ? 0.5 : 1), 8, stone, k.Wall(1));
    }
    m.Capsule({-hx * 0.2, -hy * 0.55, 4.5}, {hx * 0.3, -hy * 0.7, 4.5}, 2.4, 2.4, stone);
    const bool awake = k.State() == BuildState::kQuest;
    // Asleep the stones glow at 3; in the quest state the value steps through 5, 6 and 7 with the
    // animation phase. The ring of lights below is one brighter, so it reaches 8.
    const int32_t glow = awake ? 5 + k.Phase() % 3 : 3;
    m.Prism(Frame3{}.Moved({0, 0, 3}), hx * 0.3, 0.8, 12, Paint(SpriteRamp::kStone, 1), GlowPaint(SpriteRamp::kTeal, glow));
    for (int32_t i = 0; i < 6; ++i) {
        const double a = 60.0 * i;
        m.Sphere({hx * 0.3 * SinDeg(a), hy * 0.3 * CosDeg(a), 4.2}, awake ? 1.4 : 1.0, GlowPaint(SpriteRamp::kTeal, glow + 1));
    }
    // This light exists in the quest state alone and climbs by 2 per phase, from 10 at phase 0.
    if (awake) k.Glow(0, 0, 10 + 2 * k.Phase(), 3.5, SpriteRamp::kTeal);
    k.BannerPole(hx * 0.8, -hy * 0.7, 20);
    k.BannerPole(-hx * 0.8, -hy * 0.7, 20);
}

void BonePit(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    m.Polygon({{-hx * 0.5, -hy * 0.35, 0.3}, {hx * 0.5, -hy * 0.35, 0.3}, {hx * 0.6, hy * 0.35, 0.3}, {-hx * 0.6, hy * 0.35, 0.3}},
              Paint(SpriteRamp::kCharcoal, -1));
    for (int32_t i = 0; i < 10; ++i) {
        const double a = 36.0 * i;
        const Vec3 base{hx * 0.72 * SinDeg(a), hy * 0.65 * CosDeg(a), 0};
        // The ring of stakes appears after the foundation stage, 12 high, or 5 in ruins. Every
        // second stake carries a skull when the pit is whole, at the same 12.
        if (k.State() != BuildState::kFoundation) m.Capsule(base, base + Vec3{0, 0, k.Ruined() ? 5.0 : 12.0}, 1.1, 0.5, Paint(SpriteRamp::kWood, 0));
        if (k.Whole() && i % 2 == 0) k.Skull(base.x, base.y, 12);
    }
    if (k.Whole()) {
        for (int32_t i = 0; i < 12; ++i) {
            // Both ends use the same seeds, so a bone is a short stick offset by 4 and 2 and not a
            // line across the pit. This counts on Random giving the same value for the same seed.
            m.Capsule({(k.Random(i) - 0.5) * hx, (k.Random(i + 30) - 0.5) * hy * 0.6, 0.8},
                      {(k.Random(i) - 0.5) * hx + 4, (k.Random(i + 30) - 0.5) * hy * 0.6 + 2, 1.5}, 0.9, 0.9, Paint(SpriteRamp::kBone, 1));
        }
        m.Capsule({-hx * 0.6, -hy * 0.7, 14}, {hx * 0.6, -hy * 0.7, 14}, 0.7, 0.7, Paint(SpriteRamp::kWood, 1));
    }
    k.Banner(-hx * 0.3, -hy * 0.7, 14, 5, 9);
    k.Banner(hx * 0.3, -hy * 0.7, 14, 5, 9);
}

void Corral(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    // The first corner is repeated at the end, which closes the fence all the way round.
    k.Fence({{-hx * 0.9, -hy * 0.85, 0}, {hx * 0.9, -hy * 0.85, 0}, {hx * 0.9, hy * 0.8, 0}, {-hx * 0.9, hy * 0.8, 0}, {-hx * 0.9, -hy * 0.85, 0}}, 8);
    // A lean-to shelter at the back and a trough.
    for (double x : {-hx * 0.7, -hx * 0.1}) {
        if (k.State() != BuildState::kFoundation) m.Capsule({x, hy * 0.3, 0}, {x, hy * 0.3, 12}, 1.0, 1.0, Paint(SpriteRamp::kWood, 1));
    }
    if (k.Whole()) {
        // The shelter's roof slopes from 12 at the posts in front to 16 at the back.
        m.Quad({-hx * 0.8, hy * 0.3, 12}, {0, hy * 0.3, 12}, {0, hy * 0.75, 16}, {-hx * 0.8, hy * 0.75, 16}, k.Roof());
        m.Box(Frame3{}.Moved({hx * 0.35, -hy * 0.3, 1.5}), {6, 2, 1.5}, Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks), Paint(SpriteRamp::kTeal, 0));
    }
    k.Trim({-hx * 0.8, hy * 0.3 - 0.5, 12}, {0, hy * 0.3 - 0.5, 12}, 1.0);
    k.Hay(hx * 0.5, hy * 0.45, 4);
    k.Hay(-hx * 0.35, hy * 0.55, 3.5);
    k.Banner(0, -hy * 0.85 - 0.5, 9, 6, 7);
    k.Flag(hx * 0.9, -hy * 0.85, 0, 16);
}

void Cave(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint rock = Paint(k.Art().wall, 0, ModelTexture::kBlocks);
    for (int32_t i = 0; i < 8; ++i) {
        // The angles run from -90 to 85, where the cosine isn't negative, so the boulders lie
        // level with or behind 0.3 hy and the front stays free for the mouth.
        const double a = -90 + 25.0 * i;
        m.Sphere({hx * 0.6 * SinDeg(a), hy * 0.3 + hy * 0.25 * CosDeg(a), 10}, 15 + 4 * k.Random(i), rock);
    }
    k.Block(0, hy * 0.3, hx * 0.45, hy * 0.35, 30, rock, Paint(SpriteRamp::kStone, 1));
    const double front = hy * 0.3 - hy * 0.35;
    // Six corners make an arched mouth, 24 wide at the foot and 20 high, 0.5 before the rock face
    // so that it isn't covered.
    m.Polygon({{-12, front - 0.5, 0}, {12, front - 0.5, 0}, {10, front - 0.5, 14}, {4, front - 0.5, 20}, {-4, front - 0.5, 20},
               {-10, front - 0.5, 14}},
              Paint(SpriteRamp::kCharcoal, -2));
    if (k.Whole()) {
        for (double side : {-1.0, 1.0}) {
            m.Capsule({side * 15, front - 1, 0}, {side * 15, front - 1, 14}, 0.8, 0.7, Paint(SpriteRamp::kWood, 0));
            // The flame sits 1.5 above the torch's top at 14.
            k.Glow(side * 15, front - 1, 15.5, 1.8, SpriteRamp::kFire);
        }
        for (int32_t i = 0; i < 5; ++i) m.Capsule({-hx * 0.5 + i * 10, -hy * 0.7, 0.8}, {-hx * 0.5 + i * 10 + 4, -hy * 0.75, 1.2}, 0.9, 0.9, Paint(SpriteRamp::kBone, 1));
    }
    k.BannerPole(-hx * 0.8, -hy * 0.4, 26);
    k.BannerPole(hx * 0.8, -hy * 0.4, 26);
    k.Banner(0, front - 0.6, 28, 10, 7);
}

void Dockyard(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    m.Polygon({{-hx, -hy * 0.3, 0.2}, {hx, -hy * 0.3, 0.2}, {hx, -hy, 0.2}, {-hx, -hy, 0.2}}, Paint(SpriteRamp::kTeal, -1));
    Hall(k, hx * 0.5, hy * 0.5, hx * 0.4, hy * 0.3, 15, 9, k.WallTexture(ModelTexture::kPlanks), false);
    if (k.State() != BuildState::kFoundation) {
        // A hull on the slipway, its ribs still bare.
        m.Box(Frame3{}.Moved({-hx * 0.25, -hy * 0.2, 1}), {4, hy * 0.6, 1}, Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks));
        for (int32_t i = 0; i < 6; ++i) {
            // Six pairs of ribs from -0.7 hy to 0.4 hy. The keel below runs from -0.75 hy to 0.5
            // hy, so it extends past them at both ends.
            const double y = -hy * 0.7 + i * hy * 0.22;
            // Both ribs of a pair start at the keel and open to 7 on each side at height 10, which
            // gives the hull its V shape.
            for (double side : {-1.0, 1.0}) m.Capsule({-hx * 0.25, y, 2}, {-hx * 0.25 + side * 7, y, 10}, 0.7, 0.7, Paint(SpriteRamp::kWood, 2));
        }
        m.Capsule({-hx * 0.25, -hy * 0.75, 3}, {-hx * 0.25, hy * 0.5, 3}, 1.0, 1.0, Paint(SpriteRamp::kWood, 1));
    }
    if (k.Whole()) {
        m.Capsule({hx * 0.1, -hy * 0.1, 0}, {hx * 0.1, -hy * 0.1, 26}, 1.0, 0.8, Paint(SpriteRamp::kWood, 1));
        // The jib's end is right above the hull's middle at (-0.25 hx, -0.2 hy).
        m.Capsule({hx * 0.1, -hy * 0.1, 24}, {-hx * 0.25, -hy * 0.2, 28}, 0.8, 0.6, Paint(SpriteRamp::kWood, 1));
        k.Crate(hx * 0.6, -hy * 0.1, 2.5);
    }
    k.Banner(hx * 0.5, hy * 0.5 - hy * 0.3, 14, 5, 8);
    k.Flag(hx * 0.1, -hy * 0.1, 26, 8);
}

void WispTree(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    const double hy = k.HalfDepth();
    const ModelPaint bark = Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks);
    // The foundation is a sapling, and it returns here, so this stage also goes without the
    // banner.
    if (k.State() == BuildState::kFoundation) {
        m.Capsule({0, 0, 0}, {0, 0, 6}, 2, 1.5, bark);
        k.Model().Sphere({0, 0, 7}, 2.5, Paint(SpriteRamp::kMoss, 1));
        return;
    }
    // The tree grows where others are built: at the walls stage the trunk is 34 * 0.45 = 15.3
    // high, in ruins 11.9 and otherwise 34.
    const double grow = k.State() == BuildState::kWalls ? 0.45 : k.Ruined() ? 0.35 : 1.0;
    m.Capsule({0, 2, 0}, {0, 2, 34 * grow}, 6 * grow + 1, 4 * grow + 1, bark);
    for (int32_t i = 0; i < 4; ++i) {
        const double a = 90.0 * i + 45;
        m.Capsule({0, 2, 2}, {12 * SinDeg(a), 2 + 10 * CosDeg(a), 0}, 3, 1.2, bark);
    }
    // The branches start at 26, so they need the full trunk. They come at the rafters stage,
    // before the leaves.
    if (k.Whole() || k.State() == BuildState::kRafters) {
        for (int32_t i = 0; i < 5; ++i) {
            const double a = 72.0 * i;
            m.Capsule({0, 2, 26}, {16 * SinDeg(a), 2 + 12 * CosDeg(a), 36}, 1.6, 1.0, bark);
        }
    }
    if (k.Whole()) {
        for (int32_t i = 0; i < 7; ++i) {
            // Seven steps of 51 degrees come to 357, so the leaves go almost evenly round the
            // crown.
            const double a = 51.0 * i;
            m.Sphere({hx * 0.45 * SinDeg(a), 2 + hy * 0.35 * CosDeg(a), 38 + 6 * k.Random(i)}, 10 + 2 * k.Random(i + 7),
                     GlowPaint(SpriteRamp::kTeal, 2 + i % 3));
        }
        for (int32_t i = 0; i < 5; ++i) k.Glow((k.Random(i + 20) - 0.5) * hx * 1.5, -hy * 0.5, 10 + 20 * k.Random(i + 21), 1.3, SpriteRamp::kLinen);
        // Ribbons of the team's colour tied around the trunk.
        m.Capsule({-6, -3, 12}, {6, -3, 15}, 1.2, 1.2, TeamPaint(0));
        m.Capsule({-6, -3, 18}, {6, -3, 21}, 1.2, 1.2, TeamPaint(1));
    }
    k.Banner(0, -4.5, 30, 5, 8);
}

// The basin is laid out from the half width alone, so it is round whatever the footprint's depth.
// The basin with its water is there from the first stage; the bowl and jets need a whole fountain.
void Fountain(K& k) {
    SpriteModel& m = k.Model();
    const double hx = k.HalfWidth();
    // The second paint covers the upper face, so teal there reads as water inside a brick rim.
    m.Prism(Frame3{}.Moved({0, 0, 0}), hx * 0.8, 5, 16, k.WallTexture(ModelTexture::kBricks, 1), Paint(SpriteRamp::kTeal, 0));
    if (k.Whole()) {
        m.Prism(Frame3{}.Moved({0, 0, 0}), hx * 0.3, 14, 10, k.Wall(1), k.Wall(2));
        m.Prism(Frame3{}.Moved({0, 0, 14}), hx * 0.45, 2, 12, k.Wall(1), Paint(SpriteRamp::kTeal, 1));
        for (int32_t i = 0; i < 6; ++i) {
            const double a = 60.0 * i;
            // Each jet falls from 18, above the upper bowl, to 6, just over the basin's water at
            // 5, and lands inside its rim.
            m.Capsule({0, 0, 18}, {hx * 0.55 * SinDeg(a), hx * 0.45 * CosDeg(a), 6}, 0.8, 0.6, GlowPaint(SpriteRamp::kTeal, 6));
        }
        k.Glow(0, 0, 20, 2.8, SpriteRamp::kTeal);
    }
    k.Trim({-hx * 0.8, -hx * 0.8 * 0.9, 5}, {hx * 0.8, -hx * 0.8 * 0.9, 5}, 1.0);
    k.Flag(-hx * 0.85, -hx * 0.3, 0, 16);
    k.Flag(hx * 0.85, -hx * 0.3, 0, 16);
}

}  // namespace

// Picks the builder by the exact text of the art's kind; builders add to the model held by k and
// return nothing. A kind that matches no branch ends up as a fountain, with no error, so a new
// kind needs its own branch here.
void AddBuildingKind(BuildingParts& k) {
    const std::string& kind = k.Art().kind;
    if (kind == "keep") {
        // "spires" is tested before "logs", so a keep with both is built as the elven one; a keep
        // with neither is stone.
        if (k.Has("spires")) {
            ElvenKeep(k);
        } else if (k.Has("logs")) {
            TimberKeep(k);
        } else {
            StoneKeep(k);
        }
    } else if (kind == "goldmine") {
        Mine(k, false);
    } else if (kind == "ironmine") {
        Mine(k, true);
    } else if (kind == "crystal") {
        Crystal(k);
    } else if (kind == "quarry") {
        Quarry(k);
    } else if (kind == "barracks") {
        Barracks(k);
    } else if (kind == "camp") {
        Camp(k);
    } else if (kind == "cathedral") {
        Cathedral(k);
    } else if (kind == "range") {
        Range(k);
    } else if (kind == "altar") {
        Altar(k);
    } else if (kind == "stables") {
        Stables(k);
    } else if (kind == "pyramid") {
        Pyramid(k);
    } else if (kind == "siegeworks") {
        SiegeWorks(k);
    } else if (kind == "workshop") {
        Workshop(k);
    } else if (kind == "smithy") {
        Smithy(k);
    } else if (kind == "bloodshrine") {
        BloodShrine(k);
    } else if (kind == "magetower") {
        MageTower(k);
    } else if (kind == "spellshrine") {
        SpellShrine(k);
    } else if (kind == "giantshall") {
        GiantsHall(k);
    } else if (kind == "tomb") {
        Tomb(k);
    } else if (kind == "elfhall") {
        ElfHall(k);
    } else if (kind == "bridge") {
        Bridge(k);
    } else if (kind == "dungeon") {
        Dungeon(k);
    } else if (kind == "graveyard") {
        Graveyard(k);
    } else if (kind == "moontemple") {
        MoonTemple(k);
    } else if (kind == "circle") {
        Circle(k);
    } else if (kind == "totem") {
        Totem(k);
    } else if (kind == "harbour") {
        Harbour(k);
    } else if (kind == "farm") {
        Farm(k);
    } else if (kind == "aviary") {
        Aviary(k);
    } else if (kind == "roost") {
        Roost(k);
    } else if (kind == "heroes") {
        Heroes(k);
    } else if (kind == "tower") {
        TowerKind(k);
    } else if (kind == "gate") {
        Gate(k);
    } else if (kind == "spellgate") {
        SpellGate(k);
    } else if (kind == "wall") {
        WallKind(k);
    } else if (kind == "ruins") {
        Ruins(k);
    } else if (kind == "bonepit") {
        BonePit(k);
    } else if (kind == "corral") {
        Corral(k);
    } else if (kind == "cave") {
        Cave(k);
    } else if (kind == "dockyard") {
        Dockyard(k);
    } else if (kind == "wisptree") {
        WispTree(k);
    } else {
        Fountain(k);
    }
}
