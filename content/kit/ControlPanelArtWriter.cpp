/*
 * Adds the race pictures that the image catalogue does not name itself to the kit's archives. The
 * list of wanted files is built first; each is then matched to its catalogue image, drawn, encoded
 * as a BMP and put in that image's archive. The first failure ends the step, and entries added
 * before it stay in their archives.
 */
#include "content/kit/ControlPanelArtWriter.h"

#include "content/kit/BmpWriter.h"
#include "content/kit/ContentBuild.h"
#include "content/kit/ControlPanelArt.h"
#include "content/kit/GraphicsDefinitionSource.h"

#include <cstdint>

namespace {

constexpr int32_t kPanelImage = 85;
constexpr int32_t kButtonsImage = 188;
constexpr int32_t kPowerupsImage = 465;
constexpr int32_t kSmallPowerupsImage = 466;
// The panel picture is drawn for both display widths.
constexpr int32_t kPanelWidths[2] = {1024, 800};

void DrawRaceArtFile(const RaceArtFile& file, GeneratedArtCanvas& canvas) {
    if (file.image == kPanelImage) {
        // The width is read back from the entry name, so RacePanelEntry must keep "_1024" in the
        // wide picture's name and out of the narrow one's.
        DrawRacePanel(canvas, file.race, file.entry.find("_1024") != std::string::npos ? 1024 : 800);
    } else if (file.image == kButtonsImage) {
        DrawRaceButtons(canvas, file.race);
    } else {
        DrawRacePowerups(canvas, file.race, file.image == kSmallPowerupsImage);
    }
}

// Tries the plain name first, then the one under English\, and returns an empty string when the
// build has neither.
std::string ArchiveFor(ContentBuild& build, const std::string& archive) {
    if (build.Archives().Find(archive) != nullptr) return archive;
    const std::string language = "English\\" + archive;
    if (build.Archives().Find(language) != nullptr) return language;
    return {};
}

}  // namespace

// Gives five files for each race, two panels and three others, so 45 for nine races.
std::vector<RaceArtFile> RaceArtFiles() {
    std::vector<RaceArtFile> files;
    for (int32_t race = 0; race < kRaceCount; ++race) {
        for (const int32_t width : kPanelWidths) files.push_back({kPanelImage, race, RacePanelEntry(race, width)});
        files.push_back({kButtonsImage, race, RaceButtonsEntry(race)});
        files.push_back({kPowerupsImage, race, RacePowerupsEntry(race, false)});
        files.push_back({kSmallPowerupsImage, race, RacePowerupsEntry(race, true)});
    }
    return files;
}

bool WriteControlPanelArt(ContentBuild& build) {
    std::string text;
    if (!build.ReadSource("data/gfx/images.tsv", text)) return false;
    std::vector<ImageSource> images;
    std::vector<std::string> errors;
    if (!ParseImageSources(text, "data/gfx/images.tsv", images, errors)) {
        build.Fail(errors);
        return false;
    }
    for (const RaceArtFile& file : RaceArtFiles()) {
        const ImageSource* image = FindImageSource(images, file.image);
        if (image == nullptr || image->kind == PictureKind::kBlank) {
            build.Fail("image " + std::to_string(file.image) + " holds no picture, so " + file.entry + " has no archive");
            return false;
        }
        // An exact name match means the catalogue's own step supplies this entry; going on would
        // add it a second time.
        if (image->entry == file.entry) continue;
        const std::string archive = ArchiveFor(build, image->archive);
        if (archive.empty()) {
            build.Fail(file.entry + ": the kit writes no archive " + image->archive);
            return false;
        }
        // Starts with no size, so the drawing function has to set it.
        GeneratedArtCanvas canvas(0, 0);
        DrawRaceArtFile(file, canvas);
        std::vector<uint8_t> bytes;
        std::string problem;
        if (!EncodeBmp(canvas, 16, bytes, problem)) {
            build.Fail(file.entry + ": " + problem);
            return false;
        }
        // Find needs no null test here, because ArchiveFor returned a name it had just found.
        build.Archives().Find(archive)->AddEntry(file.entry, "gfx\\" + file.entry, std::move(bytes), 0, true, false);
    }
    return true;
}
