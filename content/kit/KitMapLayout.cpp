#include "content/kit/KitMapLayout.h"

#include "content/kit/TerrainField.h"
#include "content/kit/TerrainNoise.h"
#include "engine/core/FourCharCode.h"
#include "rules/TypeCodeTables.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

constexpr int32_t kTreeChancePerDensity = 8;   // percent of the open tiles per density step
// Around a placed object no tree grows: a building's widest footprint (4 x 4, hanging down from
// the top middle) and a ring of one cell, which keeps its doors and the walkers beside it clear.
constexpr int32_t kBuildingClearLeft = 3;
constexpr int32_t kBuildingClearRight = 3;
constexpr int32_t kBuildingClearUp = 1;
constexpr int32_t kBuildingClearDown = 5;
constexpr int32_t kObjectClear = 1;

using Corners = std::array<int8_t, 4>;   // NW, NE, SW, SE: the order of CornerMaterials

// The transition that joins each arrangement of two materials, the first in load order.
std::map<Corners, int16_t> TransitionPieces(const TerrainTable& table) {
    std::map<Corners, int16_t> pieces;
    for (const TerrainPieceDesign& design : table.pieces) {
        if (design.overlay || design.layout != 0) continue;
        const std::vector<int8_t> corners = CornerMaterials(design);
        const Corners key{corners[0], corners[1], corners[2], corners[3]};
        if (key[0] == key[1] && key[1] == key[2] && key[2] == key[3]) continue;
        pieces.emplace(key, design.index);
    }
    return pieces;
}

// One of a material's base pieces, picked by the block, so a wide field does not repeat block by
// block.
int16_t BasePiece(const TerrainMaterial& material, int32_t bx, int32_t by, uint32_t seed) {
    const uint32_t n = static_cast<uint32_t>(material.basePieces.size());
    return material.basePieces[TerrainHash(static_cast<uint32_t>(bx), static_cast<uint32_t>(by), seed) % n];
}

MapBlock BlockOf(const TerrainPiece& piece, int16_t index, uint8_t quadrant) {
    MapBlock block;
    block.piece = index;
    block.quadrant = quadrant;
    block.animated = piece.animated;
    block.frame = 0;
    block.frameCount = piece.frameCount;
    block.reserved = 0;
    block.layout = piece.layout;
    block.nextFrameTime = 0;
    return block;
}

std::string MaterialNames(const TerrainTable& table, const Corners& corners) {
    std::string names;
    for (int8_t m : corners) {
        const std::string& name = table.materials[m].name;
        if (names.find(name) == std::string::npos) names += (names.empty() ? "" : " and ") + name;
    }
    return names;
}

bool IsFeatureCode(uint32_t code) {
    return std::find(kFeatureCodes.begin(), kFeatureCodes.end(), code) != kFeatureCodes.end();
}

void PlaceTrees(const KitMapSource& source, const std::vector<TerrainPiece>& pieces, KitMapLayout& layout,
                uint32_t seed) {
    std::vector<uint32_t> codes;
    for (const std::string& tree : source.trees) codes.push_back(MakeFourCharCode(tree.c_str()));
    if (codes.empty()) return;
    std::vector<uint8_t> planted(static_cast<size_t>(layout.width) * layout.height, 0);
    std::vector<uint8_t> cleared(planted.size(), 0);
    for (const KitMapObject& object : source.objects) {
        const bool building = object.kind == KitObjectKind::kBuilding;
        const int32_t left = building ? kBuildingClearLeft : kObjectClear;
        const int32_t right = building ? kBuildingClearRight : kObjectClear;
        const int32_t up = building ? kBuildingClearUp : kObjectClear;
        const int32_t down = building ? kBuildingClearDown : kObjectClear;
        for (int32_t y = std::max(0, object.tileY - up); y <= std::min(layout.height - 1, object.tileY + down); ++y) {
            for (int32_t x = std::max(0, object.tileX - left); x <= std::min(layout.width - 1, object.tileX + right);
                 ++x) {
                cleared[static_cast<size_t>(y) * layout.width + x] = 1;
            }
        }
    }
    auto hasTree = [&](int32_t x, int32_t y) {
        return x >= 0 && y >= 0 && x < layout.width && planted[static_cast<size_t>(y) * layout.width + x] != 0;
    };
    for (int32_t y = 1; y < layout.height - 1; ++y) {
        for (int32_t x = 1; x < layout.width - 1; ++x) {
            const char density = source.forest[y / kBlockTiles][x / kBlockTiles];
            if (density == '.' || cleared[static_cast<size_t>(y) * layout.width + x] != 0) continue;
            const uint32_t h = TerrainHash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed);
            if (static_cast<int32_t>(h % 100) >= (density - '0') * kTreeChancePerDensity) continue;
            // No tree right beside or above another keeps every trunk in sight and the woods passable.
            if (hasTree(x - 1, y) || hasTree(x, y - 1)) continue;
            // Trees stand on level grass, and not at its edge.
            const PieceCell here = KitMapCellAt(layout, pieces, x, y);
            bool open = true;
            for (int32_t dy = -1; dy <= 1 && open; ++dy) {
                for (int32_t dx = -1; dx <= 1 && open; ++dx) {
                    const PieceCell cell = KitMapCellAt(layout, pieces, x + dx, y + dy);
                    open = cell.groundType == kTreeGroundType && cell.height == here.height;
                }
            }
            if (!open) continue;
            planted[static_cast<size_t>(y) * layout.width + x] = 1;
            layout.trees.push_back(KitMapTree{codes[(h >> 8) % codes.size()], x, y});
        }
    }
}

}  // namespace

PieceCell KitMapCellAt(const KitMapLayout& layout, const std::vector<TerrainPiece>& pieces, int32_t x, int32_t y) {
    const int32_t bx = x / kBlockTiles;
    const int32_t by = y / kBlockTiles;
    if (x < 0 || y < 0 || bx >= layout.columns || by >= layout.rows) return PieceCell{};
    auto cellOf = [&](const MapBlock& block) {
        const int32_t cx = x % kBlockTiles + ((block.quadrant & 1) ? kBlockTiles : 0);
        const int32_t cy = y % kBlockTiles + ((block.quadrant & 2) ? kBlockTiles : 0);
        return pieces[block.piece].Cell(cx, cy);
    };
    const MapBlock& over = layout.OverlayAt(bx, by);
    if (over.piece >= 0) {
        const PieceCell cell = cellOf(over);
        if (cell.groundType != kTransparentGroundType) return cell;
    }
    return cellOf(layout.BaseAt(bx, by));
}

bool LayOutKitMap(const TerrainTable& table, const std::vector<TerrainPiece>& pieces, const KitMapSource& source,
                  KitMapLayout& layout, std::vector<std::string>& errors) {
    const size_t before = errors.size();
    layout = KitMapLayout{};
    layout.width = source.width;
    layout.height = source.height;
    layout.columns = source.Columns();
    layout.rows = source.Rows();
    MapBlock none;
    none.piece = -1;
    layout.base.assign(static_cast<size_t>(layout.columns) * layout.rows, MapBlock{});
    layout.overlay.assign(layout.base.size(), none);
    const uint32_t seed = TerrainHash(static_cast<uint32_t>(source.width), static_cast<uint32_t>(source.height),
                                      static_cast<uint32_t>(source.title.size()));

    auto cornerAt = [&](int32_t cx, int32_t cy) -> int8_t {
        return static_cast<int8_t>(table.MaterialByLetter(source.corners[cy][cx]));
    };
    for (int32_t cy = 0; cy <= layout.rows; ++cy) {
        for (int32_t cx = 0; cx <= layout.columns; ++cx) {
            if (cornerAt(cx, cy) < 0) {
                errors.push_back(source.sourceName + ": corner (" + std::to_string(cx) + ", " + std::to_string(cy) +
                                 ") '" + source.corners[cy][cx] + "' is no material letter");
            }
        }
    }
    if (errors.size() != before) return false;

    const std::map<Corners, int16_t> transitions = TransitionPieces(table);
    for (int32_t by = 0; by < layout.rows; ++by) {
        for (int32_t bx = 0; bx < layout.columns; ++bx) {
            const Corners corners{cornerAt(bx, by), cornerAt(bx + 1, by), cornerAt(bx, by + 1),
                                  cornerAt(bx + 1, by + 1)};
            int16_t index = -1;
            if (corners[0] == corners[1] && corners[1] == corners[2] && corners[2] == corners[3]) {
                index = BasePiece(table.materials[corners[0]], bx, by, seed);
            } else if (const auto found = transitions.find(corners); found != transitions.end()) {
                index = found->second;
            } else {
                errors.push_back(source.sourceName + ": block (" + std::to_string(bx) + ", " + std::to_string(by) +
                                 "): no piece joins " + MaterialNames(table, corners) + " with these corners");
                continue;
            }
            layout.base[static_cast<size_t>(by) * layout.columns + bx] = BlockOf(pieces[index], index, 0);
        }
    }

    std::vector<uint8_t> placed[2] = {std::vector<uint8_t>(layout.base.size(), 0),
                                      std::vector<uint8_t>(layout.base.size(), 0)};
    for (const KitMapPlacement& placement : source.placements) {
        const std::string where = source.sourceName + " line " + std::to_string(placement.line) + ": ";
        const int32_t index = table.PieceIndex(placement.code);
        if (index < 0 || table.pieces[index].overlay != placement.overlay) {
            errors.push_back(where + placement.code + " is no " + (placement.overlay ? "overlay" : "base") + " piece");
            continue;
        }
        const TerrainPieceDesign& design = table.pieces[index];
        const int32_t wide = LayoutBlocksWide(design.layout);
        const int32_t high = LayoutBlocksHigh(design.layout);
        if (placement.blockX + wide > layout.columns || placement.blockY + high > layout.rows) {
            errors.push_back(where + placement.code + " reaches past the map's blocks");
            continue;
        }
        if (!placement.overlay) {
            const std::vector<int8_t> wanted = CornerMaterials(design);
            bool fits = true;
            for (int32_t cy = 0; cy <= high; ++cy) {
                for (int32_t cx = 0; cx <= wide; ++cx) {
                    fits = fits && cornerAt(placement.blockX + cx, placement.blockY + cy) == wanted[cy * (wide + 1) + cx];
                }
            }
            if (!fits) {
                errors.push_back(where + placement.code + " does not match the corners of the blocks it covers");
                continue;
            }
        }
        std::vector<MapBlock>& blocks = placement.overlay ? layout.overlay : layout.base;
        for (int32_t dy = 0; dy < high; ++dy) {
            for (int32_t dx = 0; dx < wide; ++dx) {
                const size_t at = static_cast<size_t>(placement.blockY + dy) * layout.columns + placement.blockX + dx;
                if (placed[placement.overlay ? 1 : 0][at] != 0) {
                    errors.push_back(where + placement.code + " covers a block placed before");
                }
                placed[placement.overlay ? 1 : 0][at] = 1;
                blocks[at] = BlockOf(pieces[index], static_cast<int16_t>(index), static_cast<uint8_t>(dy * 2 + dx));
            }
        }
    }

    for (const std::string& tree : source.trees) {
        if (tree.size() != 4 || !IsFeatureCode(MakeFourCharCode(tree.c_str()))) {
            errors.push_back(source.sourceName + ": tree " + tree + " is no feature code of the game");
        }
    }
    if (errors.size() != before) return false;
    PlaceTrees(source, pieces, layout, seed);
    return true;
}
