/*
 * Checks numbered game texts against a fixed list of ranges, which hold the printf arguments the
 * callers pass and the longest text that fits. CheckGameTextTable runs the whole check: it sends
 * each line through CheckGameTextLine, which finds the rule by number and compares its conversions
 * with those ScanFormatConversions finds in the text. It then looks for format lines the table
 * lacks and compares the flag-site names with what their format prints. Problems collect as
 * messages in a vector, so one run can report many of them. Lengths count bytes, so texts must
 * already be in CP1252.
 */
#include "content/kit/GameTextRules.h"

#include <cstdio>
#include <cstring>

namespace {

// Tooltip texts are copied into fields of 80 characters.
constexpr int32_t kTooltipLength = 79;

// Both ends of a range count: {21, 24} covers 21, 22, 23 and 24. CheckGameTextTable also reads
// this list directly, so giving a range a conversion makes each of its numbers required in the
// source.
const std::vector<GameTextRule> kRules = {
    {1, 1, "", kTooltipLength, "a tooltip text"},
    {11, 11, "", kTooltipLength, "a tooltip text"},
    {15, 16, "", kTooltipLength, "a tooltip text"},
    {21, 24, "", kTooltipLength, "a tooltip text"},
    {25, 25, "d", kTooltipLength, "a unit's level in its tooltip, given the level"},
    {26, 26, "s", kTooltipLength, "a unit's rank in its tooltip, given the rank title"},
    {27, 56, "", kTooltipLength, "a tooltip text"},
    {57, 57, "", 15, "the name of an illusion"},
    {58, 64, "", kTooltipLength, "a tooltip text"},
    {71, 71, "", kTooltipLength, "a tooltip text"},
    {73, 74, "", kTooltipLength, "a tooltip text"},
    {76, 77, "", kTooltipLength, "a tooltip text"},
    {79, 80, "", kTooltipLength, "a tooltip text"},
    {82, 83, "", kTooltipLength, "a tooltip text"},
    {85, 86, "", kTooltipLength, "a tooltip text"},
    {96, 99, "", kTooltipLength, "a tooltip text"},
    {157, 157, "d", kTooltipLength, "the buy-thralls tooltip, given how many"},
    {158, 158, "", kTooltipLength, "a tooltip text"},
    {185, 188, "d", kMaxGameTextLength, "a resource amount, given the amount"},
    {213, 213, "", kTooltipLength, "a tooltip text"},
    {214, 214, "d", kTooltipLength, "the sacrifice tooltip, given what the units give"},
    {215, 215, "", kTooltipLength, "a tooltip text"},
    {229, 230, "", kTooltipLength, "a tooltip text"},
    {237, 238, "ss", kMaxGameTextLength, "a spell power-up notice, given the school and the spell"},
    {240, 241, "", kTooltipLength, "a tooltip text"},
    {393, 393, "", kTooltipLength, "a tooltip text"},
    {473, 479, "", kTooltipLength, "a tooltip text"},
    {599, 599, "d", kMaxGameTextLength, "a flag site's name, given its running number"},
    {604, 606, "s", kMaxGameTextLength, "a result line, given the hero's or player's name"},
    {616, 616, "d", kMaxGameTextLength, "an event switch, given its number"},
    {626, 626, "d", kMaxGameTextLength, "a terrain palette entry, given its running number"},
    {673, 674, "", kTooltipLength, "a tooltip text"},
    {960, 961, "", kTooltipLength, "a tooltip text"},
    {962, 962, "s", kMaxGameTextLength, "a lobby chat notice, given the player's name"},
    {973, 974, "s", kMaxGameTextLength, "a lobby chat notice, given a name or an address"},
    {999, 1066, "", 29, "a terrain palette heading"},
    {1077, 1077, "", 19, "the no-provider text"},
    {1085, 1085, "d", kMaxGameTextLength, "a unit's experience, given the amount"},
    {1093, 1093, "d", kMaxGameTextLength, "a resource site's refill time, given the seconds"},
    {1096, 1096, "d", kMaxGameTextLength, "a shrine's recovery time, given the seconds"},
    {1115, 1116, "s", kMaxGameTextLength, "a hero card campaign line, given the chapter or scenario"},
    {1114, 1114, "", 9, "an options panel cell label"},
    {1147, 1147, "dd", kMaxGameTextLength, "a quest's progress, given the amount and the goal"},
    {1150, 1160, "", 9, "an options panel cell label"},
    {1168, 1255, "", 39, "a hero skill name"},
    {1256, 1267, "", 19, "an item type name"},
    {1268, 1269, "ss", kMaxGameTextLength, "an item name, given the type name and a random name"},
    {1273, 1273, "", 79, "the start-up error caption"},
    {1274, 1274, "s", 79, "the missing-archive message, given the archive's name"},
    {1275, 1278, "", 79, "a start-up error message"},
    {1281, 1288, "", kTooltipLength, "a tooltip text"},
    {1300, 1311, "", kTooltipLength, "a tooltip text"},
    {1318, 1320, "", 79, "the narrow-screen message"},
    {1332, 1332, "d", kMaxGameTextLength, "a reply time, given the milliseconds"},
    {1338, 1338, "s", kMaxGameTextLength, "an elimination notice, given the player's name"},
    {1339, 1437, "", kTooltipLength, "a tooltip text"},
    {1503, 1503, "s", 79, "a description line, given a word of the local race"},
    {1527, 1527, "s", 79, "a description line, given a word of the local race"},
    {1563, 1563, "s", 79, "a description line, given a word of the local race"},
    {1698, 1698, "s", 79, "a description line, given a word of the local race"},
    {1713, 1713, "s", 79, "a description line, given a word of the local race"},
    {1728, 1728, "s", 79, "a description line, given a word of the local race"},
    {1743, 1743, "s", 79, "a description line, given a word of the local race"},
    {1758, 1758, "s", 79, "a description line, given a word of the local race"},
    {1770, 1770, "s", 79, "a description line, given a word of the local race"},
    {1779, 1779, "s", 79, "a description line, given a word of the local race"},
    {1800, 1800, "s", 79, "a description line, given a word of the local race"},
    {2217, 2217, "s", 79, "a description line, given a word of the local race"},
};

// Flag sites are named from line 599 and conditions look the names up as lines 1108-1113.
constexpr int32_t kSiteNameFormat = 599;
constexpr int32_t kFirstSiteName = 1108;
// Also the highest running number checked: the format is printed with 1 to 6.
constexpr int32_t kSiteNameCount = 6;

std::string Label(int32_t n) { return "game text " + std::to_string(n); }

// Turns the letters of a rule back into readable conversions for the messages: "ss" becomes "%s
// %s".
std::string Describe(const std::string& conversions) {
    if (conversions.empty()) return "no conversion";
    std::string text;
    for (char c : conversions) {
        if (!text.empty()) text += ' ';
        text += '%';
        text += c;
    }
    return text;
}

}  // namespace

const std::vector<GameTextRule>& GameTextRules() { return kRules; }

// Returns the first range that holds n, so ranges must not overlap. Number 64 falls in 58-64,
// while 70 lies between that range and 71 and gives null. The pointer refers into the constant
// list, so callers do not own it.
const GameTextRule* FindGameTextRule(int32_t n) {
    for (const GameTextRule& rule : kRules) {
        if (n >= rule.first && n <= rule.last) return &rule;
    }
    return nullptr;
}

// Reads each conversion in printf's order: flags, width, precision, then the letter. "%-5.2f of
// %d" skips '-', '5' and '.2', adds 'f', then adds 'd', which gives "fd". On failure conversions
// keeps what was found before the bad spot; error is left alone on success.
bool ScanFormatConversions(std::string_view text, std::string& conversions, std::string& error) {
    conversions.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // start keeps the place of the '%' for the messages while i moves on to what follows it.
        const size_t start = i++;
        // "%%" prints one percent sign and takes no argument; the loop's own step then passes the
        // second sign, so it is not read as a new conversion.
        if (i < text.size() && text[i] == '%') continue;
        while (i < text.size() && std::strchr("-+ #0", text[i]) != nullptr) ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        }
        // Reached by a text that ends in "%" or "%5"; the test must come before text[i] is read
        // below.
        if (i >= text.size()) {
            error = "a '%' at position " + std::to_string(start) + " starts no conversion";
            return false;
        }
        const char c = text[i];
        // In "%1$s" the 1 has been taken as a width by now, so the '$' turns up here. A '*' would
        // consume an extra int argument, which one letter per conversion could not show.
        if (c == '*' || c == '$') {
            error = "'*' widths and positional arguments are not allowed";
            return false;
        }
        // A modifier changes the size of the argument printf reads: "%lld" would take a long long
        // where an int was passed.
        if (std::strchr("hlLqjzt", c) != nullptr) {
            error = "length modifiers are not allowed (the game passes plain int and text arguments)";
            return false;
        }
        // This conversion prints nothing but writes a count through a pointer argument.
        if (c == 'n') {
            error = "%n is not allowed";
            return false;
        }
        // These all read an int-sized argument, so they share one letter: "%x" satisfies a rule
        // that wants 'd'.
        if (std::strchr("diouxX", c) != nullptr) {
            conversions += 'd';
        } else if (std::strchr("fFeEgGaA", c) != nullptr) {
            // No rule in kRules has an 'f', so a floating conversion gets through here but fails
            // in CheckGameTextLine.
            conversions += 'f';
        } else if (c == 's' || c == 'c' || c == 'p') {
            conversions += c;
        } else {
            error = std::string("unknown conversion '%") + c + "' at position " + std::to_string(start);
            return false;
        }
    }
    return true;
}

// A text that is too long is still scanned, so one call can add two messages. A malformed
// conversion or a stray '%' ends the check at once, since comparing conversions would tell nothing
// more.
bool CheckGameTextLine(int32_t n, std::string_view text, std::vector<std::string>& errors) {
    const GameTextRule* rule = FindGameTextRule(n);
    // Without a rule the limit is 254 - 7 - 2 = 245 bytes and no conversion is wanted.
    const int32_t maxLength = rule != nullptr ? rule->maxLength : kMaxGameTextLength;
    const std::string wanted = rule != nullptr ? rule->conversions : "";
    bool ok = true;
    if (static_cast<int64_t>(text.size()) > maxLength) {
        errors.push_back(Label(n) + (rule != nullptr ? std::string(" (") + rule->meaning + ")" : "") + " has " +
                         std::to_string(text.size()) + " characters; at most " + std::to_string(maxLength) + " fit");
        ok = false;
    }
    std::string found;
    std::string problem;
    if (!ScanFormatConversions(text, found, problem)) {
        errors.push_back(Label(n) + ": " + problem);
        return false;
    }
    // Even "%%" is refused here: a line that does not go through printf would show both signs.
    if (wanted.empty() && text.find('%') != std::string_view::npos) {
        errors.push_back(Label(n) + " is shown as it is and may hold no '%'");
        return false;
    }
    // The order counts as well as the letters. rule is not null inside this branch: without a rule
    // wanted is empty, and a text that passed the test above holds no '%', so found is empty too
    // and the two are equal.
    if (found != wanted) {
        errors.push_back(Label(n) + " (" + rule->meaning + ") must carry exactly " + Describe(wanted) + "; it carries " +
                         Describe(found));
        ok = false;
    }
    return ok;
}

bool CheckGameTextTable(const GameTextTable& table, std::vector<std::string>& errors) {
    // The result compares counts, so messages already in errors from earlier steps do not make
    // this check fail.
    const size_t errorsBefore = errors.size();
    bool siteFormatUsable = true;
    for (const auto& [n, text] : table) {
        const bool lineOk = CheckGameTextLine(n, text, errors);
        if (n == kSiteNameFormat) siteFormatUsable = lineOk;
    }
    for (const GameTextRule& rule : kRules) {
        if (rule.conversions[0] == '\0') continue;
        for (int32_t n = rule.first; n <= rule.last; ++n) {
            if (table.count(n) == 0) {
                errors.push_back(Label(n) + " (" + rule.meaning + ") is a format line and must be written in the source");
            }
        }
    }
    const auto format = table.find(kSiteNameFormat);
    // The text is about to be used as a printf format, so it must first have passed its rule,
    // which leaves exactly one int conversion for the one argument given.
    if (format != table.end() && siteFormatUsable) {
        for (int32_t j = 0; j < kSiteNameCount; ++j) {
            char name[512];
            std::snprintf(name, sizeof name, format->second.c_str(), j + 1);
            const auto site = table.find(kFirstSiteName + j);
            if (site == table.end() || site->second != name) {
                errors.push_back(Label(kFirstSiteName + j) + " must read \"" + name + "\", the name game text " +
                                 std::to_string(kSiteNameFormat) + " gives flag site " + std::to_string(j + 1));
            }
        }
    }
    return errors.size() == errorsBefore;
}
