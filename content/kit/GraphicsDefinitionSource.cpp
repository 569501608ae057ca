/*
 * Turns the tab-separated tables for images, cursors and fonts into records and checks that they
 * agree. Each parser has ReadTable check the header and the field counts, then reads every row
 * through its own FieldReader and keeps only rows without a complaint. Problems are appended to an
 * error list the caller may share between tables, so one run can report many of them, and success
 * means that the list did not grow. CheckGraphicsSources compares the finished lists with each
 * other, so it has to run after the parsers.
 */
#include "content/kit/GraphicsDefinitionSource.h"

#include "content/kit/SourceLines.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace {

// Rows of a table, each with its line number, after the header has been checked.
struct TableRow {
    size_t line = 0;
    // Views, not copies: the table's text must stay alive while the rows are in use.
    std::vector<std::string_view> fields;
};

// A wrong header ends the reading at once, while a row with a wrong field count is reported and
// skipped. Either way the result is false and the parsers stop there, so values are only checked
// once every row has the right number of fields.
bool ReadTable(std::string_view text, const std::string& sourceName, const std::vector<std::string_view>& columns,
               std::vector<TableRow>& rows, std::vector<std::string>& errors) {
    bool headerSeen = false;
    const size_t errorsBefore = errors.size();
    SourceLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const size_t lineNumber = lines.Number();
        // Blank lines and lines starting with # may stand anywhere, even above the header. The
        // empty test must come first, because front() needs at least one character.
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string_view> fields = SplitTabs(line);
        const std::string where = sourceName + ":" + std::to_string(lineNumber) + ": ";
        if (!headerSeen) {
            headerSeen = true;
            // Names, order and count must all match, since the parsers pick fields by fixed
            // position.
            if (fields != columns) {
                std::string expected;
                for (std::string_view column : columns) expected += (expected.empty() ? "" : " ") + std::string(column);
                errors.push_back(where + "the header must name the columns " + expected);
                return false;
            }
            continue;
        }
        // This is what lets FieldReader index the fields without a bounds check.
        if (fields.size() != columns.size()) {
            errors.push_back(where + "expected " + std::to_string(columns.size()) + " tab-separated fields, found " +
                             std::to_string(fields.size()));
            continue;
        }
        rows.push_back({lineNumber, std::move(fields)});
    }
    if (!headerSeen) errors.push_back(sourceName + ": no header line");
    // The list may already hold errors from another table, so only its growth counts.
    return errors.size() == errorsBefore;
}

class FieldReader {
public:
    // Keeps references to the row and the error list, so both must outlive the reader. The failed
    // mark is never cleared; each row needs a new reader.
    FieldReader(const std::string& sourceName, const TableRow& row, std::vector<std::string>& errors)
        : mWhere(sourceName + ":" + std::to_string(row.line) + ": "), mRow(row), mErrors(errors) {}

    int32_t Number(size_t column, const char* what, int32_t low, int32_t high) {
        const std::string_view text = mRow.fields[column];
        int32_t value = 0;
        const auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole field must be the number: "12x" stops early, while an empty field, a leading
        // space or plus sign, or a value too big for 32 bits gives an error status.
        if (status != std::errc() || end != text.data() + text.size() || value < low || value > high) {
            Fail(std::string(what) + " must be a number from " + std::to_string(low) + " to " + std::to_string(high) +
                 ", not \"" + std::string(text) + "\"");
            // Returning a value inside the range lets the caller go on and report the row's other
            // mistakes. The row is dropped later because Fail has marked it.
            return low;
        }
        return value;
    }
    bool Flag(size_t column, const char* what) { return Number(column, what, 0, 1) == 1; }
    std::string Name(size_t column, const char* what) {
        const std::string_view text = mRow.fields[column];
        if (text.empty()) Fail(std::string(what) + " is empty");
        if (text.size() > kMaxRecordName) {
            Fail(std::string(what) + " \"" + std::string(text) + "\" is longer than " + std::to_string(kMaxRecordName) +
                 " characters");
        }
        // Returned even after a complaint; the caller has to ask Failed() before it keeps the
        // record.
        return std::string(text);
    }
    std::string Text(size_t column) const { return std::string(mRow.fields[column]); }
    void Fail(const std::string& message) {
        mErrors.push_back(mWhere + message);
        mFailed = true;
    }
    bool Failed() const { return mFailed; }

private:
    std::string mWhere;
    const TableRow& mRow;
    std::vector<std::string>& mErrors;
    bool mFailed = false;
};

// Changes only ASCII letters, so the result does not depend on the locale.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

bool EndsWithIgnoringCase(const std::string& text, std::string_view ending) {
    // Only the text is lowered, so ending must be given in lower case. The length test comes first
    // because the subtraction would wrap for a shorter text.
    return text.size() >= ending.size() && Lower(text.substr(text.size() - ending.size())) == ending;
}

// Matches the exact lower-case word and leaves kind untouched when it returns false.
bool ParseKind(std::string_view text, PictureKind& kind) {
    static const std::map<std::string_view, PictureKind> kKinds = {{"blank", PictureKind::kBlank},
                                                                   {"bmp8", PictureKind::kBmp8},
                                                                   {"bmp16", PictureKind::kBmp16},
                                                                   {"bmp24", PictureKind::kBmp24},
                                                                   {"tvb", PictureKind::kIndexed}};
    const auto found = kKinds.find(text);
    if (found == kKinds.end()) return false;
    kind = found->second;
    return true;
}

// Largest picture side the kit writes; the engine's loaders refuse nothing below it.
constexpr int32_t kMaxSide = 4096;

}  // namespace

bool ParseImageSources(std::string_view text, const std::string& sourceName, std::vector<ImageSource>& images,
                       std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    std::vector<TableRow> rows;
    if (!ReadTable(text, sourceName,
                   {"number", "archive", "entry", "kind", "generator", "width", "height", "keep", "keyed", "evictable",
                    "placement", "label"},
                   rows, errors)) {
        return false;
    }
    for (const TableRow& row : rows) {
        FieldReader read(sourceName, row, errors);
        ImageSource image;
        image.number = read.Number(0, "number", 1, 9999);
        // Read ahead of archive and entry, because the kind decides whether those two columns hold
        // names or dashes.
        if (!ParseKind(row.fields[3], image.kind)) read.Fail("kind must be blank, bmp8, bmp16, bmp24 or tvb");
        if (image.kind == PictureKind::kBlank) {
            if (row.fields[1] != "-" || row.fields[2] != "-")
                read.Fail("a blank surface has \"-\" as archive and entry");
        } else {
            image.archive = read.Name(1, "archive");
            image.entry = read.Name(2, "entry");
            const char* ending = image.kind == PictureKind::kIndexed ? ".tvb" : ".bmp";
            if (!EndsWithIgnoringCase(image.entry, ending)) {
                read.Fail("the entry of a " + std::string(row.fields[3]) + " picture must end in " + ending);
            }
        }
        image.generator = read.Text(4);
        image.width = read.Number(5, "width", 1, kMaxSide);
        image.height = read.Number(6, "height", 1, kMaxSide);
        image.keepClass = read.Number(7, "keep", 0, 4);
        image.keyed = read.Flag(8, "keyed");
        image.evictable = read.Flag(9, "evictable");
        image.placement = read.Number(10, "placement", 0, 4);
        image.label = read.Text(11);
        if (image.label.size() > 35) read.Fail("label is longer than 35 characters");
        // A blank surface may leave the generator column empty.
        if (image.kind != PictureKind::kBlank && image.generator.empty()) read.Fail("a picture needs a generator");
        // A row with any complaint is left out, so the duplicate checks below do not see it.
        if (!read.Failed()) images.push_back(std::move(image));
    }
    // Puts equal numbers next to each other for the check below, and hands the images back in
    // number order whatever the table's order: 5, 3, 5 becomes 3, 5, 5 and the repeat is found at
    // index 2.
    std::sort(images.begin(), images.end(),
              [](const ImageSource& a, const ImageSource& b) { return a.number < b.number; });
    for (size_t i = 1; i < images.size(); ++i) {
        if (images[i].number == images[i - 1].number) {
            errors.push_back(sourceName + ": image " + std::to_string(images[i].number) + " is listed twice");
        }
    }
    // The game opens entries by name ignoring case, so two pictures may not share one.
    std::map<std::string, int32_t> entryOwner;
    for (const ImageSource& image : images) {
        // Blank surfaces make no entry; without this test they would all share one key and clash.
        if (image.kind == PictureKind::kBlank) continue;
        // The archive is part of the key, so the same entry name may appear in two archives.
        const std::string key = Lower(image.archive) + "|" + Lower(image.entry);
        // The first owner stays in the map, so each later clash is reported against the lowest
        // image number that uses the name.
        const auto [found, added] = entryOwner.emplace(key, image.number);
        if (!added) {
            errors.push_back(sourceName + ": images " + std::to_string(found->second) + " and " +
                             std::to_string(image.number) + " both make entry " + image.entry);
        }
    }
    // Added only when nothing else went wrong, so a table whose rows all failed is not also called
    // empty.
    if (images.empty() && errors.size() == errorsBefore) errors.push_back(sourceName + ": no images");
    return errors.size() == errorsBefore;
}

bool ParseCursorSources(std::string_view text, const std::string& sourceName, std::vector<CursorSource>& cursors,
                        std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    std::vector<TableRow> rows;
    if (!ReadTable(text, sourceName,
                   {"number", "image", "shape", "width", "height", "hot_x", "hot_y", "frames", "duration", "label"},
                   rows, errors)) {
        return false;
    }
    for (const TableRow& row : rows) {
        FieldReader read(sourceName, row, errors);
        CursorSource cursor;
        cursor.number = read.Number(0, "number", 1, 9999);
        cursor.image = read.Number(1, "image", 1, 9999);
        cursor.shape = read.Text(2);
        cursor.width = read.Number(3, "width", 1, 256);
        cursor.height = read.Number(4, "height", 1, 256);
        // Width and height must be read before the hot spot, as they set its range: a width of 32
        // allows 0 to 31. A width that failed reads as 1, so hot_x is then held to 0 and may be
        // reported too.
        cursor.hotX = read.Number(5, "hot_x", 0, cursor.width - 1);
        cursor.hotY = read.Number(6, "hot_y", 0, cursor.height - 1);
        cursor.frames = read.Number(7, "frames", 1, kMaxCursorSourceFrames);
        cursor.durationMs = read.Number(8, "duration", 0, 60000);
        cursor.label = read.Text(9);
        if (cursor.label.size() > 35) read.Fail("label is longer than 35 characters");
        // Cursor n ends up at index n - 1. The expected number comes from the rows kept so far, so
        // cursors must be empty on entry. After a dropped row the following ones are reported as
        // well: if row 2 fails, row 3 is told that 2 was expected.
        if (!read.Failed() && cursor.number != static_cast<int32_t>(cursors.size()) + 1) {
            read.Fail("cursors are numbered from 1 in table order; expected " + std::to_string(cursors.size() + 1));
        }
        if (!read.Failed()) cursors.push_back(std::move(cursor));
    }
    // Unlike the images, a table with a header and no rows is accepted here.
    return errors.size() == errorsBefore;
}

bool ParseFontSources(std::string_view text, const std::string& sourceName, std::vector<FontSource>& fonts,
                      std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    std::vector<TableRow> rows;
    if (!ReadTable(text, sourceName, {"number", "image", "baseline", "space", "spacing", "advance", "label"}, rows,
                   errors)) {
        return false;
    }
    for (const TableRow& row : rows) {
        FieldReader read(sourceName, row, errors);
        FontSource font;
        font.number = read.Number(0, "number", 1, 9999);
        font.image = read.Number(1, "image", 1, 9999);
        font.baseline = read.Number(2, "baseline", 0, 255);
        font.space = read.Number(3, "space", 0, 255);
        // The one column that may be negative.
        font.spacing = read.Number(4, "spacing", -16, 16);
        font.advance = read.Number(5, "advance", 0, 255);
        font.label = read.Text(6);
        if (font.label.size() > 35) read.Fail("label is longer than 35 characters");
        // Same rule as for cursors: position and number go together, and fonts must be empty on
        // entry.
        if (!read.Failed() && font.number != static_cast<int32_t>(fonts.size()) + 1) {
            read.Fail("fonts are numbered from 1 in table order; expected " + std::to_string(fonts.size() + 1));
        }
        if (!read.Failed()) fonts.push_back(std::move(font));
    }
    return errors.size() == errorsBefore;
}

// Searches from the front and returns the first match, or null when there is none. The pointer
// refers into the vector and is lost once that grows or is sorted.
const ImageSource* FindImageSource(const std::vector<ImageSource>& images, int32_t number) {
    for (const ImageSource& image : images) {
        if (image.number == number) return &image;
    }
    return nullptr;
}

// Cursors that share an image are stacked on it in table order, each with its frames side by side
// in one strip. If the first and third cursor use one image and are 32 pixels high, the third
// starts at y = 32 whatever the second's height on another image. Reordering rows therefore moves
// the pictures. The index must be valid, since its record is read even when the loop does not run.
void CursorFrameOrigin(const std::vector<CursorSource>& cursors, size_t index, int32_t frame, int32_t& x, int32_t& y) {
    y = 0;
    for (size_t i = 0; i < index && i < cursors.size(); ++i) {
        if (cursors[i].image == cursors[index].image) y += cursors[i].height;
    }
    x = frame * cursors[index].width;
}

bool CheckGraphicsSources(const GraphicsSources& sources, std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    for (size_t i = 0; i < sources.cursors.size(); ++i) {
        const CursorSource& cursor = sources.cursors[i];
        const std::string what = "cursor " + std::to_string(cursor.number) + ": ";
        const ImageSource* image = FindImageSource(sources.images, cursor.image);
        // Without an image there is nothing to measure against, so the remaining checks are
        // skipped for this cursor.
        if (image == nullptr) {
            errors.push_back(what + "image " + std::to_string(cursor.image) + " is not in images.tsv");
            continue;
        }
        if (image->generator != "cursors" || !image->keyed) {
            errors.push_back(what + "image " + std::to_string(cursor.image) + " is not a keyed cursor sheet");
            continue;
        }
        int32_t x = 0;
        int32_t y = 0;
        // The last frame is enough: all frames share y, and x grows with the frame. Four frames 32
        // wide put the last one at x = 96, so the sheet must be at least 128 wide.
        CursorFrameOrigin(sources.cursors, i, cursor.frames - 1, x, y);
        if (x + cursor.width > image->width || y + cursor.height > image->height) {
            errors.push_back(what + "its frames do not fit in image " + std::to_string(cursor.image) + " (" +
                             std::to_string(image->width) + "x" + std::to_string(image->height) + ")");
        }
    }
    for (const FontSource& font : sources.fonts) {
        const ImageSource* image = FindImageSource(sources.images, font.image);
        // Unlike cursors, fonts accept an image from any generator as long as it is keyed; a
        // missing image gets the same message as an unkeyed one.
        if (image == nullptr || !image->keyed) {
            errors.push_back("font " + std::to_string(font.number) + ": image " + std::to_string(font.image) +
                             " is not a keyed image of images.tsv");
        }
    }
    return errors.size() == errorsBefore;
}
