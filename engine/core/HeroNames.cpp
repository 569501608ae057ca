/*
 * Cleans text for use in file names and checks whether a name can serve as a voice folder.
 * Cleaning swaps single characters, so the length never changes; the check leaves its input as it
 * is.
 */
#include "engine/core/HeroNames.h"

#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kUnsafeFileCharacters = ".><*?|\\/%;:\"'";

char SafeFileCharacter(char c) { return kUnsafeFileCharacters.find(c) == std::string_view::npos ? c : '_'; }

}  // namespace

bool IsHeroNameCharacter(char c) {
    // Explicit ranges keep the answer independent of the locale, and accented letters are refused.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.' || c == '\'';
}

void SanitiseFileName(char* text) {
    if (text == nullptr) return;
    for (; *text != '\0'; ++text) *text = SafeFileCharacter(*text);
}

void SanitiseFileName(std::string& text) {
    for (char& c : text) c = SafeFileCharacter(c);
}

bool IsHeroVoiceFolderName(const char* name, size_t fieldSize) {
    if (name == nullptr || fieldSize == 0) return false;
    const size_t length = strnlen(name, fieldSize);
    // A length equal to fieldSize means no terminator was found. Refusing zero here also keeps
    // name[length - 1] below within the text.
    if (length == fieldSize || length == 0 || length > kHeroVoiceFolderNameMax) return false;
    for (size_t i = 0; i < length; ++i) {
        if (!IsHeroNameCharacter(name[i])) return false;
    }
    const char first = name[0];
    const char last = name[length - 1];
    return first != '.' && first != ' ' && last != '.' && last != ' ';
}

bool IsHeroVoiceFolderName(const std::string& name) {
    // An embedded terminator would make the folder another name than the one checked.
    if (name.find('\0') != std::string::npos) return false;
    // The extra one counts the terminator: "Bob" passes a field of 4 and measures 3.
    return IsHeroVoiceFolderName(name.c_str(), name.size() + 1);
}
