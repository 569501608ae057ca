/*
 * Paints terrain pieces as 8-bit indexed pictures and packs them into BMP files. TerrainArt::Init
 * resolves the ramp names and has to succeed before anything else is called; PaletteFor then picks
 * the palette that goes with a design. Render paints the ground of each frame, lays the
 * decorations over a copy of it and only then turns ramp and shade into palette indices. Until
 * that step a pixel is a ramp number plus a brightness, with a negative ramp meaning transparent.
 * Noise, hashes and waves depend only on position, design and frame, so the same input gives the
 * same picture.
 */
#include "content/kit/TerrainArt.h"

#include "engine/core/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace {

// Ordered-dither ranks 0-15; Render turns them into thresholds spread evenly over the shade range.
constexpr int32_t kBayer4[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
constexpr int32_t kFringeWidth = 120;     // Q12 of field: the border's speckled band
constexpr int32_t kWetWidth = 420;        // Q12 of field: damp ground beside water
constexpr int32_t kLightReach = 3;        // pixels either side for the slope of the heights
constexpr int32_t kContourShade = 450;
// 14 bytes of file header and 40 of info header; the palette after it is 256 entries of 4 bytes.
constexpr size_t kBmpHeadSize = 54;
constexpr size_t kBmpPaletteBytes = 1024;

// Multiplies before dividing to keep precision, so value times numerator must fit 32 bits. The
// result rounds toward zero: 155 at 10/100 gives 15, and -155 gives -15.
int32_t Scale(int32_t value, int32_t numerator, int32_t denominator) { return value * numerator / denominator; }

// The wave angle of a pixel for a wave with fx cycles across a block and fy down it (1024ths).
int32_t WaveAngle(int32_t x, int32_t y, int32_t fx, int32_t fy) {
    // With whole numbers for fx and fy, a full noise period adds whole turns of 1024, so the wave
    // joins up where the pattern repeats. A fractional cycle count would show a seam there.
    return x * fx * 1024 / kNoisePeriodX + y * fy * 1024 / kNoisePeriodY;
}

}  // namespace

int32_t TerrainFrameHeight(uint8_t layout) { return LayoutBlocksHigh(layout) * kBlockPixelHeight; }

// Keeps the address of the table, not a copy, so the table must outlive this object. It stops at
// the first missing ramp and names it in problem; the ramps after that one are then not looked up,
// so the object must not be used for painting.
bool TerrainArt::Init(const TerrainTable& table, std::string& problem) {
    mTable = &table;
    mShared = TerrainPalette::Shared(table);
    struct Named {
        const char* name;
        int32_t* slot;
    };
    const Named names[] = {
        {"grass", &mRamps.grass}, {"hill", &mRamps.hill},   {"mud", &mRamps.mud},       {"bogwater", &mRamps.bogwater},
        {"sand", &mRamps.sand},   {"water", &mRamps.water}, {"foam", &mRamps.foam},     {"dirt", &mRamps.dirt},
        {"stone", &mRamps.stone}, {"soil", &mRamps.soil},   {"rock", &mRamps.rock},     {"snow", &mRamps.snow},
        {"barrens", &mRamps.barrens}, {"leaf", &mRamps.leaf}, {"reed", &mRamps.reed},   {"red", &mRamps.red},
        {"yellow", &mRamps.yellow}, {"white", &mRamps.white}, {"violet", &mRamps.violet}, {"shadow", &mRamps.shadow},
    };
    for (const Named& named : names) {
        *named.slot = table.RampIndex(named.name);
        if (*named.slot < 0) {
            problem = std::string("ramps.tsv has no ramp ") + named.name;
            return false;
        }
    }
    return true;
}

// Has to name each ramp PaintGround can pick for the look, because an own palette is built from
// these lists alone. A field lists grass as well as soil for the green dashes on its ridges.
std::vector<int32_t> TerrainArt::RampsOfLook(TerrainLook look) const {
    switch (look) {
        case TerrainLook::kGrass: return {mRamps.grass, mRamps.leaf};
        case TerrainLook::kHill: return {mRamps.hill, mRamps.grass};
        case TerrainLook::kBog: return {mRamps.mud, mRamps.bogwater};
        case TerrainLook::kSand:
        case TerrainLook::kDunes: return {mRamps.sand};
        case TerrainLook::kWater: return {mRamps.water, mRamps.foam};
        case TerrainLook::kDirt: return {mRamps.dirt};
        case TerrainLook::kPaving: return {mRamps.stone};
        case TerrainLook::kField: return {mRamps.soil, mRamps.grass};
        case TerrainLook::kRock: return {mRamps.rock};
        case TerrainLook::kSnow: return {mRamps.snow};
        case TerrainLook::kBarrens: return {mRamps.barrens};
    }
    return {};
}

// The same rule for DrawDecoration: a ramp used there for a kind belongs in that kind's list. The
// shadow ramp is the exception, since PaletteFor adds it for each own palette.
std::vector<int32_t> TerrainArt::RampsOfDecor(DecorKind kind) const {
    switch (kind) {
        case DecorKind::kFlowers: return {mRamps.red, mRamps.yellow, mRamps.white, mRamps.violet, mRamps.leaf};
        case DecorKind::kTufts:
        case DecorKind::kBushes: return {mRamps.leaf};
        case DecorKind::kPebbles:
        case DecorKind::kBoulders: return {mRamps.rock};
        case DecorKind::kReeds: return {mRamps.reed};
        case DecorKind::kLilies: return {mRamps.leaf, mRamps.white};
        case DecorKind::kShells: return {mRamps.white, mRamps.sand};
    }
    return {};
}

// Designs without their own palette share the one built in Init. For the others the ramps of their
// materials and decorations are gathered once each, so a grass piece with bushes lists leaf a
// single time.
TerrainPalette TerrainArt::PaletteFor(const TerrainPieceDesign& design) const {
    if (!design.ownPalette) return mShared;
    std::vector<int32_t> ramps;
    auto add = [&ramps](const std::vector<int32_t>& more) {
        for (int32_t r : more) {
            if (std::find(ramps.begin(), ramps.end(), r) == ramps.end()) ramps.push_back(r);
        }
    };
    for (int8_t m : {design.a, design.b, design.mid}) {
        // Unused material slots hold kNoMaterial, which must not be used as an index into the
        // table.
        if (m != kNoMaterial) add(RampsOfLook(mTable->materials[m].look));
    }
    for (const DecorDesign& decor : design.decor) add(RampsOfDecor(decor.kind));
    add({mRamps.shadow});
    // Wet ground beside water and foam use the ramps already listed; sort for a stable order.
    std::sort(ramps.begin(), ramps.end());
    return TerrainPalette::Own(*mTable, ramps);
}

// Central differences over two pixels each way, summed and negated. Noise that rises by 40 to the
// right and 20 downward gives -60, a darker pixel; falling noise gives a brighter one.
int32_t TerrainArt::Relief(TerrainNoise::Table table, int32_t x, int32_t y) const {
    // Light from the north-west on the slopes of the noise, as if it were a height.
    return -(mNoise.At(table, x + 2, y) - mNoise.At(table, x - 2, y) + mNoise.At(table, x, y + 2) -
             mNoise.At(table, x, y - 2));
}

// Picks the ramp and brightness of one ground pixel. edge is the distance to the nearest border in
// field units, across the look on its far side, depth how far into water the pixel lies, and light
// the slope term from PaintFrame. Only water uses frame, so other looks come out the same in each
// frame.
TerrainArt::Pixel TerrainArt::PaintGround(TerrainLook look, TerrainLook across, int32_t x, int32_t y, int32_t edge,
                                          int32_t light, int32_t depth, int32_t frame, int32_t frames) const {
    // Shifts the noise by a different amount for each look, so two materials that meet do not show
    // the same pattern. Look 2 reads it 74 to the right and 106 down.
    const int32_t ox = static_cast<int32_t>(look) * 37;
    const int32_t oy = static_cast<int32_t>(look) * 53;
    const int32_t broad = mNoise.At(TerrainNoise::kBroad, x + ox, y + oy);
    const int32_t fine = mNoise.At(TerrainNoise::kFine, x + ox, y + oy);
    const int32_t grain = mNoise.At(TerrainNoise::kGrain, x + ox, y + oy);
    // Position is wrapped to the noise period so the specks repeat together with the noise.
    // Testing the low six bits for one value picks about one pixel in 64.
    const uint32_t speck = TerrainHash(static_cast<uint32_t>(x % kNoisePeriodX), static_cast<uint32_t>(y % kNoisePeriodY),
                                       static_cast<uint32_t>(look));
    // Spreads the frames evenly over one turn of 1024: four frames give 0, 256, 512 and 768. The
    // next step would be a full turn, so the animation loops without a jump.
    const int32_t phase = frames > 0 ? frame * 1024 / frames : 0;
    Pixel p{mRamps.grass, 2048};
    switch (look) {
        case TerrainLook::kGrass:
            p = {mRamps.grass, 2200 + Scale(broad, 10, 100) + Scale(fine, 18, 100) + Scale(grain, 10, 100) + light};
            if ((speck & 63) == 0) p.shade -= 700;
            if ((speck & 63) == 1) p.shade += 500;
            break;
        case TerrainLook::kHill:
            p = {mRamps.hill, 2100 + Scale(broad, 12, 100) + Scale(fine, 12, 100) + Scale(grain, 8, 100) +
                                  Scale(light, 13, 10) + Relief(TerrainNoise::kBroad, x + ox, y + oy) * 3};
            if ((speck & 127) == 0) p.shade -= 600;
            break;
        case TerrainLook::kBog: {
            // Pools come from their own shift of the broad noise, apart from the texture of the
            // mud. Above 1100 lies water, and mud between 851 and 1100 is darkened by 500 as a rim
            // round it.
            const int32_t pools = mNoise.At(TerrainNoise::kBroad, x + 161, y + 97);
            if (pools > 1100) {
                p = {mRamps.bogwater, 2000 + Scale(grain, 20, 100) + ((speck & 63) == 0 ? 1800 : 0)};
            } else {
                p = {mRamps.mud, 1900 + Scale(broad, 30, 100) + Scale(fine, 22, 100) + Scale(grain, 12, 100) -
                                     (pools > 850 ? 500 : 0)};
            }
            break;
        }
        case TerrainLook::kSand:
        case TerrainLook::kDunes: {
            const bool dunes = look == TerrainLook::kDunes;
            // Adding fine noise to the angle bends the ripples, which would otherwise be straight
            // stripes.
            const int32_t ripple = SineQ(dunes ? WaveAngle(x, y, 6, 2) + fine / 8 : WaveAngle(x, y, 3, 5) + fine / 6);
            p = {mRamps.sand, 2500 + Scale(fine, 12, 100) + Scale(grain, 12, 100) + Scale(ripple, dunes ? 9 : 5, 100) +
                                  (dunes ? Scale(light, 15, 10) + Relief(TerrainNoise::kBroad, x + ox, y + oy) * 4
                                         : light)};
            break;
        }
        case TerrainLook::kWater: {
            // Long crests broken into dashes by a second wave running the other way.
            const int32_t crest = SineQ(WaveAngle(x, y, 5, 3) + fine / 6 + phase);
            const int32_t dash = SineQ(WaveAngle(x, y, -2, 4) + broad / 12 - phase);
            // Deeper water is darker, by 900 at full depth.
            p = {mRamps.water, 2300 - Scale(depth, 900, kQ) + broad / 10 + crest / 20};
            // A highlight needs both waves high at once. The strong test comes first, since its
            // pixels would also pass the weaker one.
            if (crest > 3850 && dash > 800) p.shade += 1200;
            else if (crest > 3600 && dash > 0) p.shade += 500;
            if (across != TerrainLook::kWater) {
                const int32_t wobble = SineQ(WaveAngle(x, y, 4, 4) + phase);
                // Replaces the water colour near a shore, highlights included. The wobble moves
                // with the phase, so the foam line shifts from frame to frame. Where both sides
                // are water there is no shore and no foam.
                if (edge < 260 + Scale(wobble, 90, kQ)) p = {mRamps.foam, 2600 + grain / 4 + wobble / 10};
            }
            break;
        }
        case TerrainLook::kDirt:
            p = {mRamps.dirt, 2000 + Scale(broad, 30, 100) + Scale(fine, 25, 100) + Scale(grain, 15, 100) + light};
            if (speck % 97 == 0) p.shade += 900;
            if (speck % 97 == 1) p.shade -= 700;
            break;
        case TerrainLook::kPaving: {
            // Stones are 16 x 12 with a one-pixel joint on their left and top, and odd rows are
            // pushed 8 pixels sideways.
            const int32_t row = (y % kNoisePeriodY) / 12;
            const int32_t shifted = x % kNoisePeriodX + (row & 1) * 8;
            // Wrapping at 20 gives the overhang of a pushed row the number of its first stone: a
            // shifted position of 325 is column 0 again, so both parts of that stone share one
            // brightness.
            const int32_t column = shifted / 16 % 20;
            const int32_t lx = shifted % 16;
            const int32_t ly = y % 12;
            if (lx == 0 || ly == 0) {
                p = {mRamps.stone, 700};
            } else {
                // One brightness offset per stone, from -350 to 349. The remainder is taken while
                // the hash is still unsigned, so it cannot be negative before 350 is subtracted.
                const int32_t stone = static_cast<int32_t>(TerrainHash(static_cast<uint32_t>(column),
                                                                      static_cast<uint32_t>(row), 77) % 700) - 350;
                p = {mRamps.stone, 2200 + stone + Scale(grain, 12, 100) + light};
                // A light left and top edge and a dark right and bottom edge make the stone look
                // raised. Where the two meet in a corner they nearly cancel, leaving +50.
                if (lx == 1 || ly == 1) p.shade += 400;
                if (lx == 15 || ly == 11) p.shade -= 350;
            }
            break;
        }
        case TerrainLook::kField: {
            // Furrows repeat every 8 rows: 0-2 are the dark trough, 3-7 the ridge, and row 5
            // carries the plants.
            const int32_t ly = y % 8;
            if (ly < 3) {
                p = {mRamps.soil, 1300 + Scale(grain, 20, 100)};
            } else {
                p = {mRamps.soil, 2400 + Scale(fine, 20, 100) + Scale(grain, 10, 100)};
                const uint32_t rowSeed = TerrainHash(static_cast<uint32_t>(y % kNoisePeriodY / 8), 5, 5);
                // Three-pixel dashes every nine pixels, moved by 0, 3 or 6 for each furrow so the
                // plants do not line up. With a remainder of 1 they cover x 6-8, 15-17 and so on.
                if (ly == 5 && (x / 3 + static_cast<int32_t>(rowSeed % 3)) % 3 == 0) {
                    p = {mRamps.grass, 2100 + Scale(grain, 30, 100)};
                }
            }
            p.shade += light;
            break;
        }
        case TerrainLook::kRock: {
            // Largest where the noise crosses zero, so a high threshold leaves thin winding lines.
            // Above 1880 means the noise is within 167 of zero; barrens do the same with the broad
            // noise and finer limits.
            const int32_t crack = 2048 - std::abs(fine);
            p = {mRamps.rock, 2200 + Scale(broad, 25, 100) + Scale(grain, 15, 100) + Scale(light, 16, 10) +
                                  Relief(TerrainNoise::kBroad, x + ox, y + oy) * 3 +
                                  Relief(TerrainNoise::kFine, x + ox, y + oy) / 2};
            if (crack > 1880) p.shade -= 900;
            break;
        }
        case TerrainLook::kSnow:
            p = {mRamps.snow, 3000 + Scale(broad, 20, 100) + Scale(grain, 5, 100) + Scale(light, 12, 10)};
            // Set, not added, so a sparkle has the same brightness whatever the noise and light
            // gave.
            if ((speck & 255) == 0) p.shade = 4095;
            break;
        case TerrainLook::kBarrens: {
            const int32_t crack = 2048 - std::abs(broad);
            p = {mRamps.barrens, 2000 + Scale(fine, 30, 100) + Scale(grain, 25, 100) + light};
            if (crack > 1950) p.shade -= 700;
            if (speck % 89 == 0) p.shade += 800;
            break;
        }
    }
    // Darkens ground beside water by twice the remaining distance: 840 at the border, 640 at edge
    // 100 and nothing at 420, so the damp band fades out without a visible step.
    if (look != TerrainLook::kWater && across == TerrainLook::kWater && edge < kWetWidth) {
        p.shade -= (kWetWidth - edge) * 2;
    }
    if (look == TerrainLook::kRock && across != TerrainLook::kRock && edge < 200) p.shade -= 500;
    return p;
}

// Paints the ground of one frame into canvas. Frame 0 sets each pixel and marks the water ones in
// moving; later frames repaint only those, so they need the same canvas and moving that frame 0
// left behind.
void TerrainArt::PaintFrame(const TerrainPieceDesign& design, const PieceField& field, int32_t frame, Canvas& canvas,
                            std::vector<uint8_t>& moving) const {
    const int32_t width = field.width;
    const int32_t height = field.height;
    // A mound with a middle material has two borders with a band between them. Otherwise both
    // edges are the design's single border.
    const bool mound = design.shape == PieceShape::kMound && design.mid != kNoMaterial;
    const int32_t lowEdge = mound ? kMoundBorderMid : design.border;
    const int32_t highEdge = mound ? kMoundBorderTop : design.border;
    const uint32_t seed = static_cast<uint32_t>(design.index);
    // Rounds a height to the nearest whole step; adjacent pixels with different results lie on
    // either side of a height line.
    auto level = [&](int32_t x, int32_t y) { return (field.HeightAt(x, y) + kQ / 2) / kQ; };
    auto lookOf = [&](MaterialSlot slot) {
        const int8_t material = MaterialOfSlot(design, slot);
        // An empty slot falls back to grass, because all three looks are fetched even for a piece
        // of one material.
        return material == kNoMaterial ? TerrainLook::kGrass : mTable->materials[material].look;
    };
    const TerrainLook looks[3] = {lookOf(MaterialSlot::kA), lookOf(MaterialSlot::kB), lookOf(MaterialSlot::kMid)};
    // Hashing the design's index gives each piece its own fixed offset into the noise, the same on
    // each run.
    const int32_t variationX = static_cast<int32_t>(TerrainHash(seed, 1, 2) % kNoisePeriodX);
    const int32_t variationY = static_cast<int32_t>(TerrainHash(seed, 3, 4) % kNoisePeriodY);
    std::vector<int32_t> windowX(static_cast<size_t>(width));
    std::vector<int32_t> windowY(static_cast<size_t>(height));
    // The value passed on is 0 at both edges and reaches kQ a quarter of the way in. For a width
    // of 320, x 40 gives half of kQ and x 80 all of it.
    for (int32_t x = 0; x < width; ++x) windowX[x] = SmoothQ(std::min(x, width - 1 - x) * kQ * 4 / width);
    for (int32_t y = 0; y < height; ++y) windowY[y] = SmoothQ(std::min(y, height - 1 - y) * kQ * 4 / height);
    // Level pieces need neither light on slopes nor height lines.
    const bool level0 = std::all_of(field.heights.begin(), field.heights.end(),
                                    [&](int32_t h) { return h == field.heights.front(); });
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            // Still pixels keep what frame 0 painted, since the canvas is not cleared in between.
            if (frame > 0 && moving[at] == 0) continue;
            // Overlay pieces have no ground: all pixels start transparent, and only decorations
            // and their shadows show.
            if (design.overlay) {
                canvas.Put(x, y, -1, 0);
                continue;
            }
            const int32_t f = field.FieldAt(x, y);
            MaterialSlot slot = SlotOfField(design, f);
            MaterialSlot acrossSlot = slot;
            // Stays at kQ for a piece without a second material, which keeps it clear of the
            // fringe, damp and foam bands near a border.
            int32_t edge = kQ;
            if (design.b != kNoMaterial) {
                if (slot == MaterialSlot::kA) {
                    edge = lowEdge - f;
                    acrossSlot = mound ? MaterialSlot::kMid : MaterialSlot::kB;
                } else if (slot == MaterialSlot::kB) {
                    edge = f - highEdge;
                    acrossSlot = mound ? MaterialSlot::kMid : MaterialSlot::kA;
                } else {
                    // The middle band measures to whichever border is nearer and looks across to
                    // the material beyond that one.
                    edge = std::min(f - lowEdge, highEdge - f);
                    acrossSlot = f - lowEdge < highEdge - f ? MaterialSlot::kA : MaterialSlot::kB;
                }
            }
            // A speckled band lets each side show through the other along the border; water
            // keeps a clean line of foam instead.
            const bool wet = looks[static_cast<int>(slot)] == TerrainLook::kWater ||
                             looks[static_cast<int>(acrossSlot)] == TerrainLook::kWater;
            // About one pixel in four inside the band swaps sides. edge is left as it is, so the
            // swapped pixel is painted as if it lay equally far inside the other material.
            if (!wet && edge < kFringeWidth &&
                (TerrainHash(static_cast<uint32_t>(x % kNoisePeriodX), static_cast<uint32_t>(y), seed) & 3) == 0) {
                std::swap(slot, acrossSlot);
            }
            const TerrainLook look = looks[static_cast<int>(slot)];
            const TerrainLook across = looks[static_cast<int>(acrossSlot)];
            // Taken after the swap, from the look really painted. Bog pools do not count as water
            // here and stay still.
            if (frame == 0) moving[at] = look == TerrainLook::kWater ? 1 : 0;
            int32_t light = 0;
            bool heightLine = false;
            if (!level0) {
                // Sampling stops at the edges of the piece, so the span there is shorter and the
                // slope weaker: at x 0 it covers 3 pixels, not 6.
                const int32_t x0 = std::max(x - kLightReach, 0), x1 = std::min(x + kLightReach, width - 1);
                const int32_t y0 = std::max(y - kLightReach, 0), y1 = std::min(y + kLightReach, height - 1);
                const int32_t slope = field.HeightAt(x1, y) - field.HeightAt(x0, y) + field.HeightAt(x, y1) -
                                      field.HeightAt(x, y0);
                // Height rising to the right or downward darkens the pixel and falling height
                // brightens it. The clamp keeps steep slopes from drowning the texture.
                light = std::clamp(-slope * 2, -1500, 1500);
                // Comparing with only the right and lower neighbours marks one side of each step,
                // which keeps the line thin.
                const int32_t here = level(x, y);
                heightLine = (x + 1 < width && level(x + 1, y) != here) || (y + 1 < height && level(x, y + 1) != here);
            }
            // Depth reaches its full value a quarter of kQ from the border; beyond that water no
            // longer darkens.
            Pixel p = PaintGround(look, across, x, y, edge, light, ClampQ(edge * 4), frame, design.pictureFrames);
            // Each piece shades its inside a little its own way, so a field of one piece does not
            // repeat block by block; at the edges, where pieces meet, the term is gone.
            p.shade += MulQ(mNoise.At(TerrainNoise::kBroad, x + variationX, y + variationY), windowX[x] * windowY[y] / kQ) / 2;
            if (heightLine) p.shade -= kContourShade;
            canvas.Put(x, y, p.ramp, p.shade);
        }
    }
}

// Darkens one pixel under a decoration. It reads the canvas arrays directly, so it needs its own
// bounds check for decorations that hang over the edge.
void TerrainArt::Shadow(Canvas& canvas, bool overlay, int32_t x, int32_t y) const {
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return;
    const size_t at = static_cast<size_t>(y) * canvas.width + x;
    if (overlay) {
        // Every other pixel, so the ground shows through the shadow as if it were half dark.
        if (((x + y) & 1) == 0 && canvas.ramp[at] < 0) canvas.Put(x, y, mRamps.shadow, 1800);
        return;
    }
    // Keeps the ramp, so grass in shadow is still grass. Calls add up: a pixel under two lobes of
    // a bush loses 1400.
    if (canvas.ramp[at] >= 0) canvas.shade[at] = static_cast<int16_t>(canvas.shade[at] - 700);
}

// Draws one decoration over finished ground. Its shape follows only from its position, radius and
// variant, so it looks the same in each frame. Pebbles, boulders and reeds divide by the radius,
// which must be at least 1.
void TerrainArt::DrawDecoration(const Decoration& d, bool overlay, Canvas& canvas) const {
    const int32_t r = d.radius;
    auto noise = [&](int32_t x, int32_t y) { return mNoise.At(TerrainNoise::kGrain, x, y) / 6; };
    switch (d.kind) {
        case DecorKind::kFlowers: {
            const int32_t ramps[4] = {mRamps.red, mRamps.yellow, mRamps.white, mRamps.violet};
            // One number picks both colour and size: variant 13 gives ramp 1, yellow, and 8 + 3
            // dots.
            const int32_t colour = ramps[d.variant % 4];
            const int32_t dots = 8 + static_cast<int32_t>(d.variant / 4 % 7);
            for (int32_t i = 0; i < dots; ++i) {
                const uint32_t h = TerrainHash(d.variant, static_cast<uint32_t>(i), 3);
                const int32_t x = d.x + static_cast<int32_t>(h % (2 * r + 1)) - r;
                // The patch is about half as high as it is wide: radius 6 spreads dots 6 to each
                // side but only 3 up and down.
                const int32_t y = d.y + static_cast<int32_t>((h >> 8) % (r + 1)) - r / 2;
                canvas.Put(x, y + 2, mRamps.leaf, 1500);
                canvas.Put(x - 1, y, colour, 2300);
                canvas.Put(x + 1, y, colour, 2300);
                canvas.Put(x, y - 1, colour, 2900);
                canvas.Put(x, y + 1, colour, 2000);
                canvas.Put(x, y, colour, 3900);
            }
            break;
        }
        case DecorKind::kTufts:
            for (int32_t k = -1; k <= 1; ++k) {
                // Three blades, the outer two one pixel shorter and leaning outward by half a
                // pixel per step. A height of 0 skips the loop and with it the division by tall.
                const int32_t tall = r - (k == 0 ? 0 : 1);
                for (int32_t step = 0; step < tall; ++step) {
                    canvas.Put(d.x + k * 2 + k * step / 2, d.y - step, mRamps.leaf, 1300 + step * 2400 / tall);
                }
            }
            break;
        case DecorKind::kPebbles:
        case DecorKind::kBoulders: {
            const int32_t rx = r;
            // Stones are flattened to three quarters of their width. The shadow is drawn first,
            // shifted right and down, so the body covers all but its edge.
            const int32_t ry = std::max(1, r * 3 / 4);
            const int32_t sx = d.kind == DecorKind::kBoulders ? r / 3 + 1 : 1;
            const int32_t sy = d.kind == DecorKind::kBoulders ? r / 4 + 1 : 1;
            for (int32_t dy = -ry; dy <= ry; ++dy) {
                for (int32_t dx = -rx; dx <= rx; ++dx) {
                    if (dx * dx * ry * ry + dy * dy * rx * rx <= rx * rx * ry * ry) Shadow(canvas, overlay, d.x + dx + sx, d.y + dy + sy);
                }
            }
            for (int32_t dy = -ry; dy <= ry; ++dy) {
                for (int32_t dx = -rx; dx <= rx; ++dx) {
                    // Ellipse test in whole numbers, with both sides multiplied by rx² ry² to
                    // avoid fractions. inside * 100 below fits 32 bits up to a radius of 78.
                    const int32_t inside = dx * dx * ry * ry + dy * dy * rx * rx;
                    const int32_t limit = rx * rx * ry * ry;
                    if (inside > limit) continue;
                    // Brightest at the upper left and darkest at the lower right; the left tip
                    // gains 45 percent of kQ. The outer 22 percent of the ellipse measure is then
                    // darkened as a rim.
                    const int32_t lit = -(dx * kQ / rx + dy * kQ / ry) * 45 / 100;
                    int32_t shade = 2300 + lit + noise(d.x + dx, d.y + dy);
                    if (inside * 100 > limit * 78) shade -= 500;
                    canvas.Put(d.x + dx, d.y + dy, mRamps.rock, shade);
                }
            }
            break;
        }
        case DecorKind::kBushes: {
            // A bush is four overlapping discs: radius 10 puts discs of radius 6 at 3 left, 3
            // right, 3 up and 2 down.
            const int32_t offsets[4][2] = {{-r / 3, 0}, {r / 3, 0}, {0, -r / 3}, {0, r / 5}};
            const int32_t lobe = std::max(2, r * 6 / 10);
            for (const auto& o : offsets) {
                for (int32_t dy = -lobe; dy <= lobe; ++dy) {
                    for (int32_t dx = -lobe; dx <= lobe; ++dx) {
                        if (dx * dx + dy * dy <= lobe * lobe) Shadow(canvas, overlay, d.x + o[0] + dx + 3, d.y + o[1] + dy + 3);
                    }
                }
            }
            // A second pass over the lobes, after all their shadows. In a single pass the shadow
            // of a later lobe would darken leaves already drawn.
            for (const auto& o : offsets) {
                for (int32_t dy = -lobe; dy <= lobe; ++dy) {
                    for (int32_t dx = -lobe; dx <= lobe; ++dx) {
                        if (dx * dx + dy * dy > lobe * lobe) continue;
                        const int32_t lit = -(dx + dy) * 1400 / lobe;
                        canvas.Put(d.x + o[0] + dx, d.y + o[1] + dy, mRamps.leaf,
                                   2000 + lit + noise(d.x + dx, d.y + dy) * 2);
                    }
                }
            }
            break;
        }
        case DecorKind::kReeds:
            for (int32_t i = 0; i < 6; ++i) {
                const uint32_t h = TerrainHash(d.variant, static_cast<uint32_t>(i), 9);
                const int32_t x = d.x + static_cast<int32_t>(h % (2 * r + 1)) - r;
                // Between r and 2r - 1 pixels tall. A leaning reed moves one pixel sideways every
                // five steps and brightens from root to tip.
                const int32_t tall = r + static_cast<int32_t>((h >> 8) % static_cast<uint32_t>(r));
                const int32_t lean = static_cast<int32_t>((h >> 16) % 3) - 1;
                for (int32_t step = 0; step < tall; ++step) {
                    canvas.Put(x + lean * step / 5, d.y + r / 2 - step, mRamps.reed, 900 + step * 3000 / tall);
                }
            }
            break;
        case DecorKind::kLilies: {
            const int32_t pad = std::max(2, r * 8 / 10);
            for (int32_t dy = -pad; dy <= pad; ++dy) {
                for (int32_t dx = -pad; dx <= pad; ++dx) {
                    if (dx * dx + dy * dy > pad * pad) continue;
                    // Leaves out a narrow wedge to the right of the centre; at dx 6 only rows -1
                    // to 1 are cut.
                    if (dx > 0 && std::abs(dy) * 3 < dx) continue;   // the notch of the leaf
                    canvas.Put(d.x + dx, d.y + dy, mRamps.leaf, 2300 - (dx + dy) * 600 / pad);
                }
            }
            if (d.variant % 3 == 0) {
                canvas.Put(d.x - 1, d.y - 1, mRamps.white, 3800);
                canvas.Put(d.x, d.y - 1, mRamps.white, 3000);
            }
            break;
        }
        case DecorKind::kShells:
            canvas.Put(d.x + 1, d.y + 1, mRamps.sand, 1400);
            // r pixels in a row, each 500 darker than the one before: radius 3 gives 3400, 2900
            // and 2400.
            for (int32_t dx = 0; dx < r; ++dx) canvas.Put(d.x + dx - r / 2, d.y, mRamps.white, 3400 - dx * 500);
            canvas.Put(d.x, d.y - 1, mRamps.white, 3900);
            break;
    }
}

// Stacks the frames from top to bottom in one picture. The field must be no wider than the picture
// and no taller than a frame, or its rows would run into the next ones. Give it the palette
// PaletteFor returned for the same design, so the ramps used are in it.
void TerrainArt::Render(const TerrainPieceDesign& design, const PieceField& field,
                        const std::vector<Decoration>& decorations, const TerrainPalette& palette,
                        TerrainPicturePixels& out) const {
    const int32_t frameHeight = TerrainFrameHeight(design.layout);
    out.width = kTerrainPictureWidth;
    out.height = frameHeight * design.pictureFrames;
    out.indices.assign(static_cast<size_t>(out.width) * out.height, 0);
    Canvas ground;
    ground.width = field.width;
    ground.height = field.height;
    ground.ramp.assign(static_cast<size_t>(field.width) * field.height, -1);
    ground.shade.assign(ground.ramp.size(), 0);
    // Lives across the frame loop together with ground, because PaintFrame builds each later frame
    // on them.
    std::vector<uint8_t> moving(ground.ramp.size(), 0);
    Canvas canvas;
    for (int32_t frame = 0; frame < design.pictureFrames; ++frame) {
        PaintFrame(design, field, frame, ground, moving);
        // Decorations go onto a fresh copy. Drawn on ground itself, their shadows would darken
        // still pixels again with each frame.
        canvas = ground;
        for (const Decoration& decoration : decorations) DrawDecoration(decoration, design.overlay, canvas);
        const int32_t top = frame * frameHeight;
        for (int32_t y = 0; y < field.height; ++y) {
            uint8_t* row = out.indices.data() + static_cast<size_t>(top + y) * out.width;
            for (int32_t x = 0; x < field.width; ++x) {
                const size_t at = static_cast<size_t>(y) * field.width + x;
                // Thresholds run from 128 to 3968 in steps of 256: x 2, y 1 has rank 14 and gives
                // 3712. y counts from the top of the frame, so still pixels get the same threshold
                // in each frame and do not flicker.
                const int32_t dither = kBayer4[(y & 3) * 4 + (x & 3)] * 256 + 128;
                row[x] = canvas.ramp[at] < 0 ? kTerrainTransparentIndex
                                             : palette.Index(canvas.ramp[at], canvas.shade[at], dither);
            }
            // A one-block-wide piece leaves the right half of its picture unread; it repeats the left.
            if (field.width < out.width) std::memcpy(row + field.width, row, static_cast<size_t>(field.width));
        }
    }
}

// Writes an uncompressed 8-bit BMP. The buffer starts zeroed, so header fields not set here, such
// as compression, and the fourth byte of each palette entry stay 0. The indices must hold width
// times height bytes.
std::vector<uint8_t> EncodeTerrainBmp(const TerrainPicturePixels& picture, const TerrainPalette& palette) {
    const size_t pixels = static_cast<size_t>(picture.width) * picture.height;
    std::vector<uint8_t> bytes(kBmpHeadSize + kBmpPaletteBytes + pixels, 0);
    uint8_t* head = bytes.data();
    head[0] = 'B';
    head[1] = 'M';
    StoreU32(head + 2, static_cast<uint32_t>(bytes.size()));
    // Offset of the first pixel byte: 54 + 1024 = 1078.
    StoreU32(head + 10, static_cast<uint32_t>(kBmpHeadSize + kBmpPaletteBytes));
    StoreU32(head + 14, 40);
    StoreI32(head + 18, picture.width);
    // A positive height tells readers that the bottom row comes first, which the copy at the end
    // has to match.
    StoreI32(head + 22, picture.height);
    StoreU16(head + 26, 1);
    StoreU16(head + 28, 8);
    StoreU32(head + 34, static_cast<uint32_t>(pixels));
    // Pixels per metre, about 72 per inch.
    StoreU32(head + 38, 2835);
    StoreU32(head + 42, 2835);
    StoreU32(head + 46, 256);
    for (int32_t i = 0; i < 256; ++i) {
        const ArtColour& colour = palette.Colour(i);
        uint8_t* entry = head + kBmpHeadSize + static_cast<size_t>(i) * 4;
        // BMP palette entries are stored blue, green, red.
        entry[0] = colour.b;
        entry[1] = colour.g;
        entry[2] = colour.r;
    }
    // Rows of 640 bytes need no padding; the file stores the bottom row first.
    uint8_t* rows = head + kBmpHeadSize + kBmpPaletteBytes;
    for (int32_t y = 0; y < picture.height; ++y) {
        // Picture row 0 goes to the last row of the file. Copying whole rows is enough only while
        // the width is a multiple of 4, as BMP rows are padded to that.
        std::memcpy(rows + static_cast<size_t>(picture.height - 1 - y) * picture.width,
                    picture.indices.data() + static_cast<size_t>(y) * picture.width, static_cast<size_t>(picture.width));
    }
    return bytes;
}
