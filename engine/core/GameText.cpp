#include "engine/core/GameText.h"

#include "engine/core/ShellState.h"
#include "platform/fs/PlatformFileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

char** gGameText = nullptr;
int32_t gGameTextCount = 0;
char* gGameTextBuffer = nullptr;
const char gEmptyText[1] = "";

namespace {

// "[NNNN] " comes before the text, which starts at this index.
constexpr size_t kTextStart = 7;

int CharacterWidthMeasure(int, const char* text) {
    return static_cast<int>(std::strlen(text)) * 8;
}

TextWidthMeasure gTextWidthMeasure = CharacterWidthMeasure;

std::string LanguagePath(const char* fileName) {
    std::string path(gLanguageFolder);
    path += fileName;
    return path;
}

bool IsScanSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The leading decimal number of a text, as a formatted scan reads it: blanks, a sign, digits.
// False when there are no digits or the value does not fit 32 bits.
bool ScanNumber(const char* at, int32_t& value) {
    while (IsScanSpace(*at)) ++at;
    bool negative = false;
    if (*at == '+' || *at == '-') negative = *at++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*at))) return false;
    int64_t magnitude = 0;
    while (std::isdigit(static_cast<unsigned char>(*at))) {
        magnitude = magnitude * 10 + (*at++ - '0');
        if (magnitude > (int64_t{1} << 31)) return false;
    }
    const int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT32_MAX) return false;
    value = static_cast<int32_t>(signedValue);
    return true;
}

// Reads a run of characters other than '>' of 1 to kBracketedValueLength characters into out.
bool ScanBracketField(const char*& at, char* out) {
    size_t length = 0;
    while (at[length] && at[length] != '>' && length < static_cast<size_t>(kBracketedValueLength)) {
        ++length;
    }
    if (length == 0) return false;
    std::memcpy(out, at, length);
    out[length] = '\0';
    at += length;
    return true;
}

// Splits "<key> <value>": any run of white space may separate the two, and the value's closing
// bracket is not required. A key longer than the field does not split.
bool SplitBracketed(const char* line, char* key, char* value) {
    const char* at = line;
    if (*at++ != '<') return false;
    if (!ScanBracketField(at, key)) return false;
    if (*at++ != '>') return false;
    while (IsScanSpace(*at)) ++at;
    if (*at++ != '<') return false;
    return ScanBracketField(at, value);
}

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

void CopyCut(char* out, const char* text, size_t maxLength) {
    size_t length = 0;
    while (length < maxLength && text[length]) ++length;
    std::memcpy(out, text, length);
    out[length] = '\0';
}

struct KeptLine {
    int32_t number;
    size_t offset;
};

// The whole text of a language file, read in large blocks: these files are read line by line
// at start-up, some of them once per key looked up.
bool ReadWholeText(const std::string& path, std::string& text) {
    text.clear();
    FILE* file = PlatformFopen(path.c_str(), "r");
    if (!file) return false;
    char block[16384];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) text.append(block, got);
    std::fclose(file);
    return true;
}

// The next line of text from at, split as fgets splits a stream: up to and including a '\n',
// at most size - 1 characters, then a zero byte. False at the end of the text.
bool NextLine(const std::string& text, size_t& at, char* line, size_t size) {
    if (at >= text.size() || size < 2) return false;
    const char* start = text.data() + at;
    const size_t span = std::min(size - 1, text.size() - at);
    const void* end = std::memchr(start, '\n', span);
    const size_t length = end ? static_cast<size_t>(static_cast<const char*>(end) - start) + 1 : span;
    std::memcpy(line, start, length);
    line[length] = '\0';
    at += length;
    return true;
}

}  // namespace

bool LoadGameText() {
    FreeGameText();
    const std::string path = LanguagePath("GAME.TXT");
    if (PlatformFileSize(path.c_str()) <= 0) return false;
    std::string file;
    if (!ReadWholeText(path, file)) return false;

    char line[kGameTextLineLength + 1];
    size_t at = 0;
    int32_t count = 0;
    if (!NextLine(file, at, line, sizeof line) || !ScanNumber(line, count) || count <= 0 ||
        count > kMaxGameTextLines) {
        return false;
    }

    // The texts are gathered first so that the buffer is sized from what is kept, whatever the
    // file's blank, short or missing lines.
    std::vector<char> texts;
    std::vector<KeptLine> kept;
    for (int32_t read = 0; read < count && NextLine(file, at, line, sizeof line); ++read) {
        size_t length = std::strlen(line);
        if (length < kTextStart) continue;
        line[--length] = '\0';
        int32_t number = 0;
        if (line[0] != '[' || !ScanNumber(line + 1, number)) continue;
        if (number < 0 || number >= count) continue;
        const char* text = length >= kTextStart ? line + kTextStart : gEmptyText;
        kept.push_back({number, texts.size()});
        texts.insert(texts.end(), text, text + std::strlen(text) + 1);
    }

    gGameText = new (std::nothrow) char*[static_cast<size_t>(count)]();
    gGameTextBuffer = new (std::nothrow) char[texts.empty() ? 1 : texts.size()]();
    if (!gGameText || !gGameTextBuffer) {
        FreeGameText();
        return false;
    }
    gGameTextCount = count;
    if (!texts.empty()) std::memcpy(gGameTextBuffer, texts.data(), texts.size());
    for (const KeptLine& entry : kept) gGameText[entry.number] = gGameTextBuffer + entry.offset;
    return true;
}

void FreeGameText() {
    delete[] gGameText;
    delete[] gGameTextBuffer;
    gGameText = nullptr;
    gGameTextBuffer = nullptr;
    gGameTextCount = 0;
}

const char* GetGameText(int32_t n, char* out, int len) {
    const char* text = gEmptyText;
    if (gGameText && n >= 0 && n < gGameTextCount && gGameText[n]) text = gGameText[n];
    if (!out) return text;
    if (len < 0) len = 0;
    std::strncpy(out, text, static_cast<size_t>(len));
    out[len] = '\0';
    return out;
}

bool LookupBracketedText(const char* fileName, const char* key, char* out) {
    std::string file;
    if (!ReadWholeText(LanguagePath(fileName), file)) {
        CopyCut(out, key, kBracketedValueLength);
        return true;
    }
    char line[kGameTextLineLength + 1];
    char lineKey[kBracketedValueLength + 1];
    char value[kBracketedValueLength + 1];
    size_t at = 0;
    bool found = false;
    while (!found && NextLine(file, at, line, sizeof line)) {
        found = SplitBracketed(line, lineKey, value) && EqualsIgnoringCase(lineKey, key);
    }
    if (found) std::strcpy(out, value);
    return found;
}

char* LookupTabbedText(const char* fileName, const char* key, char* out, int len) {
    out[0] = '\0';
    std::string file;
    if (!ReadWholeText(LanguagePath(fileName), file)) return out;
    const size_t limit = static_cast<size_t>(len < 0 ? kTabbedValueLength : len);
    char line[kTabbedLineLength + 1];
    size_t at = 0;
    while (NextLine(file, at, line, sizeof line)) {
        const char* word = line;
        while (IsScanSpace(*word)) ++word;
        const char* wordEnd = word;
        while (*wordEnd && !IsScanSpace(*wordEnd)) ++wordEnd;
        if (wordEnd == word) continue;
        const size_t wordLength = static_cast<size_t>(wordEnd - word);
        if (std::strlen(key) != wordLength || std::memcmp(word, key, wordLength) != 0) continue;
        const char* value = wordEnd;
        while (IsScanSpace(*value)) ++value;
        const char* valueEnd = value;
        while (*valueEnd && *valueEnd != '\n') ++valueEnd;
        CopyCut(out, value, std::min(limit, static_cast<size_t>(valueEnd - value)));
        break;
    }
    return out;
}

const char* GetNthWord(const char* text, int n, char* out, size_t outSize) {
    const char* at = text;
    const char* word = nullptr;
    for (int index = 0; index <= n; ++index) {
        while (*at == ' ') ++at;
        if (!*at) return nullptr;
        word = at;
        while (*at && *at != ' ') ++at;
    }
    if (outSize > 0) CopyCut(out, word, std::min(static_cast<size_t>(at - word), outSize - 1));
    return at;
}

const char* FitWordsToWidth(int font, const char* text, int width, char* out, size_t outSize) {
    if (outSize > 0) out[0] = '\0';
    if (!text || !*text || outSize == 0) return nullptr;
    const char* result = GetNthWord(text, 0, out, outSize);
    if (!result) return nullptr;
    size_t keptLength = std::strlen(out);
    // Lines are fitted by the hundred at start-up: a word of the usual size needs no allocation.
    char shortWord[kWordBufferSize];
    std::vector<char> longWord(outSize > sizeof shortWord ? outSize : 0);
    char* const word = longWord.empty() ? shortWord : longWord.data();
    for (;;) {
        // The next word starts after the last one taken; the line stops at the first that fails.
        const char* after = GetNthWord(result, 0, word, outSize);
        if (!after) break;
        const size_t wordLength = std::strlen(word);
        // A line that no longer fits the caller's buffer stops like one that is too wide.
        if (keptLength + 1 + wordLength + 1 > outSize) break;
        out[keptLength] = ' ';
        std::memcpy(out + keptLength + 1, word, wordLength + 1);
        if (gTextWidthMeasure(font, out) > width) break;
        result = after;
        keptLength = std::strlen(out);
    }
    out[keptLength] = '\0';
    return result;
}

int16_t ReplaceAllInString(char* text, const char* find, const char* replacement, size_t textSize) {
    const size_t findLength = std::strlen(find);
    // An empty pattern would match without moving on.
    if (findLength == 0 || textSize == 0) return 0;
    const size_t capacity = std::min(kReplaceBufferSize, textSize) - 1;
    char work[kReplaceBufferSize];
    size_t length = 0;
    int16_t count = 0;
    const size_t replacementLength = std::strlen(replacement);
    const char* at = text;
    while (*at && length < capacity) {
        if (std::strncmp(at, find, findLength) == 0) {
            const size_t room = std::min(replacementLength, capacity - length);
            std::memcpy(work + length, replacement, room);
            length += room;
            at += findLength;
            ++count;
        } else {
            work[length++] = *at++;
        }
    }
    work[length] = '\0';
    std::memcpy(text, work, length + 1);
    return count;
}

void SetTextWidthMeasure(TextWidthMeasure measure) {
    gTextWidthMeasure = measure ? measure : CharacterWidthMeasure;
}
