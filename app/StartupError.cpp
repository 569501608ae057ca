/*
 * Turns a start-up failure into words a player can act on, for a message box or for standard
 * error. SetStartupError picks the message for a kind, takes its text from the game text or the
 * built-in English, and adds a detail worked out from the data folders or the sound library. The
 * result stays in the four globals until ShowStartupError shows it or ClearStartupError empties
 * it. Graphics failures and a missing game text skip those globals and go out as one line through
 * ReportStartupFailure.
 */
#include "app/StartupError.h"

#include "app/AppShell.h"
#include "engine/core/GameState.h"
#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "engine/gfx/GraphicsDevice.h"
#include "engine/gfx/XcgFile.h"
#include "platform/fs/PlatformFileSystem.h"
#include "platform/sound/SdlAudioOutput.h"
#include "platform/win/PlatformMessageBox.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// The kind of the pending error as a byte; 0 means none, and ShowStartupError then shows nothing.
uint8_t gStartupError = 0;
PROGRAM_STATE(gStartupError);
char gStartupErrorCaption[80] = "";
PROGRAM_STATE(gStartupErrorCaption);
char gStartupErrorText[144] = "";
PROGRAM_STATE(gStartupErrorText);
std::string gStartupErrorDetail;
PROGRAM_STATE(gStartupErrorDetail);

namespace {

constexpr int kCaptionText = 1273;

struct FallbackText {
    int32_t number;
    const char* text;
};

// The start-up messages as the English game text has them, for a game text without them.
constexpr FallbackText kFallbackTexts[] = {
    {1273, "Skarnhold cannot start"},
    {1274, "A game data file cannot be opened: %s."},
    {1275, "No sound system could be made: start with NOSOUND or --audio=null."},
    {1276, "No sound output could be opened: start with NOSOUND or --audio=null."},
    {1277, "The music player could not be made. Start the game with NOMUSIC."},
    {1278, "Vel4Int.xci could not be loaded. Build the data folder again with tools/play."},
    {1318, "Screen too narrow"},
    {1319, "Skarnhold needs a screen at least 800 pixels wide."},
    {1320, "Please choose a display mode 800 pixels wide or more."},
};

// Folder names as looked for in the data folder; their order is also the order in which the advice
// lists them.
constexpr const char* kLanguages[] = {"English", "French", "German"};

// The roots a game path is looked for in, in lookup order, for a player to go and see.
std::string FoldersSearched() {
    // Without the file layer there are no roots to name, so the sentence built around this gets an
    // empty place.
    if (!gPlatformFiles) return "";
    const PlatformFileRoots& roots = gPlatformFiles->Roots();
    if (roots.userRoot.empty()) return roots.dataRoot;
    return roots.userRoot + " and " + roots.dataRoot;
}

// The language the folder prefix names ("German\" gives "German").
std::string LanguageName() {
    std::string name(gLanguageFolder);
    while (!name.empty() && (name.back() == '\\' || name.back() == '/')) name.pop_back();
    return name;
}

std::string Upper(std::string text) {
    // The cast to unsigned char matters: toupper is undefined for the negative values that a
    // signed char gives above 127.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// What the missing start-up archive tells about the data folder, and what to do about it.
std::string DescribeMissingArchive(const char* name) {
    // The causes are tried from the most exact to the most general, and the first that fits
    // returns: the file is there but unreadable, the whole language is absent, there is no game
    // data at all, and last a single missing file.
    const std::string shown = DisplayGamePath(name);
    std::string detail = "Looked for " + shown + " in " + FoldersSearched() + ". ";
    if (PlatformFileExists(name)) {
        return detail + "The file is there but is not a readable archive: build the data folder again (tools/play "
                        "makes build/gamedata) or point --data=DIR at a good one.";
    }
    const std::string language = LanguageName();
    // Only an archive inside the language folder can be missing because of the chosen language.
    // The empty test is needed because a comparison over zero characters would match any name.
    const bool inLanguageFolder =
        !language.empty() && std::strncmp(name, gLanguageFolder, std::strlen(gLanguageFolder)) == 0;
    if (inLanguageFolder && !gPlatformFiles->IsFolder(language.c_str())) {
        std::vector<std::string> present;
        for (const char* other : kLanguages) {
            if (gPlatformFiles->IsFolder(other)) present.push_back(Upper(other));
        }
        if (!present.empty()) {
            std::string words = present[0];
            // The last word is joined with "or" and those before it with commas. For a missing
            // German folder with the other two present this gives "ENGLISH or FRENCH".
            for (size_t i = 1; i < present.size(); ++i) words += (i + 1 == present.size() ? " or " : ", ") + present[i];
            return detail + "This data folder has no " + language + " files, only " + words + ": start with " +
                   (present.size() == 1 ? "that word" : "one of those words") + " in place of " + Upper(language) +
                   ", or add a " + language + " folder to the data folder.";
        }
    }
    bool anyArchive = false;
    // Language archives are passed over: one shared archive is enough to show that the folder does
    // hold game data.
    for (const StartupArchive& archive : kStartupArchives) {
        if (!archive.languageFolder && PlatformFileExists(archive.name)) anyArchive = true;
    }
    if (!anyArchive) {
        return detail + "That folder holds no game data: build it with tools/play (it makes build/gamedata) or point "
                        "--data=DIR at a data folder.";
    }
    return detail + "The file is missing from the data folder: build it again with tools/play (it makes "
                    "build/gamedata) or point --data=DIR at a complete one.";
}

// What the sound library said about the device, and the two ways to play without one.
std::string DescribeSoundFailure() {
    std::string detail;
    // The library's own words come first when it left any; otherwise the detail is just the two
    // ways to start.
    const std::string& said = SdlAudioOutput::LastError();
    if (!said.empty()) detail = "The sound library said: " + said + ". ";
    return detail + "NOSOUND plays without sound or music; --audio=null runs the sound silently, with no device.";
}

// What a player can do about a missing or damaged data file.
constexpr const char* kDataFolderAdvice =
    "build the data folder (tools/play builds build/gamedata) or point the game at one with --data=DIR";

// Null for a detail that names no table; ReportGraphicsFailure then uses its general wording for a
// damaged file.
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

// Spelled out because the text numbers do not follow the kinds: music is kind 3 with text 1277,
// digital output kind 4 with text 1276. Kinds without a message give -1.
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
    // The marker must be the first percent sign and have none after it. "Cannot open %s." is
    // filled in, while "100% of %s" is copied as it stands.
    if (marker && !std::strchr(marker + 2, '%') && std::strchr(format, '%') == marker) {
        text.assign(format, marker);
        text += name ? name : "";
        text += marker + 2;
    } else {
        text = format;
    }
    // The composed text is passed as an argument and not as the format, so a percent sign in it or
    // in the name stays plain. Text too long for the buffer is cut.
    std::snprintf(out, size, "%s", text.c_str());
}

}  // namespace

void SetStartupError(int kind, const char* name) {
    gStartupError = static_cast<uint8_t>(kind);
    gStartupErrorDetail.clear();
    const int number = TextNumberForKind(kind);
    // The kind is already stored and the detail cleared here; caption and text are left as they
    // were.
    if (number < 0) return;
    // GetStartupText may write 80 bytes, so this must not be made smaller.
    char line[80];
    GetStartupText(kCaptionText, line);
    std::snprintf(gStartupErrorCaption, sizeof gStartupErrorCaption, "%s", line);
    GetStartupText(number, line);
    if (kind == kStartupErrorMissingArchive) {
        const std::string shown = DisplayGamePath(name ? name : "");
        FormatWithName(line, shown.c_str(), gStartupErrorText, sizeof gStartupErrorText);
        // DescribeMissingArchive uses the file layer without testing it for the folder checks, so
        // this test has to stay in front of the call.
        if (name && gPlatformFiles) gStartupErrorDetail = DescribeMissingArchive(name);
    } else {
        std::snprintf(gStartupErrorText, sizeof gStartupErrorText, "%s", line);
        if (kind == kStartupErrorSoundSystem || kind == kStartupErrorDigitalOutput) {
            gStartupErrorDetail = DescribeSoundFailure();
        }
    }
}

void ShowStartupError() {
    // The box needs a kind, a caption and a text; the detail is optional and goes on its own line
    // below.
    if (gStartupError && gStartupErrorCaption[0] && gStartupErrorText[0]) {
        std::string text = gStartupErrorText;
        if (!gStartupErrorDetail.empty()) text += "\n" + gStartupErrorDetail;
        PlatformMessageBox(gStartupErrorCaption, text.c_str());
    }
}

void ClearStartupError() {
    gStartupError = 0;
    // An empty first character is what ShowStartupError tests for, so the rest of the arrays need
    // not be wiped.
    gStartupErrorCaption[0] = '\0';
    gStartupErrorText[0] = '\0';
    gStartupErrorDetail.clear();
}

std::string DisplayGamePath(const char* gamePath) {
    std::string shown(gamePath ? gamePath : "");
    for (char& c : shown) {
        if (c == '\\') c = '/';
    }
    return shown;
}

void ReportMissingGameText() {
    // The language folder carries its own trailing separator, so the file name is simply appended:
    // "German\" gives "German/GAME.TXT".
    const std::string path = DisplayGamePath((std::string(gLanguageFolder) + "GAME.TXT").c_str());
    const std::string line = "the game text " + path + " cannot be read (looked in " + FoldersSearched() +
                             "); the game goes on with built-in English messages";
    ReportStartupFailure(line.c_str());
}

const char* GetStartupText(int32_t n, char* out) {
    // 79 characters leave room for the terminator in a buffer of 80.
    GetGameText(n, out, 79);
    if (out[0] != '\0') return out;
    for (const FallbackText& fallback : kFallbackTexts) {
        // A number that is not in the table leaves out empty, so callers may get an empty line but
        // not a null.
        if (fallback.number == n) std::snprintf(out, 80, "%s", fallback.text);
    }
    return out;
}

void ReportStartupFailure(const char* what) {
    std::fprintf(stderr, "skarnhold: %s\n", what);
    // Flushed at once, so the line is out even when the process ends right after.
    std::fflush(stderr);
}

void ReportGraphicsFailure(int32_t code, int32_t detail, const char* definitionFile) {
    // A null must not reach the "%s" below, where it would be undefined.
    const char* file = definitionFile ? definitionFile : "";
    char line[256];
    switch (code) {
    case kGfxErrorMainWindow:
        return;
    case kGfxErrorDefinitionMissing:
        std::snprintf(line, sizeof line, "the graphics definition %s is missing: %s", file, kDataFolderAdvice);
        break;
    case kGfxErrorDefinitionRead:
        // The meaning of detail depends on code: here it selects a table, for the desktop depth it
        // is the bits per pixel, and elsewhere it is printed as a bare number.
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
    // These share one line; the two numbers in it are what tells them apart.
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
