/*
 * Supplies the test files, the scripted user interface and the fixture shared by the theme editor
 * tests. The builders make wave and bitmap files byte by byte, so that a test controls every
 * header field. ScriptedThemeUi stands in for the dialogs: it takes queued answers from the front
 * and records what it was asked and told. The fixture creates separate data and user folders,
 * points the global file system at them and resets the editor's globals around each test.
 */
#include "tests/themesmith/ThemeTestSupport.h"

#include "engine/archive/ArchiveBuilder.h"
#include "engine/archive/ArchiveManager.h"
#include "platform/fs/PlatformFileSystem.h"
#include "themesmith/ThemeInstall.h"
#include "themesmith/ThemeRecord.h"
#include "themesmith/ThemeSound.h"
#include "themesmith/ThemeState.h"
#include "themesmith/PortraitImport.h"

#include <cstring>
#include <filesystem>

namespace {

// Writes the low byte first, whatever the host's byte order: 0x1234 becomes 34 12. The string must
// already be long enough, since nothing is appended.
void Put16(std::string& bytes, size_t at, uint32_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& bytes, size_t at, uint32_t value) {
    Put16(bytes, at, value & 0xFFFF);
    Put16(bytes, at + 2, value >> 16);
}

uint32_t Get32(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    // Starts at the highest byte. The cast to uint8_t keeps bytes of 0x80 and above from being
    // sign-extended into the result.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    return value;
}

}  // namespace

// totalBytes is the size of the whole file including the 44-byte header, so it must be at least
// 44. With 100 the RIFF size becomes 92 and the data size 56. The samples stay zero.
std::string MakeWave(uint16_t channels, uint32_t rate, uint16_t bits, size_t totalBytes, uint16_t formatTag) {
    std::string wave(totalBytes, '\0');
    std::memcpy(wave.data(), "RIFF", 4);
    Put32(wave, 4, static_cast<uint32_t>(totalBytes - 8));
    std::memcpy(wave.data() + 8, "WAVEfmt ", 8);
    Put32(wave, 16, 16);
    Put16(wave, 20, formatTag);
    Put16(wave, 22, channels);
    Put32(wave, 24, rate);
    // Bytes per sample frame, with the bits rounded up to whole bytes: mono 16-bit gives 2, so
    // 22050 frames a second make 44100 bytes a second.
    const uint32_t align = channels * ((bits + 7) / 8);
    Put32(wave, 28, rate * align);
    Put16(wave, 32, align);
    Put16(wave, 34, bits);
    std::memcpy(wave.data() + 36, "data", 4);
    Put32(wave, 40, static_cast<uint32_t>(totalBytes - 44));
    return wave;
}

std::string MakeThemeSound(size_t totalBytes, uint8_t seed) {
    std::string wave = MakeWave(1, 22050, 16, totalBytes);
    // Leaves the header alone and fills the samples with a pattern that depends on seed, so two
    // sounds can be told apart. With seed 3 the first byte is (44 * 7 + 3) & 0xFF = 55.
    for (size_t i = 44; i < wave.size(); ++i) wave[i] = static_cast<char>((i * 7 + seed) & 0xFF);
    return wave;
}

// colour is always asked in top-down coordinates; the row order of the file is handled here, so a
// test can use the same function for both orders.
std::string MakeBmp(const BmpLayout& layout, const std::function<TestRgb(int32_t, int32_t)>& colour) {
    // With a 40-byte info header the three masks follow it as 12 extra bytes. A longer header has
    // them inside, at the same offset 54, so the tables must not grow.
    const bool fieldsAfterHeader = layout.compression == 3 && layout.infoSize == 40;
    // In an 8-bit file a colour count of zero stands for the full 256 entries.
    const uint32_t paletteCount = layout.bits == 8 ? (layout.coloursUsed == 0 ? 256 : layout.coloursUsed) : 0;
    const uint32_t tables = 14 + layout.infoSize + (fieldsAfterHeader ? 12 : 0) + paletteCount * 4;
    const uint32_t offset = tables + layout.gap;
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits are 120 bits, which gives 16
    // bytes for 15 bytes of colour.
    const uint32_t rowBytes = ((static_cast<uint32_t>(layout.width) * layout.bits + 31) / 32) * 4;
    const uint32_t size = offset + rowBytes * static_cast<uint32_t>(layout.height);
    std::string bmp(size, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    Put32(bmp, 2, size);
    Put32(bmp, 10, offset);
    Put32(bmp, 14, layout.infoSize);
    Put32(bmp, 18, static_cast<uint32_t>(layout.width));
    // A negative height marks a file whose first stored row is the top one.
    Put32(bmp, 22, static_cast<uint32_t>(layout.topDown ? -layout.height : layout.height));
    Put16(bmp, 26, 1);
    Put16(bmp, 28, static_cast<uint32_t>(layout.bits));
    Put32(bmp, 30, layout.compression);
    Put32(bmp, 34, rowBytes * static_cast<uint32_t>(layout.height));
    Put32(bmp, 46, layout.coloursUsed);
    if (layout.compression == 3) {
        for (int i = 0; i < 3; ++i) Put32(bmp, 14 + 40 + 4 * i, layout.masks[i]);
    }
    const size_t paletteAt = 14 + layout.infoSize + (fieldsAfterHeader ? 12 : 0);
    // Surplus palette colours are ignored, and entries without a colour stay black.
    for (size_t i = 0; i < layout.palette.size() && i < paletteCount; ++i) {
        bmp[paletteAt + i * 4] = static_cast<char>(layout.palette[i].b);
        bmp[paletteAt + i * 4 + 1] = static_cast<char>(layout.palette[i].g);
        bmp[paletteAt + i * 4 + 2] = static_cast<char>(layout.palette[i].r);
    }
    // Fills the gap with a marker value, so a reader that ignores the pixel offset and starts
    // right after the tables gets wrong colours instead of plain zeros.
    for (uint32_t i = tables; i < offset; ++i) bmp[i] = static_cast<char>(0xEE);
    const bool words565 = layout.masks[0] == 0xF800;
    for (int32_t y = 0; y < layout.height; ++y) {
        // In a bottom-up file the top row is stored last: with height 150, row 0 goes to position
        // 149.
        const int32_t stored = layout.topDown ? y : layout.height - 1 - y;
        const size_t row = offset + static_cast<size_t>(stored) * rowBytes;
        for (int32_t x = 0; x < layout.width; ++x) {
            const TestRgb c = colour(x, y);
            if (layout.bits == 24) {
                bmp[row + x * 3] = static_cast<char>(c.b);
                bmp[row + x * 3 + 1] = static_cast<char>(c.g);
                bmp[row + x * 3 + 2] = static_cast<char>(c.r);
            } else if (layout.bits == 16) {
                // A first mask of 0xF800 selects 5-6-5 bits, anything else 5-5-5. White becomes
                // 0xFFFF in the first and 0x7FFF in the second.
                const uint32_t word = words565 ? ((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)
                                               : ((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3);
                Put16(bmp, row + x * 2, word);
            } else if (layout.bits == 8) {
                // For 8-bit files the red value is the palette index; green and blue are ignored.
                bmp[row + x] = static_cast<char>(c.r);
            } else if (layout.bits == 32) {
                bmp[row + x * 4] = static_cast<char>(c.b);
                bmp[row + x * 4 + 1] = static_cast<char>(c.g);
                bmp[row + x * 4 + 2] = static_cast<char>(c.r);
            }
        }
    }
    return bmp;
}

std::string MakeBmp24(int32_t width, int32_t height, const std::function<TestRgb(int32_t, int32_t)>& colour) {
    BmpLayout layout;
    layout.width = width;
    layout.height = height;
    return MakeBmp(layout, colour);
}

// 54 bytes are the file header plus the 40-byte info header; anything shorter counts as no picture
// and gives 0.
int32_t WidthOf(const std::string& bmp) { return bmp.size() >= 54 ? static_cast<int32_t>(Get32(bmp, 18)) : 0; }
int32_t HeightOf(const std::string& bmp) { return bmp.size() >= 54 ? static_cast<int32_t>(Get32(bmp, 22)) : 0; }

// Reads only uncompressed 24-bit files stored bottom-up. A position outside the picture, or past
// the end of the bytes, gives a default TestRgb.
TestRgb PixelOf(const std::string& bmp, int32_t x, int32_t y) {
    const int32_t width = WidthOf(bmp);
    const int32_t height = HeightOf(bmp);
    const uint32_t offset = Get32(bmp, 10);
    const size_t rowBytes = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    const size_t at = offset + static_cast<size_t>(height - 1 - y) * rowBytes + static_cast<size_t>(x) * 3;
    if (x < 0 || y < 0 || x >= width || y >= height || at + 3 > bmp.size()) return {};
    return {static_cast<uint8_t>(bmp[at + 2]), static_cast<uint8_t>(bmp[at + 1]), static_cast<uint8_t>(bmp[at])};
}

bool ScriptedThemeUi::ChooseFile(const ThemeFileChoice& choice, std::string* gamePath) {
    // Recorded before the answer is looked at, so cancelled and unexpected choosers can be
    // inspected as well.
    choices.push_back(choice);
    if (files.empty()) {
        ADD_FAILURE() << "a file chooser nobody expected: " << choice.filter;
        return false;
    }
    const std::optional<std::string> answer = files.front();
    files.pop_front();
    // An empty optional plays the Cancel button and leaves gamePath untouched.
    if (!answer) return false;
    *gamePath = *answer;
    return true;
}

void ScriptedThemeUi::ShowMessage(const std::string& text, ThemeMessageKind kind) {
    messages.push_back((kind == ThemeMessageKind::kError ? "Error: " : "Success: ") + text);
}

bool ScriptedThemeUi::RunInstallDialog() {
    if (installFields.empty()) {
        ADD_FAILURE() << "an Install dialog nobody expected";
        return false;
    }
    const std::optional<std::string> field = installFields.front();
    installFields.pop_front();
    if (!field) {
        CancelInstallName();
        return false;
    }
    // True means only that the dialog was accepted. Whether the name can be used shows later, in
    // the messages of the install.
    AcceptInstallName(*field);
    return true;
}

bool ScriptedThemeUi::RunUninstallDialog() {
    if (uninstallFields.empty()) {
        ADD_FAILURE() << "an Uninstall dialog nobody expected";
        return false;
    }
    const std::optional<std::string> field = uninstallFields.front();
    uninstallFields.pop_front();
    // Unlike the install dialog, a cancel here touches no stored name.
    if (!field) return false;
    AcceptUninstallName(*field);
    return true;
}

void ScriptedThemeUi::BeginWait() {
    // waitDepth returns to zero when every begin has its end, while waits only grows and tells how
    // often a wait was started.
    ++waitDepth;
    ++waits;
}

void ScriptedThemeUi::EndWait() { --waitDepth; }

std::vector<std::string> ScriptedThemeUi::TakeMessages() {
    std::vector<std::string> taken;
    taken.swap(messages);
    return taken;
}

// Builds the game's data folder, then the two file roots, then the editor state. The steps depend
// on this order, because where a file is written follows from the roots configured at that moment.
void ThemeEditorTest::SetUp() {
    mData.Write("Terrain.xcr", "terrain");
    // A single pixel in the corner differs from the rest, so a test can tell this template's first
    // pixel from its plain area.
    mData.Write(kTemplateLarge, MakeBmp24(400, 400, [](int32_t x, int32_t y) {
                    return x == 0 && y == 0 ? TestRgb{1, 2, 3} : kLargeTemplateColour;
                }));
    // A one-pixel border surrounds the key colour, with 311 and 119 as the last column and row.
    // The pixel at (5, 5) is close to the key colour without being it.
    mData.Write(kTemplateSmall, MakeBmp24(312, 120, [](int32_t x, int32_t y) {
                    if (x == 5 && y == 5) return kNearKeyColour;
                    const bool border = x == 0 || y == 0 || x == 311 || y == 119;
                    return border ? kSmallBorderColour : kKeyColour;
                }));
    {
        // Only the data root is set here, so the stock archive lands in the data folder, as if it
        // came with the game.
        PlatformFileRoots roots;
        roots.dataRoot = mData.Path();
        ASSERT_TRUE(gPlatformFiles->Configure(roots));
        ArchiveBuilder faces;
        faces.AddEntry("HeroPic0.bmp", "HeroPic0.bmp", {'B', 'M'}, 0, false, true);
        ASSERT_TRUE(faces.WriteTo(kHeroFacesArchive));
    }
    // With the user root added, later writes go to the user folder and the data folder stays as it
    // was built.
    PlatformFileRoots roots;
    roots.dataRoot = mData.Path();
    roots.userRoot = mUser.Path();
    ASSERT_TRUE(gPlatformFiles->Configure(roots));
    // Saved before it is replaced, so that TearDown can restore it and a test can ask for the real
    // check.
    mRealProbe = gGameRunningProbe;
    gGameRunningProbe = [] { return false; };
    ResetThemeEditor(kGameRoot);
}

void ThemeEditorTest::TearDown() {
    // These globals outlive the fixture object; a name or theme left in them would leak into the
    // next test.
    gGameRunningProbe = mRealProbe;
    ClearTheme(gTheme);
    gUninstallHeroName.clear();
    gInstallHeroName.clear();
    ScopedFileRoots restore(std::filesystem::current_path().string());
}

// Writes a file outside the game's folders and returns its path in the form the game uses, ready
// to be queued as a chooser's answer.
std::string ThemeEditorTest::Outside(const std::string& name, const std::string& bytes) {
    mOutside.Write(name, bytes);
    return gPlatformFiles->GamePath(mOutside.Native(name));
}

std::string ThemeEditorTest::ReadGame(const std::string& gamePath) const {
    FILE* file = PlatformFopen(gamePath.c_str(), "rb");
    // A missing file and an empty one both give an empty string; GameFileExists tells them apart.
    if (file == nullptr) return {};
    std::string bytes;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, read);
    std::fclose(file);
    return bytes;
}

bool ThemeEditorTest::GameFileExists(const std::string& gamePath) const {
    return gPlatformFiles->Exists(gamePath.c_str());
}

std::optional<std::string> ThemeEditorTest::ArchiveEntry(const std::string& archive, const std::string& entry) const {
    // A new manager for every call reads the archive as it is on disk now, with nothing kept from
    // before an install.
    ArchiveManager archives;
    archives.Init();
    if (archives.OpenArchive(archive.c_str(), false, false) < 0) return std::nullopt;
    const int32_t handle = archives.OpenEntry(archive.c_str(), entry.c_str());
    if (handle < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(archives.GetEntrySize(handle)), '\0');
    const int32_t read = archives.ReadEntry(handle, bytes.data(), static_cast<int32_t>(bytes.size()));
    archives.CloseEntry(handle);
    // A short read counts as no entry, so a test never compares partly filled bytes.
    if (read != static_cast<int32_t>(bytes.size())) return std::nullopt;
    return bytes;
}

// Goes through the same browse step as a user's choice, so the slot ends up holding the outside
// path, not a copy in the temporary folder.
void ThemeEditorTest::ImportSound(int32_t slot, const std::string& gamePath) {
    mUi.files.push_back(gamePath);
    const SoundBrowseResult result = BrowseThemeSound(mUi, slot);
    ASSERT_EQ(result.kind, kSoundAcceptable) << gamePath;
}

// Returns the messages instead of asserting, so a test can use it for refused pictures too.
std::vector<std::string> ThemeEditorTest::ImportPortrait(const std::string& gamePath) {
    mUi.files.push_back(gamePath);
    ImportPicture(mUi);
    return mUi.TakeMessages();
}
