/*
 * Reads the tab-separated sound tables and works out which sound names each row stands for.
 * ParseSoundTable splits the text into rows without looking inside the names.
 * CollectSoundTypeCodes boils the unit, building and feature types down to lists of codes, which
 * ExpandSoundName then reads for one name at a time to fill its patterns. Nothing is kept between
 * calls: results are appended to the caller's vectors, and failures come back as message text with
 * a false return.
 */
#include "content/kit/SoundTable.h"

#include "content/kit/SourceLines.h"
#include "engine/core/FourCharCode.h"
#include "rules/TypeCodeTables.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Going through c_str() ends the text at the first zero character, so a code can come out shorter
// than four; the code below checks the size before it indexes a letter.
std::string CodeText(uint32_t code) { return FourCharCodeText(code).c_str(); }

// The code with a level digit in the fourth place written 'X'.
std::string FamilyCode(uint32_t code, bool keepWalls) {
    std::string text = CodeText(code);
    // Folds the levels of one building into a single name: "AB02" becomes "AB0X". With keepWalls a
    // code like "AW02" stays as it is, so each wall level keeps a name of its own. Digits 5 to 9
    // are not treated as levels.
    if (text.size() == 4 && text[3] >= '0' && text[3] <= '4' && !(keepWalls && text[1] == 'W')) text[3] = 'X';
    return text;
}

// Levels of one building fold to the same code, so repeats are normal here. The linear search
// keeps the order of first appearance, which becomes the order of the expanded names; a repeat
// left in would make the same sound name twice.
void AddUnique(std::vector<std::string>& list, const std::string& code) {
    if (std::find(list.begin(), list.end(), code) == list.end()) list.push_back(code);
}

struct Pattern {
    size_t begin = 0;
    size_t end = 0;  // one past '}'
    std::string body;
};

// Every "{...}" of the name, in order.
bool FindPatterns(const std::string& name, std::vector<Pattern>& patterns, std::string& problem) {
    size_t i = 0;
    while ((i = name.find('{', i)) != std::string::npos) {
        // The first '}' closes the pattern, so a second '{' before it simply becomes part of the
        // body. A '}' outside a pattern is ordinary text.
        const size_t close = name.find('}', i);
        if (close == std::string::npos) {
            problem = "unclosed '{' in \"" + name + "\"";
            return false;
        }
        // For "x{1-3}.wav" this stores begin 1, end 6 and body "1-3". The plain text between two
        // patterns runs from one's end to the next one's begin.
        patterns.push_back({i, close + 1, name.substr(i + 1, close - i - 1)});
        i = close + 1;
    }
    return true;
}

// "a-b" or "a-b:w".
bool ParseRange(const std::string& body, int& from, int& to, int& width) {
    const size_t dash = body.find('-');
    // A dash in first place would mean an empty or negative start, so it is refused here.
    if (dash == std::string::npos || dash == 0) return false;
    const size_t colon = body.find(':');
    char* stop = nullptr;
    const std::string first = body.substr(0, dash);
    // If the colon stands before the dash, the count wraps to a huge value and substr takes the
    // rest of the text. The first half then contains the colon and fails the strtol check below.
    const std::string second = body.substr(dash + 1, colon == std::string::npos ? std::string::npos : colon - dash - 1);
    from = static_cast<int>(std::strtol(first.c_str(), &stop, 10));
    if (*stop != '\0') return false;
    to = static_cast<int>(std::strtol(second.c_str(), &stop, 10));
    // strtol reads an empty text as 0 and leaves stop at its end, so emptiness needs its own test;
    // otherwise "3-" would pass as a number.
    if (*stop != '\0' || second.empty()) return false;
    width = 1;
    if (colon != std::string::npos) {
        const std::string digits = body.substr(colon + 1);
        width = static_cast<int>(std::strtol(digits.c_str(), &stop, 10));
        if (*stop != '\0' || digits.empty() || width < 1 || width > 6) return false;
    }
    // At most 1000 numbers per range: "0-999" passes and "0-1000" does not. The tests before the
    // subtraction keep it from overflowing, and an accepted range holds at least one number.
    return from >= 0 && to >= from && to - from < 1000;
}

std::string Padded(int value, int width) {
    std::string text = std::to_string(value);
    // The width is a minimum: 7 at width 2 gives "07", while 123 stays "123".
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), '0');
    return text;
}

}  // namespace

// A bad row is reported and skipped, so one pass gathers the messages for all bad rows, and the
// good rows are still appended even though the result is false. A wrong header ends the parse at
// once. Text without any table line gives true and no rows.
bool ParseSoundTable(std::string_view text, const std::string& sourceName, std::vector<SoundTableRow>& rows,
                     std::vector<std::string>& errors) {
    bool ok = true;
    bool header = true;
    SourceLines lines(text);
    std::string_view line;
    while (lines.Next(line)) {
        const size_t lineNumber = lines.Number();
        if (line.empty() || line.front() == '#') continue;
        const std::vector<std::string_view> columns = SplitTabs(line);
        if (header) {
            header = false;
            // The header may carry further columns after these four, but a data row must have
            // exactly four. Its parameters field may be empty as long as the tab before it is
            // there.
            if (columns.size() < 4 || columns[0] != "name" || columns[1] != "archive" || columns[2] != "generator" ||
                columns[3] != "parameters") {
                errors.push_back(sourceName + ":" + std::to_string(lineNumber) +
                                 ": the header must be name, archive, generator, parameters");
                return false;
            }
            continue;
        }
        if (columns.size() != 4 || columns[0].empty() || columns[1].empty() || columns[2].empty()) {
            errors.push_back(sourceName + ":" + std::to_string(lineNumber) + ": a row has four columns");
            ok = false;
        } else {
            rows.push_back({std::string(columns[0]), std::string(columns[1]), std::string(columns[2]),
                            std::string(columns[3]), lineNumber});
        }
    }
    return ok;
}

SoundTypeCodes CollectSoundTypeCodes(const std::vector<UnitType>& units, const std::vector<BuildingType>& buildings,
                                     const std::vector<FeatureType>& features) {
    SoundTypeCodes codes;
    for (const UnitType& unit : units) {
        // The clamped count is the upper end of {reply}. A unit with 0 gets no names from such a
        // pattern.
        const SoundTypeCodes::Unit entry{CodeText(unit.code), std::clamp<int>(unit.voiceVariantCount, 0, 4)};
        codes.units.push_back(entry);
        if (IsHeroUnitCode(unit.code)) codes.heroes.push_back(entry);
        if (entry.code.size() == 4 && entry.code[2] == 'G') codes.converters.push_back(entry);
    }
    for (const BuildingType& building : buildings) {
        // The two building lists differ for walls: the general list keeps their level digit, the
        // ambient list writes 'X' for it as well.
        AddUnique(codes.buildings, FamilyCode(building.code, true));
        if (building.ambientSound == 1) AddUnique(codes.buildingAmbience, FamilyCode(building.code, false));
    }
    for (const FeatureType& feature : features) {
        if (feature.ambientSound == 1) AddUnique(codes.featureAmbience, CodeText(feature.code));
    }
    return codes;
}

// Sorts the patterns into at most one type pattern and one number pattern, then builds a name for
// each pairing of a code with a number. The refusals all come before the first name is built, so
// on false nothing has been added to out.
bool ExpandSoundName(const std::string& pattern, const SoundTypeCodes& codes, std::vector<ExpandedSoundName>& out,
                     std::string& problem) {
    std::vector<Pattern> patterns;
    if (!FindPatterns(pattern, patterns, problem)) return false;

    const std::vector<SoundTypeCodes::Unit>* unitList = nullptr;
    const std::vector<std::string>* codeList = nullptr;
    // These point into the patterns vector, which must not grow from here on; fill tells the type
    // pattern from the number pattern by comparing addresses.
    const Pattern* typePattern = nullptr;
    const Pattern* numberPattern = nullptr;
    bool replies = false;
    int from = 0;
    int to = 0;
    int width = 1;
    for (const Pattern& p : patterns) {
        const std::vector<SoundTypeCodes::Unit>* units = p.body == "unit"        ? &codes.units
                                                         : p.body == "hero"      ? &codes.heroes
                                                         : p.body == "converter" ? &codes.converters
                                                                                 : nullptr;
        const std::vector<std::string>* list = p.body == "building"           ? &codes.buildings
                                               : p.body == "building_ambient" ? &codes.buildingAmbience
                                               : p.body == "feature_ambient"  ? &codes.featureAmbience
                                                                              : nullptr;
        if (units || list) {
            if (typePattern) {
                problem = "\"" + pattern + "\" has two type patterns";
                return false;
            }
            typePattern = &p;
            unitList = units;
            codeList = list;
            continue;
        }
        // Whatever is not a type pattern counts as the number pattern, so {reply} and a range
        // cannot share a name, and an unknown word is refused when it fails to parse as a range.
        if (numberPattern) {
            problem = "\"" + pattern + "\" has two number patterns";
            return false;
        }
        numberPattern = &p;
        if (p.body == "reply") {
            replies = true;
        } else if (!ParseRange(p.body, from, to, width)) {
            problem = "\"{" + p.body + "}\" is not a pattern";
            return false;
        }
    }
    // Checked after the loop because {reply} may stand before the unit pattern in the name. Only
    // the unit lists carry reply counts.
    if (replies && !unitList) {
        problem = "\"" + pattern + "\" uses {reply} without a unit pattern";
        return false;
    }

    auto fill = [&](const std::string& code, int replyCount, const std::string& identity) {
        std::vector<std::string> numbers;
        if (!numberPattern) {
            // One empty number makes the loop below run once for a name without a number pattern.
            numbers.emplace_back();
        } else if (replies) {
            for (int v = 1; v <= replyCount; ++v) numbers.push_back(std::to_string(v));
        } else {
            for (int v = from; v <= to; ++v) numbers.push_back(Padded(v, width));
        }
        for (const std::string& number : numbers) {
            std::string name;
            size_t at = 0;
            // Copies the plain text before each pattern, then its replacement. "{unit}_{1-2}.wav"
            // with the code "ABCD" gives "ABCD_1.wav" and "ABCD_2.wav", both with the identity
            // "ABCD".
            for (const Pattern& p : patterns) {
                name += pattern.substr(at, p.begin - at);
                name += &p == typePattern ? code : number;
                at = p.end;
            }
            name += pattern.substr(at);
            out.push_back({name, identity.empty() ? name : identity});
        }
    };
    if (unitList) {
        for (const SoundTypeCodes::Unit& unit : *unitList) fill(unit.code, unit.replies, unit.code);
    } else if (codeList) {
        for (const std::string& code : *codeList) fill(code, 0, code);
    } else {
        fill("", 0, "");
    }
    return true;
}
