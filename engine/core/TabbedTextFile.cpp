/*
 * Loads a language's text file whole and answers key lookups through a hash table with open
 * addressing. Read first fills mText, then cuts it into keys and values that are views into it, so
 * mText must stay unchanged while mLines is in use. mSlots holds line indices plus one, with 0 for
 * an empty slot.
 */
#include "engine/core/TabbedTextFile.h"

#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"
#include "platform/fs/PlatformFileSystem.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The cast matters for bytes above 127: isspace is undefined for negative values other than EOF.
bool IsScanSpace(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// The lines as LookupTabbedText reads them: up to and including a '\n', at most
// kTabbedLineLength characters, each taken as a C string, so it ends at its first zero byte.
std::string_view NextLine(std::string_view text, size_t& at) {
    const size_t span = std::min(static_cast<size_t>(kTabbedLineLength), text.size() - at);
    const char* start = text.data() + at;
    const void* lineEnd = std::memchr(start, '\n', span);
    const size_t length = lineEnd ? static_cast<size_t>(static_cast<const char*>(lineEnd) - start) + 1 : span;
    // Advances past the whole line even when a zero byte shortens the view returned, so text after
    // the zero is skipped. The rest of an overlong line is read as a line of its own, with its own
    // key.
    at += length;
    const void* zero = std::memchr(start, '\0', length);
    return {start, zero ? static_cast<size_t>(static_cast<const char*>(zero) - start) : length};
}

// FNV-1a.
uint32_t HashOf(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
}

}  // namespace

bool TabbedTextFile::Read(const char* fileName) {
    mText.clear();
    mLines.clear();
    mSlots.clear();
    std::string path(gLanguageFolder);
    path += fileName;
    FILE* file = PlatformFopen(path.c_str(), "r");
    if (!file) return false;
    char block[16384];
    size_t got = 0;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) mText.append(block, got);
    std::fclose(file);

    mSlots.assign(64, 0);
    mLines.reserve(mSlots.size() / 2);
    for (size_t at = 0; at < mText.size();) {
        const std::string_view line = NextLine(mText, at);
        size_t word = 0;
        while (word < line.size() && IsScanSpace(line[word])) ++word;
        size_t wordEnd = word;
        while (wordEnd < line.size() && !IsScanSpace(line[wordEnd])) ++wordEnd;
        if (wordEnd == word) continue;
        const std::string_view key = line.substr(word, wordEnd - word);
        const uint32_t hash = HashOf(key);
        const size_t slot = FindSlot(key, hash);
        // Only the first line of a key is ever answered, as a scan from the top finds it.
        if (mSlots[slot] != 0) continue;
        // For "12\tHello there\n" the key is "12" and the value "Hello there". Inner and trailing
        // blanks stay in the value; a key alone on its line gets an empty one.
        size_t value = wordEnd;
        while (value < line.size() && IsScanSpace(line[value])) ++value;
        size_t valueEnd = value;
        while (valueEnd < line.size() && line[valueEnd] != '\n') ++valueEnd;
        mLines.push_back({key, line.substr(value, valueEnd - value), hash});
        mSlots[slot] = static_cast<uint32_t>(mLines.size());
        // The table stays under half full: the 32nd line turns 64 slots into 128. FindSlot needs
        // an empty slot to end its search for an absent key.
        if (2 * mLines.size() >= mSlots.size()) Grow();
    }
    return true;
}

// The indices are placed afresh because the mask changes with the size; the stored hashes save
// hashing the keys again.
void TabbedTextFile::Grow() {
    mSlots.assign(2 * mSlots.size(), 0);
    for (size_t i = 0; i < mLines.size(); ++i) {
        mSlots[FindSlot(mLines[i].key, mLines[i].hash)] = static_cast<uint32_t>(i + 1);
    }
}

// The slot count must be a power of two for the mask to work. With 64 slots, hash 130 starts at
// slot 2 and moves on to 3 if another key holds it.
size_t TabbedTextFile::FindSlot(std::string_view key, uint32_t hash) const {
    const size_t mask = mSlots.size() - 1;
    for (size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const uint32_t held = mSlots[slot];
        if (held == 0) return slot;
        const KeyedLine& line = mLines[held - 1];
        if (line.hash == hash && line.key == key) return slot;
    }
}

// The buffer needs room for the limit plus the terminator, since len does not count the zero. An
// unknown key or a table never filled gives an empty string.
char* TabbedTextFile::Lookup(const char* key, char* out, int len) const {
    out[0] = '\0';
    if (mSlots.empty()) return out;
    const std::string_view wanted(key);
    const uint32_t held = mSlots[FindSlot(wanted, HashOf(wanted))];
    if (held == 0) return out;
    const std::string_view value = mLines[held - 1].value;
    const size_t limit = static_cast<size_t>(len < 0 ? kTabbedValueLength : len);
    const size_t length = std::min(limit, value.size());
    std::memcpy(out, value.data(), length);
    out[length] = '\0';
    return out;
}
