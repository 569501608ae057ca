#pragma once
// Fixtures of the theme editor's tests: WAVE and BMP files made to measure, a scripted ThemeUi,
// and a game folder (data root with "Terrain.xcr", "HeroFaces.xcr" and the two templates, and an
// empty user root) served by the file layer for each test.

#include "platform/fs/PlatformFileSystem.h"
#include "tests/support/TestSupport.h"
#include "themesmith/ThemeUi.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct TestRgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const TestRgb&) const = default;
};

// A RIFF WAVE file of exactly totalBytes (at least 44): a 16-byte format chunk and a data chunk.
std::string MakeWave(uint16_t channels, uint32_t rate, uint16_t bits, size_t totalBytes, uint16_t formatTag = 1);
// A theme's sound: mono, 22050 samples per second, 16 bits; the samples follow seed.
std::string MakeThemeSound(size_t totalBytes = 2000, uint8_t seed = 1);

struct BmpLayout {
    int32_t width = 1;
    int32_t height = 1;
    int32_t bits = 24;
    uint32_t infoSize = 40;
    uint32_t compression = 0;
    uint32_t coloursUsed = 0;                       // 8 bits: palette entries (0 means 256)
    std::vector<TestRgb> palette;                   // 8 bits: the entries written
    uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};   // 16 bits with bit fields
    uint32_t gap = 0;                               // bytes between the tables and the pixels
    bool topDown = false;
};

// A BMP whose pixel (x, y), y from the top, is colour(x, y); for 8 bits the colour's red is the
// palette index, for 16 bits the word is (r >> 3) << 10 | (g >> 3) << 5 | (b >> 3) (or 5-6-5).
std::string MakeBmp(const BmpLayout& layout, const std::function<TestRgb(int32_t, int32_t)>& colour);
std::string MakeBmp24(int32_t width, int32_t height, const std::function<TestRgb(int32_t, int32_t)>& colour);
// Pixel (x, y from the top) of a 24-bit bottom-up BMP's bytes.
TestRgb PixelOf(const std::string& bmp, int32_t x, int32_t y);
int32_t WidthOf(const std::string& bmp);
int32_t HeightOf(const std::string& bmp);

class ScriptedThemeUi : public ThemeUi {
public:
    // Answers in order: a game path chosen, or nullopt for Cancel.
    std::deque<std::optional<std::string>> files;
    // The hero-name dialogs: the field's text and OK, or nullopt for Cancel.
    std::deque<std::optional<std::string>> installFields;
    std::deque<std::optional<std::string>> uninstallFields;

    std::vector<ThemeFileChoice> choices;
    std::vector<std::string> messages;   // "Error: ..." and "Success: ..."
    int waitDepth = 0;
    int waits = 0;

    bool ChooseFile(const ThemeFileChoice& choice, std::string* gamePath) override;
    void ShowMessage(const std::string& text, ThemeMessageKind kind) override;
    bool RunInstallDialog() override;
    bool RunUninstallDialog() override;
    void BeginWait() override;
    void EndWait() override;

    // The messages so far, then forgets them.
    std::vector<std::string> TakeMessages();
};

class ThemeEditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a file outside the game folder and gives its game path ("Z:\...").
    std::string Outside(const std::string& name, const std::string& bytes);
    // Native paths of the two roots.
    std::string DataFile(const std::string& relative) const { return mData.Native(relative); }
    std::string UserFile(const std::string& relative) const { return mUser.Native(relative); }
    // A file of the game folder through the file layer; empty when missing.
    std::string ReadGame(const std::string& gamePath) const;
    bool GameFileExists(const std::string& gamePath) const;
    // The bytes of an archive entry, descrambled; nullopt when it is missing.
    std::optional<std::string> ArchiveEntry(const std::string& archive, const std::string& entry) const;

    // Import Sounds' browse of a slot with this file.
    void ImportSound(int32_t slot, const std::string& gamePath);
    // Import Picture with this file; the messages it gave.
    std::vector<std::string> ImportPortrait(const std::string& gamePath);

    TempFolder mData;
    TempFolder mUser;
    TempFolder mOutside;
    ScriptedThemeUi mUi;
    // The fixture's game never runs; this is the probe of the real one.
    bool (*mRealProbe)() = nullptr;
};

// The templates the fixture's game folder holds: the large one grey (60, 60, 60) with its top-left
// pixel marked; the small one key-coloured inside a one-pixel border, with pixel (5, 5) of red
// 255, green 255, blue 1.
inline constexpr TestRgb kLargeTemplateColour{60, 60, 60};
inline constexpr TestRgb kSmallBorderColour{10, 20, 30};
inline constexpr TestRgb kNearKeyColour{255, 255, 1};
inline constexpr TestRgb kKeyColour{255, 255, 0};
