#pragma once
// Fixtures of the map tests, shared with the tests of the subsystems that stand on the map: a
// sprite that records what the scene asks of it, and a "Terrain.xcr" made by the test itself
// (all 571 pieces, pictures for the pieces a test draws).

#include "engine/archive/ArchiveBuilder.h"
#include "map/MapSprite.h"
#include "map/MapTypes.h"
#include "tests/support/TestBitmap.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace maptest {

// A plain sprite of any kind: it draws by counting, animates as told and saves nothing.
class TestSprite : public MapSprite {
public:
    explicit TestSprite(uint32_t code = 0, uint8_t spriteKind = kSpriteKindNone, int32_t serialNumber = -1)
        : MapSprite(code, 0, 0, 0, serialNumber) {
        kind = spriteKind;
    }
    void Draw(const ViewRect* clip) override {
        ++draws;
        if (clip == nullptr) ++wholeViewDraws;
        if (drawLog != nullptr) drawLog->push_back(this);
    }
    bool Animate(int32_t now) override {
        ++animations;
        return stillRunning;
    }
    bool PlayRandomIdle() override { return idleAnswer; }
    void WriteRecord(FILE*) override {}
    uint32_t DeathAnimationCode() const override { return deathCode; }
    bool HasIdleLoop() const override { return idleLoop; }

    int draws = 0;
    int wholeViewDraws = 0;
    int animations = 0;
    bool stillRunning = true;
    bool idleAnswer = false;
    bool idleLoop = false;
    uint32_t deathCode = 0;
    std::vector<const MapSprite*>* drawLog = nullptr;
};

// A piece whose 400 cells all hold one cell value.
inline TerrainPiece UniformPiece(uint32_t code, uint8_t groundType, uint8_t terrainClass, uint8_t height,
                                 uint8_t layout = 0) {
    TerrainPiece piece;
    piece.code = code;
    for (PieceCell& cell : piece.cells) cell = PieceCell{height, groundType, terrainClass, 0};
    piece.layout = layout;
    piece.frameCount = 1;
    return piece;
}

inline std::vector<uint8_t> PieceBytes(const TerrainPiece& piece) {
    uint8_t bytes[kTerrainPieceSize];
    EncodeTerrainPiece(piece, bytes);
    return std::vector<uint8_t>(bytes, bytes + kTerrainPieceSize);
}

// The 8-bit picture a terrain piece stores: rows of exactly width bytes from the bottom up, which
// the pieces' width of 640 gives. pixel(x, y) gives the top-down index.
inline std::vector<uint8_t> TerrainBmp(int32_t width, int32_t height, const std::function<uint8_t(int, int)>& pixel,
                                       const std::function<std::array<uint8_t, 3>(int)>& colour) {
    return EightBitBmp(width, height, pixel, colour);
}

// A palette whose colours all differ in the 5-6-5 layout (and in 5-5-5), so a wrong index shows.
inline std::array<uint8_t, 3> SpreadColour(int i) {
    return {static_cast<uint8_t>((i * 37) & 0xF8), static_cast<uint8_t>((i * 11) & 0xFC), static_cast<uint8_t>(i & 0xF8)};
}

// A picture whose every pixel of a frame tells where it comes from; index 255 is left out so
// base pictures never look transparent, and frames differ by a seed.
inline std::vector<uint8_t> PatternBmp(int32_t width, int32_t height, int seed = 0) {
    return TerrainBmp(
        width, height, [seed](int x, int y) { return static_cast<uint8_t>((x / 3 + y * 7 + seed * 29) % 255); },
        SpreadColour);
}

// "Terrain.xcr" of all 571 pieces: each piece is flat grass (ground type 2, class 1, height 0)
// under its own code unless the test changes it.
class TerrainArchive {
public:
    TerrainArchive() {
        for (int i = 0; i < kMapPieceCount; ++i) {
            mPieces.push_back(UniformPiece(MakeCode(kTerrainPieceCodes[i]), 2, 1, 0));
        }
    }

    static uint32_t MakeCode(const char* text) {
        uint32_t code = 0;
        for (int i = 0; i < 4 && text[i] != '\0'; ++i) code |= static_cast<uint32_t>(static_cast<uint8_t>(text[i])) << (8 * i);
        return code;
    }

    TerrainPiece& Piece(int index) { return mPieces[static_cast<size_t>(index)]; }
    // The entry bytes of a piece in place of its record (a short or damaged entry).
    void SetPieceBytes(int index, std::vector<uint8_t> bytes) { mRaw[index] = std::move(bytes); }
    void OmitPiece(int index) { mOmitted[index] = true; }
    void SetPicture(const std::string& code, std::vector<uint8_t> bytes) { mPictures[code] = std::move(bytes); }
    // A pattern picture sized for the piece's layout and frames.
    void SetPatternPicture(int index, int seed = 0) {
        const TerrainPiece& piece = mPieces[static_cast<size_t>(index)];
        const int32_t frameHeight = (piece.layout == 0 || piece.layout == 2) ? 240 : 480;
        int32_t frames = piece.animated != 0 ? piece.frameCount : 1;
        if (frames == kWaterCycleFrameCount) frames = 4;
        SetPicture(kTerrainPieceCodes[index], PatternBmp(640, frameHeight * frames, seed));
    }

    bool WriteTo(const char* path = "Terrain.xcr") const {
        ArchiveBuilder builder;
        for (int i = 0; i < kMapPieceCount; ++i) {
            if (mOmitted.count(i) != 0) continue;
            const std::string name = std::string(kTerrainPieceCodes[i]) + ".ter";
            auto raw = mRaw.find(i);
            builder.AddEntry(name, name, raw != mRaw.end() ? raw->second : PieceBytes(mPieces[static_cast<size_t>(i)]), 0,
                             true, false);
        }
        for (const auto& [code, bytes] : mPictures) builder.AddEntry(code + ".BMP", code + ".BMP", bytes, 0, true, false);
        return builder.WriteTo(path);
    }

private:
    std::vector<TerrainPiece> mPieces;
    std::map<int, std::vector<uint8_t>> mRaw;
    std::map<int, bool> mOmitted;
    std::map<std::string, std::vector<uint8_t>> mPictures;
};

}  // namespace maptest
