// The preview a saved scenario carries: the minimap's terrain with its keyed overlay drawn over it,
// composed in the preview picture and stored as blue, green, red in either screen format; no
// chunk while there is no minimap or the picture is too small.

#include "tests/engine/gfx/ImageTestFixture.h"

#include "engine/core/LittleEndian.h"
#include "scenario/ScenarioFile.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

class ScenarioPreviewTest : public gfxtest::DeviceTest {
protected:
    // Every image up to the preview picture a small blank surface, the three the preview uses
    // 128 x 128 (the overlay keyed), or the preview picture smaller when asked.
    static gfxtest::TestDefinition Definition(int32_t previewSide = kScenarioPreviewSide) {
        std::vector<gfxtest::TestImage> images(kScenarioPreviewImage);
        for (gfxtest::TestImage& image : images) {
            image.width = 8;
            image.height = 8;
        }
        for (const int32_t n : {kMinimapTerrainImage, kMinimapOverlayImage, kScenarioPreviewImage}) {
            images[n - 1].width = n == kScenarioPreviewImage ? previewSide : kScenarioPreviewSide;
            images[n - 1].height = images[n - 1].width;
        }
        images[kMinimapOverlayImage - 1].keyed = true;
        return gfxtest::WithImages(images);
    }

    void Paint(int32_t n, uint16_t colour) {
        ASSERT_TRUE(Device().EnsureImage(n));
        Fill(n, colour);
    }

    void SetPixel(int32_t n, int32_t x, int32_t y, uint16_t colour) {
        int32_t pitch = 0;
        uint8_t* pixels = Device().LockImage(n, nullptr, &pitch);
        ASSERT_NE(pixels, nullptr);
        reinterpret_cast<uint16_t*>(pixels + static_cast<size_t>(y) * pitch)[x] = colour;
        Device().UnlockImage(n);
    }

    std::vector<uint8_t> Written() {
        FILE* file = std::tmpfile();
        EXPECT_NE(file, nullptr);
        if (file == nullptr) return {};
        gGraphics = &Device();
        mWrote = WriteScenarioPreview(file);
        gGraphics = nullptr;
        std::vector<uint8_t> bytes;
        std::rewind(file);
        for (int c = 0; (c = std::fgetc(file)) != EOF;) bytes.push_back(static_cast<uint8_t>(c));
        std::fclose(file);
        return bytes;
    }

    bool mWrote = false;
};

struct PixelFormat {
    int format;
    uint16_t terrain;   // pure green in the format
    uint16_t mark;      // pure red
    uint16_t key;       // magenta as the device keys it (5-5-5 with its top bit)
    uint8_t green;      // pure green as stored
};

class ScenarioPreviewFormatTest : public ScenarioPreviewTest, public ::testing::WithParamInterface<PixelFormat> {};

TEST_P(ScenarioPreviewFormatTest, TheOverlayIsDrawnOverTheTerrain) {
    const PixelFormat& f = GetParam();
    Start(Definition(), f.format);
    Paint(kMinimapTerrainImage, f.terrain);
    Paint(kMinimapOverlayImage, f.key);
    SetPixel(kMinimapOverlayImage, 5, 7, f.mark);
    SetPixel(kMinimapOverlayImage, 127, 127, f.mark);
    gMinimapExists = 1;
    const std::vector<uint8_t> bytes = Written();
    gMinimapExists = 0;
    EXPECT_TRUE(mWrote);
    ASSERT_EQ(bytes.size(), 8 + kScenarioPreviewBodySize);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "SM24");
    EXPECT_EQ(LoadU32(bytes.data() + 4), 49160u);
    auto pixel = [&](int32_t x, int32_t y) {
        const uint8_t* p = bytes.data() + 8 + 3 * (static_cast<size_t>(y) * kScenarioPreviewSide + x);
        return std::vector<int>{p[0], p[1], p[2]};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{0, f.green, 0})) << "terrain where the overlay is keyed";
    EXPECT_EQ(pixel(7, 5), (std::vector<int>{0, f.green, 0})) << "rows are not columns";
    EXPECT_EQ(pixel(5, 7), (std::vector<int>{0, 0, 248}));
    EXPECT_EQ(pixel(127, 127), (std::vector<int>{0, 0, 248}));
}

INSTANTIATE_TEST_SUITE_P(BothFormats, ScenarioPreviewFormatTest,
                         ::testing::Values(PixelFormat{565, 0x07E0, 0xF800, 0xF81F, 252},
                                           PixelFormat{555, 0x03E0, 0x7C00, 0xFC1F, 248}),
                         [](const ::testing::TestParamInfo<PixelFormat>& info) {
                             return "Format" + std::to_string(info.param.format);
                         });

TEST_F(ScenarioPreviewTest, NoMinimapOrASmallPictureWritesNoChunk) {
    Start(Definition(64));
    gMinimapExists = 0;
    EXPECT_TRUE(Written().empty());
    EXPECT_FALSE(mWrote);
    gMinimapExists = 1;
    EXPECT_TRUE(Written().empty()) << "a preview picture of 64 x 64";
    EXPECT_FALSE(mWrote);
    gMinimapExists = 0;
}

}  // namespace
