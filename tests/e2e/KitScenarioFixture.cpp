/*
 * Builds scenario bytes for a test and measures how much of a frame looks like the kit's panel
 * picture. The scenario goes from source text to a parsed map, through the caller's edit, then is
 * laid out with the terrain table and pieces and encoded with the unit, building and feature
 * records. Nothing is written to disk here; the caller stores the bytes. The panel check stands
 * apart and draws its own reference picture.
 */
#include "tests/e2e/KitScenarioFixture.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/ControlPanelArt.h"
#include "content/kit/GameDataWriter.h"
#include "content/kit/KitMapLayout.h"
#include "content/kit/KitScenarioWriter.h"
#include "content/kit/TerrainTable.h"
#include "content/kit/TerrainWriter.h"
#include "engine/archive/ArchiveManager.h"
#include "map/MapTypes.h"
#include "tests/support/TestSupport.h"

#include <algorithm>

namespace {
constexpr const char* kScenarioSource = "data/terrain/maps/KitScenario64.txt";
}  // namespace

std::vector<uint8_t> EditedKitScenario(const std::function<void(KitMapSource&)>& edit, std::string& problems) {
    std::vector<std::string> errors;
    // Reads errors when called, so it picks up whatever the failing step added, and appends one
    // line per error to problems. The early returns below assign problems instead, replacing
    // earlier text.
    auto report = [&] {
        for (const std::string& error : errors) problems += error + "\n";
        return std::vector<uint8_t>{};
    };
    ContentBuild build(ContentSourceFolder());
    std::string text;
    if (!build.ReadSource(kScenarioSource, text)) return problems = "no scenario source", std::vector<uint8_t>{};
    KitMapSource source;
    if (!ParseKitMapSource(text, kScenarioSource, source, errors)) return report();
    // The edit must come before layout and encoding, since both work from the changed source.
    edit(source);

    TerrainTable table;
    GameDataRecords types;
    std::string units;
    std::string buildings;
    std::string features;
    if (!LoadTerrainTable(build, table) || !build.ReadSource(kUnitTableSource, units) ||
        !build.ReadSource(kBuildingTableSource, buildings) || !build.ReadSource(kFeatureTableSource, features) ||
        !ParseUnitTable(units, kUnitTableSource, types.units, errors) ||
        !ParseBuildingTable(buildings, kBuildingTableSource, types.buildings, errors) ||
        !ParseFeatureTable(features, kFeatureTableSource, types.features, errors)) {
        // The build keeps its own errors, so they are joined to the parsers' before reporting.
        errors.insert(errors.end(), build.Errors().begin(), build.Errors().end());
        return report();
    }
    // The pieces as the game reads them from the data folder's terrain archive.
    std::vector<TerrainPiece> pieces(kMapPieceCount);
    {
        ScopedFileRoots roots(GameDataFolder());
        ArchiveManager archives;
        if (!archives.Init() || archives.OpenArchive(kTerrainArchive, false, false) < 0) {
            return problems = "the data folder has no terrain archive", std::vector<uint8_t>{};
        }
        // Piece i is stored under code i, and the layout gets the pieces in that order.
        for (int i = 0; i < kMapPieceCount; ++i) {
            const std::string name = std::string(kTerrainPieceCodes[i]) + ".ter";
            const int32_t handle = archives.OpenEntry(kTerrainArchive, name.c_str());
            if (handle < 0) return problems = "no " + name, std::vector<uint8_t>{};
            // A negative size becomes 0 here; cast directly to size_t it would ask for a huge
            // buffer.
            std::vector<uint8_t> bytes(static_cast<size_t>(std::max(archives.GetEntrySize(handle), 0)));
            const int32_t read = archives.ReadEntry(handle, bytes.data(), static_cast<int32_t>(bytes.size()));
            // Closed before the result is checked, so the failure return leaves no entry open.
            archives.CloseEntry(handle);
            if (read != static_cast<int32_t>(bytes.size()) || !DecodeTerrainPiece(bytes.data(), bytes.size(), pieces[i])) {
                return problems = "unreadable " + name, std::vector<uint8_t>{};
            }
        }
    }
    KitMapLayout layout;
    std::vector<uint8_t> bytes;
    if (!LayOutKitMap(table, pieces, source, layout, errors) ||
        !EncodeKitScenario(source, layout, pieces, types, bytes, errors)) {
        return report();
    }
    return bytes;
}

double ShareLikePanelArt(const DumpedFrame& frame, int screenWidth, int panelTop, const Box& box) {
    GeneratedArtCanvas art(screenWidth, kRacePanelHeight);
    DrawRacePanel(art, 0, screenWidth);
    int same = 0;
    for (int y = box.y; y < box.y + box.height; ++y) {
        for (int x = box.x; x < box.x + box.width; ++x) {
            // Screen row to picture row: with panelTop 618, screen row 628 reads row 10 below the
            // margin.
            const ArtColour c = art.At(x, y - panelTop + kPanelArtMargin);
            same += Near(frame.At(x, y), uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b) ? 1 : 0;
        }
    }
    // An empty box gives 0 rather than a division by zero.
    return box.width > 0 && box.height > 0 ? static_cast<double>(same) / (box.width * box.height) : 0.0;
}
