#include "app/StartupError.h"

#include "engine/core/GameText.h"
#include "platform/win/PlatformMessageBox.h"

#include <cstdio>
#include <cstring>
#include <string>

uint8_t gStartupError = 0;
char gStartupErrorCaption[80] = "";
char gStartupErrorText[144] = "";

namespace {

constexpr int kCaptionText = 1273;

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
    GetGameText(kCaptionText, line, 79);
    std::snprintf(gStartupErrorCaption, sizeof gStartupErrorCaption, "%s", line);
    GetGameText(number, line, 79);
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
