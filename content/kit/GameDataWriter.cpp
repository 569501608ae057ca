/*
 * Compiles four tab-separated source tables (units, buildings, features and names) into binary
 * type records in the game data archive and a names text file. ParseTable splits a text into rows,
 * a RowReader turns the fields of one row into checked values, and ReadOrderedTable sorts the
 * finished records into the order of the game's code lists. Problems are collected in one shared
 * list instead of stopping at the first, so a single run can report many of them. WriteGameData
 * drives all this and writes output only when every table has passed, with the check across tables
 * running after the records are complete.
 */
#include "content/kit/GameDataWriter.h"

#include "content/kit/ContentBuild.h"
#include "content/kit/Cp1252.h"
#include "content/kit/SourceLines.h"
#include "engine/core/FourCharCode.h"
#include "rules/GameDataLoader.h"
#include "rules/TypeCodeTables.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <set>

namespace {

constexpr const char* kNamesGamePath = "English\\Names.txt";
constexpr int kMaxUnitFootprint = 3;
constexpr int32_t kMaxWalkFactor = 4;
// The sprite flag bits a unit row may set; ReadUnit rejects a row with any bit outside this mask.
constexpr uint16_t kKnownSpriteFlags = kSpriteFlagTurnBeforeFirstStep | kSpriteFlagDeathOneFacing |
                                       kSpriteFlagIdleChance | kSpriteFlagMoreIdleActions | kSpriteFlagTimedTurning |
                                       kSpriteFlagOneFacing | kSpriteFlagTurnBetweenSteps;
// The size of one map cell, used to place a building's fire effects over its footprint.
constexpr int kTileWidth = 32;
constexpr int kTileHeight = 24;
// The loader multiplies building ranges by 4; larger stored ranges would not fit 16 bits.
constexpr int32_t kMaxStoredBuildingRange = 32767 / 4;
// Sits above the six selector bits of a race mask: bits 0-2 choose columns of the race grid and
// bits 3-5 choose rows. Without this bit a match in either is enough.
constexpr int16_t kRaceMaskBothMustMatch = 0x40;

// A tab-separated table: the header's column names and the data rows with their line numbers.
struct Table {
    std::vector<std::string> columns;
    struct Row {
        size_t line;
        // ParseTable stores only rows with exactly as many fields as there are columns, so a
        // column's index can be used here without another check.
        std::vector<std::string> fields;
    };
    std::vector<Row> rows;
};

// Keeps empty parts and returns at least one part, even for empty text. "5//7" split at '/' gives
// "5", "" and "7", so a doubled separator reaches the callers as an empty value and is not
// swallowed.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t end = text.find(separator, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

// The first line that is neither blank nor a comment becomes the header. Rows of the wrong length
// are reported and left out, and reading goes on. The list of errors may already hold messages
// from other tables, so the result compares its size before and after instead of testing whether
// it is empty.
bool ParseTable(std::string_view text, const std::string& sourceName, Table& table, std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    SourceLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const size_t lineNumber = lines.Number();
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> fields = Split(line, '\t');
        // Split never returns an empty list, so empty columns can only mean that the header has
        // not been read yet.
        if (table.columns.empty()) {
            table.columns = std::move(fields);
            continue;
        }
        if (fields.size() != table.columns.size()) {
            errors.push_back(sourceName + ":" + std::to_string(lineNumber) + ": " + std::to_string(fields.size()) +
                             " fields where the header names " + std::to_string(table.columns.size()));
            continue;
        }
        table.rows.push_back({lineNumber, std::move(fields)});
    }
    if (table.columns.empty()) errors.push_back(sourceName + ": no header row");
    return errors.size() == errorsBefore;
}

// One data row, read by column name; every problem becomes a message naming the place.
class RowReader {
public:
    // Holds references only: the table, the row, the source name and the error list must all
    // outlive the reader.
    RowReader(const Table& table, const Table::Row& row, const std::string& sourceName,
              std::vector<std::string>& errors)
        : mTable(table), mRow(row), mSourceName(sourceName), mErrors(errors) {}

    bool Failed() const { return mFailed; }

    void Fail(const char* column, const std::string& message) {
        mErrors.push_back(mSourceName + ":" + std::to_string(mRow.line) + ": " + column + ": " + message);
        mFailed = true;
    }

    // Looks the column up by its header name, so the order of columns in the source is free. If a
    // header repeats a name, the first such column is read. A missing column is reported for every
    // row that asks for it.
    std::string Text(const char* column) {
        for (size_t i = 0; i < mTable.columns.size(); ++i) {
            if (mTable.columns[i] == column) return mRow.fields[i];
        }
        Fail(column, "the table has no such column");
        return std::string();
    }

    int32_t Int(const char* column, int32_t lowest, int32_t highest) {
        return ParseIntIn(column, Text(column), lowest, highest);
    }

    // Values separated by separator; exactly count of them unless count is 0.
    std::vector<int32_t> Ints(const char* column, char separator, size_t count, int32_t lowest, int32_t highest) {
        // The result has exactly count values even after a failure, and at least one when count is
        // 0, because Split never returns an empty list. Callers rely on this to index the result
        // without checking its size.
        std::vector<int32_t> values;
        const std::string text = Text(column);
        for (const std::string& part : Split(text, separator)) values.push_back(ParseIntIn(column, part, lowest, highest));
        if (count != 0 && values.size() != count) {
            Fail(column, "\"" + text + "\" needs " + std::to_string(count) + " values");
            // Cuts or pads the list so that the caller's indexing stays in bounds; the row is
            // already marked as failed.
            values.resize(count, 0);
        }
        return values;
    }

    // "WxH", each from 1 to largest.
    void Size(const char* column, int largest, uint8_t& width, uint8_t& height) {
        // "3x2" gives width 3 and height 2. The caller's largest must fit 8 bits, since both
        // values are narrowed below.
        const std::vector<int32_t> values = Ints(column, 'x', 2, 1, largest);
        width = static_cast<uint8_t>(values[0]);
        height = static_cast<uint8_t>(values[1]);
    }

    uint32_t Code(const char* column, char firstLetter) {
        const std::string text = Text(column);
        // The length is tested first, so text[0] is only read when four characters are there. A
        // failure returns 0, which the caller must not take for a code.
        const bool shaped = text.size() == 4 && text[0] == firstLetter &&
                            std::all_of(text.begin(), text.end(), [](char c) {
                                return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                            });
        if (!shaped) {
            Fail(column, "\"" + text + "\" is not a code of four capitals or digits starting with " + firstLetter);
            return 0;
        }
        return MakeFourCharCode(text.c_str());
    }

    // A CP1252 name of 1 to 19 characters into a zero-filled 20-byte field.
    void Name(const char* column, char* field) {
        const std::string text = Text(column);
        std::string converted;
        std::string problem;
        // The conversion comes before the length check because the limit counts CP1252 bytes: an
        // accented letter takes two bytes in UTF-8 but only one in the field.
        if (!Utf8ToCp1252(text, converted, problem)) {
            Fail(column, problem);
            return;
        }
        if (converted.empty() || converted.size() > static_cast<size_t>(kNameLength)) {
            Fail(column, "\"" + text + "\" must have 1 to 19 characters");
            return;
        }
        // The names file ends each entry with a line end, so one inside a name would break an
        // entry in two.
        if (converted.find_first_of("\t\r\n") != std::string::npos) {
            Fail(column, "names hold no tabs or line ends");
            return;
        }
        // Clearing the whole field first leaves at least one zero byte after the longest name.
        // BuildNamesFile depends on that terminator when it turns the field back into a string. On
        // any failure above, the field is left as it was.
        std::memset(field, 0, kTypeNameSize);
        std::memcpy(field, converted.data(), converted.size());
    }

private:
    int32_t ParseIntIn(const char* column, const std::string& text, int32_t lowest, int32_t highest) {
        // Parsed as 64 bits so that a value too large for the result, such as 3000000000, is
        // reported as out of range and not cut down by the cast.
        int64_t value = 0;
        const char* first = text.data();
        const char* last = text.data() + text.size();
        std::from_chars_result result{};
        // "0x1F" is read from its third character as hexadecimal and gives 31. A bare "0x" is too
        // short for this branch; the decimal parse then stops at the 'x' and the text is refused.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            result = std::from_chars(first + 2, last, value, 16);
        } else {
            result = std::from_chars(first, last, value, 10);
        }
        // from_chars stops quietly at the first character it cannot use, so the end pointer is
        // compared too; otherwise "12a" would pass as 12. Spaces and a leading plus sign are
        // refused as well.
        if (text.empty() || result.ec != std::errc() || result.ptr != last) {
            Fail(column, "\"" + text + "\" is not a number");
            return 0;
        }
        if (value < lowest || value > highest) {
            Fail(column, text + " lies outside " + std::to_string(lowest) + " to " + std::to_string(highest));
            return 0;
        }
        return static_cast<int32_t>(value);
    }

    const Table& mTable;
    const Table::Row& mRow;
    const std::string& mSourceName;
    std::vector<std::string>& mErrors;
    bool mFailed = false;
};

// Race masks: "all", "none", "race:a,b,..." for a set of races that is whole columns times whole
// rows of the race grid (race r in column r mod 3, row r / 3; both must match), or "col:n" and
// "row:n" joined by '+' (either may match).
int16_t ReadRaceMask(RowReader& row, const char* column) {
    const std::string text = row.Text(column);
    // The three column bits alone: every race stands in one of the three columns, and without the
    // both-must-match bit a column is enough.
    if (text == "all") return 0x07;
    if (text == "none") return 0;
    if (text.rfind("race:", 0) == 0) {
        std::set<int> races;
        std::set<int> columns;
        std::set<int> rows;
        for (const std::string& part : Split(text.substr(5), ',')) {
            int race = -1;
            const auto result = std::from_chars(part.data(), part.data() + part.size(), race);
            if (part.empty() || result.ec != std::errc() || result.ptr != part.data() + part.size() || race < 0 || race > 8) {
                row.Fail(column, "\"" + part + "\" is not a race 0-8");
                return 0;
            }
            // Sets make a repeated race harmless to the count below.
            races.insert(race);
            columns.insert(race % 3);
            rows.insert(race / 3);
        }
        // The mask can only express a full rectangle of the grid. Races 0,1,3,4 use two columns
        // and two rows, and 2 x 2 equals the 4 races, so they pass. Races 0,4 also span two
        // columns and two rows but are only 2 races; their mask would let in 1 and 3 too, so they
        // are refused.
        if (races.size() != columns.size() * rows.size()) {
            row.Fail(column, "\"" + text + "\" is not whole columns times whole rows of the race grid");
            return 0;
        }
        // For races 0,1,3,4 the columns give bits 0 and 1 and the rows bits 3 and 4, so the mask
        // becomes 0x40 + 0x03 + 0x18 = 0x5B.
        int16_t mask = kRaceMaskBothMustMatch;
        for (int c : columns) mask = static_cast<int16_t>(mask | (1 << c));
        for (int r : rows) mask = static_cast<int16_t>(mask | (1 << (3 + r)));
        return mask;
    }
    int16_t mask = 0;
    for (const std::string& part : Split(text, '+')) {
        const bool isColumn = part.rfind("col:", 0) == 0;
        const bool isRow = part.rfind("row:", 0) == 0;
        if ((!isColumn && !isRow) || part.size() != 5 || part[4] < '0' || part[4] > '2') {
            row.Fail(column, "\"" + part + "\" is not all, none, race:..., col:0-2 or row:0-2");
            return 0;
        }
        const int index = part[4] - '0';
        // "col:1+row:2" sets bit 1 and bit 5, giving 0x22, which matches a race in the middle
        // column or in the last row.
        mask = static_cast<int16_t>(mask | (1 << (isColumn ? index : 3 + index)));
    }
    return mask;
}

DefenseRows ReadDefense(RowReader& row, const char* column) {
    // Ints returns kDefenseRowCount values even for a bad field, so the loop below needs no check
    // of its own.
    const std::vector<int32_t> values = row.Ints(column, '/', kDefenseRowCount, 0, kImmuneDefenseRow);
    DefenseRows defense{};
    for (int i = 0; i < kDefenseRowCount; ++i) defense.rows[i] = static_cast<int16_t>(values[static_cast<size_t>(i)]);
    return defense;
}

// Reads the four amounts of the "cost" column, whose format units and buildings share. The array
// behind cost must have room for four values.
void ReadCosts(RowReader& row, int16_t* cost) {
    const std::vector<int32_t> values = row.Ints("cost", '/', 4, 0, 32767);
    for (int r = 0; r < 4; ++r) cost[r] = static_cast<int16_t>(values[static_cast<size_t>(r)]);
}

// A walk step shows walk frames x a / b keyframes; both from 1 so that no step is empty and
// nothing divides by 0, and at most kMaxWalkFactor so that a step and its turn fit the schedule.
void ReadFactor(RowReader& row, const char* column, int16_t* factor) {
    // The wide range here lets a number outside the permitted factors reach the clearer messages
    // below. "3/2" passes, "1/0" is refused for its divisor and "5/4" because 5 exceeds
    // kMaxWalkFactor.
    const std::vector<int32_t> values = row.Ints(column, '/', 2, -32768, 32767);
    if (values[1] == 0) {
        row.Fail(column, "the divisor may not be 0");
    } else if (std::min(values[0], values[1]) < 1 || std::max(values[0], values[1]) > kMaxWalkFactor) {
        row.Fail(column, "both values lie in 1 to " + std::to_string(kMaxWalkFactor));
    }
    factor[0] = static_cast<int16_t>(values[0]);
    factor[1] = static_cast<int16_t>(values[1]);
}

// Starts from a zeroed record, so columns given as "-" leave their fields at 0. Reading continues
// after a bad column in order to report the others, so the result is only valid if the row has not
// failed. The bounds passed to Int also keep each value within the narrower field it is cast to.
UnitType ReadUnit(RowReader& row) {
    UnitType t{};
    t.code = row.Code("code", 'A');
    t.stockFlag = 1;
    t.movementClass = static_cast<uint8_t>(row.Int("move", 0, 3));
    row.Name("name", t.name);
    t.raceMask = ReadRaceMask(row, "races");
    t.buildTime = static_cast<int16_t>(row.Int("time", 0, 32767));
    t.combat = static_cast<int16_t>(row.Int("combat", 0, 1000));
    t.armor = static_cast<int16_t>(row.Int("armor", 0, 1000));
    t.resistance = static_cast<int16_t>(row.Int("resist", 0, 1000));
    t.hitPoints = static_cast<int16_t>(row.Int("hp", 1, 32767));
    t.animationClass = static_cast<int16_t>(row.Int("anim", 0, 48));
    t.defense = ReadDefense(row, "defense");
    t.attack.damage = static_cast<int16_t>(row.Int("damage", 0, 32767));
    t.attack.damageKind = static_cast<int16_t>(row.Int("kind", 0, 6));
    t.attack.range = static_cast<int16_t>(row.Int("range", 0, 100));
    row.Size("size", kMaxUnitFootprint, t.footprintWidth, t.footprintHeight);
    if (row.Text("special") != "-") {
        // One range has to serve all three values, and the reserve may be any 16-bit number. The
        // strength and kind therefore get their own test before they are narrowed to 8 bits.
        // "20/3/-5" means strength 20, kind 3 and reserve -5.
        const std::vector<int32_t> special = row.Ints("special", '/', 3, -32768, 32767);
        if (special[0] < 0 || special[0] > 255 || special[1] < 0 || special[1] > 6) {
            row.Fail("special", "strength 0-255 / kind 0-6 / reserve");
        }
        t.specialAttackStrength = static_cast<uint8_t>(special[0]);
        t.specialAttackKind = static_cast<uint8_t>(special[1]);
        t.specialAttackReserve = static_cast<int16_t>(special[2]);
    }
    ReadCosts(row, t.cost);
    const std::string abilities = row.Text("abilities");
    if (abilities != "-") {
        const std::vector<std::string> entries = Split(abilities, ';');
        if (entries.size() > kUnitAbilityCount) row.Fail("abilities", "at most 4 entries");
        // Stops at the size of the array even when more entries are given; the surplus has already
        // failed the row.
        for (size_t i = 0; i < entries.size() && i < kUnitAbilityCount; ++i) {
            const std::vector<std::string> pair = Split(entries[i], ':');
            int32_t kind = 0;
            int32_t value = 0;
            bool ok = pair.size() == 2;
            if (ok) {
                const auto k = std::from_chars(pair[0].data(), pair[0].data() + pair[0].size(), kind);
                const auto v = std::from_chars(pair[1].data(), pair[1].data() + pair[1].size(), value);
                // Both numbers must use up their whole text, so "3:-20" is accepted while "3:20x"
                // and "3:" are not. The kind may be any 32-bit number, but the value has to fit
                // the 16-bit field.
                ok = k.ec == std::errc() && k.ptr == pair[0].data() + pair[0].size() && v.ec == std::errc() &&
                     v.ptr == pair[1].data() + pair[1].size() && value >= -32768 && value <= 32767;
            }
            if (!ok) {
                row.Fail("abilities", "\"" + entries[i] + "\" is not kind:value");
                continue;
            }
            t.abilities[i].kind = kind;
            t.abilities[i].value = static_cast<int16_t>(value);
        }
    }
    t.populationCost = static_cast<int16_t>(row.Int("pop", 1, 100));
    t.retinuePrice = static_cast<int16_t>(row.Int("retinue", 0, 32767));
    t.idleChance = static_cast<int16_t>(row.Int("idle_chance", 0, 100));
    t.soundSet = static_cast<int16_t>(row.Int("sound", 0, 11));
    t.attackSoundClass = static_cast<int16_t>(row.Int("attack_sound", 0, 100));
    t.idleVoiceFlag = static_cast<uint8_t>(row.Int("idle_voice", 0, 1));
    const std::vector<int32_t> steps = row.Ints("walk_steps", ',', 0, 1, 255);
    // A shorter list is repeated until all steps are filled: "4,6" becomes 4, 6, 4, 6 and so on.
    // The remainder never divides by 0, since Ints returns at least one value.
    for (int i = 0; i < kWalkStepCount; ++i) t.walkSteps[i] = static_cast<uint8_t>(steps[static_cast<size_t>(i) % steps.size()]);
    t.deathEffectKind = static_cast<int16_t>(row.Int("death_effect", 0, 5));
    t.defaultStance = static_cast<int16_t>(row.Int("stance", 0, 4));
    ReadFactor(row, "walk_factor", t.walkFactor);
    ReadFactor(row, "other_factor", t.otherWalkFactor);
    t.attackTargets = static_cast<int16_t>(row.Int("targets", 0, 3));
    t.overlayEffect = static_cast<int16_t>(row.Int("overlay", 0, 6));
    t.spriteFlags = static_cast<uint16_t>(row.Int("sprite_flags", 0, 0xFFFF));
    // Int only limits the value to 16 bits; this refuses bits inside that range which are not in
    // kKnownSpriteFlags.
    if ((t.spriteFlags & ~kKnownSpriteFlags) != 0) row.Fail("sprite_flags", "has a bit no animation reads");
    t.voiceVariantCount = static_cast<int16_t>(row.Int("voices", 1, 4));
    t.approachDistance = static_cast<int16_t>(row.Int("approach", 0, 100));
    t.deathSound = static_cast<int16_t>(row.Int("death_sound", 0, 32767));
    const std::vector<int32_t> anchor = row.Ints("anchor", ',', 2, -32768, 32767);
    // The table holds a single anchor, which is copied to every facing.
    for (FacingPoint& point : t.anchorPoints) point = FacingPoint{static_cast<int16_t>(anchor[0]), static_cast<int16_t>(anchor[1])};
    // Blows on buildings sound as 3 (5 on rubble); a unit type takes one of the others.
    t.targetCategory = static_cast<uint8_t>(row.Int("impact", 0, 4));
    if (t.targetCategory == 3) row.Fail("impact", "3 is the sound of a blow on a building");
    return t;
}

// Follows the same rules as ReadUnit: zeroed fields for "-", reading on after a problem, and a
// result that counts only if the row has not failed.
BuildingType ReadBuilding(RowReader& row) {
    BuildingType t{};
    t.code = row.Code("code", 'B');
    t.stockFlag = 1;
    row.Name("name", t.name);
    t.buildTime = static_cast<int16_t>(row.Int("time", 0, 32767));
    ReadCosts(row, t.cost);
    t.armor = static_cast<int16_t>(row.Int("armor", 0, 1000));
    t.rateOfFire = static_cast<int16_t>(row.Int("fire_rate", 0, kMaxRateOfFire));
    t.hitPoints = static_cast<int16_t>(row.Int("hp", 1, 32767));
    t.animationClass = static_cast<int16_t>(row.Int("anim", 0, 48));
    t.defense = ReadDefense(row, "defense");
    t.attack.damage = static_cast<int16_t>(row.Int("damage", 0, 32767));
    t.attack.damageKind = static_cast<int16_t>(row.Int("kind", 0, 6));
    t.attack.range = static_cast<int16_t>(row.Int("range", 0, kMaxStoredBuildingRange));
    row.Size("size", kMaxFootprintCells, t.footprintWidth, t.footprintHeight);
    t.damageOverlay = static_cast<int16_t>(row.Int("overlay", 0, 3));
    t.ambientSound = static_cast<uint8_t>(row.Int("ambient", 0, 1));
    t.attackTargets = static_cast<int16_t>(row.Int("targets", 0, 3));
    const std::string produces = row.Text("produces");
    if (produces != "-") {
        // Codes are parted by single spaces; a doubled space yields an empty code, which is
        // refused below.
        const std::vector<std::string> codes = Split(produces, ' ');
        if (codes.size() > kProductionEntryCount) row.Fail("produces", "at most 20 unit types");
        for (size_t i = 0; i < codes.size() && i < kProductionEntryCount; ++i) {
            const std::string& code = codes[i];
            // Only the shape is tested here, because the unit table is not at hand. Whether the
            // code names a standard unit that can be trained is settled by CheckGameDataRecords.
            if (code.size() != 4 || code[0] != 'A') {
                row.Fail("produces", "\"" + code + "\" is not a unit code");
                continue;
            }
            t.production[i].unitCode = MakeFourCharCode(code.c_str());
        }
        t.productionCount = static_cast<int16_t>(std::min<size_t>(codes.size(), kProductionEntryCount));
    }
    // The three fire effects of a damaged building spread over its footprint. They are placed from
    // the building's position, the centre of its anchor cell: the footprint's top-left corner lies
    // half a cell up and (width - 1) / 2 cells and a half to the left of it.
    const int width = t.footprintWidth * kTileWidth;
    const int height = t.footprintHeight * kTileHeight;
    // The division drops the remainder, so a footprint of even width reaches one cell further to
    // the right of the anchor than to the left. Width 3 gives -16 - 32 = -48, and width 4 gives
    // -48 as well.
    const int left = -kTileWidth / 2 - (t.footprintWidth - 1) / 2 * kTileWidth;
    const int top = -kTileHeight / 2;
    // For a 3 x 2 building, width is 96, height 48, left -48 and top -12. The three effects then
    // land at (-24, 0), (0, 4) and (24, 12), running from upper left to lower right.
    t.effectOffsets[0] = FacingPoint{static_cast<int16_t>(left + width / 4), static_cast<int16_t>(top + height / 4)};
    t.effectOffsets[1] = FacingPoint{static_cast<int16_t>(left + width / 2), static_cast<int16_t>(top + height / 3)};
    t.effectOffsets[2] = FacingPoint{static_cast<int16_t>(left + width * 3 / 4), static_cast<int16_t>(top + height / 2)};
    return t;
}

FeatureType ReadFeature(RowReader& row) {
    FeatureType t{};
    t.code = row.Code("code", 'F');
    row.Name("name", t.name);
    row.Size("size", kMaxFootprintCells, t.footprintWidth, t.footprintHeight);
    t.passable = static_cast<uint8_t>(row.Int("passable", 0, 1));
    t.ambientSound = static_cast<uint8_t>(row.Int("ambient", 0, 1));
    return t;
}

// Reads every row and puts the records into the order of the code list; each code of the list
// needs exactly one row and no row may name another code.
template <typename Record, typename Reader>
bool ReadOrderedTable(std::string_view text, const std::string& sourceName, const std::vector<uint32_t>& order,
                      Reader read, std::vector<Record>& records, std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    Table table;
    // A table with malformed rows ends here, so messages about its values appear only once its
    // shape is right.
    if (!ParseTable(text, sourceName, table, errors)) return false;
    std::map<uint32_t, Record> byCode;
    for (const Table::Row& tableRow : table.rows) {
        RowReader row(table, tableRow, sourceName, errors);
        const Record record = read(row);
        // A failed row is not stored, so its code, unless another row supplies it, is also
        // reported below as having no row.
        if (row.Failed()) continue;
        if (std::find(order.begin(), order.end(), record.code) == order.end()) {
            row.Fail("code", std::string(FourCharCodeText(record.code).c_str()) + " is not one of the game's codes");
            continue;
        }
        // emplace keeps the first record of a code and refuses a later one, which is reported as a
        // duplicate.
        if (!byCode.emplace(record.code, record).second) {
            row.Fail("code", std::string(FourCharCodeText(record.code).c_str()) + " has a row already");
        }
    }
    records.clear();
    for (uint32_t code : order) {
        const auto found = byCode.find(code);
        if (found == byCode.end()) {
            errors.push_back(sourceName + ": no row for " + FourCharCodeText(code).c_str());
            continue;
        }
        records.push_back(found->second);
    }
    // On success records matches the code list one to one and in the same order. On failure it may
    // have gaps and should not be used.
    return errors.size() == errorsBefore;
}

// Standard units must come before the heroes, because CheckGameDataRecords takes the front of the
// unit list as the standard types.
std::vector<uint32_t> UnitOrder() {
    std::vector<uint32_t> order(kStandardUnitCodes.begin(), kStandardUnitCodes.end());
    order.insert(order.end(), kHeroUnitCodes.begin(), kHeroUnitCodes.end());
    return order;
}

// The kind is the suffix that follows the code in the names file, the same one WriteGameData gives
// to the record's archive entry.
struct NamedSlot {
    uint32_t code;
    const char* kind;
};

// Every slot of the names file in order, with the kind of its record.
std::vector<NamedSlot> NameSlots() {
    std::vector<NamedSlot> slots;
    for (uint32_t code : UnitOrder()) slots.push_back({code, "ARM"});
    for (uint32_t code : kBuildingCodes) slots.push_back({code, "BUI"});
    for (uint32_t code : kFeatureCodes) slots.push_back({code, "FEA"});
    return slots;
}

// The buffer starts zeroed, so bytes that encode does not write are 0 in the output. The encoder
// is not told the size; the caller must pass the record size that belongs to it.
template <typename Record>
std::vector<uint8_t> Encoded(const Record& record, int size, void (*encode)(const Record&, uint8_t*)) {
    std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
    encode(record, bytes.data());
    return bytes;
}

}  // namespace

bool ParseUnitTable(std::string_view text, const std::string& sourceName, std::vector<UnitType>& units,
                    std::vector<std::string>& errors) {
    return ReadOrderedTable<UnitType>(text, sourceName, UnitOrder(), ReadUnit, units, errors);
}

bool ParseBuildingTable(std::string_view text, const std::string& sourceName, std::vector<BuildingType>& buildings,
                        std::vector<std::string>& errors) {
    const std::vector<uint32_t> order(kBuildingCodes.begin(), kBuildingCodes.end());
    return ReadOrderedTable<BuildingType>(text, sourceName, order, ReadBuilding, buildings, errors);
}

bool ParseFeatureTable(std::string_view text, const std::string& sourceName, std::vector<FeatureType>& features,
                       std::vector<std::string>& errors) {
    const std::vector<uint32_t> order(kFeatureCodes.begin(), kFeatureCodes.end());
    return ReadOrderedTable<FeatureType>(text, sourceName, order, ReadFeature, features, errors);
}

// Checks what no single row can show: each unit a building produces must exist and be trainable. A
// build time of 0 or a race mask of "none" is allowed in the unit table itself, and becomes an
// error only when a building offers that unit.
bool CheckGameDataRecords(const GameDataRecords& records, std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    // Limits the search to the standard units at the front of the list, so a hero in a production
    // list is reported. The minimum keeps the end iterator in bounds when the list is shorter.
    const size_t standardCount = std::min<size_t>(records.units.size(), kStandardUnitTypeCount);
    for (const BuildingType& building : records.buildings) {
        const std::string where = std::string(FourCharCodeText(building.code).c_str()) + " produces ";
        for (int i = 0; i < building.ValidProductionCount(); ++i) {
            const uint32_t code = building.production[i].unitCode;
            const auto end = records.units.begin() + static_cast<std::ptrdiff_t>(standardCount);
            const auto unit = std::find_if(records.units.begin(), end, [&](const UnitType& u) { return u.code == code; });
            const std::string name = where + FourCharCodeText(code).c_str();
            // This test must stay first, since the following branches read through the iterator.
            if (unit == end) {
                errors.push_back(name + ", which is no standard unit type");
            } else if (unit->buildTime <= 0) {
                errors.push_back(name + ", whose build time is 0");
            } else if (unit->raceMask == 0) {
                errors.push_back(name + ", which no race may train");
            }
        }
    }
    return errors.size() == errorsBefore;
}

bool BuildNamesFile(std::string_view text, const std::string& sourceName, std::vector<uint8_t>& bytes,
                    std::vector<std::string>& errors) {
    const size_t errorsBefore = errors.size();
    Table table;
    if (!ParseTable(text, sourceName, table, errors)) return false;
    std::map<uint32_t, std::string> names;
    const std::vector<NamedSlot> slots = NameSlots();
    for (const Table::Row& tableRow : table.rows) {
        RowReader row(table, tableRow, sourceName, errors);
        // Read as plain text because the first letter may be that of a unit, a building or a
        // feature; the search through the slots below decides whether the code is valid.
        const std::string codeText = row.Text("code");
        char field[kTypeNameSize] = {};
        row.Name("name", field);
        if (row.Failed()) continue;
        // MakeFourCharCode is given only texts of four characters; any other length becomes 0 and
        // goes through the same search.
        const uint32_t code = codeText.size() == 4 ? MakeFourCharCode(codeText.c_str()) : 0;
        if (std::none_of(slots.begin(), slots.end(), [&](const NamedSlot& s) { return s.code == code; })) {
            row.Fail("code", "\"" + codeText + "\" is not one of the game's codes");
            continue;
        }
        if (!names.emplace(code, std::string(field)).second) row.Fail("code", codeText + " has a row already");
    }
    bytes.clear();
    for (const NamedSlot& slot : slots) {
        const auto found = names.find(slot.code);
        if (found == names.end()) {
            errors.push_back(sourceName + ": no name for " + FourCharCodeText(slot.code).c_str());
            continue;
        }
        // A unit A000 named Guard would give the line "A000.ARM Guard>" followed by a carriage
        // return and a line feed. The name bytes are already CP1252. Lines follow the slot order,
        // whatever the order of the source rows.
        const std::string line =
            std::string(FourCharCodeText(slot.code).c_str()) + "." + slot.kind + " " + found->second + ">\r\n";
        bytes.insert(bytes.end(), line.begin(), line.end());
    }
    return errors.size() == errorsBefore;
}

bool WriteGameData(ContentBuild& build) {
    std::string units;
    std::string buildings;
    std::string features;
    std::string names;
    // Stops at the first source that cannot be read, before anything is parsed.
    if (!build.ReadSource(kUnitTableSource, units) || !build.ReadSource(kBuildingTableSource, buildings) ||
        !build.ReadSource(kFeatureTableSource, features) || !build.ReadSource(kNamesSource, names)) {
        return false;
    }
    std::vector<std::string> errors;
    GameDataRecords records;
    bool ok = ParseUnitTable(units, kUnitTableSource, records.units, errors);
    // The call stands before "&& ok" so that this table is still parsed, and its errors listed,
    // when an earlier one has failed.
    ok = ParseBuildingTable(buildings, kBuildingTableSource, records.buildings, errors) && ok;
    ok = ParseFeatureTable(features, kFeatureTableSource, records.features, errors) && ok;
    // Here ok comes first on purpose: with a unit missing from a failed table, each building that
    // produces it would add a misleading message.
    ok = ok && CheckGameDataRecords(records, errors);
    std::vector<uint8_t> namesFile;
    ok = BuildNamesFile(names, kNamesSource, namesFile, errors) && ok;
    // All messages are handed over together. Up to this point no archive has been declared and no
    // file written, so a bad table leaves no partial output from this step.
    if (!ok) {
        build.Fail(errors);
        return false;
    }

    ArchiveBuilder& archive = build.Archives().Declare(kGameDataArchive);
    // Names an entry by its code and kind, as in "B010.BUI", and passes the same name under
    // "types\" as the second argument. The bytes are moved on into the archive call.
    auto add = [&](uint32_t code, const char* kind, std::vector<uint8_t> bytes) {
        const std::string name = std::string(FourCharCodeText(code).c_str()) + "." + kind;
        archive.AddEntry(name, "types\\" + name, std::move(bytes), 0, true, false);
    };
    // Entries are added in the order of the parsed records, units first, then buildings and
    // features, which is also the order of the names file.
    for (const UnitType& unit : records.units) add(unit.code, "ARM", Encoded(unit, kUnitTypeRecordSize, EncodeUnitType));
    for (const BuildingType& building : records.buildings) {
        add(building.code, "BUI", Encoded(building, kBuildingTypeRecordSize, EncodeBuildingType));
    }
    for (const FeatureType& feature : records.features) {
        add(feature.code, "FEA", Encoded(feature, kFeatureTypeRecordSize, EncodeFeatureType));
    }
    return build.WriteGameFile(kNamesGamePath, namesFile);
}
