/*
 * Checks the theme file format in memory, without the editor. A file is a 4-byte tag, a field of
 * fixed size for each slot name, then entries with a 24-byte header (20 for the name, 4 for the
 * length) and their data, closed by an END entry. Good files go through EncodeThemeFile and
 * ParseThemeFile and must come back the same. Bad ones are made by altering encoded bytes or by
 * writing entry headers by hand, as the encoder does not produce them all.
 */
#include "engine/core/LittleEndian.h"
#include "themesmith/ThemeFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Fills the slots with the names the reader accepts for them; a slot holding another name is
// refused.
ThemeRecord SlotsOf(std::initializer_list<int32_t> slots) {
    ThemeRecord record;
    for (int32_t slot : slots) record.slots[static_cast<size_t>(slot)] = ThemeSlotEntryName(slot);
    return record;
}

std::vector<uint8_t> Encoded(const ThemeRecord& record, const std::vector<ThemeFileEntry>& entries) {
    std::vector<uint8_t> bytes;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_TRUE(EncodeThemeFile(record, entries, &bytes));
    return bytes;
}

// The parsed image is dropped, so this suits tests that ask just for the verdict and the offending
// name.
ThemeFileProblem Parse(const std::vector<uint8_t>& bytes, std::string* badName = nullptr) {
    ThemeFileImage image;
    return ParseThemeFile(bytes.data(), bytes.size(), &image, badName);
}

// An entry header at the given offset.
void PutEntryHeader(std::vector<uint8_t>& bytes, size_t at, const char* name, int32_t length) {
    // Clearing the field first supplies the terminator, which the copy leaves out; a name may thus
    // have at most 19 characters. The vector must already reach at + 24.
    std::memset(bytes.data() + at, 0, 20);
    std::memcpy(bytes.data() + at, name, std::strlen(name));
    StoreI32(bytes.data() + at + 20, length);
}

// The header of a theme with one sound slot (Select1), followed by one entry header of the
// given name and length and then dataBytes bytes.
std::vector<uint8_t> OneEntry(const char* name, int32_t length, size_t dataBytes) {
    // Encoding without entries gives the header and the END marker. The resize makes room for the
    // data, and the new entry header is then written over the marker, so the result has no END
    // unless the caller adds one.
    std::vector<uint8_t> bytes = Encoded(SlotsOf({kSlotSelect1}), {});
    bytes.resize(kThemeHeaderSize + kThemeEntryHeaderSize + dataBytes, 0);
    PutEntryHeader(bytes, kThemeHeaderSize, name, length);
    return bytes;
}

}  // namespace

TEST(ThemeFile, EmptyThemeIsHeaderAndEndMarker) {
    const std::vector<uint8_t> bytes = Encoded(ThemeRecord{}, {});
    ASSERT_EQ(bytes.size(), 3928u);
    EXPECT_EQ(kEmptyThemeFileSize, 3928u);
    EXPECT_EQ(LoadI32(bytes.data()), 102);
    // With no slots set, everything between the tag and the marker must be zero, with no stray
    // memory in the unused name fields.
    for (size_t i = 4; i < kThemeHeaderSize; ++i) ASSERT_EQ(bytes[i], 0) << i;
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + kThemeHeaderSize), "END");
    EXPECT_EQ(LoadI32(bytes.data() + kThemeHeaderSize + 20), -1);

    ThemeFileImage image;
    ASSERT_EQ(ParseThemeFile(bytes.data(), bytes.size(), &image, nullptr), ThemeFileProblem::kNone);
    EXPECT_FALSE(ThemeHasContent(image.record));
    EXPECT_TRUE(image.entries.empty());
}

TEST(ThemeFile, RoundTripKeepsSlotsAndEntriesInOrder) {
    const ThemeRecord record = SlotsOf({kSlotOrder2, kSlotMana, kSlotPicture});
    const std::vector<ThemeFileEntry> entries = {{"Order2.wav", {1, 2, 3}},
                                                 {"Mana.wav", {}},
                                                 {"HeroPic.bmp", {9, 9}},
                                                 {"HeroPic_Panel.bmp", {7}}};
    const std::vector<uint8_t> bytes = Encoded(record, entries);
    // The data adds 3 + 0 + 2 + 1 = 6 bytes: 3928 + 4 * 24 + 6 = 4030. The empty Mana.wav checks
    // that a length of 0 is allowed.
    EXPECT_EQ(bytes.size(), kEmptyThemeFileSize + 4 * kThemeEntryHeaderSize + 6);
    // The picture slot names the large portrait, though two entries follow.
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data() + 4 + 14 * kThemeSlotFieldSize), "HeroPic.bmp");

    ThemeFileImage image;
    ASSERT_EQ(ParseThemeFile(bytes.data(), bytes.size(), &image, nullptr), ThemeFileProblem::kNone);
    EXPECT_EQ(image.record.slots, record.slots);
    ASSERT_EQ(image.entries.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(image.entries[i].name, entries[i].name);
        EXPECT_EQ(image.entries[i].bytes, entries[i].bytes);
    }
}

TEST(ThemeFile, ReaderIgnoresBytesAfterTerminatorsAndEndsAtAnEmptyName) {
    std::vector<uint8_t> bytes = Encoded(SlotsOf({kSlotSelect1}), {{"Select1.wav", {5}}});
    // Garbage after the slot name's terminator and in place of "END": an empty name.
    bytes[4 + 12 + 3] = 'x';
    // The end marker is the last 24 bytes, so its header can be replaced without moving anything.
    const size_t end = bytes.size() - kThemeEntryHeaderSize;
    // The length of 1234 must be ignored: the empty name ends the list before any data is looked
    // for.
    PutEntryHeader(bytes, end, "", 1234);
    bytes[end + 5] = 'q';
    ThemeFileImage image;
    ASSERT_EQ(ParseThemeFile(bytes.data(), bytes.size(), &image, nullptr), ThemeFileProblem::kNone);
    EXPECT_EQ(image.record.slots[kSlotSelect1], "Select1.wav");
    ASSERT_EQ(image.entries.size(), 1u);
}

TEST(ThemeFile, HostileFilesAreRefused) {
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        ThemeFileProblem problem;
        const char* badName;
    };
    std::vector<Case> cases;
    // One byte short of the 3904-byte header.
    cases.push_back({"shorter than the header", std::vector<uint8_t>(3903, 0), ThemeFileProblem::kUnreadable, ""});
    {
        std::vector<uint8_t> bytes = Encoded(ThemeRecord{}, {});
        StoreI32(bytes.data(), 101);
        cases.push_back({"another tag", bytes, ThemeFileProblem::kNotTheme, ""});
    }
    {
        std::vector<uint8_t> bytes = Encoded(ThemeRecord{}, {});
        bytes.resize(kThemeHeaderSize);
        cases.push_back({"header only", bytes, ThemeFileProblem::kUnreadable, ""});
        // The resize leaves 23 of the 24 bytes that an entry header needs.
        bytes.resize(kThemeHeaderSize + 23, 0);
        cases.push_back({"entry header cut short", bytes, ThemeFileProblem::kUnreadable, ""});
    }
    {
        std::vector<uint8_t> bytes = Encoded(ThemeRecord{}, {});
        // Fills the fourth slot's field to its last byte. A reader that searched for the
        // terminator without a limit would run on into the next field.
        std::memset(bytes.data() + 4 + 3 * kThemeSlotFieldSize, 'A', kThemeSlotFieldSize);
        cases.push_back({"slot name without terminator", bytes, ThemeFileProblem::kUnreadable, ""});
    }
    {
        ThemeRecord record;
        // The entry itself is proper; the slot is at fault, because it may hold nothing but its
        // own entry's name.
        record.slots[kSlotSelect1] = "..\\..\\evil.wav";
        std::vector<uint8_t> bytes = Encoded(record, {{"Select1.wav", {1}}});
        cases.push_back({"slot naming another file", bytes, ThemeFileProblem::kUnreadable, ""});
    }
    {
        std::vector<uint8_t> bytes = OneEntry("", 0, 0);
        std::memset(bytes.data() + kThemeHeaderSize, 'B', 20);
        cases.push_back({"entry name without terminator", bytes, ThemeFileProblem::kUnreadable, ""});
    }
    cases.push_back({"entry named ..", OneEntry("..", 1, 1), ThemeFileProblem::kBadEntryName, ".."});
    cases.push_back({"entry named .", OneEntry(".", 1, 1), ThemeFileProblem::kBadEntryName, "."});
    cases.push_back({"entry with a slash", OneEntry("a/b", 1, 1), ThemeFileProblem::kBadEntryName, "a/b"});
    cases.push_back({"entry with a backslash", OneEntry("a\\Select1.wav", 1, 1), ThemeFileProblem::kBadEntryName,
                     "a\\Select1.wav"});
    cases.push_back({"entry with a drive", OneEntry("C:x.wav", 1, 1), ThemeFileProblem::kBadEntryName, "C:x.wav"});
    cases.push_back({"entry of no theme", OneEntry("evil.exe", 1, 1), ThemeFileProblem::kBadEntryName, "evil.exe"});
    cases.push_back({"entry in other case", OneEntry("select1.wav", 1, 1), ThemeFileProblem::kBadEntryName,
                     "select1.wav"});
    cases.push_back({"negative length", OneEntry("Select1.wav", -5, 8), ThemeFileProblem::kUnreadable, ""});
    // Added to an offset in 32 bits, this length would overflow and could seem to fit, so it has
    // to be compared with the bytes that remain.
    cases.push_back({"huge length", OneEntry("Select1.wav", 0x7FFFFFFF, 8), ThemeFileProblem::kUnreadable, ""});
    cases.push_back({"data cut short", OneEntry("Select1.wav", 100, 99), ThemeFileProblem::kUnreadable, ""});
    {
        // The data byte is followed by two more headers. The second Select1.wav starts at 24 + 1 =
        // 25 bytes past the theme header and END at 49, so the repeated name is the one thing
        // wrong.
        std::vector<uint8_t> bytes = OneEntry("Select1.wav", 1, 1 + 2 * kThemeEntryHeaderSize);
        PutEntryHeader(bytes, kThemeHeaderSize + kThemeEntryHeaderSize + 1, "Select1.wav", 0);
        PutEntryHeader(bytes, kThemeHeaderSize + 2 * kThemeEntryHeaderSize + 1, "END", -1);
        cases.push_back({"the same entry twice", bytes, ThemeFileProblem::kBadEntryName, "Select1.wav"});
    }
    {
        // Select1's slot is set, but the list ends at once, so the sound it names is absent.
        std::vector<uint8_t> bytes = OneEntry("END", -1, 0);
        cases.push_back({"a slot without its entry", bytes, ThemeFileProblem::kUnreadable, ""});
    }
    cases.push_back({"an entry without its slot",
                     Encoded(ThemeRecord{}, {{"Mana.wav", {1}}}), ThemeFileProblem::kUnreadable, ""});
    cases.push_back({"a portrait without its panel",
                     Encoded(SlotsOf({kSlotPicture}), {{"HeroPic.bmp", {1}}}), ThemeFileProblem::kUnreadable, ""});

    for (const Case& c : cases) {
        std::string badName;
        EXPECT_EQ(Parse(c.bytes, &badName), c.problem) << c.what;
        // The name is compared for this problem alone; the empty names in the other cases are
        // placeholders.
        if (c.problem == ThemeFileProblem::kBadEntryName) {
            EXPECT_EQ(badName, c.badName) << c.what;
        }
    }
}

TEST(ThemeFile, WriterRefusesNamesThatDoNotFit) {
    std::vector<uint8_t> bytes;
    // The name has exactly 20 characters and would fill its field, leaving no room for the
    // terminator that the reader insists on.
    EXPECT_FALSE(EncodeThemeFile(ThemeRecord{}, {{"TwentyCharactersLong", {}}}, &bytes));
    ThemeRecord record;
    // The same limit for a slot: 260 characters leave no place for a terminator.
    record.slots[kSlotSelect1] = std::string(260, 'a');
    EXPECT_FALSE(EncodeThemeFile(record, {}, &bytes));
}
