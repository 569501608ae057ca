/*
 * Loads the campaign file into one global byte image and reads single fields from it by offset.
 * The accessors clamp what they read, so odd file values still give a usable race or count.
 */
#include "heroes/data/CampaignDefinition.h"

#include "engine/core/GameState.h"
#include "engine/core/LittleEndian.h"
#include "engine/core/ShellState.h"
#include "platform/fs/PlatformFileSystem.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

CampaignDefinition gCampaignDefinition = {};
PROGRAM_STATE(gCampaignDefinition);

namespace {

// The chapters fill the image up to the hero race: 34 + 6 * 9802 = 58846, and its two bytes end
// the image at 58848.
constexpr int kChapterOffset = 34;
constexpr int kChapterSize = 9802;
constexpr int kScenarioCountOffset = 32;
constexpr int kHeroRaceOffset = 58846;
constexpr int kHeroRaceLast = 7;
constexpr int kChapters = 6;
constexpr int kScenariosPerChapter = 12;

}  // namespace

int16_t CampaignDefinition::HeroRace() const {
    return static_cast<int16_t>(std::clamp<int>(LoadI16(image.data() + kHeroRaceOffset), 0, kHeroRaceLast));
}

int32_t CampaignDefinition::ScenarioCount(int32_t chapter) const {
    if (chapter < 0 || chapter >= kChapters) return 0;
    // Chapter 2 has its count at 34 + 2 * 9802 + 32 = 19670.
    const int16_t count = LoadI16(image.data() + kChapterOffset + chapter * kChapterSize + kScenarioCountOffset);
    return std::clamp<int32_t>(count, 1, kScenariosPerChapter);
}

bool LoadCampaignDefinition() {
    const std::string path = std::string(gLanguageFolder) + kCampaignDefinitionFile;
    FILE* file = PlatformFopen(path.c_str(), "rb");
    if (file == nullptr) return false;
    std::vector<uint8_t> bytes(kCampaignDefinitionSize);
    const size_t read = std::fread(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    // Copies only the bytes read, so the zeros in the rest of the buffer never overwrite the
    // image.
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(read), gCampaignDefinition.image.begin());
    return true;
}
