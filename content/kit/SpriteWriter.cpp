/*
 * Turns the sprite table into archive entries. The table is parsed and compared with the game's
 * code lists before any drawing starts. Each row then passes through generation, optional
 * replacement by drawn sheets, and encoding, with worker threads sharing the rows. The results
 * wait in one slot per row until the threads have joined, and are then added to the two archives
 * on the calling thread. Problems are gathered as messages and handed to the build together, so
 * one run can report many.
 */
#include "content/kit/SpriteWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/SpritePalette.h"
#include "engine/core/FourCharCode.h"
#include "engine/sprites/SpritePictureLoader.h"
#include "rules/TypeCodeTables.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <thread>

namespace {

// The editor's markers fill category 6; the game's tables do not list them.
constexpr const char* kEditorMarkerCodes[] = {"EOSR", "EOSB", "EOSG", "EOSP", "EOSK", "EOSY", "EEE0", "EEE1", "EEE2",
                                              "EEE3", "EEE4", "EEE5", "EEE6", "EEE7", "EEE8", "EEE9", "EEBX"};

class UnlimitedBudget final : public PictureBudget {
public:
    bool MakeRoom(int32_t) override { return true; }
};

// A sheet file that may or may not be there; its absence is no error.
bool ReadOptionalSource(const ContentBuild& build, const std::string& relative, std::string& bytes) {
    // Binary mode keeps the BMP bytes unchanged on Windows. A file that opens but is empty still
    // returns true, so the caller's loader judges it instead of it being skipped as absent.
    std::ifstream in(build.SourceFolder() + "/" + relative, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

template <size_t N>
void Expect(std::map<std::string, int32_t>& expected, const std::array<uint32_t, N>& codes, int32_t category) {
    // Assignment means that a code present in two lists keeps the category of the list passed
    // last.
    for (uint32_t code : codes) expected[FourCharCodeText(code).c_str()] = category;
}

}  // namespace

bool CheckSpriteSources(const std::vector<SpriteSource>& sources, std::vector<std::string>& errors) {
    std::map<std::string, int32_t> expected;
    Expect(expected, kStandardUnitCodes, 0);
    Expect(expected, kHeroSpriteCodes, 0);
    Expect(expected, kBuildingCodes, 1);
    Expect(expected, kFeatureCodes, 2);
    Expect(expected, kMissileSpriteCodes, 3);
    Expect(expected, kEffectSpriteCodes, 4);
    Expect(expected, kItemSpriteCodes, 5);
    for (const char* code : kEditorMarkerCodes) expected[code] = 6;

    // The caller's list may already hold messages, so success is judged by whether this call added
    // more.
    const size_t before = errors.size();
    std::set<std::string> seen;
    for (const SpriteSource& source : sources) {
        const std::string where = "sprites.tsv line " + std::to_string(source.line) + ": ";
        // A repeated row is reported and still has its category checked, so one row can yield two
        // messages.
        if (!seen.insert(source.code).second) errors.push_back(where + source.code + " appears twice");
        const auto it = expected.find(source.code);
        if (it == expected.end()) {
            errors.push_back(where + source.code + " is no sprite code of the game");
        } else if (it->second != source.category) {
            errors.push_back(where + source.code + " belongs in category " + std::to_string(it->second));
        }
    }
    // The reverse check finds listed codes that no row supplied. The map is sorted, so these
    // messages come in code order.
    for (const auto& [code, category] : expected) {
        if (seen.count(code) == 0) errors.push_back("sprites.tsv: no row for " + code);
    }
    return errors.size() == before;
}

// A bad sheet does not stop the loop: the remaining actions are still tried, so all unusable
// sheets of a row are reported in one run.
bool ApplySpriteSheets(ContentBuild& build, const SpriteSource& source, GeneratedSprite& sprite,
                       std::vector<std::string>& errors) {
    if (source.sheets.empty()) return true;
    bool ok = true;
    for (int16_t a = 0; a < kSpriteActionCount; ++a) {
        std::string ending = kSpriteBmpEndings[a];
        // Swaps the last four characters of the ending for the BMP suffix. Each ending must
        // therefore have at least four characters, or the position wraps round and replace throws.
        ending.replace(ending.size() - 4, 4, ".bmp");
        const std::string path = "data/sprites/" + source.sheets + ending;
        std::string bytes;
        if (!ReadOptionalSource(build, path, bytes)) continue;

        MemoryPictureSource input(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        SpritePicture picture;
        UnlimitedBudget budget;
        if (SpritePictureLoader::Load(input, picture, false, budget) <= 0 || picture.format != kSpriteFormatIndexed) {
            errors.push_back(path + ": not an uncompressed 8-bit BMP");
            ok = false;
            continue;
        }
        AniAction& action = sprite.record.actions[a];
        const bool interface = a == kSpriteInterfaceAction;
        const int32_t frameWidth = interface ? kInterfaceIconSize : source.frameWidth;
        const int32_t frameHeight = interface ? kInterfaceIconSize : source.frameHeight;
        // The interface sheet has a fixed layout, so it needs only a minimum size. Other sheets
        // must divide evenly into frames, with at most 255 across because the frame count is
        // stored in one byte.
        if (interface ? (picture.width < kInterfaceSheetWidth || picture.height < frameHeight + 230)
                      : (picture.width % frameWidth != 0 || picture.height % frameHeight != 0 ||
                         picture.width / frameWidth > 255)) {
            errors.push_back(path + ": the sheet is not a whole number of " + std::to_string(frameWidth) + "x" +
                             std::to_string(frameHeight) + " frames");
            ok = false;
            continue;
        }
        // An action that was not generated needs its record set up here, since EncodeSprite leaves
        // out pictures whose action is not present. The single frame given here is a placeholder,
        // replaced just below.
        if (action.present == 0) {
            BeginSpriteAction(sprite, a, frameWidth, frameHeight, 1, 1, false);
            if (interface) {
                action.hotSpotX = 0;
                action.hotSpotY = 0;
                action.extraValue = 2;
            }
        }
        // Frames run across the sheet: with frames 64 wide, a sheet 384 wide gives 6.
        if (!interface) action.frameCount = static_cast<uint8_t>(picture.width / frameWidth);
        if (interface) action.frameCount = 6;

        SpriteSheetImage& sheet = sprite.sheets[a];
        sheet.width = picture.width;
        sheet.height = picture.height;
        sheet.pixels.assign(picture.pixels.get(), picture.pixels.get() + picture.dataSize);
        // The pixels themselves decide whether the sheet has shadows. One shadow index anywhere
        // switches the draw mode to 1; otherwise the action keeps the mode it had.
        sheet.shadows = std::find(sheet.pixels.begin(), sheet.pixels.end(), kSheetShadow) != sheet.pixels.end();
        action.drawModeA = sheet.shadows ? 1 : action.drawModeA;
        // Only the first palette of 256 entries is taken from the BMP. It must be in place before
        // the time-of-day palettes are derived from it.
        std::copy(&picture.palettes[0][0], &picture.palettes[0][0] + 256, &sheet.palettes[0][0]);
        DeriveTimeOfDayPalettes(sheet.palettes);
    }
    return ok;
}

// The record is written whole, while pictures are added just for present actions, in action order.
// Sheets must be applied beforehand, because they change both the record and the pictures.
SpriteEntries EncodeSprite(const SpriteSource& source, const GeneratedSprite& sprite) {
    SpriteEntries entries;
    entries.recordName = source.code + ".ANI";
    uint8_t record[kAniRecordSize];
    WriteAniRecord(sprite.record, record);
    entries.record.assign(record, record + kAniRecordSize);
    for (int16_t a = 0; a < kSpriteActionCount; ++a) {
        if (sprite.record.actions[a].present == 0) continue;
        entries.pictures.emplace_back(source.code + kSpriteRunLengthEndings[a], RleCodec::EncodeFile(sprite.sheets[a]));
    }
    return entries;
}

bool WriteSprites(ContentBuild& build) {
    std::string text;
    if (!build.ReadSource(kSpriteTableSource, text)) {
        build.Fail(std::string("cannot read ") + kSpriteTableSource);
        return false;
    }
    ArchiveBuilder* pictures = build.Archives().Find(kSpritePictureArchive);
    ArchiveBuilder* records = build.Archives().Find(kSpriteRecordArchive);
    if (pictures == nullptr || records == nullptr) {
        build.Fail("the sprite archives are not declared");
        return false;
    }
    std::vector<SpriteSource> sources;
    std::vector<std::string> errors;
    SpriteArtBook book;
    // The steps run in this order and stop at the first that fails, so a table that did not parse
    // does not also produce a flood of missing-row messages.
    if (!ParseSpriteSources(text, sources, errors) || !CheckSpriteSources(sources, errors) ||
        !ReadSpriteArtTables(build, book, errors)) {
        build.Fail(errors);
        return false;
    }
    // Sprites are drawn independently of each other, on as many threads as the machine offers; the
    // entries still go into the archives in table order, so the bytes never depend on timing.
    struct Drawn {
        // Stays false if generation or a sheet fails, which keeps the row's empty entries out of
        // the archives.
        bool ok = false;
        SpriteEntries entries;
        std::vector<std::string> errors;
    };
    std::vector<Drawn> drawn(sources.size());
    std::atomic<size_t> next{0};
    auto work = [&]() {
        // The atomic increment gives each index to exactly one worker, so slots need no lock. Each
        // thread overshoots once before stopping: 10 rows on 4 threads leave the counter at 14.
        for (size_t i = next++; i < sources.size(); i = next++) {
            const SpriteSource& source = sources[i];
            GeneratedSprite sprite;
            std::string problem;
            if (!GenerateSprite(source, book, sprite, problem)) {
                drawn[i].errors.push_back("sprites.tsv line " + std::to_string(source.line) + ": " + problem);
                continue;
            }
            // Threads share the build here, so messages go into the row's own slot and Fail is
            // called only after the join.
            if (!ApplySpriteSheets(build, source, sprite, drawn[i].errors)) continue;
            drawn[i].entries = EncodeSprite(source, sprite);
            drawn[i].ok = true;
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; the clamp then gives one
    // thread. The calling thread also works, so a count of 8 starts 7 workers.
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> workers;
    for (size_t t = 1; t < threads; ++t) workers.emplace_back(work);
    work();
    for (std::thread& worker : workers) worker.join();
    for (Drawn& d : drawn) {
        errors.insert(errors.end(), d.errors.begin(), d.errors.end());
        if (!d.ok) continue;
        records->AddEntry(d.entries.recordName, "sprites\\" + d.entries.recordName, std::move(d.entries.record), 0, true,
                          false);
        for (auto& [name, bytes] : d.entries.pictures) {
            pictures->AddEntry(name, "sprites\\" + name, std::move(bytes), 0, true, false);
        }
    }
    // Rows that succeeded have already been added by now, so the false result is what tells the
    // caller that the archives are incomplete.
    if (!errors.empty()) {
        build.Fail(errors);
        return false;
    }
    return true;
}
