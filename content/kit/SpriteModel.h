#pragma once
// A posed model made of spheres, tapered capsules and flat polygons, and the drawing of it into a
// sprite frame: the model is turned to a facing, seen from the map's camera (the ground
// foreshortened to three quarters, as the map's 32 x 24 tiles are, uprights at full height), lit
// from the upper left, and every pixel takes the shade of the nearest surface. Where a nearer
// part crosses a farther one the farther side gets a dark contour, so arms read against bodies.
//
// Spheres and capsules are drawn as round on the screen whatever the foreshortening; polygons
// foreshorten, so ground-plane shapes flatten and walls stand upright. Every step is plain
// double arithmetic without library transcendentals: the same model gives the same bytes.

#include "content/kit/SpriteCanvas.h"
#include "content/kit/SpriteMath.h"
#include "content/kit/SpritePalette.h"

#include <cstdint>
#include <vector>

// Surface markings, a shade darker where the pattern says so; they follow the model as it turns.
enum class ModelTexture : uint8_t {
    kNone,
    kMail,      // fine rings
    kPlanks,    // upright boards
    kLogs,      // lying logs
    kBricks,    // coursed blocks
    kBlocks,    // large rough stones
    kShingles,  // roof courses
    kThatch,    // straw streaks
    kFur,       // tufts
    kScales,    // overlapping scales
    kBands,     // plate bands round the body
    kSpeckle,   // ore and grit
    kSpots,     // a dappled coat
};

struct ModelPaint {
    enum class Kind : uint8_t { kRamp, kTeam, kFixed };
    Kind kind = Kind::kRamp;
    SpriteRamp ramp = SpriteRamp::kStone;
    int8_t bias = 0;         // shades added after lighting (the team ramp counts double)
    uint8_t fixed = 0;       // kFixed: this palette index whatever the light
    ModelTexture texture = ModelTexture::kNone;
    bool shiny = false;      // metal: a sharper highlight
    bool flat = false;       // unlit: the ramp's shade 4 + bias (glows, eyes)
};

inline ModelPaint Paint(SpriteRamp ramp, int32_t bias = 0, ModelTexture texture = ModelTexture::kNone) {
    ModelPaint p;
    p.ramp = ramp;
    p.bias = static_cast<int8_t>(bias);
    p.texture = texture;
    return p;
}
inline ModelPaint Metal(SpriteRamp ramp, int32_t bias = 0, ModelTexture texture = ModelTexture::kNone) {
    ModelPaint p = Paint(ramp, bias, texture);
    p.shiny = true;
    return p;
}
inline ModelPaint TeamPaint(int32_t bias = 0) {
    ModelPaint p;
    p.kind = ModelPaint::Kind::kTeam;
    p.bias = static_cast<int8_t>(bias);
    return p;
}
inline ModelPaint GlowPaint(SpriteRamp ramp, int32_t shade) {
    ModelPaint p = Paint(ramp, shade - 4);
    p.flat = true;
    return p;
}
inline ModelPaint FixedPaint(uint8_t index) {
    ModelPaint p;
    p.kind = ModelPaint::Kind::kFixed;
    p.fixed = index;
    return p;
}

struct ModelView {
    double yaw = 0;        // degrees the model's front is turned from north (facing x 45)
    double scale = 1;      // canvas pixels per model pixel
    double originX = 0;    // where the model's origin lands on the canvas
    double originY = 0;
    bool contours = true;
    bool waterline = false;   // nothing below the model's ground plane is drawn (a ship in water)
};

class SpriteModel {
public:
    // A fresh part number: contours are drawn only between different parts.
    int32_t NewPart() { return mNextPart++; }

    // part < 0: a part of its own.
    void Sphere(Vec3 centre, double radius, const ModelPaint& paint, int32_t part = -1);
    // A capsule whose radius runs from ra at a to rb at b.
    void Capsule(Vec3 a, Vec3 b, double ra, double rb, const ModelPaint& paint, int32_t part = -1);
    // Seen from both sides unless closed (then only from the side its corners turn anticlockwise
    // on, as the faces of a solid are).
    void Triangle(Vec3 a, Vec3 b, Vec3 c, const ModelPaint& paint, int32_t part = -1, bool closed = false);
    void Quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, const ModelPaint& paint, int32_t part = -1, bool closed = false);
    // A flat fan around the first point.
    void Polygon(const std::vector<Vec3>& points, const ModelPaint& paint, int32_t part = -1);
    // A box centred on the frame's origin with half extents along its axes; top may differ.
    void Box(const Frame3& frame, Vec3 half, const ModelPaint& sides, const ModelPaint& top, int32_t part = -1);
    void Box(const Frame3& frame, Vec3 half, const ModelPaint& paint, int32_t part = -1) {
        Box(frame, half, paint, paint, part);
    }
    // An upright prism of n sides standing on the frame's origin, radius r and height h (a
    // cylinder for large n); cone: its top shrinks to the given radius.
    void Prism(const Frame3& frame, double radius, double height, int32_t sides, const ModelPaint& side,
               const ModelPaint& top, int32_t part = -1, double topRadius = -1);
    // A pointed roof or spire: n sides from radius r at the frame's origin up to the apex.
    void Cone(const Frame3& frame, double radius, double height, int32_t sides, const ModelPaint& paint,
              int32_t part = -1);
    // A disc in the plane of the frame's right and up axes (a shield, a wheel), facing its front.
    void Disc(const Frame3& frame, double radius, int32_t sides, const ModelPaint& paint, int32_t part = -1);

    bool Empty() const { return mPrimitives.empty(); }
    void Clear();

    // Draws the model into the canvas over what is there (only where the model lies).
    void Render(SpriteCanvas& canvas, const ModelView& view) const;
    // The canvas box the model covers under a view: false when it is empty.
    bool Bounds(const ModelView& view, double& left, double& top, double& right, double& bottom) const;

private:
    enum class Shape : uint8_t { kSphere, kCapsule, kTriangle };
    struct Primitive {
        Shape shape;
        bool closed;
        Vec3 a;
        Vec3 b;
        Vec3 c;
        double ra;
        double rb;
        ModelPaint paint;
        int32_t part;
    };

    int32_t PartOf(int32_t part) { return part >= 0 ? part : NewPart(); }

    std::vector<Primitive> mPrimitives;
    int32_t mNextPart = 0;
};
