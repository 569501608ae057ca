/*
 * Converts between the bytes of a theme file and a ThemeFileImage, entirely in memory.
 * ParseThemeFile walks the header and then the entries, checking each length before it moves on,
 * and at the end compares the entries found with those ExpectedEntries derives from the slots.
 * EncodeThemeFile checks the sizes first, so the writing after that cannot overrun its buffer.
 * Both fill a local result and hand it over only on success, leaving the caller's output untouched
 * on failure.
 */
#include "themesmith/ThemeFile.h"

#include "engine/core/LittleEndian.h"

#include <array>
#include <cstring>
#include <limits>

namespace {

// A field of 20 bytes, so a name has at most 19 characters and its terminator.
constexpr size_t kEntryNameField = sizeof(ThemeEntryHeader::name);

// The zero-terminated text of a field; false when the field holds no terminator.
bool FieldText(const uint8_t* field, size_t fieldSize, std::string* text) {
    // The search stops at the end of the field, so a missing terminator cannot lead the read into
    // the next field.
    const void* end = std::memchr(field, 0, fieldSize);
    if (end == nullptr) return false;
    text->assign(reinterpret_cast<const char*>(field), static_cast<const uint8_t*>(end) - field);
    return true;
}

// Writes no terminator: it relies on a zero-filled buffer and on text shorter than its field,
// which EncodeThemeFile checks beforehand.
void PutField(std::vector<uint8_t>& bytes, size_t at, const std::string& text) {
    std::memcpy(bytes.data() + at, text.data(), text.size());
}

// The entries a theme with these slots holds, in the order Save writes them.
std::vector<std::string> ExpectedEntries(const ThemeRecord& record) {
    std::vector<std::string> names;
    for (int32_t slot = 0; slot < kThemeSlotCount; ++slot) {
        if (record.slots[static_cast<size_t>(slot)].empty()) continue;
        if (slot == kSlotPicture) {
            names.emplace_back(kHeroPicEntry);
            names.emplace_back(kHeroPicPanelEntry);
        } else {
            names.emplace_back(ThemeSlotEntryName(slot));
        }
    }
    return names;
}

}  // namespace

bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find_first_of("\\/:") == std::string::npos;
}

ThemeFileProblem ParseThemeFile(const uint8_t* bytes, size_t size, ThemeFileImage* image, std::string* badName) {
    if (image == nullptr || (bytes == nullptr && size != 0)) return ThemeFileProblem::kUnreadable;
    if (size < kThemeHeaderSize) return ThemeFileProblem::kUnreadable;
    ThemeFileImage read;
    read.record.tag = LoadI32(bytes);
    if (read.record.tag != kThemeTag) return ThemeFileProblem::kNotTheme;
    for (int32_t slot = 0; slot < kThemeSlotCount; ++slot) {
        std::string& name = read.record.slots[static_cast<size_t>(slot)];
        // Slot fields follow the 4-byte tag directly: slot 2 starts at 4 + 2 * 260 = 524.
        if (!FieldText(bytes + 4 + static_cast<size_t>(slot) * kThemeSlotFieldSize, kThemeSlotFieldSize, &name)) {
            return ThemeFileProblem::kUnreadable;
        }
        // A slot names the file it stands for and nothing else, so no slot leads outside the theme.
        if (!name.empty() && name != ThemeSlotEntryName(slot)) return ThemeFileProblem::kUnreadable;
    }

    size_t at = kThemeHeaderSize;
    // One mark for each slot and an extra one, index 15, for the panel picture, so the two
    // portrait files are tracked separately.
    std::array<bool, kThemeSlotCount + 1> seen{};
    for (;;) {
        // at never passes size, so this subtraction cannot wrap around; at + header size is not
        // compared, which keeps that true for all inputs.
        if (size - at < kThemeEntryHeaderSize) return ThemeFileProblem::kUnreadable;
        std::string name;
        if (!FieldText(bytes + at, kEntryNameField, &name)) return ThemeFileProblem::kUnreadable;
        const int32_t length = LoadI32(bytes + at + kEntryNameField);
        at += kThemeEntryHeaderSize;
        // An empty name ends the list just as END does. The length of the end marker is not
        // examined, and bytes after it are ignored.
        if (name.empty() || name == kThemeEndName) break;
        const int32_t slot = ThemeSlotOfEntry(name);
        const size_t seenIndex = name == kHeroPicPanelEntry ? kThemeSlotCount : static_cast<size_t>(slot);
        // The test for a negative slot must stand before seen[seenIndex], since -1 turned into
        // size_t would be a huge index.
        if (!IsPlainFileName(name) || slot < 0 || seen[seenIndex]) {
            if (badName != nullptr) *badName = name;
            return ThemeFileProblem::kBadEntryName;
        }
        seen[seenIndex] = true;
        // Compared with the bytes that remain, after the sign test, as a negative length would
        // turn into a huge size_t.
        if (length < 0 || static_cast<size_t>(length) > size - at) return ThemeFileProblem::kUnreadable;
        ThemeFileEntry& entry = read.entries.emplace_back();
        entry.name = name;
        entry.bytes.assign(bytes + at, bytes + at + length);
        at += static_cast<size_t>(length);
    }

    const std::vector<std::string> expected = ExpectedEntries(read.record);
    // Duplicates were refused above, so equal counts and every expected name seen mean the two
    // sets are the same. The order of the entries does not matter.
    if (expected.size() != read.entries.size()) return ThemeFileProblem::kUnreadable;
    for (const std::string& name : expected) {
        const int32_t slot = ThemeSlotOfEntry(name);
        const size_t seenIndex = name == kHeroPicPanelEntry ? kThemeSlotCount : static_cast<size_t>(slot);
        if (!seen[seenIndex]) return ThemeFileProblem::kUnreadable;
    }
    *image = std::move(read);
    return ThemeFileProblem::kNone;
}

bool EncodeThemeFile(const ThemeRecord& record, const std::vector<ThemeFileEntry>& entries,
                     std::vector<uint8_t>* bytes) {
    if (bytes == nullptr) return false;
    // Starts with the header and the end marker, 3904 + 24 = 3928. One entry of 1000 bytes brings
    // it to 4952.
    size_t total = kThemeHeaderSize + kThemeEntryHeaderSize;
    for (const ThemeFileEntry& entry : entries) {
        if (entry.name.empty() || entry.name.size() >= kEntryNameField ||
            entry.bytes.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
            return false;
        }
        total += kThemeEntryHeaderSize + entry.bytes.size();
    }
    for (const std::string& slot : record.slots) {
        if (slot.size() >= kThemeSlotFieldSize) return false;
    }
    // The zero fill supplies the terminators and padding of all name fields.
    std::vector<uint8_t> out(total, 0);
    StoreI32(out.data(), record.tag);
    for (size_t slot = 0; slot < record.slots.size(); ++slot) {
        PutField(out, 4 + slot * kThemeSlotFieldSize, record.slots[slot]);
    }
    size_t at = kThemeHeaderSize;
    for (const ThemeFileEntry& entry : entries) {
        PutField(out, at, entry.name);
        StoreI32(out.data() + at + kEntryNameField, static_cast<int32_t>(entry.bytes.size()));
        at += kThemeEntryHeaderSize;
        if (!entry.bytes.empty()) std::memcpy(out.data() + at, entry.bytes.data(), entry.bytes.size());
        at += entry.bytes.size();
    }
    PutField(out, at, kThemeEndName);
    StoreI32(out.data() + at + kEntryNameField, -1);
    *bytes = std::move(out);
    return true;
}
