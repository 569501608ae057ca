// The kit's fog masks: all eleven in the sprite picture archive as the game opens it, 8-bit
// 96 x 72 pictures of shade values 0-7 whose ring cells show their own shade at
// their middles, whose border lines depend only on the ring cells along them (so blocks meet), and
// whose shades ramp gently.

#include "content/kit/ContentBuild.h"
#include "content/kit/ContentKit.h"
#include "content/kit/FogMaskWriter.h"
#include "content/kit/SpriteWriter.h"
#include "engine/archive/ArchiveManager.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 96;
constexpr int32_t kHeight = 72;

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

// The ring cells (0 top-left, clockwise to 7 left) each mask covers when drawn plain: the run of
// its unmirrored, uninverted edge piece.
constexpr uint8_t Run(int first, int afterLast) {
    uint8_t bits = 0;
    for (int r = first; r != afterLast; r = (r + 1) % 8) bits = static_cast<uint8_t>(bits | (1u << r));
    return bits;
}
constexpr uint8_t kCovered[11] = {
    Run(0, 1), Run(0, 2), Run(1, 7), Run(2, 7), Run(0, 7), Run(1, 6),
    Run(1, 5), Run(2, 1), Run(0, 3), Run(0, 4), 0xFF,
};

// The ring position of the cell under a pixel of the block; -1 for the centre cell.
int RingAt(int32_t x, int32_t y) {
    static const int kRing[3][3] = {{0, 7, 6}, {1, -1, 5}, {2, 3, 4}};
    return kRing[x / 32][y / 24];
}

class KitFogMasks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sFolder = new TempFolder();
        sRoots = new ScopedFileRoots(sFolder->Path());
        ContentBuild build(ContentSourceFolder());
        build.Archives().Declare(kSpritePictureArchive);
        sWritten = WriteFogMasks(build) && build.WriteArchives();
        for (const std::string& error : build.Errors()) ADD_FAILURE() << error;
    }
    static void TearDownTestSuite() {
        delete sRoots;
        delete sFolder;
        sRoots = nullptr;
        sFolder = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(sWritten);
        ASSERT_TRUE(mArchives.Init());
        ASSERT_GE(mArchives.OpenArchive(kSpritePictureArchive, false, true), 0);
    }

    std::vector<uint8_t> Entry(const std::string& name) {
        const int32_t handle = mArchives.OpenEntry("GamePicts.xcr", name.c_str());
        if (handle < 0) return {};
        std::vector<uint8_t> bytes(static_cast<size_t>(mArchives.GetEntrySize(handle)));
        EXPECT_EQ(mArchives.ReadEntry(handle, bytes.data(), static_cast<int32_t>(bytes.size())),
                  static_cast<int32_t>(bytes.size()));
        mArchives.CloseEntry(handle);
        return bytes;
    }

    static TempFolder* sFolder;
    static ScopedFileRoots* sRoots;
    static bool sWritten;
    ArchiveManager mArchives;
};

TempFolder* KitFogMasks::sFolder = nullptr;
ScopedFileRoots* KitFogMasks::sRoots = nullptr;
bool KitFogMasks::sWritten = false;

TEST_F(KitFogMasks, EveryMaskIsAnEightBitBlockOfShadesWhoseBorderFollowsItsRing) {
    const char* names[11] = {"fog1", "fog2", "fog3", "fog4", "fog5", "fog6", "fog7", "fog8", "fog9", "fogA", "fogB"};
    for (int mask = 0; mask < 11; ++mask) {
        SCOPED_TRACE(names[mask]);
        EXPECT_EQ(FogMaskName(mask), names[mask]);
        EXPECT_EQ(FogMaskHiddenRing(mask), kCovered[mask]);
        const std::vector<uint8_t> bmp = Entry(std::string(names[mask]) + ".BMP");
        ASSERT_GE(bmp.size(), 54u);
        ASSERT_EQ(bmp[0], 'B');
        ASSERT_EQ(bmp[1], 'M');
        ASSERT_EQ(Le32(bmp, 2), bmp.size());
        ASSERT_EQ(static_cast<int32_t>(Le32(bmp, 18)), kWidth);
        ASSERT_EQ(static_cast<int32_t>(Le32(bmp, 22)), kHeight) << "bottom row first";
        ASSERT_EQ(bmp[28] | (bmp[29] << 8), 8);
        ASSERT_EQ(Le32(bmp, 30), 0u) << "uncompressed";
        const size_t offset = Le32(bmp, 10);
        ASSERT_EQ(offset + static_cast<size_t>(kWidth) * kHeight, bmp.size());
        // The shades run dark to light through greys.
        for (int i = 0; i < 8; ++i) {
            const uint8_t* entry = &bmp[54 + 4 * i];
            EXPECT_EQ(entry[0], entry[1]);
            EXPECT_EQ(entry[1], entry[2]);
            if (i > 0) {
                EXPECT_GT(entry[0], bmp[54 + 4 * (i - 1)]);
            }
        }

        auto at = [&](int32_t x, int32_t y) { return bmp[offset + static_cast<size_t>(kHeight - 1 - y) * kWidth + x]; };
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                ASSERT_LE(at(x, y), 7) << x << "," << y;
                // Inside, the shades ramp by at most one step a pixel.
                if (x + 1 < kWidth) {
                    EXPECT_LE(std::abs(at(x + 1, y) - at(x, y)), 1) << x << "," << y;
                }
                if (y + 1 < kHeight) {
                    EXPECT_LE(std::abs(at(x, y + 1) - at(x, y)), 1) << x << "," << y;
                }
            }
        }
        // At the middle of each ring cell on the border the shade is that cell's own.
        for (int32_t cx = 0; cx < 3; ++cx) {
            for (int32_t cy = 0; cy < 3; ++cy) {
                if (cx == 1 && cy == 1) continue;
                const int32_t x = cx == 0 ? 0 : cx == 2 ? kWidth - 1 : kWidth / 2;
                const int32_t y = cy == 0 ? 0 : cy == 2 ? kHeight - 1 : kHeight / 2;
                const bool covered = ((kCovered[mask] >> RingAt(x, y)) & 1) != 0;
                EXPECT_EQ(at(x, y), covered ? 0 : 7) << "ring cell " << cx << "," << cy;
            }
        }
    }
}

// Two blocks that meet show the same ring cells along their shared edge; whatever masks, mirrors
// and inversions draw them, the pixels along that edge must then be the same on both sides, or
// every seam shows a step. So a border line may depend only on the three ring cells along it.
TEST_F(KitFogMasks, BorderLinesDependOnlyOnTheirOwnEdgeCells) {
    std::map<std::pair<bool, int>, std::vector<int>> seen;   // (vertical edge, covered cells) -> pixels
    for (int mask = 0; mask < 11; ++mask) {
        const std::vector<uint8_t> shades = FogMaskShades(mask);
        auto at = [&](int32_t x, int32_t y) { return static_cast<int>(shades[static_cast<size_t>(y) * kWidth + x]); };
        for (int edge = 0; edge < 4; ++edge) {
            const bool vertical = edge < 2;
            const int32_t length = vertical ? kHeight : kWidth;
            for (int inverted = 0; inverted < 2; ++inverted) {
                int cells = 0;
                std::vector<int> line;
                for (int32_t i = 0; i < length; ++i) {
                    const int32_t x = vertical ? (edge == 0 ? 0 : kWidth - 1) : i;
                    const int32_t y = vertical ? i : (edge == 2 ? 0 : kHeight - 1);
                    const int v = at(x, y);
                    line.push_back(inverted ? 7 - v : v);
                    const int cell = vertical ? y / (kHeight / 3) : x / (kWidth / 3);
                    const bool covered = ((kCovered[mask] >> RingAt(x, y)) & 1) != (inverted != 0);
                    if (covered) cells |= 1 << cell;
                }
                const auto [it, added] = seen.emplace(std::make_pair(vertical, cells), line);
                EXPECT_TRUE(added || it->second == line) << "mask " << mask << " edge " << edge << " inverted " << inverted;
            }
        }
    }
    EXPECT_EQ(seen.at({true, 7}), std::vector<int>(kHeight, 0));
    EXPECT_EQ(seen.at({false, 0}), std::vector<int>(kWidth, 7));
}

}  // namespace
