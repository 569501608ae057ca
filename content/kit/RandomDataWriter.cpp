/*
 * Makes the random map data: blocks of 3 x 3 terrain pieces that join along their edges, and
 * template scenarios with slots for such blocks. WriteRandomData takes each block source through
 * ParseRandomBlockSet, ExpandRandomBlockSet, CheckRandomBlockSet and EncodeRandomBlock into the
 * archive, then hands the same archive to WriteTemplates. Expansion needs its letter and number
 * checks to pass first, because BlockMaker uses materials and block numbers as indexes. Messages
 * gather in one list, so a refused set or template doesn't stop the next from being tried. Along
 * the way pictured collects the indexes of the terrain pieces that blocks and templates use.
 */
#include "content/kit/RandomDataWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/KitMapLayout.h"
#include "content/kit/KitMapSource.h"
#include "content/kit/KitScenarioWriter.h"
#include "content/kit/TerrainField.h"
#include "content/kit/TerrainNoise.h"
#include "engine/core/FourCharCode.h"
#include "engine/core/LittleEndian.h"
#include "map/Map.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>

namespace {

using Corners = std::array<int8_t, 4>;   // NW, NE, SW, SE

// The ground the templates are drawn on where blocks meet them.
constexpr char kTemplateGround = 'g';
// Sand maps built from templates turn some grass pieces into this one.
constexpr const char* kSandFillPiece = "TSX0";
// Offsets in a template's slot file. The fill slots come first at four bytes each, so a hundred of
// them end at 400; the border slots take the next 400 bytes and their four edge flags each the 400
// after that. The in-use bytes follow with the borders before the fills, the reverse of the slot
// lists.
constexpr size_t kBorderSlotsAt = 400;
constexpr size_t kEdgeFlagsAt = 800;
constexpr size_t kBorderInUseAt = 1202;
constexpr size_t kFillInUseAt = 1302;
// Tries for one tree. A tree that finds no place in that many is left out, so a block may carry
// fewer trees than its middle asks for.
constexpr int32_t kTreeTries = 24;

// Reads the code from its low byte up, so 0x30585354 gives "TSX0".
std::string CodeText(uint32_t code) {
    std::string text(4, ' ');
    for (size_t i = 0; i < 4; ++i) text[i] = static_cast<char>((code >> (8 * i)) & 0xFF);
    return text;
}

// Maps each mixed arrangement of four corner materials to a piece that draws it. Pieces of a
// single material are left out, as PieceFor picks those from the material's base pieces.
std::map<Corners, int16_t> TransitionPieces(const TerrainTable& table) {
    std::map<Corners, int16_t> pieces;
    for (const TerrainPieceDesign& design : table.pieces) {
        if (design.overlay || design.layout != 0) continue;
        const std::vector<int8_t> c = CornerMaterials(design);
        if (c.size() != 4 || (c[0] == c[1] && c[1] == c[2] && c[2] == c[3])) continue;
        // emplace keeps the first design found for an arrangement, so the order of the table
        // decides between several.
        pieces.emplace(Corners{c[0], c[1], c[2], c[3]}, design.index);
    }
    return pieces;
}

// Makes the generated blocks of one set. It holds references to the table, the source and the
// error list, which must outlive it. CheckLetters must have passed for the source, since the
// letters are turned into material indexes without a further test.
struct BlockMaker {
    const TerrainTable& table;
    const RandomBlockSetSource& source;
    const std::map<Corners, int16_t> transitions;
    std::vector<std::string>& errors;

    // edges: indexes into source.edges in RandomEdge order.
    bool Make(int32_t number, const std::array<size_t, 4>& edges, const RandomMiddleSource& middle,
              RandomBlock& block) const {
        // The letters at the 4 x 4 corners of the nine pieces, as v[row][column]. The edges
        // overlap at the block's own corners, and the order of the writes doesn't matter there
        // because CheckLetters wants the base at both ends of every edge.
        char v[4][4] = {};
        const std::string& top = source.edges[edges[kEdgeTop]].corners;
        const std::string& right = source.edges[edges[kEdgeRight]].corners;
        const std::string& bottom = source.edges[edges[kEdgeBottom]].corners;
        const std::string& left = source.edges[edges[kEdgeLeft]].corners;
        for (int i = 0; i < 4; ++i) {
            v[0][i] = top[i];
            v[3][i] = bottom[i];
            v[i][0] = left[i];
            v[i][3] = right[i];
        }
        // The middle's inner corners where the pieces can join them, else the nearest that can: no
        // piece joins two materials set crosswise, as edges that both turn at a corner may ask.
        const char flip[2] = {source.base, source.other};
        // Masks are tried by how many inner corners they change, none first and all four last, so
        // the block stays as near to its middle as the pieces allow. Among masks with equally many
        // changes the lowest wins.
        bool joined = false;
        for (int changes = 0; changes <= 4 && !joined; ++changes) {
            for (int mask = 0; mask < 16 && !joined; ++mask) {
                if (std::popcount(static_cast<unsigned>(mask)) != changes) continue;
                for (int i = 0; i < 4; ++i) {
                    const char wanted = middle.corners[static_cast<size_t>(i)];
                    const char other = wanted == flip[0] ? flip[1] : flip[0];
                    // Bit i changes corner i in the order NW, NE, SW, SE. Mask 5 has bits 0 and 2
                    // set, so it changes v[1][1] and v[2][1], the two on the west side.
                    v[1 + i / 2][1 + i % 2] = (mask >> i) & 1 ? other : wanted;
                }
                joined = true;
                for (int k = 0; k < 3 && joined; ++k) {
                    // All nine pieces must be tested again for each mask, as every one of them
                    // touches at least one inner corner.
                    for (int j = 0; j < 3 && joined; ++j) joined = PieceFor(v, j, k, number) >= 0;
                }
            }
        }
        // If no mask joined, v still holds the last one tried, with all four corners changed. The
        // loop below then meets the gap again and reports it, so the search needs no message of
        // its own.
        block = RandomBlock{};
        block.magic = kUsableBlockMagic;
        for (size_t i = 0; i < 4; ++i) block.edges[i] = source.edges[edges[i]].code;
        // PlantTrees reads this to keep trees off pieces where two materials meet.
        std::array<int8_t, 9> plain;   // the material of a piece all of one, else kNoMaterial
        for (int k = 0; k < 3; ++k) {
            for (int j = 0; j < 3; ++j) {
                const int16_t index = PieceFor(v, j, k, number);
                const int8_t nw = static_cast<int8_t>(table.MaterialByLetter(v[k][j]));
                const bool uniform = v[k][j] == v[k][j + 1] && v[k][j] == v[k + 1][j] && v[k][j] == v[k + 1][j + 1];
                plain[3 * k + j] = uniform ? nw : kNoMaterial;
                if (index < 0) {
                    errors.push_back(source.sourceName + ": block " + std::to_string(number) + " piece (" +
                                     std::to_string(j) + ", " + std::to_string(k) + "): no piece joins the corners " +
                                     std::string{v[k][j], v[k][j + 1], v[k + 1][j], v[k + 1][j + 1]});
                    // The block is left half filled but already carries the usable magic. The
                    // message just added makes ExpandRandomBlockSet return false, so its caller
                    // doesn't write the set.
                    return false;
                }
                block.pieces[3 * k + j] = MakeFourCharCode(table.pieces[index].code.c_str());
            }
        }
        PlantTrees(number, middle.trees, plain, block);
        return true;
    }

    // The piece (j, k) of the corner grid: a base piece of its material, picked by the block and
    // place, or the transition of its arrangement; -1 when none joins them.
    int16_t PieceFor(const char (&v)[4][4], int j, int k, int32_t number) const {
        const Corners corners{static_cast<int8_t>(table.MaterialByLetter(v[k][j])),
                              static_cast<int8_t>(table.MaterialByLetter(v[k][j + 1])),
                              static_cast<int8_t>(table.MaterialByLetter(v[k + 1][j])),
                              static_cast<int8_t>(table.MaterialByLetter(v[k + 1][j + 1]))};
        if (corners[0] == corners[1] && corners[1] == corners[2] && corners[2] == corners[3]) {
            const std::vector<int16_t>& bases = table.materials[corners[0]].basePieces;
            // The pick comes from the block number and the place, 0 to 8 row by row, and not from
            // a running count, so it doesn't hang on which blocks were made before.
            const uint32_t h = TerrainHash(static_cast<uint32_t>(number), static_cast<uint32_t>(3 * k + j),
                                           static_cast<uint32_t>(source.prefix.size()));
            return bases[h % bases.size()];
        }
        const auto found = transitions.find(corners);
        return found == transitions.end() ? -1 : found->second;
    }

    // Trees stand inside pieces of plain tree ground, a tile in from their sides and apart.
    void PlantTrees(int32_t number, int32_t count, const std::array<int8_t, 9>& plain, RandomBlock& block) const {
        // Without this test the remainder by trees.size() below would divide by zero for a set
        // that lists no trees.
        if (source.trees.empty()) return;
        std::vector<std::pair<int32_t, int32_t>> planted;
        for (int32_t tree = 0; tree < count; ++tree) {
            for (int32_t attempt = 0; attempt < kTreeTries; ++attempt) {
                // The attempt is part of the hash, so each try for the same tree gets a new piece
                // and place.
                const uint32_t h = TerrainHash(static_cast<uint32_t>(number), static_cast<uint32_t>(tree),
                                               static_cast<uint32_t>(attempt + 1));
                const uint32_t piece = h % 9;
                // kNoMaterial is tested first because it can't be used as an index into the
                // materials.
                if (plain[piece] == kNoMaterial || table.materials[plain[piece]].groundType != kTreeGroundType) continue;
                // A piece is 10 tiles wide and the offset runs from 1 to 8. Piece 5 is column 2,
                // row 1, so its trees stand at x 21-28 and y 11-18.
                const int32_t x = static_cast<int32_t>(piece % 3) * 10 + 1 + static_cast<int32_t>((h >> 8) % 8);
                const int32_t y = static_cast<int32_t>(piece / 3) * 10 + 1 + static_cast<int32_t>((h >> 12) % 8);
                // A tree at (5, 5) bars the tiles 4-6 both ways, diagonals included. Trees in
                // different pieces are at least 3 tiles apart through the offsets alone, so this
                // matters only within one piece.
                const bool crowded = std::any_of(planted.begin(), planted.end(), [&](const auto& p) {
                    return std::abs(p.first - x) <= 1 && std::abs(p.second - y) <= 1;
                });
                if (crowded) continue;
                planted.emplace_back(x, y);
                RandomFeatureRecord record;
                record.code = MakeFourCharCode(source.trees[(h >> 16) % source.trees.size()].c_str());
                Map::TileToPixelCenter(x, y, &record.pixelX, &record.pixelY);
                block.features.push_back(record);
                break;
            }
        }
    }
};

// Guards the lookups in BlockMaker: an unknown letter has a negative material, which PieceFor
// would use as an index. All problems of the set are gathered before it returns.
bool CheckLetters(const TerrainTable& table, const RandomBlockSetSource& source, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    for (char letter : {source.base, source.other}) {
        if (table.MaterialByLetter(letter) < 0) {
            errors.push_back(source.sourceName + ": '" + std::string(1, letter) + "' is no material letter");
        }
    }
    auto inSet = [&](char c) { return c == source.base || c == source.other; };
    for (const RandomEdgeSource& edge : source.edges) {
        // The ends are the block's corners, which the two edges meeting there share.
        if (!std::all_of(edge.corners.begin(), edge.corners.end(), inSet) || edge.corners.front() != source.base ||
            edge.corners.back() != source.base) {
            errors.push_back(source.sourceName + ": edge " + std::to_string(edge.code) + " " + edge.corners +
                             " needs base and other letters only, and the base at both ends");
        }
    }
    for (const RandomMiddleSource& middle : source.middles) {
        if (!std::all_of(middle.corners.begin(), middle.corners.end(), inSet)) {
            errors.push_back(source.sourceName + ": middle " + middle.name + " needs base and other letters only");
        }
    }
    return errors.size() == before;
}

// Unused numbers and hand-made blocks share one list of taken numbers, so a number named in both
// counts as given twice. ExpandRandomBlockSet writes to blocks by hand number and needs this check
// to have passed.
bool CheckNumbers(const RandomBlockSetInfo& info, const RandomBlockSetSource& source, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    std::vector<uint8_t> taken(static_cast<size_t>(info.count), 0);
    auto take = [&](int32_t number, const char* what) {
        // There is no lower test because ParseRandomBlockSet takes only numbers from 0 up.
        if (number >= info.count) {
            errors.push_back(source.sourceName + ": " + what + " " + std::to_string(number) + " is past the set's " +
                             std::to_string(info.count) + " blocks");
        } else if (taken[static_cast<size_t>(number)]++ != 0) {
            // The count is raised after the comparison, so the first use of a number passes and
            // the second one lands here.
            errors.push_back(source.sourceName + ": block " + std::to_string(number) + " is given twice");
        }
    };
    for (int32_t number : source.unused) take(number, "unused block");
    for (const RandomHandBlockSource& hand : source.hand) take(hand.number, "block");
    return errors.size() == before;
}

// Where a block method would look: for each right edge code of a usable block, and each bottom
// edge of one, a usable block must start with them.
bool HasBlock(const std::vector<RandomBlock>& blocks, int16_t left, int16_t top, const int16_t* right,
              const int16_t* bottom) {
    // A null right or bottom accepts any edge on that side. Blocks without the usable magic never
    // match.
    return std::any_of(blocks.begin(), blocks.end(), [&](const RandomBlock& b) {
        return b.magic == kUsableBlockMagic && b.edges[kEdgeLeft] == left && b.edges[kEdgeTop] == top &&
               (right == nullptr || b.edges[kEdgeRight] == *right) &&
               (bottom == nullptr || b.edges[kEdgeBottom] == *bottom);
    });
}

// The upper bounds are exclusive, so a tile on the line between two slots belongs to one of them
// only. With blocks 30 tiles wide, column 1 covers tiles 30 to 59.
bool AnchorInSlot(int32_t tileX, int32_t tileY, int32_t column, int32_t row) {
    return tileX >= column * kBlockTilesWide && tileX < (column + 1) * kBlockTilesWide &&
           tileY >= row * kBlockTilesWide && tileY < (row + 1) * kBlockTilesWide;
}

// Objects and trees must not stand where blocks will be laid, and the drawn ground along a fill
// slot's side must be plain where it meets kept ground.
void CheckTemplateSlots(const RandomTemplateSource& entry, const KitMapSource& source, const KitMapLayout& layout,
                        const std::vector<TemplateSlot>& fills, std::vector<std::string>& errors) {
    // The grid must already be q rows of q characters, which WriteTemplates checks before the
    // call; isFill tests positions against q alone.
    const std::string where = entry.entry + ": ";
    const int32_t q = static_cast<int32_t>(entry.slots.size());
    auto isFill = [&](int32_t c, int32_t r) {
        // Positions outside the grid are no fill slots, so a slot at the rim of the map must have
        // plain ground along that side as well.
        return c >= 0 && r >= 0 && c < q && r < q && entry.slots[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'f';
    };
    auto corner = [&](int32_t x, int32_t y) {
        // The last row and column of slots may reach past the map when its size is no multiple of
        // a block. Their outer corners are then read from the map's rim.
        x = std::min(x, source.Columns());
        y = std::min(y, source.Rows());
        return source.corners[static_cast<size_t>(y)][static_cast<size_t>(x)];
    };
    for (const TemplateSlot& slot : fills) {
        const std::string at = where + "slot (" + std::to_string(slot.column) + ", " + std::to_string(slot.row) + ") ";
        for (const KitMapObject& object : source.objects) {
            // A building hangs down from its anchor, up to four cells and two to each side.
            const bool building = object.kind == KitObjectKind::kBuilding;
            bool covered = false;
            // A building's whole reach is tested, not just its anchor. With blocks 30 tiles wide,
            // one anchored at (31, 28) reaches x 29-33 and y 28-32, so it touches four slots.
            // Other objects are tested at their own tile.
            for (int32_t dy = 0; dy <= (building ? 4 : 0); ++dy) {
                for (int32_t dx = building ? -2 : 0; dx <= (building ? 2 : 0); ++dx) {
                    covered = covered || AnchorInSlot(object.tileX + dx, object.tileY + dy, slot.column, slot.row);
                }
            }
            if (covered) errors.push_back(at + "covers " + object.code + " of line " + std::to_string(object.line));
        }
        for (const KitMapTree& tree : layout.trees) {
            if (AnchorInSlot(tree.tileX, tree.tileY, slot.column, slot.row)) {
                errors.push_back(at + "covers a tree");
                break;
            }
        }
        // A slot is three pieces wide, so its corners start at three times its position. Slot (2,
        // 1) starts at corner (6, 3), and its right side runs along x = 9 from y 3 to 6.
        const int32_t x0 = 3 * slot.column;
        const int32_t y0 = 3 * slot.row;
        const std::array<std::pair<bool, std::array<int32_t, 3>>, 4> sides = {{
            {!isFill(slot.column, slot.row - 1), {x0, y0, 0}},       // top: along x
            {!isFill(slot.column + 1, slot.row), {x0 + 3, y0, 1}},   // right: along y
            {!isFill(slot.column, slot.row + 1), {x0, y0 + 3, 0}},
            {!isFill(slot.column - 1, slot.row), {x0, y0, 1}},
        }};
        for (const auto& [kept, line] : sides) {
            // Between two fill slots the drawn ground doesn't matter, as blocks will cover both
            // sides of the line.
            if (!kept) continue;
            for (int32_t i = 0; i <= 3; ++i) {
                const int32_t x = line[0] + (line[2] == 0 ? i : 0);
                const int32_t y = line[1] + (line[2] == 1 ? i : 0);
                if (corner(x, y) != kTemplateGround) {
                    errors.push_back(at + "meets ground other than '" + std::string(1, kTemplateGround) +
                                     "' at corner (" + std::to_string(x) + ", " + std::to_string(y) + ")");
                    // One message is enough for a side; the next side is still checked.
                    break;
                }
            }
        }
    }
}

// Rounds up, so a part of a block at the far side still gets a slot. With blocks 30 tiles wide, a
// map of 192 needs 7.
int32_t GridSizeOf(int32_t mapSize) { return (mapSize + kBlockTilesWide - 1) / kBlockTilesWide; }

// Each template gives two entries of the same base name, the scenario (.SCN) and its slot lists
// (.wrm). A template with a problem is skipped and the rest are still tried; any message makes the
// result false.
bool WriteTemplates(ContentBuild& build, ArchiveBuilder& archive, const TerrainTable& table,
                    const std::vector<TerrainPiece>& records, const GameDataRecords& types,
                    std::set<int16_t>& pictured) {
    std::string text;
    if (!build.ReadSource(kRandomTemplateSource, text)) return false;
    std::vector<RandomTemplateSource> templates;
    std::vector<std::string> errors;
    if (!ParseRandomTemplates(text, kRandomTemplateSource, templates, errors)) {
        build.Fail(errors);
        return false;
    }
    for (const RandomTemplateSource& entry : templates) {
        // Counted for each template, so an earlier template's messages don't stop this one from
        // being encoded.
        const size_t before = errors.size();
        std::string scenarioText;
        if (!build.ReadSource(entry.scenarioSource, scenarioText)) return false;
        KitMapSource source;
        KitMapLayout layout;
        if (!ParseKitMapSource(scenarioText, entry.scenarioSource, source, errors) ||
            !LayOutKitMap(table, records, source, layout, errors)) {
            continue;
        }
        const std::string prefix = source.width == 192 ? "Large" : "XLarge";
        // The min keeps substr within the text when the entry is shorter than the prefix.
        // "Large10" on a map 192 wide leaves "10": kind 1, number 0.
        const std::string rest = entry.entry.substr(std::min(entry.entry.size(), prefix.size()));
        if (entry.entry.rfind(prefix, 0) != 0 || rest.size() < 2 || rest[0] == '0' ||
            rest.find_first_not_of("0123456789") != std::string::npos || source.width != source.height) {
            errors.push_back(entry.entry + ": a square map whose entry is " + prefix +
                             ", its template kind 1-9 and a number");
            continue;
        }
        // The shape must hold before the grid goes to CheckTemplateSlots, which indexes it as a
        // full square.
        const int32_t q = GridSizeOf(source.width);
        const bool shaped = static_cast<int32_t>(entry.slots.size()) == q &&
                            std::all_of(entry.slots.begin(), entry.slots.end(),
                                        [&](const std::string& row) { return static_cast<int32_t>(row.size()) == q; });
        if (!shaped) {
            errors.push_back(entry.entry + ": the slots need " + std::to_string(q) + " rows of " + std::to_string(q));
            continue;
        }
        std::vector<TemplateSlot> fills;
        std::vector<TemplateSlot> borders;
        TemplateSlotsOf(entry.slots, fills, borders);
        // The borders list only kept positions that share a side with a fill slot, so large kept
        // areas don't count against the limit.
        if (fills.empty() || fills.size() > kTemplateSlotCount || borders.size() > kTemplateSlotCount) {
            errors.push_back(entry.entry + ": 1 to 100 fill slots, at most 100 kept positions beside them");
            continue;
        }
        CheckTemplateSlots(entry, source, layout, fills, errors);
        std::vector<uint8_t> bytes;
        // The scenario is encoded only if the slot check above added nothing; otherwise
        // EncodeKitScenario is not called at all.
        if (errors.size() != before ||
            !EncodeKitScenario(source, layout, records, types, bytes, errors)) {
            continue;
        }
        // base and overlay run in parallel, one element for each place on the map. A negative
        // overlay piece means there is none there.
        for (size_t i = 0; i < layout.base.size(); ++i) {
            pictured.insert(layout.base[i].piece);
            if (layout.overlay[i].piece >= 0) pictured.insert(layout.overlay[i].piece);
        }
        archive.AddEntry(entry.entry + ".SCN", "random\\" + entry.entry + ".SCN", std::move(bytes), 0, true, false);
        archive.AddEntry(entry.entry + ".wrm", "random\\" + entry.entry + ".wrm", EncodeTemplateSlots(fills, borders), 0,
                         true, false);
    }
    if (!errors.empty()) {
        build.Fail(errors);
        return false;
    }
    return true;
}

}  // namespace

// Changes letters of a piece code for one terrain kind; a code without the letter comes back as it
// was. Position 0 is the low byte, the first letter. On kind 0 "TDD0" becomes "TBB0" and on kind 5
// "TSS0", while kind 3 turns an 'H' in second place into 'J'.
uint32_t SubstituteRandomPieceCode(uint32_t code, int32_t terrainKind) {
    auto swap = [&](int position, char from, char to) {
        const int shift = 8 * position;
        if (static_cast<char>((code >> shift) & 0xFF) != from) return;
        // The cast through unsigned char keeps a negative char from spreading its sign over the
        // other letters.
        code = (code & ~(0xFFu << shift)) | (static_cast<uint32_t>(static_cast<unsigned char>(to)) << shift);
    };
    switch (terrainKind) {
        case 3:
            // The two swaps can't act on the same letter one after the other, since neither result
            // is a letter the other looks for. Case is kept.
            swap(1, 'H', 'J');
            swap(1, 'h', 'j');
            break;
        case 0:
        case 5:
            for (int position : {1, 2}) {
                swap(position, 'D', terrainKind == 0 ? 'B' : 'S');
                swap(position, 'd', terrainKind == 0 ? 'b' : 's');
            }
            break;
        default:
            break;
    }
    return code;
}

// The magic takes bytes 0-1, the nine piece codes 4-39, the nine skip flags 40-57 and the four
// edges 58-65. The features follow from kGomFeaturesAt, one chunk each. Bytes that are not written
// stay zero.
std::vector<uint8_t> EncodeRandomBlock(const RandomBlock& block) {
    std::vector<uint8_t> bytes(kGomFeaturesAt + kGomFeatureChunkSize * block.features.size(), 0);
    StoreI16(bytes.data(), block.magic);
    for (size_t i = 0; i < 9; ++i) {
        StoreU32(bytes.data() + 4 + 4 * i, block.pieces[i]);
        StoreI16(bytes.data() + 40 + 2 * i, block.skip[i]);
    }
    for (size_t i = 0; i < 4; ++i) StoreI16(bytes.data() + 58 + 2 * i, block.edges[i]);
    uint8_t* at = bytes.data() + kGomFeaturesAt;
    for (const RandomFeatureRecord& feature : block.features) {
        // The tag is copied as four bytes without a closing zero, and the size after it counts the
        // whole chunk, tag included.
        std::memcpy(at, "FTRH", 4);
        StoreU32(at + 4, static_cast<uint32_t>(kGomFeatureChunkSize));
        StoreU32(at + 8, feature.code);   // action, facing and frame 0: the standing picture
        StoreI32(at + 24, feature.pixelX);
        StoreI32(at + 28, feature.pixelY);
        at += kGomFeatureChunkSize;
    }
    return bytes;
}

// Fills the set up to info.count blocks: the hand-made ones under their own numbers, generated
// ones under every number left over. Unused numbers keep a default block. On false the blocks may
// be partly filled and must not be written.
bool ExpandRandomBlockSet(const TerrainTable& table, const RandomBlockSetInfo& info, const RandomBlockSetSource& source,
                          std::vector<RandomBlock>& blocks, std::vector<std::string>& errors) {
    // The order matters: CheckLetters protects the material lookups and CheckNumbers the indexing
    // by hand number below. If the letters fail, the numbers are not looked at.
    if (!CheckLetters(table, source, errors) || !CheckNumbers(info, source, errors)) return false;
    // Index 0 stands for the plain edge in the combinations further down, so it has to be the one
    // with the set's plain code and base letters all along.
    if (source.edges.front().code != info.plainEdge || source.edges.front().corners != std::string(4, source.base)) {
        errors.push_back(source.sourceName + ": the first edge is the plain one, code " +
                         std::to_string(info.plainEdge) + ", all base");
        return false;
    }
    blocks.assign(static_cast<size_t>(info.count), RandomBlock{});
    const size_t before = errors.size();
    for (const RandomHandBlockSource& hand : source.hand) {
        RandomBlock& block = blocks[static_cast<size_t>(hand.number)];
        block.magic = kUsableBlockMagic;
        block.skip = hand.skip;
        // The edge codes of a hand-made block are taken as given. Its pieces and its fit with
        // neighbours are looked at in CheckRandomBlockSet.
        block.edges = hand.edges;
        for (size_t i = 0; i < 9; ++i) block.pieces[i] = MakeFourCharCode(hand.pieces[i].c_str());
        for (const RandomFeatureSource& feature : hand.features) {
            RandomFeatureRecord record;
            record.code = MakeFourCharCode(feature.code.c_str());
            Map::TileToPixelCenter(feature.tileX, feature.tileY, &record.pixelX, &record.pixelY);
            block.features.push_back(record);
        }
    }
    // The numbers left for generated blocks, in rising order. Since order and open are walked side
    // by side, adding a hand-made or unused number shifts the edges of the generated blocks after
    // it.
    std::vector<int32_t> open;
    for (int32_t n = 0; n < info.count; ++n) {
        const bool unused = std::find(source.unused.begin(), source.unused.end(), n) != source.unused.end();
        const bool hand = std::any_of(source.hand.begin(), source.hand.end(),
                                      [n](const RandomHandBlockSource& b) { return b.number == n; });
        if (!unused && !hand) open.push_back(n);
    }
    // First one block of every combination of edges, so any neighbours can be met; then blocks
    // with plain right and bottom edges, which keep the map open and lead back to plain ground.
    const size_t e = source.edges.size();
    // Indexes into source.edges as top, right, bottom, left, with the left changing fastest. Three
    // edges give 3 x 3 x 3 x 3 = 81 entries, and entry 5 is {0, 0, 1, 2}.
    std::vector<std::array<size_t, 4>> order;
    for (size_t t = 0; t < e; ++t)
        for (size_t r = 0; r < e; ++r)
            for (size_t b = 0; b < e; ++b)
                for (size_t l = 0; l < e; ++l) order.push_back({t, r, b, l});
    // Every combination must get a number, so too few numbers is an error and the list isn't cut
    // short.
    if (open.size() < order.size()) {
        errors.push_back(source.sourceName + ": " + std::to_string(open.size()) + " numbers left for the " +
                         std::to_string(order.size()) + " combinations of edges");
        return false;
    }
    // The rest run through every pair of top and left edge, with edge 0 on the right and bottom.
    // With three edges, i = 5 gives top 1 and left 2, and the pairs repeat after nine. The loop
    // ends with as many entries as open numbers, so order[i] below exists.
    for (size_t i = 0; order.size() < open.size(); ++i) order.push_back({(i / e) % e, 0, 0, i % e});
    const BlockMaker maker{table, source, TransitionPieces(table), errors};
    for (size_t i = 0; i < open.size(); ++i) {
        // The middles are dealt out in turn, whatever the edges are. The result of Make can be
        // dropped because a failure has already added its message, which the return below counts.
        const RandomMiddleSource& middle = source.middles[i % source.middles.size()];
        (void)maker.Make(open[i], order[i], middle, blocks[static_cast<size_t>(open[i])]);
    }
    return errors.size() == before;
}

// Laid from left to right and top to bottom, a block meets its left neighbour's right edge and its
// upper neighbour's bottom edge. With right edges {1, 2} and bottom edges {1}, some block must
// start with left 1, top 1 and some block with left 2, top 1. A pair without one is returned as
// (right, bottom).
std::vector<std::pair<int16_t, int16_t>> UncoveredEdgePairs(const std::vector<RandomBlock>& blocks) {
    std::set<int16_t> rights;
    std::set<int16_t> bottoms;
    for (const RandomBlock& block : blocks) {
        if (block.magic != kUsableBlockMagic) continue;
        rights.insert(block.edges[kEdgeRight]);
        bottoms.insert(block.edges[kEdgeBottom]);
    }
    std::vector<std::pair<int16_t, int16_t>> missing;
    for (int16_t right : rights) {
        for (int16_t bottom : bottoms) {
            if (!HasBlock(blocks, right, bottom, nullptr, nullptr)) missing.emplace_back(right, bottom);
        }
    }
    return missing;
}

// Tests the finished blocks, hand-made and generated alike, for what laying them needs: a usable
// block at all, a fit for every pair of edges that can meet, and piece codes that exist on each
// terrain kind of the set.
bool CheckRandomBlockSet(const TerrainTable& table, const RandomBlockSetInfo& info,
                         const std::vector<RandomBlock>& blocks, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    const std::string set = info.prefix;
    if (std::none_of(blocks.begin(), blocks.end(), [](const RandomBlock& b) { return b.magic == kUsableBlockMagic; })) {
        errors.push_back(set + ": no usable block; the generator would never find a first one");
        // The later checks draw their edges from usable blocks, so there is nothing useful to test
        // without one.
        return false;
    }
    for (const auto& [right, bottom] : UncoveredEdgePairs(blocks)) {
        errors.push_back(set + ": no block has left edge " + std::to_string(right) + " and top edge " +
                         std::to_string(bottom));
    }
    // A template slot meets, on its left and top, a placed block's right and bottom edge or kept
    // ground; right and below lie kept ground or slots still open.
    std::set<int16_t> lefts = {info.plainEdge};
    std::set<int16_t> tops = {info.plainEdge};
    for (const RandomBlock& block : blocks) {
        if (block.magic != kUsableBlockMagic) continue;
        lefts.insert(block.edges[kEdgeRight]);
        tops.insert(block.edges[kEdgeBottom]);
    }
    // Stricter than the check of pairs above: the block found must also end plain on its right and
    // bottom, so it can stand beside kept ground on those sides.
    for (int16_t left : lefts) {
        for (int16_t top : tops) {
            if (!HasBlock(blocks, left, top, &info.plainEdge, &info.plainEdge)) {
                errors.push_back(set + ": no block with left edge " + std::to_string(left) + " and top edge " +
                                 std::to_string(top) + " ends in plain edges, as a template slot may need");
            }
        }
    }
    for (size_t n = 0; n < blocks.size(); ++n) {
        if (blocks[n].magic != kUsableBlockMagic) continue;
        for (uint32_t code : blocks[n].pieces) {
            for (int8_t kind : info.kinds) {
                // A negative kind is an empty place in the list.
                if (kind < 0) continue;
                const uint32_t read = SubstituteRandomPieceCode(code, kind);
                // A code may exist as written and still fail here, because the substituted code is
                // what must name a piece.
                if (table.PieceIndex(CodeText(read)) < 0) {
                    errors.push_back(set + std::to_string(n) + ": piece " + CodeText(code) + " reads as " +
                                     CodeText(read) + " on terrain kind " + std::to_string(kind) +
                                     ", which is no terrain piece");
                }
            }
        }
    }
    return errors.size() == before;
}

// Writes the lists at the offsets above. The in-use byte is what tells a real slot (0, 0) from an
// entry that was never written, as both hold zeros. Slots past kTemplateSlotCount are dropped
// without a message, so WriteTemplates checks the counts first.
std::vector<uint8_t> EncodeTemplateSlots(const std::vector<TemplateSlot>& fills,
                                         const std::vector<TemplateSlot>& borders) {
    std::vector<uint8_t> bytes(kTemplateSlotsSize, 0);
    for (size_t i = 0; i < std::min(fills.size(), kTemplateSlotCount); ++i) {
        StoreI16(bytes.data() + 4 * i, fills[i].column);
        StoreI16(bytes.data() + 4 * i + 2, fills[i].row);
        bytes[kFillInUseAt + i] = 1;
    }
    for (size_t i = 0; i < std::min(borders.size(), kTemplateSlotCount); ++i) {
        StoreI16(bytes.data() + kBorderSlotsAt + 4 * i, borders[i].column);
        StoreI16(bytes.data() + kBorderSlotsAt + 4 * i + 2, borders[i].row);
        std::memcpy(bytes.data() + kEdgeFlagsAt + 4 * i, borders[i].edgeFlags.data(), 4);
        bytes[kBorderInUseAt + i] = 1;
    }
    return bytes;
}

// Splits the grid row by row: each 'f' becomes a fill slot, and another position becomes a border
// only if it touches one. Rows may differ in length here, as every lookup tests the row it reads.
void TemplateSlotsOf(const std::vector<std::string>& grid, std::vector<TemplateSlot>& fills,
                     std::vector<TemplateSlot>& borders) {
    fills.clear();
    borders.clear();
    const int32_t rows = static_cast<int32_t>(grid.size());
    auto isFill = [&](int32_t c, int32_t r) {
        return r >= 0 && r < rows && c >= 0 && c < static_cast<int32_t>(grid[static_cast<size_t>(r)].size()) &&
               grid[static_cast<size_t>(r)][static_cast<size_t>(c)] == 'f';
    };
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < static_cast<int32_t>(grid[static_cast<size_t>(r)].size()); ++c) {
            TemplateSlot slot;
            slot.column = static_cast<int16_t>(c);
            slot.row = static_cast<int16_t>(r);
            if (isFill(c, r)) {
                fills.push_back(slot);
                continue;
            }
            // The flags tell on which sides a fill slot lies: top, right, bottom, left. In the row
            // ".f." the first position gets {0, 1, 0, 0} and the last {0, 0, 0, 1}. Diagonal
            // neighbours don't count.
            slot.edgeFlags = {static_cast<uint8_t>(isFill(c, r - 1)), static_cast<uint8_t>(isFill(c + 1, r)),
                              static_cast<uint8_t>(isFill(c, r + 1)), static_cast<uint8_t>(isFill(c - 1, r))};
            if (slot.edgeFlags != std::array<uint8_t, 4>{}) borders.push_back(slot);
        }
    }
}

// Writes the blocks of every set and then the templates. Each source must name a known set by its
// prefix, and no two sources the same one.
bool WriteRandomData(ContentBuild& build, const TerrainTable& table, const std::vector<TerrainPiece>& records,
                     const GameDataRecords& types, std::set<int16_t>& pictured) {
    ArchiveBuilder& archive = build.Archives().Declare(kRandomDataArchive);
    std::vector<std::string> errors;
    std::set<std::string> seen;
    for (const char* path : kRandomBlockSources) {
        std::string text;
        if (!build.ReadSource(path, text)) return false;
        RandomBlockSetSource source;
        if (!ParseRandomBlockSet(text, path, source, errors)) continue;
        const auto info = std::find_if(kRandomBlockSets.begin(), kRandomBlockSets.end(),
                                       [&](const RandomBlockSetInfo& i) { return source.prefix == i.prefix; });
        // The unknown prefix is tested first, so only known sets enter seen and its size can be
        // compared with the number of sets below.
        if (info == kRandomBlockSets.end() || !seen.insert(source.prefix).second) {
            errors.push_back(std::string(path) + ": set " + source.prefix + " is no block set or is given twice");
            continue;
        }
        std::vector<RandomBlock> blocks;
        if (!ExpandRandomBlockSet(table, *info, source, blocks, errors) ||
            !CheckRandomBlockSet(table, *info, blocks, errors)) {
            continue;
        }
        // Every number gets an entry, those of unused blocks too, so the names run without gaps
        // from 0.
        for (size_t n = 0; n < blocks.size(); ++n) {
            for (uint32_t code : blocks[n].pieces) {
                for (int8_t kind : info->kinds) {
                    // One code can stand for a different piece on each kind, so each reading is
                    // collected by itself.
                    const int32_t index = kind < 0 ? -1 : table.PieceIndex(CodeText(SubstituteRandomPieceCode(code, kind)));
                    if (index >= 0) pictured.insert(static_cast<int16_t>(index));
                }
            }
            const std::string name = source.prefix + std::to_string(n) + ".GOM";
            archive.AddEntry(name, "random\\" + name, EncodeRandomBlock(blocks[n]), 0, true, false);
        }
    }
    // Reported only when nothing else went wrong, because a source that failed to parse also
    // leaves its set out of seen and has its own message.
    if (seen.size() != kRandomBlockSets.size() && errors.empty()) errors.push_back("a block set has no source");
    // Added whether or not a block or template names this piece, since it comes in only when a
    // sand map is built.
    if (const int32_t sand = table.PieceIndex(kSandFillPiece); sand >= 0) pictured.insert(static_cast<int16_t>(sand));
    if (!errors.empty()) {
        build.Fail(errors);
        return false;
    }
    // The templates are reached only when all block sets passed, so their messages never mix with
    // those of the blocks.
    return WriteTemplates(build, archive, table, records, types, pictured);
}
