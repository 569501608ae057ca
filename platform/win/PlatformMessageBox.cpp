#include "platform/win/PlatformMessageBox.h"

#include "platform/PlatformConfig.h"
#include "platform/fs/PathTranslator.h"

#include <SDL.h>

#include <cstdio>
#include <string>

namespace {

std::string OneLine(std::string text) {
    for (char& c : text) {
        if (c == '\n' || c == '\r') c = ' ';
    }
    return text;
}

void AppendToLog(const std::string& line) {
    if (gPlatformConfig.messageBoxLog.empty()) return;
    if (FILE* log = std::fopen(gPlatformConfig.messageBoxLog.c_str(), "a")) {
        std::fprintf(log, "%s\n", line.c_str());
        std::fclose(log);
    }
}

}  // namespace

void PlatformMessageBox(const char* caption, const char* text) {
    const std::string utf8Caption = PathTranslator::Cp1252ToUtf8(caption ? caption : "");
    const std::string utf8Text = PathTranslator::Cp1252ToUtf8(text ? text : "");
    AppendToLog(OneLine(utf8Caption + ": " + utf8Text));
    if (!gPlatformConfig.headless) {
        (void)SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, utf8Caption.c_str(), utf8Text.c_str(),
                                       nullptr);
    }
    // Standard error gets it whether or not a box could be shown: a player who started from a
    // terminal sees it there too.
    std::fprintf(stderr, "%s: %s\n", utf8Caption.c_str(), utf8Text.c_str());
}
