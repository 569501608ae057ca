/*
 * Draws the pieces of a building as boxes, capsules, quads and other shapes in one shared
 * SpriteModel, with coordinates measured from the middle of the footprint and smaller y nearer the
 * viewer. Each piece reads mState to decide whether it appears complete, cut down, as bare poles
 * or not at all, so the same calls serve every state. Irregular details come from Random, seeded
 * by the art's code, and so repeat exactly on each drawing. Banners, flags and awnings raise
 * mBanners, which Finish reads at the end to see whether a flag must be added.
 */
#include "content/kit/BuildingParts.h"

#include <algorithm>
#include <cmath>

namespace {

const ModelPaint kBeam = Paint(SpriteRamp::kWood, 1);
const ModelPaint kDark = Paint(SpriteRamp::kCharcoal, -2);

}  // namespace

BuildingParts::BuildingParts(SpriteModel& model, const BuildingArt& art, const BuildingSite& site, BuildState state,
                             int32_t phase)
    : mModel(model), mArt(art), mSite(site), mState(state), mPhase(phase) {
    // Folds the bytes of the code into the seed, so a building keeps its own scatter from state to
    // state. Reading them as unsigned char gives the same seed whether or not plain char is
    // signed.
    for (unsigned char c : art.code) mSeed = mSeed * 131 + c;
}

// Plundered and spent sites count as whole because their buildings still stand at full height.
// Rafters do not, so parts that should also show at that stage test for it separately. A new state
// must be listed here before roofs, windows and props appear in it.
bool BuildingParts::Whole() const {
    return mState == BuildState::kStanding || mState == BuildState::kPlundered || mState == BuildState::kSpent ||
           mState == BuildState::kQuest;
}

ModelPaint BuildingParts::Wall(int32_t bias) const { return Paint(mArt.wall, bias); }
ModelPaint BuildingParts::Roof(int32_t bias) const {
    return Paint(mArt.roof, bias, mArt.roof == SpriteRamp::kThatch ? ModelTexture::kThatch : ModelTexture::kShingles);
}
ModelPaint BuildingParts::Accent(int32_t bias) const { return Paint(mArt.accent, bias); }
ModelPaint BuildingParts::WallTexture(ModelTexture texture, int32_t bias) const { return Paint(mArt.wall, bias, texture); }

// Hashes k with the seed into a number from 0 to 0.9999. Nothing is remembered between calls, so
// the order of calls does not matter and equal keys give equal results; choices that should differ
// need different keys.
double BuildingParts::Random(int32_t k) const {
    uint32_t h = mSeed ^ (static_cast<uint32_t>(k) * 2654435761u);
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return static_cast<double>(h % 10000) / 10000.0;
}

double BuildingParts::StandingHeight(double x, double h) const {
    switch (mState) {
    case BuildState::kFoundation: return 0;
    case BuildState::kWalls: return h * 0.45;
    // One draw per 7-pixel column keeps 22% to 52% of the height: h = 20 with a draw of 0.5 gives
    // 20 * 0.37 = 7.4. With floor, x = -3 and x = 3 use keys 39 and 40; a plain cast would put
    // both in column 0.
    case BuildState::kRuin: return h * (0.22 + 0.3 * Random(static_cast<int32_t>(std::floor(x / 7.0)) + 40));
    default: return h;
    }
}

// Covers the front face only, two pixels before it, with poles, level rails every 6 pixels and one
// diagonal brace.
void BuildingParts::Scaffold(double x, double y, double hx, double hy, double h) {
    const double front = y - hy - 2;
    // Poles stand hx / 2 apart but no closer than 6: hx = 16 gives a step of 8 and five poles. The
    // extra 0.1 keeps rounding from dropping the last one.
    for (double px = x - hx; px <= x + hx + 0.1; px += std::max(6.0, hx / 2)) {
        mModel.Capsule({px, front, 0}, {px, front, h + 3}, 0.6, 0.6, kBeam);
    }
    for (double z = 5; z <= h + 3; z += 6) mModel.Capsule({x - hx - 1, front, z}, {x + hx + 1, front, z}, 0.55, 0.55, kBeam);
    mModel.Capsule({x - hx, front, 0}, {x + hx, front, h}, 0.5, 0.5, kBeam);
}

// Draws a rectangular body: four low strips for a foundation, broken slabs for a ruin, otherwise
// one solid box as tall as StandingHeight allows. Boxes take a centre and half extents, so each is
// raised by half its height to rest on the ground.
void BuildingParts::Block(double x, double y, double hx, double hy, double h, const ModelPaint& wall,
                          const ModelPaint& top, bool battlements) {
    if (mState == BuildState::kFoundation) {
        // A course of the building's own stone or timber marks where the walls will stand.
        const ModelPaint course = Paint(wall.ramp, 1, ModelTexture::kBlocks);
        mModel.Box(Frame3{}.Moved({x, y - hy + 1, 1.5}), {hx, 1.2, 1.5}, course);
        mModel.Box(Frame3{}.Moved({x, y + hy - 1, 1.5}), {hx, 1.2, 1.5}, course);
        mModel.Box(Frame3{}.Moved({x - hx + 1, y, 1.5}), {1.2, hy, 1.5}, course);
        mModel.Box(Frame3{}.Moved({x + hx - 1, y, 1.5}), {1.2, hy, 1.5}, course);
        return;
    }
    if (mState == BuildState::kRuin) {
        // Broken lengths of wall of uneven height.
        const int32_t pieces = std::max(2, static_cast<int32_t>(hx / 6));
        for (int32_t i = 0; i < pieces; ++i) {
            // About one piece in five is left out, front and back together, which opens a gap
            // through the ruin.
            if (Random(i + static_cast<int32_t>(x * 3 + y)) < 0.2) continue;
            // This is half the width of a piece, as Box expects: hx = 18 gives three pieces, w = 6
            // and centres at x - 12, x and x + 12.
            const double w = hx / pieces;
            const double cx = x - hx + w * (2 * i + 1);
            // Adding i * 7 puts neighbouring pieces in different columns of StandingHeight however
            // narrow they are, so each gets its own draw.
            const double ph = StandingHeight(cx + i * 7, h);
            mModel.Box(Frame3{}.Moved({cx, y - hy + 1.5, ph / 2}), {w, 1.5, ph / 2}, wall);
            // A half extent of ph * 0.35 makes the rear slab 70% as tall as the front one: 7
            // against 10.
            mModel.Box(Frame3{}.Moved({cx, y + hy - 1.5, ph * 0.35}), {w, 1.5, ph * 0.35}, wall);
        }
        for (double side : {-1.0, 1.0}) {
            const double ph = StandingHeight(x + side * hx, h);
            mModel.Box(Frame3{}.Moved({x + side * (hx - 1.5), y, ph / 2}), {1.5, hy, ph / 2}, wall);
        }
        return;
    }
    const double height = StandingHeight(x, h);
    mModel.Box(Frame3{}.Moved({x, y, height / 2}), {hx, hy, height / 2}, wall, top);
    // At the rafters stage the box already has its full height, so the scaffold grows with it from
    // the 45% of the walls stage.
    if (mState == BuildState::kWalls || mState == BuildState::kRafters) Scaffold(x, y, hx, hy, height);
    if (battlements && Whole()) {
        const int32_t part = mModel.NewPart();
        for (double px = x - hx + 1.5; px <= x + hx - 1.4; px += 5) {
            mModel.Box(Frame3{}.Moved({px, y - hy + 1.2, height + 1.6}), {1.5, 1.2, 1.6}, wall, top, part);
            mModel.Box(Frame3{}.Moved({px, y + hy - 1.2, height + 1.6}), {1.5, 1.2, 1.6}, wall, top, part);
        }
        // The side rows start 4 in from the corners. The front row is 2.4 deep and a side merlon
        // begins at 4 - 1.5 = 2.5, so they do not overlap.
        for (double py = y - hy + 4; py <= y + hy - 4; py += 5) {
            mModel.Box(Frame3{}.Moved({x - hx + 1.2, py, height + 1.6}), {1.2, 1.5, 1.6}, wall, top, part);
            mModel.Box(Frame3{}.Moved({x + hx - 1.2, py, height + 1.6}), {1.2, 1.5, 1.6}, wall, top, part);
        }
    }
}

// Lays two slopes from the eaves to a ridge that runs along x or in depth; hx and hy are the half
// extents of the walls below. The rafters stage shows pairs of poles on the same lines, and
// foundation, walls and ruin get nothing.
void BuildingParts::GableRoof(double x, double y, double hx, double hy, double eaves, double rise, bool alongX) {
    const double o = 1.5;   // overhang
    if (mState == BuildState::kRafters) {
        if (alongX) {
            for (double px = x - hx; px <= x + hx + 0.1; px += 5) {
                mModel.Capsule({px, y - hy - o, eaves}, {px, y, eaves + rise}, 0.6, 0.6, kBeam);
                mModel.Capsule({px, y + hy + o, eaves}, {px, y, eaves + rise}, 0.6, 0.6, kBeam);
            }
            mModel.Capsule({x - hx - o, y, eaves + rise}, {x + hx + o, y, eaves + rise}, 0.8, 0.8, kBeam);
        } else {
            for (double py = y - hy; py <= y + hy + 0.1; py += 5) {
                mModel.Capsule({x - hx - o, py, eaves}, {x, py, eaves + rise}, 0.6, 0.6, kBeam);
                mModel.Capsule({x + hx + o, py, eaves}, {x, py, eaves + rise}, 0.6, 0.6, kBeam);
            }
        }
        return;
    }
    if (!Whole()) return;
    const ModelPaint roof = Roof();
    const ModelPaint shade = Roof(-1);
    const int32_t part = mModel.NewPart();
    if (alongX) {
        mModel.Quad({x - hx - o, y - hy - o, eaves}, {x + hx + o, y - hy - o, eaves}, {x + hx + o, y, eaves + rise},
                    {x - hx - o, y, eaves + rise}, roof, part);
        mModel.Quad({x - hx - o, y + hy + o, eaves}, {x + hx + o, y + hy + o, eaves}, {x + hx + o, y, eaves + rise},
                    {x - hx - o, y, eaves + rise}, shade, part);
        // The end triangles fill the gables in wall paint. They stand on the wall line, so the
        // slopes jut out past them by the overhang.
        for (double side : {-1.0, 1.0}) {
            mModel.Triangle({x + side * hx, y - hy, eaves}, {x + side * hx, y + hy, eaves}, {x + side * hx, y, eaves + rise},
                            Wall(-1));
        }
        // The ridge trim is lifted by 0.3 so that it lies on the slopes rather than centred on
        // their shared edge.
        Trim({x - hx - o, y, eaves + rise + 0.3}, {x + hx + o, y, eaves + rise + 0.3});
        Trim({x - hx - o, y - hy - o, eaves}, {x + hx + o, y - hy - o, eaves}, 0.7);
    } else {
        mModel.Quad({x - hx - o, y - hy - o, eaves}, {x, y - hy - o, eaves + rise}, {x, y + hy + o, eaves + rise},
                    {x - hx - o, y + hy + o, eaves}, roof, part);
        mModel.Quad({x + hx + o, y - hy - o, eaves}, {x, y - hy - o, eaves + rise}, {x, y + hy + o, eaves + rise},
                    {x + hx + o, y + hy + o, eaves}, shade, part);
        for (double side : {-1.0, 1.0}) {
            mModel.Triangle({x - hx, y + side * hy, eaves}, {x + hx, y + side * hy, eaves}, {x, y + side * hy, eaves + rise},
                            Wall(-1));
        }
        // Here the gable faces the viewer, so the trim follows its two sloping edges instead of
        // the ridge and eaves.
        Trim({x - hx - o, y - hy - o, eaves}, {x, y - hy - o, eaves + rise});
        Trim({x, y - hy - o, eaves + rise}, {x + hx + o, y - hy - o, eaves});
    }
}

// Sets a cone on the eaves with a short team-coloured tip. The rafters stage replaces it with one
// pole per side, all meeting at the peak: ten sides put them 36 degrees apart.
void BuildingParts::PointedRoof(double x, double y, double radius, double eaves, double rise, int32_t sides,
                                const ModelPaint& paint) {
    if (mState == BuildState::kRafters) {
        for (int32_t i = 0; i < sides; ++i) {
            const double a = 360.0 * i / sides;
            mModel.Capsule({x + radius * SinDeg(a), y + radius * CosDeg(a), eaves}, {x, y, eaves + rise}, 0.6, 0.5, kBeam);
        }
        return;
    }
    if (!Whole()) return;
    mModel.Cone(Frame3{}.Moved({x, y, eaves}), radius, rise, sides, paint);
    Trim({x, y, eaves + rise}, {x, y, eaves + rise + 3}, 0.7);
}

void BuildingParts::Dome(double x, double y, double radius, double z, const ModelPaint& paint) {
    if (mState == BuildState::kRafters) {
        // PointedRoof checks the state again and draws eight bare poles here, so the paint goes
        // unused.
        PointedRoof(x, y, radius, z, radius * 0.9, 8, paint);
        return;
    }
    if (!Whole()) return;
    // A half sphere from stacked rings, so what stands under it stays in view.
    const int32_t part = mModel.NewPart();
    constexpr int32_t kRings = 4;
    for (int32_t i = 0; i < kRings; ++i) {
        // Each ring covers 22.5 degrees. With radius 10 the first narrows from 10 to 9.24 over a
        // height of 3.83, and the last from 3.83 to 0 over 0.76. The heights add up to the radius,
        // so the top ring ends where the trim begins.
        const double a0 = 90.0 * i / kRings;
        const double a1 = 90.0 * (i + 1) / kRings;
        // The cosine of 90 degrees can round to just below zero, so the upper radius is held at 0
        // or more.
        mModel.Prism(Frame3{}.Moved({x, y, z + radius * SinDeg(a0)}), radius * CosDeg(a0), radius * (SinDeg(a1) - SinDeg(a0)), 14,
                     paint, paint, part, std::max(0.0, radius * CosDeg(a1)));
    }
    Trim({x, y, z + radius}, {x, y, z + radius + 3}, 0.8);
}

void BuildingParts::Tower(double x, double y, double radius, double height, bool roofed, const ModelPaint& wall,
                          const ModelPaint& roof) {
    if (mState == BuildState::kFoundation) {
        mModel.Prism(Frame3{}.Moved({x, y, 0}), radius, 2.5, 10, Paint(SpriteRamp::kStone, 1), Paint(SpriteRamp::kStone, 2));
        return;
    }
    // Keyed on x + y, so that in ruin two towers with the same x but different depths can break at
    // different heights.
    const double h = StandingHeight(x + y, height);
    mModel.Prism(Frame3{}.Moved({x, y, 0}), radius, h, 12, wall, Wall(1));
    if (mState == BuildState::kWalls) Scaffold(x, y, radius, radius, h);
    // Rafters go on so that PointedRoof can draw its poles; an open tower gets its merlons only
    // once it is whole.
    if (!Whole() && mState != BuildState::kRafters) return;
    if (roofed) {
        PointedRoof(x, y, radius + 1.5, h, radius * 1.6, 10, roof);
    } else if (Whole()) {
        const int32_t part = mModel.NewPart();
        for (int32_t i = 0; i < 8; ++i) {
            const double a = 45.0 * i;
            // Each merlon is turned by the angle it is placed at, so it faces outward, and its
            // centre is 1.6 up so that it rests on the shaft.
            mModel.Box(Frame3{}.Moved({x + (radius - 1) * SinDeg(a), y + (radius - 1) * CosDeg(a), h + 1.6}).Yawed(a),
                       {1.4, 1.1, 1.6}, wall, Wall(1), part);
        }
    }
    if (Whole()) {
        // Slits start at 35% of the height, climb by 9 and stop 4 short of the top: h = 30 gives
        // them at 10.5 and 19.5, since 28.5 is past the limit of 26. Very low towers get none.
        for (double z = h * 0.35; z < h - 4; z += 9) {
            mModel.Capsule({x, y - radius - 0.2, z}, {x, y - radius - 0.2, z + 2.5}, 0.6, 0.6, kDark);
        }
    }
}

// Doors appear from the rafters stage on. The y given is the face of the wall, and the door is set
// slightly before it so that the two do not share a plane.
void BuildingParts::Door(double x, double y, double width, double height) {
    if (!Whole() && mState != BuildState::kRafters) return;
    const double front = y - 0.4;
    const double half = width / 2;
    std::vector<Vec3> arch = {{x - half, front, 0}, {x + half, front, 0}, {x + half, front, height - half}};
    // Five points, at 30 to 150 degrees, round the top between the two straight sides. For width 8
    // and height 12 the sides end at 8 and the middle point reaches 12. The height must be at
    // least half the width, or the sides would end below the ground.
    for (int32_t k = 1; k < 6; ++k) {
        const double a = 180.0 * k / 6;
        arch.push_back({x + half * CosDeg(a), front, height - half + half * SinDeg(a)});
    }
    arch.push_back({x - half, front, height - half});
    mModel.Polygon(arch, mState == BuildState::kSpent ? Paint(SpriteRamp::kWood, 0, ModelTexture::kPlanks)
                                                      : Paint(SpriteRamp::kWood, -2, ModelTexture::kPlanks));
    mModel.Capsule({x - half - 0.5, front - 0.2, 0}, {x - half - 0.5, front - 0.2, height - half}, 0.7, 0.7, Accent(-1));
    mModel.Capsule({x + half + 0.5, front - 0.2, 0}, {x + half + 0.5, front - 0.2, height - half}, 0.7, 0.7, Accent(-1));
}

void BuildingParts::Windows(double x, double y, double halfSpan, double z, int32_t count, bool lit) {
    if (!Whole()) return;
    // Lit panes glow in the accent colour, except that a bone accent is swapped for fire.
    const ModelPaint pane = lit ? GlowPaint(mArt.accent == SpriteRamp::kBone ? SpriteRamp::kFire : mArt.accent, 6) : kDark;
    for (int32_t i = 0; i < count; ++i) {
        // Panes spread evenly from end to end: three over a half span of 10 sit at x - 10, x and x
        // + 10. A single pane is centred, which also avoids dividing by count - 1 = 0.
        const double px = count == 1 ? x : x - halfSpan + 2 * halfSpan * i / (count - 1);
        mModel.Quad({px - 1.3, y - 0.4, z}, {px + 1.3, y - 0.4, z}, {px + 1.3, y - 0.4, z + 3.5}, {px - 1.3, y - 0.4, z + 3.5}, pane);
    }
}

void BuildingParts::Banner(double x, double y, double z, double width, double length) {
    // Banners hang from finished walls; a ruin keeps only its torn one on a pole.
    if (!Whole() && mState != BuildState::kRafters) return;
    const double front = y - 0.8;
    const double half = width / 2;
    const double drop = Ruined() ? length * 0.45 : length;
    const int32_t part = mModel.NewPart();
    // The cloth hangs down from z: width 6 and length 10 at z = 20 give a sheet ending at 10 and a
    // point reaching 6.4.
    mModel.Quad({x - half, front, z}, {x + half, front, z}, {x + half, front, z - drop}, {x - half, front, z - drop},
                TeamPaint(1), part);
    if (!Ruined()) {
        mModel.Triangle({x - half, front, z - drop}, {x + half, front, z - drop}, {x, front, z - drop - half * 1.2},
                        TeamPaint(0), part);
        mModel.Capsule({x - half * 0.5, front - 0.2, z - drop * 0.35}, {x + half * 0.5, front - 0.2, z - drop * 0.35}, 0.6,
                       0.6, Accent(1));
    }
    mModel.Capsule({x - half - 1, front, z + 0.5}, {x + half + 1, front, z + 0.5}, 0.6, 0.6, Paint(SpriteRamp::kBronze, 1));
    // Counted only when cloth was really drawn, as the early return comes first; Finish relies on
    // that.
    ++mBanners;
}

void BuildingParts::Flag(double x, double y, double z, double pole) {
    // A flag on a roof or tower flies once that is built; one on the ground stands in any state.
    if (mState == BuildState::kFoundation || (z > 0.5 && !Whole())) return;
    mModel.Capsule({x, y, z}, {x, y, z + pole}, 0.55, 0.5, Paint(SpriteRamp::kWood, 0));
    const double size = Ruined() ? 3.5 : 5.5;
    // The free end droops and tapers: at size 5.5 the flag is 5.5 high at the pole and about 3 at
    // its outer edge.
    mModel.Quad({x + 0.5, y, z + pole}, {x + size * 1.6, y - 0.5, z + pole - size * 0.2}, {x + size * 1.6, y - 0.5, z + pole - size * 0.75},
                {x + 0.5, y, z + pole - size}, TeamPaint(1));
    ++mBanners;
}

// Unlike Banner, this carries its own pole and needs no wall, so it is drawn in every state but
// the foundation. In ruin a height of 20 becomes 12 and the cloth 3.6 long instead of 11.
void BuildingParts::BannerPole(double x, double y, double height) {
    if (mState == BuildState::kFoundation) return;
    const double h = Ruined() ? height * 0.6 : height;
    mModel.Capsule({x, y, 0}, {x, y, h + 1}, 0.7, 0.6, Paint(SpriteRamp::kWood, 0));
    mModel.Capsule({x - 4, y - 0.6, h}, {x + 4, y - 0.6, h}, 0.6, 0.6, Paint(SpriteRamp::kWood, 1));
    const double drop = Ruined() ? h * 0.3 : h * 0.55;
    const int32_t part = mModel.NewPart();
    mModel.Quad({x - 3.5, y - 1, h}, {x + 3.5, y - 1, h}, {x + 3.5, y - 1, h - drop}, {x - 3.5, y - 1, h - drop}, TeamPaint(1), part);
    if (!Ruined()) {
        mModel.Triangle({x - 3.5, y - 1, h - drop}, {x + 3.5, y - 1, h - drop}, {x, y - 1, h - drop - 3}, TeamPaint(0), part);
    }
    ++mBanners;
}

void BuildingParts::Awning(double x, double y, double halfWidth, double z, double reach) {
    if (!Whole()) return;
    const int32_t strips = 6;
    const int32_t part = mModel.NewPart();
    for (int32_t i = 0; i < strips; ++i) {
        // Each strip ends where the next begins, so the cloth has no gaps: a half width of 9 gives
        // six strips of 3.
        const double x0 = x - halfWidth + 2 * halfWidth * i / strips;
        const double x1 = x - halfWidth + 2 * halfWidth * (i + 1) / strips;
        mModel.Quad({x0, y - 0.5, z}, {x1, y - 0.5, z}, {x1, y - reach, z - reach * 0.5}, {x0, y - reach, z - reach * 0.5},
                    i % 2 == 0 ? TeamPaint(1) : Paint(SpriteRamp::kLinen, 0), part);
    }
    for (double side : {-1.0, 1.0}) {
        // Posts meet the front edge, which hangs half the reach below z: z = 12 and reach 6 put it
        // at 9. The reach must stay under twice z for the posts to stand above ground.
        mModel.Capsule({x + side * halfWidth, y - reach, 0}, {x + side * halfWidth, y - reach, z - reach * 0.5}, 0.55, 0.55, kBeam);
    }
    ++mBanners;
}

// Callers may ask for trim in any state, as it checks for itself. It does not raise mBanners, so a
// building with trim alone still gets the flag from Finish.
void BuildingParts::Trim(Vec3 a, Vec3 b, double radius) {
    if (!Whole()) return;
    mModel.Capsule(a, b, radius, radius, TeamPaint(0));
}

// Plants posts or stakes along a line of points, which is closed only if the caller repeats the
// first point. Fewer than two points draw nothing.
void BuildingParts::Fence(const std::vector<Vec3>& points, double height, bool stakes) {
    if (mState == BuildState::kFoundation) return;
    const ModelPaint wood = Paint(SpriteRamp::kWood, stakes ? 0 : 1);
    const double step = stakes ? 2.6 : 5.0;
    int32_t k = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec3 a = points[i];
        const Vec3 b = points[i + 1];
        const double length = Length(b - a);
        // Whole gaps are fitted and then stretched to fill the run: 13 pixels at a step of 5 give
        // two gaps of 6.5. At least one gap is kept, so a short run does not divide by zero below.
        const int32_t posts = std::max(1, static_cast<int32_t>(length / step));
        for (int32_t p = 0; p <= posts; ++p) {
            // Counted across all runs and before any post is skipped, so each post has its own key
            // and a missing one does not shift the draws of the rest.
            ++k;
            if ((Ruined() || mState == BuildState::kWalls) && Random(k) < 0.5) continue;
            const Vec3 at = Lerp(a, b, static_cast<double>(p) / posts);
            const double h = Ruined() ? height * (0.3 + 0.4 * Random(k + 99)) : height * (stakes ? 0.9 + 0.2 * Random(k) : 1.0);
            mModel.Capsule(at, at + Vec3{0, 0, h}, stakes ? 1.2 : 0.6, stakes ? 0.5 : 0.6, wood);
        }
        if (!stakes && Whole()) {
            for (double z : {height * 0.45, height * 0.85}) mModel.Capsule(a + Vec3{0, 0, z}, b + Vec3{0, 0, z}, 0.5, 0.5, wood);
        }
    }
}

void BuildingParts::Barrel(double x, double y) {
    if (!Whole()) return;
    mModel.Prism(Frame3{}.Moved({x, y, 0}), 2.2, 4.5, 8, Paint(SpriteRamp::kWood, 1, ModelTexture::kPlanks), Paint(SpriteRamp::kWood, 2));
}

// The size is half an edge, so the centre sits at that height and the crate rests on the ground:
// 2.5 gives a cube of 5.
void BuildingParts::Crate(double x, double y, double size) {
    if (!Whole()) return;
    mModel.Box(Frame3{}.Moved({x, y, size}), {size, size, size}, Paint(SpriteRamp::kWood, 1, ModelTexture::kPlanks),
               Paint(SpriteRamp::kWood, 2, ModelTexture::kPlanks));
}

// The ball is centred at 0.6 of its radius, which sinks its underside into the ground and leaves a
// mound: size 2.5 stands 4 high.
void BuildingParts::Hay(double x, double y, double size) {
    if (!Whole()) return;
    mModel.Sphere({x, y, size * 0.6}, size, Paint(SpriteRamp::kThatch, 1, ModelTexture::kThatch));
}

// Stones show in every state, at half height in ruin and a fifth in the foundation. Each is turned
// by up to 5 degrees either way, keyed on its position, so moving one may change its angle.
void BuildingParts::Stone(double x, double y, double width, double height, const ModelPaint& paint) {
    const double h = Ruined() ? height * 0.5 : mState == BuildState::kFoundation ? height * 0.2 : height;
    mModel.Box(Frame3{}.Moved({x, y, h / 2}).Yawed(10 * (Random(static_cast<int32_t>(x * 5 + y)) - 0.5)),
               {width / 2, width * 0.35, h / 2}, paint);
}

void BuildingParts::Glow(double x, double y, double z, double radius, SpriteRamp ramp) {
    if (!Whole()) return;
    // Quest sites step through three sizes, 0.8, 1.0 and 1.2 times the radius, and brighten along
    // with them. Other states hold the middle one, whatever the phase.
    const int32_t pulse = mState == BuildState::kQuest ? mPhase % 3 : 1;
    mModel.Sphere({x, y, z}, radius * (0.8 + 0.2 * pulse), GlowPaint(ramp, 5 + pulse));
}

void BuildingParts::Skull(double x, double y, double z) {
    if (!Whole()) return;
    mModel.Capsule({x, y, 0}, {x, y, z}, 0.6, 0.5, Paint(SpriteRamp::kWood, 0));
    mModel.Sphere({x, y, z + 1.6}, 1.8, Paint(SpriteRamp::kBone, 1));
    // The eyes sit far enough forward to break the surface of the skull: about 1.67 from its
    // centre plus their own 0.5, against its radius of 1.8.
    for (double side : {-1.0, 1.0}) mModel.Sphere({x + side * 0.7, y - 1.5, z + 1.8}, 0.5, kDark);
}

// Leaves building supplies in the front half of the site. The keys do not depend on the amount, so
// the piles keep their places from stage to stage while shrinking.
void BuildingParts::Materials(double amount) {
    const double hx = HalfWidth();
    const double hy = HalfDepth();
    // Timber, stone and roofing, stacked where this site's builders left them.
    const double tx = (Random(1) - 0.5) * hx;
    const double ty = -hy * (0.2 + 0.5 * Random(2));
    // An amount of 1.0 gives two to four beams, 0.6 one to three and 0.3 one or two.
    const int32_t beams = 1 + static_cast<int32_t>(Random(3) * 3 * amount + amount);
    for (int32_t k = 0; k < beams; ++k) {
        mModel.Capsule({tx - hx * 0.3, ty + k * 2.2, 1 + k * 0.4}, {tx + hx * 0.3, ty + k * 2.2, 1 + k * 0.4}, 1.0, 1.0, kBeam);
    }
    const int32_t stones = 1 + static_cast<int32_t>(Random(4) * 3 * amount);
    for (int32_t k = 0; k < stones; ++k) {
        // Keys 5 + k and 9 + k stay apart for up to four stones, and an amount of 1.0 gives at
        // most three.
        mModel.Box(Frame3{}.Moved({(Random(5 + k) - 0.5) * hx * 1.4, -hy * (0.6 + 0.35 * Random(9 + k)), 2}), {3, 2.5, 2},
                   Paint(mArt.wall, 1, ModelTexture::kBlocks));
    }
    if (mArt.hasRoof) {
        mModel.Box(Frame3{}.Moved({(Random(20) - 0.5) * hx, -hy * (0.7 + 0.25 * Random(21)), 1.5}), {4, 3, 1.5},
                   Paint(mArt.roof, 0, ModelTexture::kShingles));
    }
}

// Adds what belongs to the state of the whole site and makes sure that the team's colour shows
// somewhere. It must run after all other parts, because the spare flag is planted only while
// mBanners is still 0.
void BuildingParts::Finish() {
    const double hx = HalfWidth();
    const double hy = HalfDepth();
    switch (mState) {
    case BuildState::kFoundation: {
        // Corner stakes strung with the team's cords, and the first timber and stone.
        const std::vector<Vec3> corners = {{-hx + 2, -hy + 2, 0}, {hx - 2, -hy + 2, 0}, {hx - 2, hy - 2, 0}, {-hx + 2, hy - 2, 0}};
        for (const Vec3& c : corners) mModel.Capsule(c, c + Vec3{0, 0, 7}, 0.7, 0.5, kBeam);
        for (size_t i = 0; i < corners.size(); ++i) {
            const Vec3 a = corners[i] + Vec3{0, 0, 6};
            // The remainder joins the last corner back to the first, closing the ring of cords.
            const Vec3 b = corners[(i + 1) % corners.size()] + Vec3{0, 0, 6};
            mModel.Capsule(a, b, 0.55, 0.55, TeamPaint(1));
        }
        Materials(1.0);
        // Flag draws nothing in the foundation state, so this one is built by hand, its pole
        // standing on top of a front corner stake.
        mModel.Capsule({hx - 2, -hy + 2, 7}, {hx - 2, -hy + 2, 14}, 0.55, 0.5, kBeam);
        mModel.Quad({hx - 1.5, -hy + 2, 14}, {hx + 5, -hy + 1.5, 13}, {hx + 5, -hy + 1.5, 10}, {hx - 1.5, -hy + 2, 10}, TeamPaint(1));
        break;
    }
    case BuildState::kWalls:
    case BuildState::kRafters:
        Materials(mState == BuildState::kWalls ? 0.6 : 0.3);
        // Planted at ground level, which is what lets Flag draw it before the building is whole.
        Flag(hx - 3, -hy - 1, 0, mState == BuildState::kWalls ? 16 : 24);
        break;
    case BuildState::kRuin: {
        // Rubble grows with the footprint: one cell gets 13 pieces, two by three cells get 28.
        for (int32_t k = 0; k < 10 + 3 * mSite.cellsWide * mSite.cellsDeep; ++k) {
            // Three keys in a row per piece keep its x, y and charring independent; the size uses
            // keys from 500 up, clear of these.
            const double x = (Random(k * 3) * 2 - 1) * hx * 0.9;
            const double y = (Random(k * 3 + 1) * 2 - 1) * hy * 0.9;
            const bool charred = Random(k * 3 + 2) < 0.35;
            mModel.Sphere({x, y, 0.5}, 1.5 + 2 * Random(k + 500), charred ? Paint(SpriteRamp::kCharcoal, 1) : Wall(-1));
        }
        mModel.Capsule({-hx * 0.4, -hy * 0.2, 1}, {hx * 0.3, -hy * 0.5, 3}, 1.1, 1.1, Paint(SpriteRamp::kCharcoal, 2));
        // The side's banner, torn, on a leaning pole.
        mModel.Capsule({-hx * 0.6, -hy * 0.6, 0}, {-hx * 0.5, -hy * 0.6, 14}, 0.6, 0.5, kBeam);
        mModel.Quad({-hx * 0.5, -hy * 0.6, 14}, {-hx * 0.5 + 7, -hy * 0.6, 13}, {-hx * 0.5 + 5, -hy * 0.6, 8}, {-hx * 0.5, -hy * 0.6, 9},
                    TeamPaint(0));
        break;
    }
    case BuildState::kPlundered: {
        // Eight lumps in the accent colour lie in the front half, between 30% and 90% of the way
        // to the front edge.
        for (int32_t k = 0; k < 8; ++k) {
            mModel.Sphere({(Random(k) * 2 - 1) * hx * 0.8, -hy * (0.3 + 0.6 * Random(k + 20)), 0.6}, 1.4,
                          Paint(mArt.accent, 2, ModelTexture::kSpeckle));
        }
        mModel.Capsule({hx * 0.5, -hy * 0.7, 0}, {hx * 0.6, -hy * 0.6, 9}, 0.6, 0.5, kBeam);
        // A torn banner is drawn whatever the building carries, so this state needs no check of
        // mBanners.
        mModel.Quad({hx * 0.6, -hy * 0.6, 9}, {hx * 0.6 + 5, -hy * 0.6, 8}, {hx * 0.6 + 3, -hy * 0.6, 5}, {hx * 0.6, -hy * 0.6, 6},
                    TeamPaint(0));
        break;
    }
    case BuildState::kSpent:
        if (mBanners == 0) Flag(hx * 0.7, -hy * 0.7, 0, 10);
        break;
    default:
        // Standing and quest buildings end up here; their spare flag has a taller pole than that
        // of a spent site.
        if (mBanners == 0) Flag(hx * 0.7, -hy * 0.7, 0, 14);
        break;
    }
}
