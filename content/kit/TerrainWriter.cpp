/*
 * Fills the terrain archive and writes the map and scenario files in one run. Piece records are
 * made first, because laying out a map and encoding a scenario both read them. Each layout then
 * adds the piece numbers it shows to one shared set, which is also handed to the random data step.
 * Pictures are rendered last from that set, so a piece outside it gets a record but no picture.
 * Layout and encoding errors are gathered across maps and scenarios and reported together before
 * the random data is written.
 */
#include "content/kit/TerrainWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/KitMapLayout.h"
#include "content/kit/KitMapSource.h"
#include "content/kit/KitMapWriter.h"
#include "content/kit/KitScenarioWriter.h"
#include "content/kit/RandomDataWriter.h"
#include "content/kit/TerrainArt.h"
#include "content/kit/TerrainField.h"
#include "content/kit/TerrainTable.h"

#include <set>
#include <string>

namespace {

// The base layer is all piece 0 until a map is read, so its picture is always there.
constexpr int16_t kDefaultBasePiece = 0;

// The type records as the game data step reads them: the scenarios' objects are checked against
// them and take their statistics from them.
bool ReadTypeRecords(ContentBuild& build, GameDataRecords& records) {
    std::string units;
    std::string buildings;
    std::string features;
    if (!build.ReadSource(kUnitTableSource, units) || !build.ReadSource(kBuildingTableSource, buildings) ||
        !build.ReadSource(kFeatureTableSource, features)) {
        return false;
    }
    std::vector<std::string> errors;
    bool ok = ParseUnitTable(units, kUnitTableSource, records.units, errors);
    // The parser stands to the left of && so that it runs even when an earlier table failed. One
    // build then reports the errors of all three tables.
    ok = ParseBuildingTable(buildings, kBuildingTableSource, records.buildings, errors) && ok;
    ok = ParseFeatureTable(features, kFeatureTableSource, records.features, errors) && ok;
    if (!ok) build.Fail(errors);
    return ok;
}

}  // namespace

bool WriteTerrain(ContentBuild& build) {
    ArchiveBuilder* archive = build.Archives().Find(kTerrainArchive);
    if (archive == nullptr) {
        build.Fail("the terrain archive is not declared");
        return false;
    }
    TerrainTable table;
    if (!LoadTerrainTable(build, table)) return false;
    TerrainArt art;
    std::string problem;
    if (!art.Init(table, problem)) {
        build.Fail(problem);
        return false;
    }

    // Indexed by piece number, not by the order of the designs, so design.index must lie between 0
    // and kMapPieceCount - 1.
    std::vector<TerrainPiece> records(kMapPieceCount);
    for (const TerrainPieceDesign& design : table.pieces) {
        const PieceFieldSampler sampler(table, design, art.Noise());
        records[design.index] = MakePieceRecord(table, design, sampler, PlaceDecorations(table, design, sampler));
        uint8_t bytes[kTerrainPieceSize];
        EncodeTerrainPiece(records[design.index], bytes);
        const std::string name = design.code + ".ter";
        archive->AddEntry(name, "terrain\\" + name, std::vector<uint8_t>(bytes, bytes + sizeof bytes), 0, true, false);
    }

    std::vector<KitMapSource> maps;
    if (!LoadKitMapSources(build, maps)) return false;
    std::set<int16_t> pictured = {kDefaultBasePiece};
    std::vector<std::string> errors;
    for (const KitMapSource& map : maps) {
        KitMapLayout layout;
        // A map that cannot be laid out is skipped and the loop goes on, so one run gathers the
        // errors of several maps.
        if (!LayOutKitMap(table, records, map, layout, errors)) continue;
        for (size_t i = 0; i < layout.base.size(); ++i) {
            pictured.insert(layout.base[i].piece);
            // Base and overlay are walked with one index and must be equally long. A negative
            // overlay piece means no overlay there and must stay out of the set, whose members
            // later index table.pieces.
            if (layout.overlay[i].piece >= 0) pictured.insert(layout.overlay[i].piece);
        }
        std::vector<uint8_t> bytes;
        if (!EncodeKitMap(map, layout, bytes, problem)) {
            errors.push_back(map.sourceName + ": " + problem);
            continue;
        }
        if (!build.WriteGameFile(map.gamePath, bytes)) return false;
    }
    std::vector<KitMapSource> scenarios;
    GameDataRecords types;
    if (!LoadKitScenarioSources(build, scenarios) || !ReadTypeRecords(build, types)) return false;
    for (const KitMapSource& scenario : scenarios) {
        KitMapLayout layout;
        if (!LayOutKitMap(table, records, scenario, layout, errors)) continue;
        for (size_t i = 0; i < layout.base.size(); ++i) {
            pictured.insert(layout.base[i].piece);
            if (layout.overlay[i].piece >= 0) pictured.insert(layout.overlay[i].piece);
        }
        std::vector<uint8_t> bytes;
        if (!EncodeKitScenario(scenario, layout, records, types, bytes, errors)) continue;
        if (!build.WriteGameFile(scenario.gamePath, bytes)) return false;
    }
    if (!errors.empty()) {
        build.Fail(errors);
        return false;
    }
    // The random-map blocks and templates show pieces of their own; they need pictures too.
    if (!WriteRandomData(build, table, records, types, pictured)) return false;

    for (int16_t index : pictured) {
        // Here the piece number is a position in table.pieces, so each design must stand at its
        // own index. Otherwise the picture would belong to another piece than the record.
        const TerrainPieceDesign& design = table.pieces[index];
        const PieceFieldSampler sampler(table, design, art.Noise());
        PieceField field;
        BuildPieceField(sampler, field);
        TerrainPicturePixels picture;
        const TerrainPalette palette = art.PaletteFor(design);
        // The decorations are placed from the same table, design and noise as for the record, to
        // keep picture and record in step.
        art.Render(design, field, PlaceDecorations(table, design, sampler), palette, picture);
        const std::string name = design.code + ".BMP";
        archive->AddEntry(name, "terrain\\" + name, EncodeTerrainBmp(picture, palette), 0, true, false);
    }
    return true;
}
