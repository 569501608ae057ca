/*
 * Turns a chosen bitmap into the two hero pictures by passing files from stage to stage in the
 * temporary folder. ImportPicture drives the run: PreparePortrait writes temp0 and temp1,
 * MakePanelStrip uses up temp1 to make temp2, and ComposeHeroPictures pastes temp0 and temp2 into
 * the templates and clears away the stage files. The order is fixed, because a stage reads its
 * input back from disk and checks its size before it touches pixels. The first problem found
 * travels back as a PictureProblemKind, which ImportPicture turns into a message before it empties
 * the slot.
 */
#include "themesmith/PortraitImport.h"

#include "platform/fs/PlatformFileSystem.h"
#include "themesmith/BitmapScaling.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeState.h"

#include <array>

namespace {

// The finished hero pictures are not listed here, so clearing the stage files leaves them in the
// folder.
constexpr const char* kStageFiles[] = {"temp.bmp", "temp1.bmp", "temp2.bmp", "temp0.bmp", "temp0a.bmp"};

std::string TempFile(const char* name) { return JoinGamePath(ThemeTempFolder(), name); }

bool IsFile(const std::string& path) {
    return !path.empty() && gPlatformFiles->Exists(path.c_str()) && !gPlatformFiles->IsFolder(path.c_str());
}

// The panel strip's tints: c - (percent x c) / 100.
uint8_t Darkened(uint8_t c, int32_t percent) { return static_cast<uint8_t>(c - (percent * c) / 100); }

// A picture of the editor's own making, or a template: exactly this size, 24 bits.
PictureProblemKind ReadSized(const std::string& path, int32_t width, int32_t height, BitmapPixels* pixels,
                             PictureProblemKind wrongSize) {
    int32_t bits = 0;
    const PictureProblemKind kind = ReadBitmapFile(path, pixels, &bits);
    if (kind != kPictureOk) return kind;
    // The caller picks the kind for a wrong size. Passing this test is what keeps the fixed loop
    // bounds of the later stages inside the picture.
    if (pixels->width != width || pixels->height != height) return wrongSize;
    return bits == 24 ? kPictureOk : kPictureBadFile;
}

// The smallest whole k of at least 1 with k x width and k x height both at least 260.
int32_t WholeFactor(int32_t width, int32_t height) {
    const int32_t smaller = width < height ? width : height;
    // Division rounded up: a smaller side of 100 gives (260 + 99) / 100 = 3, and one of 300 gives
    // 559 / 300 = 1. Both sides must be at least 1, since the smaller one is the divisor.
    return (kPortraitSide + smaller - 1) / smaller;
}

// Four cases lead to temp0: 400 x 300 shrinks, 100 x 200 grows, 260 x 260 is copied, and a mixed
// shape such as 100 x 400 first grows by a whole factor and then shrinks.
PictureProblemKind MakePortrait260(const std::string& chosenPath, const BitmapPixels& source) {
    const std::string temp0 = TempFile("temp0.bmp");
    const int32_t w = source.width;
    const int32_t h = source.height;
    // The comparisons are strict, so a picture with just one side of 260 falls through to the
    // two-step path below, where 260 x 400 gets the factor 1.
    if (w > kPortraitSide && h > kPortraitSide) return ShrinkBitmapFile(source, kPortraitSide, kPortraitSide, temp0);
    if (w < kPortraitSide && h < kPortraitSide) return EnlargeBitmapFile(source, kPortraitSide, kPortraitSide, temp0);
    if (w == kPortraitSide && h == kPortraitSide) {
        return gPlatformFiles->CopyFile(chosenPath.c_str(), temp0.c_str(), false) ? kPictureOk : kPictureInvalidFile;
    }
    // A picture 1 pixel wide grows 260 times in both directions; only its pixel count is bounded.
    const int64_t k = WholeFactor(w, h);
    // The product needs 64 bits: a 1 x 40000 picture has k = 260 and would grow to 2704000000
    // pixels, more than an int32_t holds. The test comes before the enlarged pixels are made.
    if (k * w * k * h > kMaxBitmapPixels) return kPictureOutOfMemory;
    BitmapPixels larger;
    PictureProblemKind kind = EnlargePixels(source, static_cast<int32_t>(k * w), static_cast<int32_t>(k * h), &larger);
    if (kind != kPictureOk) return kind;
    // The enlarged picture is kept beside the others for anyone following the steps; the shrink
    // takes it from memory, since its sides may pass what a picture file may have.
    if (!WriteBitmapFile(TempFile("temp0a.bmp"), larger)) return kPictureInvalidFile;
    // The factor has brought both sides to at least 260, so this step never has to enlarge: 100 x
    // 400 arrives here as 300 x 1200.
    return ShrinkBitmapFile(larger, kPortraitSide, kPortraitSide, temp0);
}

}  // namespace

void DeletePictureTempFiles() {
    // The results are dropped because a run need not have made every file; temp0a, for one, comes
    // only from the mixed case.
    for (const char* name : kStageFiles) (void)gPlatformFiles->DeleteFile(TempFile(name).c_str());
}

PictureProblemKind PreparePortrait(const std::string& chosenPath) {
    if (!IsFile(chosenPath)) return kPictureInvalidFile;
    if (!EnterThemeTempFolder()) return kPictureInvalidFile;
    BitmapPixels source;
    PictureProblemKind kind = ReadBitmapFile(chosenPath, &source, nullptr);
    if (kind != kPictureOk) return kind;

    kind = MakePortrait260(chosenPath, source);
    BitmapPixels portrait;
    if (kind == kPictureOk) {
        int32_t bits = 0;
        // The portrait is read back from temp0 whichever case wrote it, so temp1 is derived from
        // the same file that stage 3 will paste.
        kind = ReadBitmapFile(TempFile("temp0.bmp"), &portrait, &bits);
        if (kind == kPictureOk && (portrait.width != kPortraitSide || portrait.height != kPortraitSide)) {
            kind = kPictureBadDimensions;
        }
    }
    if (kind == kPictureOk) kind = ShrinkBitmapFile(portrait, kPanelPortraitWidth, kPanelHeight, TempFile("temp1.bmp"));
    // A failure at any step after the source was read clears the stage files, so no half-made set
    // is left for the next stage.
    if (kind != kPictureOk) DeletePictureTempFiles();
    return kind;
}

PictureProblemKind MakePanelStrip() {
    BitmapPixels portrait;
    const PictureProblemKind kind =
        ReadSized(TempFile("temp1.bmp"), kPanelPortraitWidth, kPanelHeight, &portrait, kPictureBadFile);
    if (kind != kPictureOk) return kind;
    BitmapPixels strip;
    strip.width = kPanelStripWidth;
    strip.height = kPanelHeight;
    // The buffer must have its full size, 312 x 120 x 3 = 112320 bytes, before At hands out
    // pointers into it.
    strip.bgr.assign(static_cast<size_t>(kPanelStripWidth) * kPanelHeight * 3, 0);
    for (int32_t row = 0; row < kPanelHeight; ++row) {
        for (int32_t x = 0; x < kPanelPortraitWidth; ++x) {
            const uint8_t* p = portrait.At(x, row);
            uint8_t* plain = strip.At(x, row);
            uint8_t* reddish = strip.At(x + kPanelPortraitWidth, row);
            // One portrait pixel fills three strip pixels: x = 5 lands in columns 5, 109 and 213.
            // Three widths of 104 make exactly 312.
            uint8_t* dark = strip.At(x + 2 * kPanelPortraitWidth, row);
            for (int channel = 0; channel < 3; ++channel) {
                plain[channel] = p[channel];
                // A value of 200 becomes 200 - 140 = 60. The quotient is cut to a whole number
                // first, so very small values stay: 1 - 70 / 100 is still 1.
                dark[channel] = Darkened(p[channel], 70);
            }
            // Channels are stored blue, green, red. Keeping only red at full strength turns (200,
            // 100, 50) into (80, 40, 50).
            reddish[0] = Darkened(p[0], 60);
            reddish[1] = Darkened(p[1], 60);
            reddish[2] = p[2];
        }
    }
    // temp1 is deleted only after the strip has been written.
    if (!WriteBitmapFile(TempFile("temp2.bmp"), strip)) return kPictureInvalidFile;
    (void)gPlatformFiles->DeleteFile(TempFile("temp1.bmp").c_str());
    return kPictureOk;
}

PictureProblemKind ComposeHeroPictures(std::string* badTemplate) {
    const std::string temp0 = TempFile("temp0.bmp");
    const std::string temp2 = TempFile("temp2.bmp");
    const std::string large = JoinGamePath(gStartFolder, kTemplateLarge);
    const std::string small = JoinGamePath(gStartFolder, kTemplateSmall);
    PictureProblemKind kind = kPictureOk;
    for (const std::string* path : {&temp0, &temp2, &large, &small}) {
        if (IsFile(*path)) continue;
        // A template is named only if it is the first file found missing. The stage files come
        // first in the list, so when one of them is gone the caller's string stays as it was.
        if (kind == kPictureOk && badTemplate != nullptr && (path == &large || path == &small)) *badTemplate = *path;
        kind = kPictureInvalidFile;
    }
    BitmapPixels strip;
    BitmapPixels panelTemplate;
    BitmapPixels portrait;
    BitmapPixels heroTemplate;
    // The templates' headers are checked like any picture's, so a wrong template is refused
    // rather than pasted into.
    if (kind == kPictureOk) kind = ReadSized(temp2, kPanelStripWidth, kPanelHeight, &strip, kPictureBadFile);
    if (kind == kPictureOk) {
        kind = ReadSized(small, kPanelStripWidth, kPanelHeight, &panelTemplate, kPictureBadFile);
        if (kind != kPictureOk && badTemplate != nullptr) *badTemplate = small;
    }
    if (kind == kPictureOk) kind = ReadSized(temp0, kPortraitSide, kPortraitSide, &portrait, kPictureBadDimensions);
    if (kind == kPictureOk) {
        kind = ReadSized(large, kHeroPicSide, kHeroPicSide, &heroTemplate, kPictureBadFile);
        if (kind != kPictureOk && badTemplate != nullptr) *badTemplate = large;
    }

    if (kind == kPictureOk) {
        for (int32_t row = 0; row < kPortraitSide; ++row) {
            for (int32_t x = 0; x < kPortraitSide; ++x) {
                const uint8_t* from = portrait.At(x, row);
                // The portrait covers columns 67 to 326 and stored rows 71 to 330, inside the 400
                // x 400 template.
                uint8_t* into = heroTemplate.At(kPortraitColumn + x, kPortraitStoredRow + row);
                into[0] = from[0];
                into[1] = from[1];
                into[2] = from[2];
            }
        }
        for (int32_t row = 0; row < kPanelHeight; ++row) {
            for (int32_t x = 0; x < kPanelStripWidth; ++x) {
                uint8_t* pixel = panelTemplate.At(x, row);
                // Only an exact match of all three channels is replaced; every other template
                // pixel, however close in colour, stays in front of the strip.
                if (pixel[0] != kPanelKeyBlue || pixel[1] != kPanelKeyGreen || pixel[2] != kPanelKeyRed) continue;
                const uint8_t* from = strip.At(x, row);
                pixel[0] = from[0];
                pixel[1] = from[1];
                pixel[2] = from[2];
            }
        }
        if (!WriteBitmapFile(TempFile(kHeroPicEntry), heroTemplate) ||
            !WriteBitmapFile(TempFile(kHeroPicPanelEntry), panelTemplate)) {
            kind = kPictureInvalidFile;
        }
    }
    // This runs after a failure too, so composing again needs stages 1 and 2 first.
    DeletePictureTempFiles();
    return kind;
}

void ImportPicture(ThemeUi& ui) {
    std::string& slot = gTheme.slots[kSlotPicture];
    // Emptied before the chooser opens, so cancelling leaves the theme without a picture.
    slot.clear();
    ThemeFileChoice choice;
    choice.filter = kBitmapFileFilter;
    choice.title = "Choose a Portrait Picture";
    // The same place the sound choosers start: where the editor's operations start.
    choice.startFolder = gStartFolder;
    std::string chosen;
    if (!ui.ChooseFile(choice, &chosen)) return;
    slot = chosen;
    PictureProblemKind kind = kPictureOk;
    {
        // The inner block ends the wait object before stage 3 and before any message is shown.
        ThemeWait wait(ui);
        kind = PreparePortrait(chosen);
        if (kind == kPictureOk) kind = MakePanelStrip();
    }
    // A refusal names the file at fault: the picture chosen, or a template it was to go into.
    std::string problemFile = chosen;
    if (kind == kPictureOk) kind = ComposeHeroPictures(&problemFile);
    if (kind == kPictureOk) {
        ui.ShowSuccess("Picture file accepted");
    } else {
        ui.ShowError(AboutFile(problemFile, PictureProblemMessage(kind)));
        slot.clear();
    }
}

// Stops at the first picture that fails and gives its bare entry name, without the folder.
// LoadTheme runs this on the staged files before they replace the current ones.
PictureProblemKind CheckHeroPictures(const std::string& folder, std::string* badEntry) {
    BitmapPixels pixels;
    struct Expected {
        const char* name;
        int32_t width;
        int32_t height;
    };
    const std::array<Expected, 2> pictures = {{{kHeroPicEntry, kHeroPicSide, kHeroPicSide},
                                                {kHeroPicPanelEntry, kPanelStripWidth, kPanelHeight}}};
    for (const Expected& expected : pictures) {
        const PictureProblemKind kind = ReadSized(JoinGamePath(folder, expected.name), expected.width, expected.height,
                                                  &pixels, kPictureBadDimensions);
        if (kind != kPictureOk) {
            if (badEntry != nullptr) *badEntry = expected.name;
            return kind;
        }
    }
    return kPictureOk;
}
