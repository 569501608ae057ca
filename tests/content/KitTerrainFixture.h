#pragma once
// The content kit's terrain step run once per test program into a temporary data folder
// ("Terrain.xcr" and the kit maps), with the kit's own tables and map sources to compare against,
// and the archive opened as the game opens it.

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/KitMapSource.h"
#include "content/kit/TerrainTable.h"
#include "content/kit/TerrainWriter.h"
#include "engine/archive/ArchiveManager.h"
#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace kitterrain {

struct KitTerrain {
    TempFolder folder;
    bool written = false;
    std::vector<std::string> errors;
    TerrainTable table;
    std::vector<KitMapSource> maps;
};

inline const KitTerrain& Built() {
    static const std::unique_ptr<KitTerrain> built = [] {
        auto kit = std::make_unique<KitTerrain>();
        ScopedFileRoots roots(kit->folder.Path());
        ContentBuild build(ContentSourceFolder());
        build.Archives().Declare(kTerrainArchive);
        kit->written = WriteTerrain(build) && build.WriteArchives() && LoadTerrainTable(build, kit->table) &&
                       LoadKitMapSources(build, kit->maps);
        kit->errors = build.Errors();
        return kit;
    }();
    return *built;
}

// Every test starts from the built folder with "Terrain.xcr" open in gArchives.
class KitTerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        const KitTerrain& kit = Built();
        for (const std::string& error : kit.errors) ADD_FAILURE() << error;
        ASSERT_TRUE(kit.written);
        mRoots = std::make_unique<ScopedFileRoots>(kit.folder.Path());
        ASSERT_TRUE(mArchives.Init());
        ASSERT_GE(mArchives.OpenArchive(kTerrainArchive, false, false), 0);
        gArchives = &mArchives;
    }
    void TearDown() override {
        gArchives = nullptr;
        mRoots.reset();
    }

    static const TerrainTable& Table() { return Built().table; }
    static const std::vector<KitMapSource>& Maps() { return Built().maps; }

    // The whole entry of the archive (the terrain's unless named), or empty when it is missing.
    std::vector<uint8_t> Entry(const std::string& name, const char* archive = kTerrainArchive) {
        const int32_t handle = mArchives.OpenEntry(archive, name.c_str());
        if (handle < 0) return {};
        std::vector<uint8_t> bytes(static_cast<size_t>(mArchives.GetEntrySize(handle)));
        const int32_t read = mArchives.ReadEntry(handle, bytes.data(), static_cast<int32_t>(bytes.size()));
        mArchives.CloseEntry(handle);
        bytes.resize(read < 0 ? 0 : static_cast<size_t>(read));
        return bytes;
    }

    // The map over the kit's pieces, sized for a map file.
    std::unique_ptr<Map> MakeMap(int32_t width, int32_t height) {
        auto map = std::make_unique<Map>(0, 0, 800, 600, 0, 0, 800, 450, width, height);
        EXPECT_TRUE(map->IsTerrainLoaded());
        return map;
    }

    std::string MapFile(const KitMapSource& source) const { return Built().folder.Native(source.gamePath); }

    ArchiveManager mArchives;
    std::unique_ptr<ScopedFileRoots> mRoots;
};

}  // namespace kitterrain
