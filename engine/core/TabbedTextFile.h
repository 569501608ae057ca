#pragma once
// A language file of "key<blanks or tabs>value" lines read once and then asked for many keys,
// as start-up reads the spell texts: each answer is what LookupTabbedText gives for the same
// file and key, without reading the file again for every key.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TabbedTextFile {
public:
    // Reads "<language folder><fileName>", replacing what was read before. False when the file
    // cannot be opened; every key then reads as missing.
    bool Read(const char* fileName);

    // As LookupTabbedText(fileName, key, out, len): the value of the first line whose first word
    // equals key exactly, cut at len characters (kTabbedValueLength when negative), or empty.
    // out holds the cut length + 1 characters. Returns out.
    char* Lookup(const char* key, char* out, int len) const;

private:
    struct KeyedLine {
        std::string_view key;
        std::string_view value;
        uint32_t hash;
    };

    // The slot of mSlots that holds key's line, or the empty slot where it would go.
    size_t FindSlot(std::string_view key, uint32_t hash) const;
    // Doubles the slots, keeping them at most half full.
    void Grow();

    std::string mText;
    // The first line of each key, as views into mText.
    std::vector<KeyedLine> mLines;
    // Open addressing over mLines: index + 1, 0 for an empty slot; a power of two in size.
    std::vector<uint32_t> mSlots;
};
