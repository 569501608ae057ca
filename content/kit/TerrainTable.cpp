/*
 * Parses four tab-separated texts into one TerrainTable, collecting a message per problem so that
 * one run can report many mistakes. The order matters: piece rows look up materials and shape
 * sets, so those are parsed first, while the base pieces named by materials wait as plain codes
 * until the pieces exist. A faulty row is reported and parsing goes on with the next.
 * LoadTerrainTable wraps this with reading the sources and passing the collected messages to the
 * build.
 */
#include "content/kit/TerrainTable.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/SourceLines.h"
#include "rules/TerrainMoveCost.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace {

// The two movement classes whose costs CheckMovement compares with the yes and no columns of the
// materials.
constexpr int kWalkerClass = 0;
constexpr int kBoatClass = 2;
// Delay given to each picture frame of a piece that joins the shared water cycle.
constexpr uint32_t kWaterCycleDelayMs = 200;
// Water pieces hold this many pictures, although their frameCount is the larger
// kWaterCycleFrameCount.
constexpr uint8_t kWaterPictureFrames = 4;

struct NamedShape {
    const char* name;
    PieceShape shape;
};
// The spellings accepted in shapes.tsv and, for a family with a single shape, in pieces.tsv.
// Lookup is by name, so the order is free, but a shape without an entry here cannot be used by the
// tables.
constexpr NamedShape kShapeNames[] = {
    {"flat", PieceShape::kFlat},
    {"edge-n", PieceShape::kEdgeN}, {"edge-e", PieceShape::kEdgeE}, {"edge-s", PieceShape::kEdgeS},
    {"edge-w", PieceShape::kEdgeW},
    {"outer-nw", PieceShape::kOuterNW}, {"outer-ne", PieceShape::kOuterNE}, {"outer-se", PieceShape::kOuterSE},
    {"outer-sw", PieceShape::kOuterSW},
    {"inner-nw", PieceShape::kInnerNW}, {"inner-ne", PieceShape::kInnerNE}, {"inner-se", PieceShape::kInnerSE},
    {"inner-sw", PieceShape::kInnerSW},
    {"diag-nwse", PieceShape::kDiagNWSE}, {"diag-nesw", PieceShape::kDiagNESW},
    {"spot", PieceShape::kSpot}, {"hole", PieceShape::kHole},
    {"blob-nw", PieceShape::kBlobNW}, {"blob-ne", PieceShape::kBlobNE}, {"blob-se", PieceShape::kBlobSE},
    {"blob-sw", PieceShape::kBlobSW},
    {"long-n+", PieceShape::kLongNPlus}, {"long-n-", PieceShape::kLongNMinus},
    {"long-s+", PieceShape::kLongSPlus}, {"long-s-", PieceShape::kLongSMinus},
    {"long-e+", PieceShape::kLongEPlus}, {"long-e-", PieceShape::kLongEMinus},
    {"long-w+", PieceShape::kLongWPlus}, {"long-w-", PieceShape::kLongWMinus},
    {"mound", PieceShape::kMound},
    {"track-ew", PieceShape::kTrackEW}, {"track-ns", PieceShape::kTrackNS}, {"track-ne", PieceShape::kTrackNE},
    {"track-es", PieceShape::kTrackES}, {"track-sw", PieceShape::kTrackSW}, {"track-wn", PieceShape::kTrackWN},
    {"track-cross", PieceShape::kTrackCross}, {"track-nes", PieceShape::kTrackNES},
    {"clear", PieceShape::kClear}, {"clear-wide", PieceShape::kClearWide}, {"clear-tall", PieceShape::kClearTall},
    {"clear-2x2", PieceShape::kClear2x2},
};

struct NamedLook {
    const char* name;
    TerrainLook look;
};
// The spellings accepted in the look column of materials.tsv. A new look needs an entry here
// before a material can name it.
constexpr NamedLook kLookNames[] = {
    {"grass", TerrainLook::kGrass}, {"hill", TerrainLook::kHill},     {"bog", TerrainLook::kBog},
    {"sand", TerrainLook::kSand},   {"dunes", TerrainLook::kDunes},   {"water", TerrainLook::kWater},
    {"dirt", TerrainLook::kDirt},   {"paving", TerrainLook::kPaving}, {"field", TerrainLook::kField},
    {"rock", TerrainLook::kRock},   {"snow", TerrainLook::kSnow},     {"barrens", TerrainLook::kBarrens},
};

struct NamedDecor {
    const char* name;
    DecorKind kind;
};
// The spellings accepted before the colon in the decor column of pieces.tsv.
constexpr NamedDecor kDecorNames[] = {
    {"flowers", DecorKind::kFlowers}, {"tufts", DecorKind::kTufts}, {"pebbles", DecorKind::kPebbles},
    {"boulders", DecorKind::kBoulders}, {"bushes", DecorKind::kBushes}, {"reeds", DecorKind::kReeds},
    {"lilies", DecorKind::kLilies}, {"shells", DecorKind::kShells},
};

// Leaves shape untouched when the name is unknown, so callers must test the result.
bool FindShape(std::string_view name, PieceShape& shape) {
    for (const NamedShape& entry : kShapeNames) {
        if (name == entry.name) {
            shape = entry.shape;
            return true;
        }
    }
    return false;
}

// The whole text must be a number: "12x" fails because parsing stops before the end, though value
// then already holds 12. Empty text, a leading space or plus sign, and numbers beyond 32 bits fail
// too.
bool ParseInt(std::string_view text, int32_t& value) {
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// Takes exactly six hexadecimal digits without a prefix, red first: "ff8000" gives 255, 128, 0.
// The end check catches text such as "0x12ab", where parsing stops at the x.
bool ParseColour(std::string_view text, ArtColour& colour) {
    if (text.size() != 6) return false;
    uint32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + 6, value, 16);
    if (result.ec != std::errc() || result.ptr != text.data() + 6) return false;
    colour = {static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    return true;
}

// Accepts just the two lower-case words and leaves value untouched otherwise.
bool ParseYesNo(std::string_view text, bool& value) {
    if (text == "yes") value = true;
    else if (text == "no") value = false;
    else return false;
    return true;
}

// Keeps empty parts, so "a,,b" gives three and an empty text gives one empty part. The parts are
// views into text and must not outlive it.
std::vector<std::string_view> SplitOn(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Calls row(fields, line) for every line that is neither blank, a comment nor the heading.
template <typename Row>
void ForEachRow(std::string_view text, const char* heading, Row row) {
    SourceLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        // The heading passed in ends with a tab, so it matches a whole first field: "ramp\t" skips
        // the heading row but not a ramp called "rampart". A data row whose first field equals the
        // heading word is skipped as well.
        if (line.empty() || line[0] == '#' || line.substr(0, std::string_view(heading).size()) == heading) continue;
        row(SplitTabs(line), lines.Number());
    }
}

std::string Where(const char* source, size_t line) {
    std::string name(source);
    // Keeps the part after the last slash. Without a slash, rfind gives npos and adding 1 wraps to
    // 0, which keeps the whole name.
    name = name.substr(name.rfind('/') + 1);
    return name + " line " + std::to_string(line) + ": ";
}

// Adds up the shades of the accepted rows, because the shared palette lays all ramps end to end
// below index 255. At least two shades are required, since RampShade works with count - 1 as its
// span.
void ParseRamps(std::string_view text, TerrainTable& table, std::vector<std::string>& errors) {
    int32_t total = 0;
    ForEachRow(text, "ramp\t", [&](const std::vector<std::string_view>& fields, size_t line) {
        TerrainRamp ramp;
        // The field count is tested first; the later conditions index into fields and rely on it.
        // The same order is kept in the other row parsers.
        if (fields.size() != 5 || !ParseInt(fields[1], ramp.shades) || ramp.shades < 2 ||
            !ParseColour(fields[2], ramp.dark) || !ParseColour(fields[3], ramp.mid) ||
            !ParseColour(fields[4], ramp.light)) {
            errors.push_back(Where(kTerrainRampSource, line) + "expected ramp, shades (2 or more), dark, mid, light");
            return;
        }
        ramp.name = fields[0];
        total += ramp.shades;
        table.ramps.push_back(ramp);
    });
    // Index 255 is the transparent colour of overlays.
    if (total > 255) errors.push_back("ramps.tsv: the ramps need " + std::to_string(total) + " of 255 colours");
}

// Compares the walkers and boats columns with the costs the game rules use, so the two sources
// cannot drift apart unnoticed. A mismatch is reported, but the material still enters the table,
// which lets piece rows naming it be checked without follow-on errors.
void CheckMovement(const TerrainMaterial& material, size_t line, std::vector<std::string>& errors) {
    // Costs are looked up by ground type, except that terrain class 0 reads the last kind of the
    // cost table.
    const int kind = material.terrainClass == 0 ? kTerrainClassCount - 1 : material.groundType;
    const bool walkers = GetTerrainMoveCost(kWalkerClass, kind) <= kMaxEnterableMoveCost;
    const bool boats = GetTerrainMoveCost(kBoatClass, kind) <= kMaxEnterableMoveCost;
    if (walkers != material.walkers || boats != material.boats) {
        errors.push_back(Where(kTerrainMaterialSource, line) + material.name +
                         ": the movement cost table lets walkers " + (walkers ? "in" : "not in") +
                         " and boats " + (boats ? "in" : "not in"));
    }
}

// Fills table.materials and baseCodes in step: entry m of one belongs to entry m of the other. A
// rejected row must therefore add to neither, which is why both are appended at the very end.
void ParseMaterials(std::string_view text, TerrainTable& table, std::vector<std::string>& errors,
                    std::vector<std::vector<std::string>>& baseCodes) {
    ForEachRow(text, "material\t", [&](const std::vector<std::string_view>& fields, size_t line) {
        TerrainMaterial material;
        int32_t ground = 0, terrainClass = 0, height = 0;
        bool lookFound = false;
        int32_t reach = 0;
        // The look is searched before the big check below, so this needs a field count guard of
        // its own.
        if (fields.size() == 10) {
            for (const NamedLook& entry : kLookNames) {
                if (fields[7] == entry.name) {
                    material.look = entry.look;
                    lookFound = true;
                }
            }
        }
        // Numbers are parsed into 32-bit locals and range-checked here, before they are narrowed
        // to bytes. The message repeats the limits by hand, so a changed limit needs a changed
        // message.
        if (fields.size() != 10 || fields[1].size() != 1 || !ParseInt(fields[2], ground) ||
            !ParseInt(fields[3], terrainClass) || !ParseInt(fields[4], height) || ground < 0 ||
            ground >= kTerrainClassCount || ground == kTransparentGroundType || terrainClass < 1 ||
            terrainClass > 3 || height < 0 || height > 9 || !ParseYesNo(fields[5], material.walkers) ||
            !ParseYesNo(fields[6], material.boats) || !lookFound || !ParseInt(fields[8], reach) || reach < 1 ||
            reach > 4) {
            errors.push_back(Where(kTerrainMaterialSource, line) +
                             "expected material, letter, ground type (0-12 but 9), class (1-3), height (0-9), "
                             "walkers, boats (yes or no), a look, a reach (1-4) and the base pieces");
            return;
        }
        material.name = fields[0];
        material.letter = fields[1][0];
        material.groundType = static_cast<uint8_t>(ground);
        material.terrainClass = static_cast<uint8_t>(terrainClass);
        material.height = static_cast<uint8_t>(height);
        material.reach = reach;
        // Looks among the materials accepted so far, so it has to run before this one is appended;
        // otherwise each material would clash with itself.
        if (table.MaterialIndex(material.name) >= 0 || table.MaterialByLetter(material.letter) >= 0) {
            errors.push_back(Where(kTerrainMaterialSource, line) + material.name + ": name or letter taken");
            return;
        }
        CheckMovement(material, line, errors);
        std::vector<std::string> codes;
        // Codes are separated by single spaces; two in a row produce an empty code, which later
        // fails as an unknown base piece.
        for (std::string_view code : SplitOn(fields[9], ' ')) codes.emplace_back(code);
        baseCodes.push_back(codes);
        table.materials.push_back(material);
    });
}

using ShapeSets = std::map<std::string, std::map<char, PieceShape>, std::less<>>;

// Groups the rows by set name, then by suffix character. A piece family naming a set later picks
// the shape by the last character of each piece code, so a suffix may have one shape per set.
void ParseShapes(std::string_view text, ShapeSets& sets, std::vector<std::string>& errors) {
    ForEachRow(text, "set\t", [&](const std::vector<std::string_view>& fields, size_t line) {
        PieceShape shape;
        if (fields.size() != 3 || fields[1].size() != 1 || !FindShape(fields[2], shape)) {
            errors.push_back(Where(kTerrainShapeSource, line) + "expected set, suffix character, shape");
            return;
        }
        // The set is created on its first row. emplace does not overwrite, so a repeated suffix
        // keeps the first shape and is reported.
        if (!sets[std::string(fields[0])].emplace(fields[1][0], shape).second) {
            errors.push_back(Where(kTerrainShapeSource, line) + "suffix given twice");
        }
    });
}

// Reads "-" for no frames of its own, or a count and one delay per frame: "3@100,150,100" gives
// three frames with these delays. On failure some delays may already be written, so the caller
// must drop the design.
bool ParseFrames(std::string_view text, TerrainPieceDesign& design) {
    if (text == "-") return true;
    const size_t at = text.find('@');
    int32_t frames = 0;
    // The upper limit stays below kWaterCycleFrameCount, the count that pieces on the shared water
    // cycle receive.
    if (at == std::string_view::npos || !ParseInt(text.substr(0, at), frames) || frames < 2 ||
        frames >= kWaterCycleFrameCount) {
        return false;
    }
    const std::vector<std::string_view> delays = SplitOn(text.substr(at + 1), ',');
    // Must come before the loop, which indexes delays by frame number.
    if (static_cast<int32_t>(delays.size()) != frames) return false;
    for (int32_t f = 0; f < frames; ++f) {
        int32_t delay = 0;
        if (!ParseInt(delays[f], delay) || delay <= 0) return false;
        design.frameDelay[f] = static_cast<uint32_t>(delay);
    }
    design.animated = true;
    design.frameCount = static_cast<uint8_t>(frames);
    design.pictureFrames = static_cast<uint8_t>(frames);
    return true;
}

// Turns "flowers:12,tufts:5" into two entries in the order written; "-" adds none. Items before a
// bad one have already been appended when this returns false, so the caller has to discard the
// list.
bool ParseDecor(std::string_view text, std::vector<DecorDesign>& decor) {
    if (text == "-") return true;
    for (std::string_view item : SplitOn(text, ',')) {
        const size_t colon = item.find(':');
        if (colon == std::string_view::npos) return false;
        DecorDesign design;
        bool found = false;
        for (const NamedDecor& entry : kDecorNames) {
            if (item.substr(0, colon) == entry.name) {
                design.kind = entry.kind;
                found = true;
            }
        }
        if (!found || !ParseInt(item.substr(colon + 1), design.count) || design.count < 1 || design.count > 60) {
            return false;
        }
        decor.push_back(design);
    }
    return true;
}

// Returns -1 both for "-" and for an unknown name, so ok is what tells them apart. It is cleared
// on failure and not set on success, which lets one flag gather the outcome of several calls.
int8_t OptionalMaterial(const TerrainTable& table, std::string_view name, bool& ok) {
    if (name == "-") return kNoMaterial;
    const int32_t index = table.MaterialIndex(name);
    if (index < 0) ok = false;
    return static_cast<int8_t>(index);
}

bool IsClearShape(PieceShape shape) {
    return shape == PieceShape::kClear || shape == PieceShape::kClearWide || shape == PieceShape::kClearTall ||
           shape == PieceShape::kClear2x2;
}

// What a family's shape needs of its materials: overlays none, flat pieces one, the rest two.
bool MaterialsFit(const TerrainPieceDesign& design) {
    // Clear shapes are settled first, because the rules below demand a material that these must
    // not have.
    if (IsClearShape(design.shape)) return design.overlay && design.a == kNoMaterial && design.b == kNoMaterial;
    if (design.overlay || design.a == kNoMaterial) return false;
    if (design.shape == PieceShape::kFlat) return design.b == kNoMaterial && design.mid == kNoMaterial;
    // From here on the shape lies between two materials, and they have to differ.
    if (design.b == kNoMaterial || design.a == design.b) return false;
    // A mound may name a third material in mid; for other shapes that column must be "-".
    return design.shape == PieceShape::kMound || design.mid == kNoMaterial;
}

// Expands each family row into one design per piece from first to last in load order. Problems
// with the row itself reject the whole family, while problems with a single piece skip that piece
// and let the rest of the range continue.
void ParsePieces(std::string_view text, const ShapeSets& sets, TerrainTable& table, std::vector<std::string>& errors) {
    // For each piece, the line that described it, or 0 while there is none. It exposes both pieces
    // described twice and pieces left out.
    std::vector<size_t> coveredBy(kMapPieceCount, 0);
    ForEachRow(text, "first\t", [&](const std::vector<std::string_view>& fields, size_t line) {
        const std::string where = Where(kTerrainPieceSource, line);
        if (fields.size() != 9) {
            errors.push_back(where + "expected first, last, shapes, a, b, mid, layer, decor, frames");
            return;
        }
        const int32_t first = table.PieceIndex(fields[0]);
        const int32_t last = table.PieceIndex(fields[1]);
        // PieceIndex gives -1 for an unknown code, so an unknown last also falls below first and
        // is caught here.
        if (first < 0 || last < first) {
            errors.push_back(where + "first and last must be piece codes in load order");
            return;
        }
        // Set names take precedence: a name is tried as a single shape only if no set bears it.
        const auto set = sets.find(fields[2]);
        PieceShape single = PieceShape::kFlat;
        if (set == sets.end() && !FindShape(fields[2], single)) {
            errors.push_back(where + "no shape or shape set " + std::string(fields[2]));
            return;
        }
        TerrainPieceDesign family;
        bool materialsKnown = true;
        family.a = OptionalMaterial(table, fields[3], materialsKnown);
        family.b = OptionalMaterial(table, fields[4], materialsKnown);
        family.mid = OptionalMaterial(table, fields[5], materialsKnown);
        family.overlay = fields[6] == "overlay";
        if (!materialsKnown || (!family.overlay && fields[6] != "base")) {
            errors.push_back(where + "unknown material or layer");
            return;
        }
        if (!ParseDecor(fields[7], family.decor)) {
            errors.push_back(where + "decor is '-' or kind:count items (count 1-60) separated by commas");
            return;
        }
        if (!ParseFrames(fields[8], family)) {
            errors.push_back(where + "frames is '-' or N@ms,... with 2 to 8 frames");
            return;
        }
        for (int32_t index = first; index <= last; ++index) {
            TerrainPieceDesign& design = table.pieces[index];
            // The assignment of the family below replaces every field, so the code is saved first
            // and put back, followed by the other values that differ per piece.
            const std::string code = design.code;
            const size_t already = coveredBy[index];
            design = family;
            design.code = code;
            design.index = static_cast<int16_t>(index);
            design.line = line;
            design.ownPalette = kTerrainPieceOwnPalettes[index];
            if (already != 0) {
                errors.push_back(where + code + " is already described on line " + std::to_string(already));
                continue;
            }
            coveredBy[index] = line;
            if (set != sets.end()) {
                // The last character of the piece code chooses the shape, so one row can cover a
                // run of codes that differ in their suffix.
                const auto shape = set->second.find(code.back());
                if (shape == set->second.end()) {
                    errors.push_back(where + "set " + set->first + " has no shape for " + code);
                    continue;
                }
                design.shape = shape->second;
            } else {
                design.shape = single;
            }
            // Layout and the material check both depend on the shape, so they follow its
            // selection.
            design.layout = ShapeLayout(design.shape);
            if (!MaterialsFit(design)) {
                errors.push_back(where + code + ": materials do not fit its shape and layer");
                continue;
            }
            if (design.b != kNoMaterial && design.shape != PieceShape::kMound) {
                // The border shifts in favour of the material with the greater reach: reaches 1
                // and 3 give 1 * 4096 / 4 = 1024, equal reaches give 2048. Flat pieces, clear
                // shapes and mounds keep the default.
                const int32_t reachA = table.materials[design.a].reach;
                design.border = reachA * 4096 / (reachA + table.materials[design.b].reach);
            }
            // One material with the water look is enough, whether it stands in a, b or mid.
            const bool water = [&] {
                for (int8_t m : {design.a, design.b, design.mid}) {
                    if (m != kNoMaterial && table.materials[m].look == TerrainLook::kWater) return true;
                }
                return false;
            }();
            // Frames written in the row win over the shared cycle, so a water piece can have
            // timing of its own.
            if (water && !design.animated) {
                design.animated = true;
                design.frameCount = kWaterCycleFrameCount;
                design.pictureFrames = kWaterPictureFrames;
                for (int f = 0; f < kWaterPictureFrames; ++f) design.frameDelay[f] = kWaterCycleDelayMs;
            }
        }
    });
    // Runs after all rows, since they may come in any order. A row rejected before its range was
    // walked leaves its pieces at 0, so they are listed here in addition to the row's own message.
    for (int32_t index = 0; index < kMapPieceCount; ++index) {
        if (coveredBy[index] == 0) errors.push_back("pieces.tsv: no row describes " + table.pieces[index].code);
    }
}

}  // namespace

int32_t TerrainTable::RampIndex(std::string_view name) const {
    for (size_t i = 0; i < ramps.size(); ++i) {
        if (ramps[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

// A linear search that returns the first match. It sees the materials added so far, which is what
// the duplicate check in ParseMaterials relies on.
int32_t TerrainTable::MaterialIndex(std::string_view name) const {
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].name == name) return static_cast<int32_t>(i);
    }
    return -1;
}

int32_t TerrainTable::MaterialByLetter(char letter) const {
    for (size_t i = 0; i < materials.size(); ++i) {
        if (materials[i].letter == letter) return static_cast<int32_t>(i);
    }
    return -1;
}

// Searches the fixed code list rather than the pieces member, so it works on a table whose pieces
// are not filled in yet. The result is the position in load order.
int32_t TerrainTable::PieceIndex(std::string_view code) const {
    for (int32_t i = 0; i < kMapPieceCount; ++i) {
        if (code == kTerrainPieceCodes[i]) return i;
    }
    return -1;
}

int32_t LayoutBlocksWide(uint8_t layout) { return layout == 1 || layout == 2 ? 2 : 1; }
int32_t LayoutBlocksHigh(uint8_t layout) { return layout == 1 || layout == 3 ? 2 : 1; }

// Long shapes along the north or south side are two blocks wide, those along the east or west side
// two blocks high. Anything not listed counts as a single block, so a new larger shape must be
// added here.
uint8_t ShapeLayout(PieceShape shape) {
    switch (shape) {
        case PieceShape::kMound:
        case PieceShape::kClear2x2:
            return 1;
        case PieceShape::kLongNPlus:
        case PieceShape::kLongNMinus:
        case PieceShape::kLongSPlus:
        case PieceShape::kLongSMinus:
        case PieceShape::kClearWide:
            return 2;
        case PieceShape::kLongEPlus:
        case PieceShape::kLongEMinus:
        case PieceShape::kLongWPlus:
        case PieceShape::kLongWMinus:
        case PieceShape::kClearTall:
            return 3;
        default:
            return 0;
    }
}

// Starts from an empty table and fills it in dependency order. When it returns false the table may
// be partly filled and should not be used.
bool ParseTerrainTable(std::string_view ramps, std::string_view materials, std::string_view shapes,
                       std::string_view pieces, TerrainTable& table, std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success means that none were added, not that
    // the list is empty.
    const size_t before = errors.size();
    table = TerrainTable{};
    // Pieces get their slots and codes up front: ParsePieces writes into them by index, and its
    // message about pieces without a row needs their codes.
    table.pieces.resize(kMapPieceCount);
    for (int32_t i = 0; i < kMapPieceCount; ++i) table.pieces[i].code = kTerrainPieceCodes[i];
    ParseRamps(ramps, table, errors);
    std::vector<std::vector<std::string>> baseCodes;
    ParseMaterials(materials, table, errors, baseCodes);
    ShapeSets sets;
    ParseShapes(shapes, sets, errors);
    ParsePieces(pieces, sets, table, errors);
    // Links the materials to their base pieces, which could not be checked before the pieces were
    // parsed. baseCodes has one entry per accepted material, in the same order.
    for (size_t m = 0; m < table.materials.size(); ++m) {
        TerrainMaterial& material = table.materials[m];
        for (const std::string& code : baseCodes[m]) {
            const int32_t index = table.PieceIndex(code);
            const TerrainPieceDesign* design = index >= 0 ? &table.pieces[index] : nullptr;
            // The null test comes first, as the rest reads through the pointer. A piece without a
            // row is flat by default, but its a is kNoMaterial, so it does not pass for a base
            // piece.
            if (design == nullptr || design->shape != PieceShape::kFlat || design->a != static_cast<int8_t>(m) ||
                design->overlay) {
                errors.push_back("materials.tsv: base piece " + code + " of " + material.name +
                                 " is no flat piece of that material");
                continue;
            }
            // Repeated codes are kept as repeated entries, in the order of the row.
            material.basePieces.push_back(static_cast<int16_t>(index));
        }
        if (material.basePieces.empty()) errors.push_back("materials.tsv: " + material.name + " has no base piece");
    }
    return errors.size() == before;
}

// Reading stops at the first source that fails, leaving the table untouched. Parsing starts once
// all four texts are there, and its messages reach the build in one call.
bool LoadTerrainTable(ContentBuild& build, TerrainTable& table) {
    std::string ramps, materials, shapes, pieces;
    if (!build.ReadSource(kTerrainRampSource, ramps) || !build.ReadSource(kTerrainMaterialSource, materials) ||
        !build.ReadSource(kTerrainShapeSource, shapes) || !build.ReadSource(kTerrainPieceSource, pieces)) {
        return false;
    }
    std::vector<std::string> errors;
    if (!ParseTerrainTable(ramps, materials, shapes, pieces, table, errors)) {
        build.Fail(errors);
        return false;
    }
    return true;
}
