// Prints the digest of a generated block map and a generated template map (pieces, features and
// the start cells the sides would get), so that runs in separate processes, on the host and on a
// guest, can be compared. Usage:
//   random_map_digest <data folder> <seed> host|guest <template kind> [--write-fixture]
// --write-fixture first writes the generator tests' own "RandomData.xcr" and "Terrain.xcr" there.

#include "engine/archive/ArchiveManager.h"
#include "net/NetSession.h"
#include "platform/fs/PlatformFileSystem.h"
#include "rules/SideRecord.h"
#include "scenario/RandomMapDice.h"
#include "scenario/RandomMapGenerator.h"
#include "scenario/StartPositions.h"
#include "tests/scenario/RandomMapFixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr int32_t kGrassKind = 1;

bool PrintMap(const char* label, int32_t size, int32_t templateKind, uint16_t seed) {
    rmfixture::GeneratorWorld world;
    if (!world.Build(size)) return false;
    SetMapRandomSeed(seed);
    const bool generated = GenerateRandomMap(2, kGrassKind, size, templateKind, 9, 0, 1);
    // Six sides, each placed against the ones before it, as the start of a generated game does.
    std::string starts;
    for (int16_t side = 0; side < kPlayerSideCount; ++side) gSides[side] = SideRecord{};
    for (int16_t side = 0; side < kPlayerSideCount; ++side) {
        gSides[side].active = 1;
        const uint32_t cell = ChooseMapStartPosition(side);
        gSides[side].startX = static_cast<int32_t>(cell & 0xFFFFu);
        gSides[side].startY = static_cast<int32_t>(cell >> 16);
        char text[24];
        std::snprintf(text, sizeof text, " %u,%u", cell & 0xFFFFu, cell >> 16);
        starts += text;
    }
    std::printf("%s %s %s starts%s\n", label, generated ? "ok" : "failed", rmfixture::MapDigest(*world.map).c_str(),
                starts.c_str());
    return generated;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s <data folder> <seed> host|guest <template kind> [--write-fixture]\n", argv[0]);
        return 2;
    }
    PlatformFileRoots roots;
    roots.dataRoot = argv[1];
    if (gPlatformFiles == nullptr || !gPlatformFiles->Configure(roots)) {
        std::fprintf(stderr, "cannot use data folder %s\n", argv[1]);
        return 2;
    }
    const uint16_t seed = static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 10));
    const bool host = std::strcmp(argv[3], "guest") != 0;
    const int32_t templateKind = static_cast<int32_t>(std::strtol(argv[4], nullptr, 10));
    if (argc > 5 && std::strcmp(argv[5], "--write-fixture") == 0 && !rmfixture::WriteFixtureArchives()) {
        std::fprintf(stderr, "cannot write the fixture archives\n");
        return 2;
    }
    ArchiveManager archives;
    if (!archives.Init()) return 2;
    gArchives = &archives;
    auto session = std::make_unique<NetSession>(kSkarnholdApplicationGuid);
    session->SetHost(host);
    gNetSession = session.get();
    bool ok = PrintMap("block", 192, 0, seed);
    ok = PrintMap("template", 256, templateKind, seed) && ok;
    gNetSession = nullptr;
    gArchives = nullptr;
    return ok ? 0 : 1;
}
