/*
 * Builds a random map in gMap from blocks whose edge codes match those of their neighbours.
 * GenerateRandomMap resets the last run's results, opens the archive, stores the settings and
 * hands over to the block method or the template method. Both choose and load a block set, draw
 * blocks into gBlockGrid and gBlockNumbers until the edges fit, and then lay the pieces before the
 * features. A dead end discards the attempt and starts the grid again, up to a limit. The order
 * and number of dice rolls are part of the result: one roll more or less gives another map for the
 * same seed.
 */
#include "scenario/RandomMapGenerator.h"

#include "engine/archive/ArchiveManager.h"
#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "engine/gfx/GraphicsDevice.h"
#include "map/Map.h"
#include "rules/SideRecord.h"
#include "scenario/EventSystemRecords.h"
#include "scenario/RandomMapBlocks.h"
#include "scenario/RandomMapDice.h"
#include "scenario/RandomMapTemplate.h"
#include "scenario/ScenarioFile.h"
#include "scenario/SessionHooks.h"
#include "world/ObjectManager.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// GenerateRandomMap sets this to zero, the two methods only add to it, so direct calls to them
// keep counting up.
int32_t gRandomMapRestarts = 0;
GAME_STATE(gRandomMapRestarts);

namespace {

constexpr int32_t kWaitCursor = 5;
constexpr int32_t kTerrainSand = 4;
constexpr int32_t kTerrainDirt = 6;
// Edge code a template's border slots show to the blocks beside them on sand; other terrains use
// the dirt code or 0.
constexpr int16_t kSandBorderEdge = 5;
constexpr int16_t kDirtBorderEdge = 2;
// Template numbers looked for under one kind; the archive holds a handful.
constexpr int32_t kMaxTemplateNumbers = 1000;
// A template scenario of the largest map stays far below this.
constexpr int32_t kMaxTemplateSize = 64 * 1024 * 1024;
constexpr size_t kChunkHeadSize = 8;
// Base pieces a sand map's template replaces with plain sand.
constexpr int16_t kSandReplacedFirst = 25;
// Both ends of the range are replaced.
constexpr int16_t kSandReplacedLast = 44;
constexpr int16_t kSandReplacedExtra = 555;

// Packs the first character into the lowest byte, so "TSX0" becomes 0x30585354. The casts to
// uint8_t stop a negative char from spreading into the higher bytes, and the array type admits
// only four-character literals.
constexpr uint32_t PieceCode(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[3])) << 24;
}

bool TagIs(const void* tag, const char* name) { return std::memcmp(tag, name, 4) == 0; }

// The flag is separate from the bytes because an empty entry counts as found. A missing entry, one
// above the maximum and a short read all give no bytes and false.
std::vector<uint8_t> ReadWholeEntry(const char* name, int32_t maximum, bool* found) {
    std::vector<uint8_t> bytes;
    *found = false;
    if (gArchives == nullptr) return bytes;
    const int32_t handle = gArchives->OpenEntry(kRandomDataArchive, name);
    if (handle < 0) return bytes;
    const int32_t size = gArchives->GetEntrySize(handle);
    // The limit is tested before the buffer is sized, so a wrong length in the archive cannot
    // cause a huge allocation.
    if (size >= 0 && size <= maximum) {
        bytes.resize(static_cast<size_t>(size));
        *found = size == 0 || gArchives->ReadEntry(handle, bytes.data(), size) == size;
        if (!*found) bytes.clear();
    }
    gArchives->CloseEntry(handle);
    return bytes;
}

// One draw for a grid position: a block of the set, redrawn while it is in the rejection list or
// not usable; -1 once the position's draws are spent.
int32_t DrawBlock(const RandomMapBlocks& blocks, const std::vector<int32_t>& rejected, int32_t& draws) {
    // The caller owns the counter, so the budget covers all calls for one position; draws that hit
    // rejected or unusable blocks use it up too.
    while (draws < kMaxDrawsPerPosition) {
        ++draws;
        // The bonus of -1 turns the die into a block number: with 12 blocks the die gives 1 to 12
        // and b is 0 to 11.
        const int32_t b = RollMapDice(1, gBlockCount, -1);
        if (std::find(rejected.begin(), rejected.end(), b) != rejected.end()) continue;
        if (blocks.Header(b).magic != kUsableBlockMagic) continue;
        return b;
    }
    return -1;
}

// Resets the full 11 x 11 grid, whatever size is in use. The stored block data is not touched.
void ClearGrid() {
    for (auto& column : gBlockGrid) std::fill(std::begin(column), std::end(column), GomBlockHeader{});
    for (auto& column : gBlockNumbers) std::fill(std::begin(column), std::end(column), 0);
}

// Fills the whole grid row by row; false when this attempt must start again.
bool FillBlockGrid(const RandomMapBlocks& blocks, int32_t gridSize) {
    ClearGrid();
    int32_t draws = 0;
    // The corner block has no neighbour to match, so any usable block will do; the loop below
    // therefore begins at column 1 in row 0.
    const int32_t first = DrawBlock(blocks, {}, draws);
    if (first < 0) return false;
    blocks.StoreInGrid(first, 0, 0);
    std::vector<int32_t> rejected;
    for (int32_t row = 0; row < gridSize; ++row) {
        for (int32_t column = row == 0 ? 1 : 0; column < gridSize; ++column) {
            rejected.clear();
            draws = 0;
            for (;;) {
                // The list holds no duplicates, since DrawBlock skips what is in it. Once it is as
                // long as the set, every block has been tried here. Unusable blocks never enter
                // it, so a set containing some ends through the spent draws instead.
                if (static_cast<int32_t>(rejected.size()) >= gBlockCount) return false;
                const int32_t b = DrawBlock(blocks, rejected, draws);
                if (b < 0) return false;
                const GomBlockHeader& header = blocks.Header(b);
                // Going row by row, only the left and upper neighbours are placed yet. The edges
                // must be equal; the open code gets no special treatment in this method.
                const bool fits = (column == 0 || header.left == gBlockGrid[column - 1][row].right) &&
                                  (row == 0 || header.top == gBlockGrid[column][row - 1].bottom);
                if (fits) {
                    blocks.StoreInGrid(b, column, row);
                    break;
                }
                if (static_cast<int32_t>(rejected.size()) >= kMaxBlockRejections) return false;
                rejected.push_back(b);
            }
        }
    }
    return true;
}

// Only the neighbour's edge can be open: (14, 3) fits, while (3, 14) does not.
bool EdgeFits(int16_t neighbour, int16_t own) { return neighbour == kOpenEdge || neighbour == own; }

// Edges of every grid position open, the border slots fixed; then the fill slots in order.
// False when this attempt must start again.
bool FillTemplateSlots(const RandomMapBlocks& blocks, const TemplateSlots& slots, int32_t gridSize, int32_t terrain) {
    const int16_t border = terrain == kTerrainSand ? kSandBorderEdge : terrain == kTerrainDirt ? kDirtBorderEdge : 0;
    // Opening every edge also wipes out the blocks of a failed attempt. It has to come before the
    // border pass, which it would otherwise overwrite.
    for (int32_t c = 0; c < gridSize; ++c) {
        for (int32_t r = 0; r < gridSize; ++r) {
            GomBlockHeader& cell = gBlockGrid[c][r];
            cell.top = cell.right = cell.bottom = cell.left = kOpenEdge;
        }
    }
    for (const GridSlot& slot : slots.border) {
        // Slots not in use may hold anything; only those inside the grid can take an edge.
        if (slot.column < 0 || slot.row < 0 || slot.column >= gridSize || slot.row >= gridSize) continue;
        GomBlockHeader& cell = gBlockGrid[slot.column][slot.row];
        cell.top = cell.right = cell.bottom = cell.left = border;
    }
    std::vector<int32_t> rejected;
    // The loop stops at the first slot not in use, so used slots must stand at the front. Their
    // positions index the grid unchecked; the caller has tested them with TemplateSlotsInGrid.
    for (int i = 0; i < kTemplateSlotCount && slots.fillInUse[i] != 0; ++i) {
        const int32_t c = slots.fill[i].column;
        const int32_t r = slots.fill[i].row;
        rejected.clear();
        int32_t draws = 0;
        for (;;) {
            const int32_t b = DrawBlock(blocks, rejected, draws);
            if (b < 0) return false;
            const GomBlockHeader& h = blocks.Header(b);
            // Slots may be filled in any order, so all four sides are tested. A neighbour still to
            // be filled is open and accepts anything; once stored, its own edges bind the slots
            // after it. Sides beyond the grid are skipped.
            const bool fits = (c == 0 || EdgeFits(gBlockGrid[c - 1][r].right, h.left)) &&
                              (c == gridSize - 1 || EdgeFits(gBlockGrid[c + 1][r].left, h.right)) &&
                              (r == 0 || EdgeFits(gBlockGrid[c][r - 1].bottom, h.top)) &&
                              (r == gridSize - 1 || EdgeFits(gBlockGrid[c][r + 1].top, h.bottom));
            if (fits) {
                blocks.StoreInGrid(b, c, r);
                break;
            }
            rejected.push_back(b);
            // The 201st misfit gives up the attempt. A smaller set cannot get that far and ends
            // when its 2000 draws are spent.
            if (static_cast<int32_t>(rejected.size()) > kMaxSlotRejections) return false;
        }
    }
    return true;
}

// The template's map, buildings, features and types applied, the sides kept as they were.
int32_t ApplyTemplate(Map& map, const std::vector<uint8_t>& bytes, int16_t turns) {
    std::vector<ChunkSpan> chunks;
    if (!SplitScenarioChunks(map, bytes.data(), bytes.size(), chunks)) return kTemplateDamaged;
    std::erase_if(chunks, [&map](const ChunkSpan& chunk) { return !IsMapChunk(map, chunk); });
    // Every chunk is checked before the first is applied, so a damaged template never leaves half
    // of its chunks in the map.
    for (const ChunkSpan& chunk : chunks) {
        if (!map.IsValidScenarioChunk(chunk.tag, chunk.body, chunk.size)) return kTemplateDamaged;
    }
    // Whatever the chunks write into the side records is undone by copying these back afterwards.
    SideRecord kept[kSideCount];
    std::copy(std::begin(gSides), std::end(gSides), std::begin(kept));
    for (const ChunkSpan& chunk : chunks) {
        // Only these three kinds take the turn; the rest are applied with 0 turns.
        const bool turned = TagIs(chunk.tag, "MAPH") || TagIs(chunk.tag, "BLDH") || TagIs(chunk.tag, "FTRH");
        const bool objects = TagIs(chunk.tag, "BLDH") || TagIs(chunk.tag, "FTRH");
        (void)map.ApplyScenarioChunk(chunk.tag, chunk.body, chunk.size, turned ? turns : 0, objects);
    }
    std::copy(std::begin(kept), std::end(kept), std::begin(gSides));
    return 1;
}

// Both methods call this last, when pieces and features are in place. Without an object manager it
// does nothing.
void Reoccupy() {
    if (gObjects != nullptr) gObjects->ReoccupyAllCells();
}

// Opens "RandomData.xcr" for one generation and closes it after, unless it was open before.
class RandomDataScope {
public:
    RandomDataScope() {
        if (gArchives == nullptr) return;
        if (gArchives->OpenArchive(kRandomDataArchive, false, false) >= 0) {
            mOpened = true;
            mReady = true;
        } else {
            // An archive someone else opened is usable too, but mOpened stays false so that the
            // destructor leaves it open.
            mReady = gArchives->GetLastError() == kArchiveErrorAlreadyOpen;
        }
    }
    ~RandomDataScope() {
        if (mOpened) (void)gArchives->CloseArchive(kRandomDataArchive);
    }
    // A copy would close the archive a second time.
    RandomDataScope(const RandomDataScope&) = delete;
    RandomDataScope& operator=(const RandomDataScope&) = delete;
    bool Ready() const { return mReady; }

private:
    bool mOpened = false;
    bool mReady = false;
};

}  // namespace

bool GenerateBlockMap(int32_t terrain) {
    if (gMap == nullptr) return false;
    RandomMapBlocks blocks;
    // The grid can reach past the map: 64 gives 3 blocks (90 tiles), 192 gives 7 (210) and 256
    // gives 9 (270).
    const int32_t gridSize = BlockGridSizeFor(gRandomMapSize);
    bool filled = false;
    // One first attempt plus 50 restarts, 51 in all.
    for (int32_t attempt = 0; attempt <= kMaxGenerationRestarts && !filled; ++attempt) {
        if (attempt > 0) ++gRandomMapRestarts;
        if (!SelectBlockSet(terrain)) return false;
        // Loading reads the set just selected, so it must follow the selection. Later attempts
        // select the same terrain again and can reuse the blocks.
        if (attempt == 0) blocks.Load();
        // A set without one usable block would never yield a first block.
        if (!blocks.AnyUsable()) return false;
        gBlockGridSize = gridSize;
        filled = FillBlockGrid(blocks, gridSize);
    }
    // Nothing has been written to the map up to here, so a failed fill leaves it as it was.
    if (!filled) return false;
    Map& map = *gMap;
    for (int32_t c = 0; c < gridSize; ++c) {
        for (int32_t r = 0; r < gridSize; ++r) {
            (void)PlaceBlockPieces(map, gBlockGrid[c][r], terrain, kBlockTilesEach * c, kBlockTilesEach * r);
        }
    }
    // The ground of the whole grid is laid before any feature. Block (2, 1) starts at tile (60,
    // 30), which is pixel (1920, 720).
    for (int32_t c = 0; c < gridSize; ++c) {
        for (int32_t r = 0; r < gridSize; ++r) {
            PlaceBlockFeatures(map, blocks.Bytes(gBlockNumbers[c][r]), c, r, kGomPixelWidth * c,
                               kGomPixelHeight * r, terrain);
        }
    }
    Reoccupy();
    return true;
}

// Unlike the block method, this changes the map early: failures after the template is applied
// return with its size and contents in place.
int32_t GenerateTemplateMap(int32_t terrain, int32_t templateKind) {
    if (gMap == nullptr || gArchives == nullptr) return 0;
    Map& map = *gMap;
    // Every size other than 192 uses the second name.
    const char* prefix = gRandomMapSize == 192 ? "Large" : "XLarge";
    std::vector<std::string> names;
    for (int32_t i = 0; i < kMaxTemplateNumbers; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "%s%d%d.SCN", prefix, templateKind, i);
        // Templates must be numbered from 0 without a gap, as the first missing number ends the
        // search. Kind 2 at size 192 starts with "Large20.SCN".
        if (!gArchives->HasEntry(kRandomDataArchive, name)) break;
        names.emplace_back(name);
    }
    if (names.empty()) return 0;
    const int32_t pick = RollMapDice(1, static_cast<int32_t>(names.size()), -1);
    const std::string& chosen = names[static_cast<size_t>(std::clamp<int32_t>(pick, 0, names.size() - 1))];
    const std::string base = chosen.substr(0, chosen.find('.'));
    if (base.empty()) return 0;

    // The template is read from memory through the map's own chunk readers: no temporary file.
    bool found = false;
    const std::vector<uint8_t> scenario = ReadWholeEntry(chosen.c_str(), kMaxTemplateSize, &found);
    if (!found) return kTemplateNotOpened;
    // The length is tested first because the tag test and the decoding read the header bytes
    // unchecked.
    if (scenario.size() < static_cast<size_t>(kScenarioHeaderSize) || !TagIs(scenario.data(), "SCNH")) {
        return kTemplateBadHeader;
    }
    const ScenarioHeader header = ScenarioHeader::Decode(scenario.data());
    if (map.SetSizeFromHeader(scenario.data(), kScenarioHeaderSize) < 0) return kTemplateBadHeader;
    gGameMapWidth = static_cast<int16_t>(header.width);

    // Gives 0 to 3 turns. The same number must be used for the template, its slots and the offsets
    // below.
    const int16_t turns = static_cast<int16_t>(RollMapDice(1, 4, -1));
    const int32_t applied = ApplyTemplate(map, scenario, turns);
    if (applied != 1) return applied;

    const std::vector<uint8_t> slotBytes = ReadWholeEntry((base + ".wrm").c_str(), kTemplateSlotsSize * 2, &found);
    TemplateSlots slots;
    if (!found || !DecodeTemplateSlots(slotBytes.data(), slotBytes.size(), slots)) return 0;

    if (!SelectBlockSet(terrain)) return 0;
    RandomMapBlocks blocks;
    blocks.Load();
    if (!blocks.AnyUsable()) return 0;
    // Taken from the template's own width, now set in the map, and not from the requested size.
    const int32_t gridSize = BlockGridSizeFor(map.WidthInTiles());
    gBlockGridSize = gridSize;
    for (int16_t t = 0; t < turns; ++t) TurnTemplateSlots(slots, gridSize);
    // A stray value in the record, or a larger template's record, would place blocks outside the grid.
    if (!TemplateSlotsInGrid(slots, gridSize)) return 0;
    SortFillSlots(slots);

    // Clearing once is enough: each attempt reopens the edges itself, and every used slot is
    // overwritten before it is read for placing.
    ClearGrid();
    bool filled = false;
    for (int32_t attempt = 0; attempt <= kMaxGenerationRestarts && !filled; ++attempt) {
        if (attempt > 0) ++gRandomMapRestarts;
        filled = FillTemplateSlots(blocks, slots, gridSize, terrain);
    }
    if (!filled) return 0;

    // Some turns shift the blocks back by one piece, 10 tiles or 320 x 240 pixels. With 2 turns,
    // slot (1, 2) lands at tile (20, 50), and its features are offset by (640, 1200) pixels, the
    // same spot.
    const int32_t dx = turns == 1 || turns == 2 ? 1 : 0;
    const int32_t dy = turns == 2 || turns == 3 ? 1 : 0;
    for (int i = 0; i < kTemplateSlotCount && slots.fillInUse[i] != 0; ++i) {
        const int32_t c = slots.fill[i].column;
        const int32_t r = slots.fill[i].row;
        (void)PlaceBlockPieces(map, gBlockGrid[c][r], terrain, (3 * c - dx) * 10, (3 * r - dy) * 10);
    }
    // Runs after the blocks are laid, so matching pieces they brought are replaced as well. If the
    // sand piece is not found, the loop does not run.
    if (terrain == kTerrainSand) {
        const int16_t sand = map.FindPieceByCode(PieceCode("TSX0"));
        for (int32_t x = 0; x < map.WidthInTiles() && sand >= 0; x += 10) {
            for (int32_t y = 0; y < map.HeightInTiles(); y += 10) {
                const int16_t piece = map.BasePieceAt(x, y);
                if ((piece >= kSandReplacedFirst && piece <= kSandReplacedLast) || piece == kSandReplacedExtra) {
                    (void)map.PlacePiece(x, y, sand);
                }
            }
        }
    }
    for (int i = 0; i < kTemplateSlotCount && slots.fillInUse[i] != 0; ++i) {
        const int32_t c = slots.fill[i].column;
        const int32_t r = slots.fill[i].row;
        PlaceBlockFeatures(map, blocks.Bytes(gBlockNumbers[c][r]), c, r, kGomPixelWidth * c - 320 * dx,
                           kGomPixelHeight * r - 240 * dy, terrain);
    }
    Reoccupy();
    // Kept only on success, in turned and sorted form.
    gTemplateSlotsInUse = slots;
    return 1;
}

bool GenerateRandomMap(int32_t /*playerCount*/, int32_t terrain, int32_t size, int32_t templateKind, int32_t density,
                       int32_t option, int32_t withoutDialog) {
    // SelectBlockSet keeps the previous set for terrain kinds above 6. Emptying it here makes such
    // a kind fail instead of reusing the blocks of an earlier map.
    gBlockPrefix[0] = '\0';
    gBlockCount = 0;
    gRandomMapRestarts = 0;
    gGeneratedFeatures.clear();
    RandomDataScope archive;
    SessionHooks& hooks = GetSessionHooks();
    hooks.SetCursorShape(kWaitCursor);
    if (withoutDialog == 0) {
        gRandomMapProgress = 1;
        hooks.OpenDialog(kRandomMapProgressDialog);
        // Presents a frame before the long work starts, so the panel is visible during it.
        if (gGraphics != nullptr) {
            gGraphics->SetScreenHold(false);
            gGraphics->PresentFrame(true, true, true, true);
        }
    }
    // Must precede the methods, which read the size from here. The settings are stored even if the
    // archive could not be opened.
    gRandomMapSize = size;
    gRandomMapDensity = density;
    gRandomMapOption = option;
    gRandomMapTemplate = templateKind;
    bool generated = false;
    if (archive.Ready()) {
        // The template method's error codes are nonzero, so only a result of exactly 1 counts as
        // success.
        generated = templateKind == 0 ? GenerateBlockMap(terrain) : GenerateTemplateMap(terrain, templateKind) == 1;
    }
    // Done on failure too, and after the template method has put the old side records back.
    for (SideRecord& side : gSides) side.chooseStart = 1;
    return generated;
}
