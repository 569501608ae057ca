/*
 * Builds the campaign definition as one zero-filled image of fixed size, stores the few known
 * fields at their byte offsets and hands the image to the build for writing. Whatever is not
 * stored stays zero.
 */
#include "content/kit/CampaignDefinitionWriter.h"

#include "content/kit/ContentBuild.h"
#include "engine/core/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The offsets tie together: 34 + 6 * 9802 = 58846, where the hero race's two bytes bring the image
// to 58848.
constexpr size_t kDefinitionSize = 58848;
constexpr size_t kTitleOffset = 2;
constexpr size_t kChapterOffset = 34;
constexpr size_t kChapterSize = 9802;
constexpr size_t kScenarioCountOffset = 32;
constexpr size_t kFirstScenarioOffset = 34;
constexpr size_t kHumanSideOffset = 100;
constexpr size_t kHeroRaceOffset = 58846;
constexpr int kChapters = 6;
constexpr int16_t kCampaignHeroRace = 0;
constexpr const char* kGamePath = "English\\RazurAdErov.cmp";

void PutText(std::vector<uint8_t>& image, size_t at, size_t field, const std::string& text) {
    // Copies at most field - 1 bytes, so the zero already in the image ends the text; a field of
    // 32 holds 31 characters.
    std::memcpy(image.data() + at, text.data(), std::min(text.size(), field - 1));
}

}  // namespace

std::vector<uint8_t> BuildCampaignDefinition() {
    std::vector<uint8_t> image(kDefinitionSize, 0);
    PutText(image, kTitleOffset, 32, "Razur Ad Erov");
    for (int c = 0; c < kChapters; ++c) {
        const size_t chapter = kChapterOffset + static_cast<size_t>(c) * kChapterSize;
        PutText(image, chapter, 32, "Chapter " + std::to_string(c + 1));
        StoreI16(image.data() + chapter + kScenarioCountOffset, 1);
        const size_t scenario = chapter + kFirstScenarioOffset;
        PutText(image, scenario, 32, "The road to Skarnhold");
        StoreI16(image.data() + scenario + kHumanSideOffset, 0);
    }
    StoreI16(image.data() + kHeroRaceOffset, kCampaignHeroRace);
    return image;
}

bool WriteCampaignDefinition(ContentBuild& build) { return build.WriteGameFile(kGamePath, BuildCampaignDefinition()); }
