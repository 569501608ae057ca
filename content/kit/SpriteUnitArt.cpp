// Units and heroes: clear silhouettes by unit class, the race's colour on clothing and gear, the
// team colour on the body (or sail, or saddle cloth), a shadow under every figure, and one row of
// frames per facing for every action.

#include "content/kit/SpriteArt.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Frames of each unit action; facings are always 8.
struct UnitActionPlan {
    int16_t action;
    int32_t frames;
};
constexpr UnitActionPlan kUnitActions[] = {{0, 2}, {1, 6}, {2, 4}, {3, 6}, {4, 3}, {6, 4}, {7, 4}};
constexpr int32_t kUnitFacings = 8;

// Selection marker sizes by marker kind (the map's selection frames).
constexpr int32_t kMarkerWidths[7] = {44, 65, 97, 141, 197, 300, 396};
constexpr int32_t kMarkerHeights[7] = {33, 49, 73, 105, 147, 228, 301};

enum class Body { kHumanoid, kRider, kFlier, kShip, kBeast, kElemental, kEngine };

struct UnitLook {
    Body body = Body::kHumanoid;
    std::string look;
    SpriteRamp hue = SpriteRamp::kStone;
};

// The pose of one frame.
struct Pose {
    int32_t bob = 0;        // pixels up (negative) or down
    int32_t stride = 0;     // leg swing, -3..3 (scaled)
    int32_t swing = 0;      // weapon turn in facings, relative to the facing
    int32_t raise = 0;      // arm lift, 0..2
    int32_t fall = 0;       // death: 0 standing .. 5 lying
    int32_t glow = 0;       // casting glow size, 0 none
    int32_t flap = 0;       // wings: -1 down, 0, 1 up
};

Pose PoseFor(int16_t action, int32_t frame) {
    static constexpr int32_t kStride[6] = {0, 2, 3, 0, -2, -3};
    Pose pose;
    switch (action) {
    case 0: pose.bob = frame % 2; break;
    case 1:
        pose.stride = kStride[frame % 6];
        pose.bob = (frame % 3 == 1) ? -1 : 0;
        pose.flap = (frame % 3) - 1;
        break;
    case 2: pose.swing = frame - 2; pose.flap = frame % 2; break;
    case 3: pose.fall = frame; break;
    case 4: pose.raise = std::min(frame, 2); break;
    case 6: pose.raise = 2; pose.glow = 1 + frame % 2; pose.bob = -(frame % 2); break;
    case 7: pose.raise = 1 + (frame > 1 ? 1 : 0); pose.glow = 1 + frame; break;
    default: break;
    }
    return pose;
}

UnitLook LookOf(const SpriteSource& source) {
    UnitLook look;
    look.look = source.look;
    look.hue = source.hue;
    if (source.look == "rider") look.body = Body::kRider;
    if (source.look == "flier") look.body = Body::kFlier;
    if (source.look == "ship") look.body = Body::kShip;
    if (source.look == "beast") look.body = Body::kBeast;
    if (source.look == "elemental") look.body = Body::kElemental;
    if (source.look == "engine") look.body = Body::kEngine;
    return look;
}

bool IsKnownUnitLook(const std::string& look) {
    static const char* const kLooks[] = {"worker", "foot",   "brute", "archer", "caster", "rider",    "giant",
                                         "flier",  "ship",   "beast", "elemental", "engine", "hero"};
    return std::find_if(std::begin(kLooks), std::end(kLooks), [&](const char* l) { return look == l; }) !=
           std::end(kLooks);
}

// Scales a length drawn for a 48-pixel-high frame.
struct Scale {
    int32_t height;
    int32_t operator()(int32_t n) const { return n * height / 48; }
};

SpritePoint2 Along(SpritePoint2 from, FacingStep step, int32_t length) {
    return {from.x + step.x * length / 8, from.y + step.y * length / 8};
}

FacingStep Side(FacingStep d) { return {-d.y, d.x}; }

// The head, upper body, arms and weapon of a standing figure whose hips are at hip.
void DrawUpperBody(SpriteCanvas& c, const UnitLook& look, SpritePoint2 hip, int32_t facing, const Pose& pose,
                   const Scale& s) {
    const FacingStep dir = FacingDirection(facing);
    const FacingStep side = Side(dir);
    const bool towardViewer = dir.y >= 0;
    const bool bulky = look.look == "brute" || look.look == "giant";
    const int32_t width = bulky ? s(8) : s(6);

    const SpritePoint2 chest{hip.x + dir.x * s(1) / 8, hip.y - s(7)};
    const SpritePoint2 head{chest.x + dir.x * s(2) / 8, chest.y - s(11) + (bulky ? s(1) : 0)};
    const FacingStep weaponDir = FacingDirection((facing + pose.swing + 8) % 8);
    const SpritePoint2 hand = Along(Along({chest.x, chest.y - pose.raise * s(3)}, side, s(6)), dir, s(4));

    auto drawWeapon = [&]() {
        const uint8_t wood = RampIndex(SpriteRamp::kWood, 7);
        const uint8_t steel = RampIndex(SpriteRamp::kIron, 13);
        if (look.look == "worker") {
            const SpritePoint2 end = Along({hand.x, hand.y - s(4)}, weaponDir, s(6));
            c.Line(hand.x, hand.y, end.x, end.y, std::max(1, s(2)), wood);
            c.FillRect(end.x - s(2), end.y - s(2), s(4), s(3), steel);
        } else if (look.look == "archer") {
            const SpritePoint2 a = Along(hand, side, s(7));
            const SpritePoint2 b = Along(hand, side, -s(7));
            const SpritePoint2 mid = Along(hand, dir, s(3));
            c.Line(a.x, a.y, mid.x, mid.y, std::max(1, s(2)), wood);
            c.Line(mid.x, mid.y, b.x, b.y, std::max(1, s(2)), wood);
            c.Line(a.x, a.y, b.x, b.y, 1, GreyIndex(12));
        } else if (look.look == "caster") {
            c.Line(hand.x, hand.y + s(8), hand.x, hand.y - s(12), std::max(1, s(2)), wood);
            c.FillEllipse(hand.x, hand.y - s(13), s(2) + 1, s(2) + 1, SecondaryEffectIndex(6));
        } else {
            const SpritePoint2 tip = Along(hand, weaponDir, bulky ? s(16) : s(13));
            c.Line(hand.x, hand.y, tip.x, tip.y, std::max(1, s(2)), bulky ? RampIndex(SpriteRamp::kWood, 5) : steel);
            if (!bulky) c.Line(hand.x - side.x * s(2) / 8, hand.y - side.y * s(2) / 8, hand.x + side.x * s(2) / 8,
                               hand.y + side.y * s(2) / 8, std::max(1, s(2)), RampIndex(SpriteRamp::kGold, 9));
        }
    };

    if (look.look == "hero") {
        // A cape in the team colour hangs behind the figure.
        const SpritePoint2 back = Along(chest, dir, -s(3));
        c.FillPolygon({{back.x - s(7), back.y - s(6)}, {back.x + s(7), back.y - s(6)}, {back.x + s(9), hip.y + s(8)},
                       {back.x - s(9), hip.y + s(8)}},
                      TeamIndex(4));
    }
    if (!towardViewer) drawWeapon();
    c.ShadedEllipse(chest.x, chest.y, width, s(8), TeamIndex(2), 11);
    c.FillRect(chest.x - width + 1, chest.y + s(4), 2 * width - 1, std::max(1, s(2)), RampIndex(look.hue, 4));
    // Shoulders in the race's colour: armour, cloak or hide.
    c.ShadedEllipse(chest.x, chest.y - s(5), width + s(1), s(3), RampIndex(look.hue, 4), 10);
    c.ShadedEllipse(head.x, head.y, s(4) + 1, s(4) + 1, RampIndex(SpriteRamp::kSkin, 5), 9);
    if (look.look == "foot" || look.look == "brute" || look.look == "giant") {
        c.ShadedEllipse(head.x, head.y - s(2), s(5), s(3), RampIndex(SpriteRamp::kIron, 5), 10);
    } else if (look.look == "caster" || look.look == "archer") {
        c.ShadedEllipse(head.x, head.y - s(2), s(5), s(4), RampIndex(look.hue, 5), 9);
    } else if (look.look == "hero") {
        c.FillRect(head.x - s(4), head.y - s(6), s(8) + 1, s(3), RampIndex(SpriteRamp::kGold, 12));
    } else if (look.look == "worker") {
        c.FillRect(head.x - s(4), head.y - s(5), s(8) + 1, s(2) + 1, RampIndex(SpriteRamp::kWood, 9));
    }
    if (towardViewer) {
        c.Set(head.x - s(2) + dir.x * s(1) / 8, head.y, GreyIndex(1));
        c.Set(head.x + s(2) + dir.x * s(1) / 8, head.y, GreyIndex(1));
        drawWeapon();
    }
    if (pose.glow > 0) {
        const SpritePoint2 glow = look.look == "caster" ? SpritePoint2{hand.x, hand.y - s(13)} : hand;
        c.Ring(glow.x, glow.y, s(2) + pose.glow * s(2), s(2) + pose.glow * s(2), std::max(1, s(2)),
               SecondaryEffectIndex(3 + pose.glow));
    }
}

void DrawHumanoid(SpriteCanvas& c, const UnitLook& look, int32_t facing, const Pose& pose, const Scale& s,
                  int32_t base) {
    const int32_t cx = c.Width() / 2;
    const FacingStep dir = FacingDirection(facing);
    const FacingStep side = Side(dir);
    if (pose.fall >= 3) {
        // Lying on the ground, head toward the facing, in a growing pool.
        const int32_t pool = s(4) + (pose.fall - 3) * s(2);
        c.FillEllipse(cx, base - s(2), pool + s(4), pool / 2 + s(1), RampIndex(SpriteRamp::kRed, 2));
        c.ShadedEllipse(cx, base - s(3), s(11), s(4), TeamIndex(1), 10);
        const SpritePoint2 head = Along({cx, base - s(3)}, dir.x != 0 ? FacingStep{dir.x > 0 ? 8 : -8, 0}
                                                                      : FacingStep{8, 0}, s(11));
        c.ShadedEllipse(head.x, head.y, s(4), s(3), RampIndex(SpriteRamp::kSkin, 3), 8);
        c.Outline(GreyIndex(1));
        return;
    }
    c.ShadowEllipse(cx, base, s(10), s(4));
    const int32_t drop = pose.fall * s(4);
    const SpritePoint2 hip{cx, base - s(12) + pose.bob + drop};
    const uint8_t legs = RampIndex(look.hue, 3);
    for (int32_t leg : {-1, 1}) {
        const SpritePoint2 top = Along(hip, side, leg * s(3));
        const SpritePoint2 foot = Along(Along({top.x, base}, dir, leg * pose.stride * s(1)), side, 0);
        c.Line(top.x, top.y, foot.x, std::min(base, foot.y), std::max(1, s(3)), legs);
    }
    DrawUpperBody(c, look, hip, facing, pose, s);
    c.Outline(GreyIndex(1));
}

void DrawQuadruped(SpriteCanvas& c, int32_t facing, const Pose& pose, const Scale& s, int32_t base, SpriteRamp coat,
                   int32_t length, int32_t height, bool cloth) {
    const int32_t cx = c.Width() / 2;
    const FacingStep dir = FacingDirection(facing);
    const int32_t rx = s(length) * (8 + std::abs(dir.x)) / 16 + s(2);
    const int32_t ry = s(height) * (8 + std::abs(dir.y)) / 16 + s(1);
    const SpritePoint2 body{cx, base - s(9) + pose.bob + pose.fall * s(1)};
    c.ShadowEllipse(cx, base, rx + s(2), s(5));
    if (pose.fall < 3) {
        for (int32_t leg = 0; leg < 4; ++leg) {
            const int32_t along = (leg < 2 ? 1 : -1) * (rx - s(3));
            const int32_t swing = ((leg % 2 == 0) ? pose.stride : -pose.stride) * s(1);
            const SpritePoint2 top{body.x + dir.x * along / 8 + ((leg % 2) ? s(2) : -s(2)), body.y + s(2)};
            c.Line(top.x, top.y, top.x + dir.x * swing / 8, base - s(1), std::max(1, s(2)), RampIndex(coat, 3));
        }
    }
    c.ShadedEllipse(body.x, body.y, rx, ry, RampIndex(coat, 3), 11);
    if (cloth) c.ShadedEllipse(body.x, body.y - s(2), std::max(2, rx / 2), std::max(2, ry / 2), TeamIndex(3), 10);
    const SpritePoint2 head = Along({body.x, body.y - s(4)}, dir, rx + s(2));
    c.ShadedEllipse(head.x, head.y, s(4), s(3) + 1, RampIndex(coat, 5), 9);
    if (dir.y >= 0) c.Set(head.x + dir.x * s(2) / 8, head.y - 1, GreyIndex(1));
}

void DrawRider(SpriteCanvas& c, const UnitLook& look, int32_t facing, const Pose& pose, const Scale& s,
               int32_t base) {
    const SpriteRamp coat = look.hue == SpriteRamp::kPurple  ? SpriteRamp::kIron
                            : look.hue == SpriteRamp::kTeal ? SpriteRamp::kBone
                                                            : SpriteRamp::kWood;
    DrawQuadruped(c, facing, pose, s, base, coat, 12, 7, true);
    if (pose.fall < 3) {
        Pose upper = pose;
        upper.bob = pose.bob + pose.fall * s(2);
        UnitLook riderLook = look;
        riderLook.look = "foot";
        DrawUpperBody(c, riderLook, {c.Width() / 2, base - s(16) + upper.bob}, facing, upper, s);
    }
    c.Outline(GreyIndex(1));
}

void DrawFlier(SpriteCanvas& c, const UnitLook& look, int32_t facing, const Pose& pose, const Scale& s,
               int32_t base) {
    const int32_t cx = c.Width() / 2;
    const FacingStep dir = FacingDirection(facing);
    const FacingStep side = Side(dir);
    c.ShadowEllipse(cx, base, s(10), s(3));
    const int32_t fallen = std::min(pose.fall, 5);
    const SpritePoint2 body{cx, base - s(22) + fallen * s(4) + pose.bob};
    const int32_t tipLift = (pose.fall > 0 ? -1 : pose.flap) * s(8);
    for (int32_t wing : {-1, 1}) {
        const SpritePoint2 root = Along(body, side, wing * s(3));
        const SpritePoint2 tip = Along({root.x, root.y - tipLift}, side, wing * s(20));
        const SpritePoint2 back = Along(Along(root, side, wing * s(10)), dir, -s(6));
        c.FillPolygon({root, tip, back}, RampIndex(look.hue, 6));
        c.Line(root.x, root.y, tip.x, tip.y, std::max(1, s(1)), RampIndex(look.hue, 10));
    }
    c.ShadedEllipse(body.x, body.y, s(5) + std::abs(dir.x) * s(3) / 8, s(5) + std::abs(dir.y) * s(2) / 8,
                    RampIndex(look.hue, 4), 11);
    const SpritePoint2 head = Along(body, dir, s(8));
    c.ShadedEllipse(head.x, head.y - s(2), s(3) + 1, s(3), RampIndex(look.hue, 7), 8);
    c.FillEllipse(body.x, body.y + s(1), s(2), s(2), TeamIndex(8));   // a team band
    c.Outline(GreyIndex(1));
}

void DrawShip(SpriteCanvas& c, const UnitLook& look, int32_t facing, const Pose& pose, const Scale& s,
              int32_t base) {
    const int32_t cx = c.Width() / 2;
    const FacingStep dir = FacingDirection(facing);
    const FacingStep side = Side(dir);
    const SpritePoint2 mid{cx, base - s(8) + pose.bob + pose.fall * s(1)};
    c.ShadowEllipse(cx + s(3), base - s(4), s(20), s(7));
    const SpritePoint2 bow = Along(mid, dir, s(22));
    const SpritePoint2 stern = Along(mid, dir, -s(18));
    c.FillPolygon({bow, Along(Along(mid, side, s(9)), dir, s(4)), Along(stern, side, s(8)),
                   Along(stern, side, -s(8)), Along(Along(mid, side, -s(9)), dir, s(4))},
                  RampIndex(SpriteRamp::kWood, 6));
    if (pose.fall < 4) {
        c.Line(mid.x, mid.y, mid.x, mid.y - s(22), std::max(1, s(2)), RampIndex(SpriteRamp::kWood, 3));
        const SpritePoint2 sailSide = Along({mid.x, mid.y - s(20)}, side, s(10));
        c.FillPolygon({{mid.x, mid.y - s(22)}, sailSide, {sailSide.x, mid.y - s(6)}, {mid.x, mid.y - s(4)}},
                      TeamIndex(9));
        c.Line(mid.x, mid.y - s(22), mid.x + s(5), mid.y - s(26), 1, RampIndex(look.hue, 10));
    }
    c.Outline(GreyIndex(1));
}

void DrawElemental(SpriteCanvas& c, const UnitLook& look, int32_t facing, const Pose& pose, const Scale& s,
                   int32_t base, int32_t frame) {
    const int32_t cx = c.Width() / 2;
    const FacingStep dir = FacingDirection(facing);
    c.ShadowEllipse(cx, base, s(12), s(4));
    const int32_t sink = pose.fall * s(4);
    for (int32_t i = 0; i < 4; ++i) {
        const int32_t wobble = ((frame + i) % 3 - 1) * s(2);
        c.ShadedEllipse(cx + wobble + dir.x * i * s(1) / 8, base - s(6) - i * s(8) + sink, s(11) - i * s(2),
                        s(6), RampIndex(look.hue, 3), 12);
    }
    c.FillEllipse(cx + dir.x * s(3) / 8, base - s(26) + sink, s(3), s(2), SecondaryEffectIndex(7));
    c.FillEllipse(cx, base - s(16) + sink, s(3), s(3), TeamIndex(10));
    if (pose.glow > 0) c.Ring(cx, base - s(18), s(12) + pose.glow * s(2), s(10), 1, SecondaryEffectIndex(5));
    c.Outline(GreyIndex(1));
}

void DrawEngine(SpriteCanvas& c, const UnitLook& look, int32_t facing, const Pose& pose, const Scale& s,
                int32_t base) {
    const int32_t cx = c.Width() / 2;
    const FacingStep dir = FacingDirection(facing);
    const FacingStep side = Side(dir);
    const SpritePoint2 mid{cx, base - s(8) + pose.fall * s(1)};
    c.ShadowEllipse(cx, base, s(16), s(5));
    for (int32_t wheel : {-1, 1}) {
        for (int32_t axle : {-1, 1}) {
            const SpritePoint2 at = Along(Along(mid, side, wheel * s(9)), dir, axle * s(8));
            c.ShadedEllipse(at.x, at.y + s(3), s(3), s(3), RampIndex(SpriteRamp::kIron, 3), 8);
        }
    }
    c.FillPolygon({Along(Along(mid, side, s(8)), dir, s(11)), Along(Along(mid, side, -s(8)), dir, s(11)),
                   Along(Along(mid, side, -s(8)), dir, -s(11)), Along(Along(mid, side, s(8)), dir, -s(11))},
                  RampIndex(SpriteRamp::kWood, 6));
    if (pose.fall < 3) {
        // The throwing arm leans back at rest and forward as it shoots.
        const int32_t lean = pose.swing >= 0 ? s(10) : -s(6);
        const SpritePoint2 top = Along({mid.x, mid.y - s(16)}, dir, lean);
        c.Line(mid.x, mid.y - s(2), top.x, top.y, std::max(1, s(3)), RampIndex(SpriteRamp::kWood, 9));
        c.FillEllipse(top.x, top.y, s(3), s(2), RampIndex(look.hue, 8));
        c.FillRect(mid.x - s(2), mid.y - s(6), s(5), s(4), TeamIndex(9));
    }
    c.Outline(GreyIndex(1));
}

void DrawUnitFrame(SpriteCanvas& c, const UnitLook& look, int16_t action, int32_t frame, int32_t facing) {
    const Scale s{c.Height()};
    const int32_t base = c.Height() * 4 / 5;
    const Pose pose = PoseFor(action, frame);
    switch (look.body) {
    case Body::kRider: DrawRider(c, look, facing, pose, s, base); break;
    case Body::kFlier: DrawFlier(c, look, facing, pose, s, base); break;
    case Body::kShip: DrawShip(c, look, facing, pose, s, base); break;
    case Body::kBeast:
        DrawQuadruped(c, facing, pose, s, base, look.hue, 9, 6, false);
        c.Outline(GreyIndex(1));
        break;
    case Body::kElemental: DrawElemental(c, look, facing, pose, s, base, frame); break;
    case Body::kEngine: DrawEngine(c, look, facing, pose, s, base); break;
    default: DrawHumanoid(c, look, facing, pose, s, base); break;
    }
}

// Head and shoulders, for icons and portraits.
void DrawBust(SpriteCanvas& c, const UnitLook& look, int32_t frame) {
    const int32_t w = c.Width();
    const int32_t h = c.Height();
    if (frame >= 1) {
        const int32_t dark = frame == 2 || frame == 4 ? 2 : 4;
        c.FillRect(0, 0, w, h, RampIndex(look.hue, dark));
        c.FillRect(1, 1, w - 2, 1, RampIndex(look.hue, dark + 6));
        c.FillRect(1, 1, 1, h - 2, RampIndex(look.hue, dark + 6));
    }
    const int32_t unit = std::min(w, h);
    const int32_t cx = w / 2;
    if (look.body == Body::kShip || look.body == Body::kEngine || look.body == Body::kElemental ||
        look.body == Body::kFlier || look.body == Body::kBeast) {
        c.ShadedEllipse(cx, h * 3 / 5, unit * 3 / 8, unit / 4, RampIndex(look.hue, 3), 12);
        c.ShadedEllipse(cx, h * 3 / 5, unit / 6, unit / 8, TeamIndex(4), 10);
        return;
    }
    c.ShadedEllipse(cx, h - unit / 6, unit * 3 / 8, unit / 4, TeamIndex(2), 12);
    c.ShadedEllipse(cx, h - unit / 3, unit / 3, unit / 8, RampIndex(look.hue, 4), 10);
    const int32_t headY = h / 2 - unit / 10;
    c.ShadedEllipse(cx, headY, unit / 5, unit / 4, RampIndex(SpriteRamp::kSkin, 5), 10);
    c.Set(cx - unit / 12, headY, GreyIndex(1));
    c.Set(cx + unit / 12, headY, GreyIndex(1));
    if (look.look == "hero") c.FillRect(cx - unit / 5, headY - unit / 4, unit * 2 / 5, unit / 10 + 1,
                                        RampIndex(SpriteRamp::kGold, 12));
    if (look.look == "foot" || look.look == "brute" || look.look == "giant" || look.look == "rider") {
        c.ShadedEllipse(cx, headY - unit / 6, unit / 4, unit / 8, RampIndex(SpriteRamp::kIron, 6), 9);
    }
    if (look.look == "caster" || look.look == "archer") {
        c.ShadedEllipse(cx, headY - unit / 6, unit / 4, unit / 7, RampIndex(look.hue, 6), 9);
    }
}

}  // namespace

bool GenerateUnitSprite(const SpriteSource& source, GeneratedSprite& sprite, std::string& problem) {
    if (!IsKnownUnitLook(source.look)) {
        problem = "unknown unit look " + source.look;
        return false;
    }
    const UnitLook look = LookOf(source);
    const int32_t w = source.frameWidth;
    const int32_t h = source.frameHeight;
    const int32_t kind = w >= 96 ? 2 : w >= 72 ? 1 : 0;
    for (const UnitActionPlan& plan : kUnitActions) {
        BeginSpriteAction(sprite, plan.action, w, h, plan.frames, kUnitFacings, true);
        AniAction& action = sprite.record.actions[plan.action];
        action.hotSpotX = static_cast<int16_t>(w / 2);
        action.hotSpotY = static_cast<int16_t>(h * 4 / 5);
        action.effectOffsetX = 0;
        action.effectOffsetY = static_cast<int16_t>(h * 2 / 5);
        action.markerKind = static_cast<uint16_t>(kind);
        action.markerOffsetX = static_cast<int16_t>(kMarkerWidths[kind] / 2);
        action.markerOffsetY = static_cast<int16_t>(kMarkerHeights[kind] / 2);
        action.extraValue = look.body == Body::kElemental || look.hue == SpriteRamp::kBone ? 2 : 1;
        for (int32_t facing = 0; facing < kUnitFacings; ++facing) {
            for (int32_t frame = 0; frame < plan.frames; ++frame) {
                SpriteCanvas canvas = FrameCanvas(sprite, plan.action, frame, facing);
                DrawUnitFrame(canvas, look, plan.action, frame, facing);
            }
        }
    }
    DrawInterfacePictures(sprite, [&](SpriteCanvas& canvas, int32_t frame) { DrawBust(canvas, look, frame); });
    return true;
}
