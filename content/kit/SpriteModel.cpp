/*
 * Builds models from spheres, capsules and triangles and draws them on a palette canvas. The
 * builder methods append to mPrimitives, with the larger solids broken down into triangles under
 * one part number. Render projects the primitives, keeps the nearest surface at each pixel in a
 * SampleGrid, marks contours where parts overlap, and only then turns paint, light and texture
 * into a palette index. The grid holds pointers to the primitives' paints, so the list must not
 * change while it is in use.
 */
#include "content/kit/SpriteModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The map's camera: ground depth shows at three quarters (32 x 24 tiles), uprights at full height.
// Points that differ by (0, 0.8, -0.6) land on the same pixel, so that is the line of sight.
constexpr double kGroundDepth = 0.75;
// These two are of unit length and at right angles, which lets ModelNormal undo CameraNormal.
// Their 0.6 to 0.8 ratio matches kGroundDepth, so a change to one needs a change to the others.
const Vec3 kCameraUp{0, 0.6, 0.8};
const Vec3 kTowardCamera{0, -0.8, 0.6};

struct Projected {
    double x;
    double y;
    double w;   // nearness to the camera, in canvas pixels
};

// The yaw comes first, as the camera stays fixed and the model turns. Canvas y grows downward,
// hence the minus. With yaw 0, scale 2 and origin (50, 80), the point (3, 4, 5) lands at x 56, y
// 64 with w -0.4.
Projected Project(Vec3 model, const ModelView& view) {
    const Vec3 world = Yaw(model, view.yaw);
    return {view.originX + world.x * view.scale, view.originY - (world.y * kGroundDepth + world.z) * view.scale,
            Dot(world, kTowardCamera) * view.scale};
}

// A camera-space normal (x right, y up, z toward the viewer) back in the model's own frame.
Vec3 ModelNormal(Vec3 camera, const ModelView& view) {
    const Vec3 world = Vec3{camera.x, 0, 0} + kCameraUp * camera.y + kTowardCamera * camera.z;
    return Yaw(world, -view.yaw);
}

Vec3 CameraNormal(Vec3 world) { return {world.x, Dot(world, kCameraUp), Dot(world, kTowardCamera)}; }

uint32_t Hash(int64_t a, int64_t b, int64_t c) {
    uint32_t h = static_cast<uint32_t>(a * 73856093) ^ static_cast<uint32_t>(b * 19349663) ^
                 static_cast<uint32_t>(c * 83492791);
    // The shifts carry high bits down, because callers take small remainders that would otherwise
    // see little of them.
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

// Rounds down rather than toward zero, so patterns run on unbroken through negative coordinates:
// -0.25 gives 0.75.
double Fraction(double v) { return v - std::floor(v); }

int64_t Floor(double v) { return static_cast<int64_t>(std::floor(v)); }

// The shade change a texture makes at a point of the model.
int32_t TextureShade(ModelTexture texture, Vec3 p) {
    const double along = p.x + p.y;   // walls stand square to the axes, so this runs along any of them
    // Results are shade steps added to the lighting. They depend on the model point alone, so a
    // pattern stays fixed to the surface as the view turns.
    switch (texture) {
    case ModelTexture::kNone: return 0;
    case ModelTexture::kMail: return ((Floor(along * 0.9) + Floor(p.z * 1.3)) & 1) != 0 ? -1 : 0;
    case ModelTexture::kPlanks: return Fraction(along / 3.0) < 0.26 ? -1 : 0;
    case ModelTexture::kLogs: return Fraction(p.z / 2.6) < 0.3 ? -1 : 0;
    case ModelTexture::kBricks: {
        const double row = std::floor(p.z / 2.6);
        if (Fraction(p.z / 2.6) < 0.3) return -1;
        // Odd rows shift by 2.6, half a brick. At along 3, z 1 is in row 0 with fraction 0.58 and
        // stays plain, while z 4 is in row 1 with 0.08 and falls in a joint. The test is against 0
        // because the remainder of a negative row can be -1.
        return Fraction((along + (static_cast<int64_t>(row) % 2 != 0 ? 2.6 : 0)) / 5.2) < 0.17 ? -1 : 0;
    }
    case ModelTexture::kBlocks: {
        const int64_t row = Floor(p.z / 4.0);
        if (Fraction(p.z / 4.0) < 0.22) return -1;
        // Each row is shifted by 0 to 4 units taken from its hash, so upright joints do not line
        // up in a regular way.
        const double shifted = along + static_cast<double>(Hash(row, 7, 1) % 5);
        if (Fraction(shifted / 7.0) < 0.13) return -1;
        // Uses the same shifted value as the joints, so a whole block between two joints darkens
        // together.
        return Hash(row, Floor(shifted / 7.0), 3) % 4 == 0 ? -1 : 0;
    }
    case ModelTexture::kShingles: {
        const int64_t row = Floor(p.z / 2.0);
        if (Fraction(p.z / 2.0) < 0.34) return -1;
        // Each row moves on by 1.7, half a shingle, so joints alternate from row to row.
        return Fraction((along + static_cast<double>(row) * 1.7) / 3.4) < 0.16 ? -1 : 0;
    }
    case ModelTexture::kThatch: return Hash(Floor(along * 1.3), Floor(p.z / 3.0), 5) % 3 == 0 ? -1 : 0;
    case ModelTexture::kFur: return Hash(Floor(p.x * 1.2), Floor(p.y * 1.2), Floor(p.z * 1.2)) % 4 == 0 ? -1 : 0;
    case ModelTexture::kScales: {
        const int64_t row = Floor(p.z / 1.8);
        const double u = Fraction((along + (row % 2 != 0 ? 1.0 : 0)) / 2.0);
        return Fraction(p.z / 1.8) < 0.3 || u < 0.2 ? -1 : 0;
    }
    case ModelTexture::kBands: return Fraction(p.z / 2.4) < 0.3 ? -1 : 0;
    case ModelTexture::kSpots:
        return Hash(Floor(p.x / 3.5), Floor(p.y / 3.5), Floor(p.z / 3.5)) % 3 == 0 ? -4 : 0;
    case ModelTexture::kSpeckle:
        return Hash(Floor(p.x * 1.5), Floor(p.y * 1.5), Floor(p.z * 1.5)) % 5 == 0 ? 2 : 0;
    }
    return 0;
}

// In camera space: from the upper left, on the viewer's side.
const Vec3 kLight = Normalized({-0.5, 0.65, 0.57});
// Must stay below kLight, since these are set in the order they are declared. It lies midway
// between the light and the viewer, where a mirror-like surface shines brightest.
const Vec3 kHalfway = Normalized(kLight + Vec3{0, 0, 1});

// Light on a camera-space normal, 0 (unlit) to above 1 (a highlight).
double Intensity(Vec3 normal, bool shiny) {
    const double diffuse = std::max(0.0, Dot(normal, kLight));
    double light = 0.30 + 0.72 * diffuse;
    if (shiny) {
        double highlight = std::max(0.0, Dot(normal, kHalfway));
        for (int32_t i = 0; i < 4; ++i) highlight *= highlight;   // to the 16th power
        // Shiny paint starts darker than plain paint, 0.18 against 0.30, so the highlight stands
        // out more.
        light = 0.18 + 0.78 * diffuse + 0.55 * highlight;
    }
    return light;
}

// A null paint marks a pixel no surface has reached, and w starts at minus infinity so that the
// first finite offer wins.
struct PixelSample {
    double w = -std::numeric_limits<double>::infinity();
    int32_t part = -1;
    const ModelPaint* paint = nullptr;
    Vec3 normal;   // camera space
    Vec3 at;       // model space, for textures
};

int32_t ShadeOf(const ModelPaint& paint, Vec3 normal, Vec3 at) {
    // IndexOf ignores the shade for fixed paint, so any value would serve.
    if (paint.kind == ModelPaint::Kind::kFixed) return 0;
    const int32_t texture = TextureShade(paint.texture, at);
    if (paint.flat) return 4 + paint.bias + texture;
    const double light = Intensity(normal, paint.shiny);
    if (paint.kind == ModelPaint::Kind::kTeam) {
        // Team colours have about twice as many steps, so bias and texture count double. Light
        // 0.66 gives 9 here and 4 on a ramp.
        return static_cast<int32_t>(std::floor(light * 14.0)) + 2 * (paint.bias + texture);
    }
    // Unlit plain paint gives 2, and full light gives 7. Bias, texture and contours can take the
    // value outside that range, even below 0.
    return static_cast<int32_t>(std::floor(light * 7.2)) + paint.bias + texture;
}

uint8_t IndexOf(const ModelPaint& paint, int32_t shade) {
    switch (paint.kind) {
    case ModelPaint::Kind::kFixed: return paint.fixed;
    case ModelPaint::Kind::kTeam: return TeamIndex(shade);
    case ModelPaint::Kind::kRamp: break;
    }
    return RampIndex(paint.ramp, shade);
}

class SampleGrid {
public:
    SampleGrid(int32_t width, int32_t height)
        : mWidth(width), mHeight(height), mSamples(static_cast<size_t>(width) * height) {}
    int32_t Width() const { return mWidth; }
    int32_t Height() const { return mHeight; }
    // Rows lie one after another and nothing is checked, so x and y must be inside the grid;
    // Render gets them from Clip or tests them first.
    PixelSample& At(int32_t x, int32_t y) { return mSamples[static_cast<size_t>(y) * mWidth + x]; }
    const PixelSample& At(int32_t x, int32_t y) const { return mSamples[static_cast<size_t>(y) * mWidth + x]; }
    // Only the nearest surface's light is worked out, once, at the end.
    void Offer(int32_t x, int32_t y, double w, int32_t part, const ModelPaint& paint, Vec3 normal, Vec3 at) {
        PixelSample& s = At(x, y);
        // On equal depth the earlier primitive keeps the pixel, so the order of building settles
        // ties.
        if (w <= s.w) return;
        s.w = w;
        s.part = part;
        // Only the address is kept, so the paint has to outlive the grid.
        s.paint = &paint;
        s.normal = normal;
        s.at = at;
    }

private:
    int32_t mWidth;
    int32_t mHeight;
    std::vector<PixelSample> mSamples;
};

struct PixelBox {
    int32_t left;
    int32_t top;
    int32_t right;   // exclusive
    int32_t bottom;
};

// Turns real edges into pixel loops that stay on the canvas. Left -2.3 and right 5.7 on a width of
// 4 give 0 to 4. A shape wholly outside gets an end at or before its start, so its loops do not
// run.
PixelBox Clip(double left, double top, double right, double bottom, int32_t width, int32_t height) {
    return {std::max(0, static_cast<int32_t>(std::floor(left))), std::max(0, static_cast<int32_t>(std::floor(top))),
            std::min(width, static_cast<int32_t>(std::floor(right)) + 1),
            std::min(height, static_cast<int32_t>(std::floor(bottom)) + 1)};
}

}  // namespace

void SpriteModel::Sphere(Vec3 centre, double radius, const ModelPaint& paint, int32_t part) {
    if (radius <= 0) return;
    // Stored as a capsule of no length, with both ends and radii equal, so Bounds and Render need
    // no separate path.
    mPrimitives.push_back({Shape::kSphere, false, centre, centre, centre, radius, radius, paint, PartOf(part)});
}

void SpriteModel::Capsule(Vec3 a, Vec3 b, double ra, double rb, const ModelPaint& paint, int32_t part) {
    // One radius of zero or less is allowed and makes a pointed end: 4 and -1 become 4 and 0. Only
    // when both are is nothing added.
    if (ra <= 0 && rb <= 0) return;
    mPrimitives.push_back({Shape::kCapsule, false, a, b, b, std::max(ra, 0.0), std::max(rb, 0.0), paint, PartOf(part)});
}

// With closed set, Render skips the triangle when it faces away, so the corner order matters.
// Without it, both sides show.
void SpriteModel::Triangle(Vec3 a, Vec3 b, Vec3 c, const ModelPaint& paint, int32_t part, bool closed) {
    mPrimitives.push_back({Shape::kTriangle, closed, a, b, c, 0, 0, paint, PartOf(part)});
}

// Corners must follow the outline, since the cut runs from a to c. The part is resolved once so
// that both halves carry the same number and no contour falls on the cut.
void SpriteModel::Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const ModelPaint& paint, int32_t part, bool closed) {
    const int32_t p = PartOf(part);
    Triangle(a, b, c, paint, p, closed);
    Triangle(a, c, d, paint, p, closed);
}

void SpriteModel::Polygon(const std::vector<Vec3>& points, const ModelPaint& paint, int32_t part) {
    const int32_t p = PartOf(part);
    // A fan from the first point: five points make three triangles, and fewer than three make
    // none. It fills the outline correctly when that is flat and convex.
    for (size_t i = 1; i + 1 < points.size(); ++i) Triangle(points[0], points[i], points[i + 1], paint, p);
}

namespace {

// True when the corners a, b, c turn so that their face shows away from the inside point.
bool FacesOut(Vec3 a, Vec3 b, Vec3 c, Vec3 inside) { return Dot(Cross(b - a, c - a), a - inside) >= 0; }

}  // namespace

void SpriteModel::Box(const Frame3& frame, Vec3 half, const ModelPaint& sides, const ModelPaint& top, int32_t part) {
    const int32_t p = PartOf(part);
    // The bits of i pick the signs of x, y and z: corner 5 is binary 101, so +x, -y, +z.
    auto corner = [&](int32_t i) {
        return frame.Point({(i & 1) != 0 ? half.x : -half.x, (i & 2) != 0 ? half.y : -half.y,
                            (i & 4) != 0 ? half.z : -half.z});
    };
    // Corners of each face in order round it; face 1 is the top.
    static constexpr int32_t kFaces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4},
                                             {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (int32_t f = 0; f < 6; ++f) {
        const Vec3 a = corner(kFaces[f][0]);
        const Vec3 b = corner(kFaces[f][1]);
        const Vec3 c = corner(kFaces[f][2]);
        const Vec3 d = corner(kFaces[f][3]);
        const ModelPaint& paint = f == 1 ? top : sides;
        // The table does not keep one turning direction, so each face is tested against the
        // centre. Face 0, the bottom, turns upward as listed and is reversed; left as it was, it
        // would be skipped or shown from the wrong side.
        if (FacesOut(a, b, c, frame.origin)) {
            Quad(a, b, c, d, paint, p, true);
        } else {
            Quad(a, d, c, b, paint, p, true);
        }
    }
}

void SpriteModel::Prism(const Frame3& frame, double radius, double height, int32_t sides, const ModelPaint& side,
                        const ModelPaint& top, int32_t part, double topRadius) {
    const int32_t p = PartOf(part);
    // A negative topRadius means straight sides. Zero brings the sides to a point, and then no cap
    // is added.
    const double upper = topRadius < 0 ? radius : topRadius;
    const Vec3 inside = frame.Point({0, 0, height / 2});
    std::vector<Vec3> cap;
    for (int32_t i = 0; i < sides; ++i) {
        const double a0 = 360.0 * i / sides;
        const double a1 = 360.0 * (i + 1) / sides;
        // Angle 0 is at the front and angles run toward the right, so four sides put corners at
        // front, right, back and left, not flat faces. The last a1 of 360 folds to exactly 0,
        // which closes the ring without a gap.
        const Vec3 b0 = frame.Point({radius * SinDeg(a0), radius * CosDeg(a0), 0});
        const Vec3 b1 = frame.Point({radius * SinDeg(a1), radius * CosDeg(a1), 0});
        const Vec3 t1 = frame.Point({upper * SinDeg(a1), upper * CosDeg(a1), height});
        const Vec3 t0 = frame.Point({upper * SinDeg(a0), upper * CosDeg(a0), height});
        if (FacesOut(b0, b1, t1, inside)) {
            Quad(b0, b1, t1, t0, side, p, true);
        } else {
            Quad(b0, t0, t1, b1, side, p, true);
        }
        // Only t0 is kept, as t1 is the next side's t0 and would enter each corner twice.
        cap.push_back(t0);
    }
    if (upper > 0) Polygon(cap, top, p);
}

void SpriteModel::Cone(const Frame3& frame, double radius, double height, int32_t sides, const ModelPaint& paint,
                       int32_t part) {
    const int32_t p = PartOf(part);
    const Vec3 apex = frame.Point({0, 0, height});
    for (int32_t i = 0; i < sides; ++i) {
        const double a0 = 360.0 * i / sides;
        const double a1 = 360.0 * (i + 1) / sides;
        // Added open, unlike the sides of a Prism, so the corner order is free and the inside
        // shows where the cone is seen from below.
        Triangle(frame.Point({radius * SinDeg(a0), radius * CosDeg(a0), 0}),
                 frame.Point({radius * SinDeg(a1), radius * CosDeg(a1), 0}), apex, paint, p);
    }
}

void SpriteModel::Disc(const Frame3& frame, double radius, int32_t sides, const ModelPaint& paint, int32_t part) {
    std::vector<Vec3> rim;
    for (int32_t i = 0; i < sides; ++i) {
        const double a = 360.0 * i / sides;
        // The disc stands upright in the frame's right and up axes, facing its front; pitch the
        // frame to lay it flat.
        rim.push_back(frame.Point({radius * SinDeg(a), 0, radius * CosDeg(a)}));
    }
    Polygon(rim, paint, part);
}

void SpriteModel::Clear() {
    mPrimitives.clear();
    // Numbering restarts along with the list.
    mNextPart = 0;
}

bool SpriteModel::Bounds(const ModelView& view, double& left, double& top, double& right, double& bottom) const {
    // An empty model returns false and leaves the four results as they were.
    if (mPrimitives.empty()) return false;
    left = top = std::numeric_limits<double>::infinity();
    right = bottom = -std::numeric_limits<double>::infinity();
    auto add = [&](Vec3 v, double r) {
        // Gives edges in real canvas coordinates, neither rounded nor cut to a canvas. The
        // waterline is not considered, so parts below it count too.
        const Projected p = Project(v, view);
        left = std::min(left, p.x - r * view.scale);
        right = std::max(right, p.x + r * view.scale);
        top = std::min(top, p.y - r * view.scale);
        bottom = std::max(bottom, p.y + r * view.scale);
    };
    for (const Primitive& p : mPrimitives) {
        add(p.a, p.ra);
        add(p.b, p.rb);
        // Only triangles have a third corner of their own; for the other shapes c repeats b.
        if (p.shape == Shape::kTriangle) add(p.c, 0);
    }
    return true;
}

void SpriteModel::Render(SpriteCanvas& canvas, const ModelView& view) const {
    const int32_t width = canvas.Width();
    const int32_t height = canvas.Height();
    if (width <= 0 || height <= 0) return;
    SampleGrid grid(width, height);

    for (const Primitive& prim : mPrimitives) {
        if (prim.shape == Shape::kTriangle) {
            const Projected a = Project(prim.a, view);
            const Projected b = Project(prim.b, view);
            const Projected c = Project(prim.c, view);
            const double area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // area is twice the signed area on the canvas. A triangle seen edge-on has almost
            // none, and the weights below divide by it.
            if (std::fabs(area) < 1e-9) continue;
            Vec3 normal = Normalized(CameraNormal(Yaw(Cross(prim.b - prim.a, prim.c - prim.a), view.yaw)));
            if (normal.z < 0) {
                if (prim.closed) continue;   // a face of a solid turned away
                // An open surface seen from behind is lit as if that side were its front.
                normal = normal * -1.0;
            }
            const PixelBox box = Clip(std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}), std::max({a.x, b.x, c.x}),
                                      std::max({a.y, b.y, c.y}), width, height);
            for (int32_t y = box.top; y < box.bottom; ++y) {
                for (int32_t x = box.left; x < box.right; ++x) {
                    const double px = x + 0.5;
                    const double py = y + 0.5;
                    // The weights say how near the pixel centre is to each corner. Dividing by the
                    // signed area makes them positive inside for either turning direction.
                    const double wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                    const double wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                    const double wc = 1.0 - wa - wb;
                    // A weight of exactly 0 counts as inside, so neighbours sharing an edge leave
                    // no hole; Offer settles the overlap.
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    const Vec3 at = prim.a * wa + prim.b * wb + prim.c * wc;
                    // Dropped before Offer, so a surface under the water cannot hide one behind it
                    // that is above.
                    if (view.waterline && at.z < 0) continue;
                    grid.Offer(x, y, a.w * wa + b.w * wb + c.w * wc, prim.part, prim.paint, normal, at);
                }
            }
            continue;
        }
        const Projected a = Project(prim.a, view);
        const Projected b = Project(prim.b, view);
        const double ra = prim.ra * view.scale;
        const double rb = prim.rb * view.scale;
        const double reach = std::max(ra, rb);
        const PixelBox box = Clip(std::min(a.x, b.x) - reach, std::min(a.y, b.y) - reach, std::max(a.x, b.x) + reach,
                                  std::max(a.y, b.y) + reach, width, height);
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        // Near zero for a sphere or a capsule pointing at the viewer. The end nearer the camera is
        // then taken instead of dividing by it.
        const double length2 = dx * dx + dy * dy;
        for (int32_t y = box.top; y < box.bottom; ++y) {
            for (int32_t x = box.left; x < box.right; ++x) {
                const double px = x + 0.5;
                const double py = y + 0.5;
                // The swept sphere nearest the pixel on the screen, and the two end caps.
                double along = length2 > 1e-9 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : (a.w >= b.w ? 0.0 : 1.0);
                along = std::clamp(along, 0.0, 1.0);
                {
                    const double ex = px - (a.x + dx * along);
                    const double ey = py - (a.y + dy * along);
                    // A quick way out: no sphere along the capsule is larger than reach, and this
                    // is the axis point closest to the pixel.
                    if (ex * ex + ey * ey > reach * reach) continue;
                }
                double bestW = -std::numeric_limits<double>::infinity();
                double bestT = 0;
                Vec3 bestNormal;
                // On a tilted or tapering capsule an end cap can stand nearer the viewer than the
                // sphere at along, so all three are tried and the greatest w wins.
                for (double t : {along, 0.0, 1.0}) {
                    const double r = ra + (rb - ra) * t;
                    // Skips the pointed end of a taper, where the normal would divide by zero.
                    if (r <= 0) continue;
                    const double ex = px - (a.x + dx * t);
                    const double ey = py - (a.y + dy * t);
                    const double d2 = ex * ex + ey * ey;
                    if (d2 > r * r) continue;
                    // How far the sphere's surface rises toward the viewer at this pixel. For
                    // radius 5 and an offset of 3 across, it is 4, and the normal is (0.6, 0,
                    // 0.8).
                    const double ez = std::sqrt(r * r - d2);
                    const double w = a.w + (b.w - a.w) * t + ez;
                    if (w > bestW) {
                        bestW = w;
                        bestT = t;
                        // ey changes sign because canvas y runs down and camera y runs up.
                        bestNormal = {ex / r, -ey / r, ez / r};
                    }
                    if (prim.shape == Shape::kSphere) break;
                }
                if (bestW == -std::numeric_limits<double>::infinity()) continue;
                const double modelRadius = prim.ra + (prim.rb - prim.ra) * bestT;
                // Goes back to model units, hence the unscaled radius, because textures and the
                // waterline are measured on the model.
                const Vec3 at = Lerp(prim.a, prim.b, bestT) + ModelNormal(bestNormal, view) * modelRadius;
                if (view.waterline && at.z < 0) continue;
                grid.Offer(x, y, bestW, prim.part, prim.paint, bestNormal, at);
            }
        }
    }

    // A farther part's pixel beside a clearly nearer part is darkened: the contour of the nearer.
    const double step = 1.6 * std::max(1.0, view.scale);
    std::vector<int32_t> darken(static_cast<size_t>(width) * height, 0);
    if (view.contours) {
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                const PixelSample& s = grid.At(x, y);
                // Empty pixels neither take nor cause a contour, so the outer edge of the model is
                // not marked here.
                if (s.paint == nullptr) continue;
                static constexpr int32_t kNext[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
                for (const auto& n : kNext) {
                    const int32_t nx = x + n[0];
                    const int32_t ny = y + n[1];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                    const PixelSample& o = grid.At(nx, ny);
                    // Only the farther pixel is marked, so a contour is one pixel wide and lies
                    // outside the nearer part.
                    if (o.paint != nullptr && o.part != s.part && o.w > s.w + step) {
                        darken[static_cast<size_t>(y) * width + x] = 2;
                        break;
                    }
                }
            }
        }
    }
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const PixelSample& s = grid.At(x, y);
            // Pixels without a surface are left alone, so the model goes over whatever the canvas
            // already holds.
            if (s.paint == nullptr) continue;
            const int32_t dark = darken[static_cast<size_t>(y) * width + x];
            // A contour takes off 2 steps, or 4 for team paint, whose steps are about half as
            // large.
            const int32_t shade =
                ShadeOf(*s.paint, s.normal, s.at) - (s.paint->kind == ModelPaint::Kind::kTeam ? 2 * dark : dark);
            canvas.Set(x, y, IndexOf(*s.paint, shade));
        }
    }
}
