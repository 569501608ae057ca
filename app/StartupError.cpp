#include "app/StartupError.h"

#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/XcgFile.h"
#include "platform/win/PlatformMessageBox.h"

#include <cstdio>
#include <cstring>
#include <string>

uint8_t gStartupError = 0;
PROGRAM_STATE(gStartupError);
char gStartupErrorCaption[80] = "";
PROGRAM_STATE(gStartupErrorCaption);
char gStartupErrorText[144] = "";
PROGRAM_STATE(gStartupErrorText);

namespace {

constexpr int kCaptionText = 1273;

struct FallbackText {
    int32_t number;
    const char* text;
};

// The start-up messages as the English game text has them, for a game text without them.
constexpr FallbackText kFallbackTexts[] = {
    {1273, "Skarnhold cannot start"},
    {1274, "Missing or damaged: %s. Build build/gamedata (tools/play) or use --data=DIR."},
    {1275, "No sound system could be made. Start the game with NOSOUND to play silently."},
    {1276, "No sound output could be opened. Start the game with NOSOUND to play silently."},
    {1277, "The music player could not be made. Start the game with NOMUSIC."},
    {1278, "Vel4Int.xci could not be loaded. Build the data folder again with tools/play."},
    {1318, "Screen too narrow"},
    {1319, "Skarnhold needs a screen at least 800 pixels wide."},
    {1320, "Please choose a display mode 800 pixels wide or more."},
};

// What a player can do about a missing or damaged data file.
constexpr const char* kDataFolderAdvice =
    "build the data folder (tools/play builds build/gamedata) or point the game at one with --data=DIR";

const char* TableName(int32_t detail) {
    switch (detail) {
    case XcgFile::kDetailImages: return "image";
    case XcgFile::kDetailCursors: return "cursor";
    case XcgFile::kDetailFonts: return "font";
    case XcgFile::kDetailAnimations: return "animation";
    case XcgFile::kDetailTimings: return "timing";
    default: return nullptr;
    }
}

int TextNumberForKind(int kind) {
    switch (kind) {
    case kStartupErrorMissingArchive: return 1274;
    case kStartupErrorSoundSystem: return 1275;
    case kStartupErrorDigitalOutput: return 1276;
    case kStartupErrorMusic: return 1277;
    case kStartupErrorInterface: return 1278;
    default: return -1;
    }
}

// The archive's name is put into a format from the game text; only a lone "%s" is honoured so
// that a damaged text file cannot make the format read arguments that were never passed.
void FormatWithName(const char* format, const char* name, char* out, size_t size) {
    const char* marker = std::strstr(format, "%s");
    std::string text;
    if (marker && !std::strchr(marker + 2, '%') && std::strchr(format, '%') == marker) {
        text.assign(format, marker);
        text += name ? name : "";
        text += marker + 2;
    } else {
        text = format;
    }
    std::snprintf(out, size, "%s", text.c_str());
}

}  // namespace

void SetStartupError(int kind, const char* name) {
    gStartupError = static_cast<uint8_t>(kind);
    const int number = TextNumberForKind(kind);
    if (number < 0) return;
    char line[80];
    GetStartupText(kCaptionText, line);
    std::snprintf(gStartupErrorCaption, sizeof gStartupErrorCaption, "%s", line);
    GetStartupText(number, line);
    if (kind == kStartupErrorMissingArchive) {
        FormatWithName(line, name, gStartupErrorText, sizeof gStartupErrorText);
    } else {
        std::snprintf(gStartupErrorText, sizeof gStartupErrorText, "%s", line);
    }
}

void ShowStartupError() {
    if (gStartupError && gStartupErrorCaption[0] && gStartupErrorText[0]) {
        PlatformMessageBox(gStartupErrorCaption, gStartupErrorText);
    }
}

void ClearStartupError() {
    gStartupError = 0;
    gStartupErrorCaption[0] = '\0';
    gStartupErrorText[0] = '\0';
}

const char* GetStartupText(int32_t n, char* out) {
    GetGameText(n, out, 79);
    if (out[0] != '\0') return out;
    for (const FallbackText& fallback : kFallbackTexts) {
        if (fallback.number == n) std::snprintf(out, 80, "%s", fallback.text);
    }
    return out;
}

void ReportStartupFailure(const char* what) {
    std::fprintf(stderr, "skarnhold: %s\n", what);
    std::fflush(stderr);
}

void ReportGraphicsFailure(int32_t code, int32_t detail, const char* definitionFile) {
    const char* file = definitionFile ? definitionFile : "";
    char line[256];
    switch (code) {
    case kGfxErrorMainWindow:
        return;
    case kGfxErrorDefinitionMissing:
        std::snprintf(line, sizeof line, "the graphics definition %s is missing: %s", file, kDataFolderAdvice);
        break;
    case kGfxErrorDefinitionRead:
        if (const char* table = TableName(detail)) {
            std::snprintf(line, sizeof line, "the graphics definition %s is damaged (its %s table cannot be read): %s",
                          file, table, kDataFolderAdvice);
        } else {
            std::snprintf(line, sizeof line, "the graphics definition %s is damaged (short, or not such a file): %s",
                          file, kDataFolderAdvice);
        }
        break;
    case kGfxErrorNoMemory:
        std::snprintf(line, sizeof line, "out of memory while starting the display");
        break;
    case kGfxErrorDesktopDepth:
        std::snprintf(line, sizeof line, "the desktop has %d bits per pixel; a window needs 15 or more", detail);
        break;
    case kGfxErrorDisplayMode:
        std::snprintf(line, sizeof line, "the display refused its mode (%d)", detail);
        break;
    case kGfxErrorDisplayCreate:
    case kGfxErrorNoInterface:
    case kGfxErrorCooperativeLevel:
    case kGfxErrorPrimarySurface:
    case kGfxErrorBackBuffer:
        std::snprintf(line, sizeof line, "the display could not start (graphics error %d, %d)", code, detail);
        break;
    default:
        std::snprintf(line, sizeof line, "the graphics device could not start (graphics error %d, %d)", code, detail);
        break;
    }
    ReportStartupFailure(line);
}
