#pragma once
// What the world benches share: the kit's data folder, and a kit map file read as the scenario
// reader hands its chunks on, into a map and its scene.

#include "engine/core/LittleEndian.h"
#include "map/Map.h"
#include "map/Scene.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace benchkit {

// SKARNHOLD_DATA, else the gamedata folder beside the bench programs' folder.
inline std::string DataFolder() {
    if (const char* configured = std::getenv("SKARNHOLD_DATA")) return configured;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    return (program.parent_path().parent_path() / "gamedata").string();
}

// Makes the map and scene (gMap and gScene point at them) from the file; false when it cannot be
// read or its world is incomplete.
inline bool LoadKitMap(const std::string& path, std::unique_ptr<Map>& map, std::unique_ptr<Scene>& scene) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    uint8_t head[8];
    while (std::fread(head, 1, sizeof head, file) == sizeof head) {
        const char* tag = reinterpret_cast<const char*>(head);
        const uint32_t length = LoadU32(head + 4);
        if (std::memcmp(tag, "SCNH", 4) == 0) {
            std::vector<uint8_t> header(std::max<uint32_t>(length, 8));
            std::memcpy(header.data(), head, 8);
            if (std::fread(header.data() + 8, 1, header.size() - 8, file) != header.size() - 8) break;
            map = std::make_unique<Map>(0, 0, 1024, 768, 0, 0, 1024, 618, 64, 64);
            if (!map->IsTerrainLoaded() || map->SetSizeFromHeader(header.data(), header.size()) != 0) break;
            gMap = map.get();
            scene = std::make_unique<Scene>(map->HeightInTiles());
            gScene = scene.get();
            continue;
        }
        if (!map) break;
        const long before = std::ftell(file);
        if (map->ReadScenarioChunk(tag, file, 0, false) != 0) break;
        if (std::memcmp(tag, "ENDX", 4) == 0) break;
        if (std::ftell(file) == before && length > 8) std::fseek(file, static_cast<long>(length - 8), SEEK_CUR);
    }
    std::fclose(file);
    return map != nullptr && map->IsWorldLoaded();
}

}  // namespace benchkit
