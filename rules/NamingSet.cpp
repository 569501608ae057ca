/*
 * Reads naming-set text files through one line reader, so that the section search, the entry count
 * and the entry fetch see the same lines. The file position is their shared state:
 * FindNamingSection leaves it just after the header, and counting or fetching moves it on. A
 * caller must therefore find the section again between the two.
 */
#include "rules/NamingSet.h"

#include <cstring>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (Lower(*a) != Lower(*b)) return false;
    }
    // Both strings must end together, or a prefix would count as equal.
    return *a == *b;
}

// Walks the section just found; calls visit with each entry and its number until visit says stop.
template <typename Visit>
void WalkEntries(FILE* file, Visit visit) {
    char line[kNamingLineLength + 1];
    int32_t index = 0;
    while (ReadNamingLine(file, line, kNamingLineLength)) {
        // This line has been consumed, so walking on from here would start inside the next
        // section.
        if (line[0] == '[') return;
        if (line[0] == '\0') continue;
        if (!visit(index, line)) return;
        ++index;
    }
}

}  // namespace

bool ReadNamingLine(FILE* file, char* out, int maxLength) {
    int length = 0;
    int c = std::fgetc(file);
    // Only an end of file before the first character ends the reading; a last line without a line
    // feed is still returned.
    if (c == EOF) {
        out[0] = '\0';
        return false;
    }
    for (; c != EOF && c != '\n'; c = std::fgetc(file)) {
        if (length < maxLength) out[length++] = static_cast<char>(c);
    }
    // Files made on other systems may keep a carriage return before the line feed.
    while (length > 0 && out[length - 1] == '\r') --length;
    out[length] = '\0';
    return true;
}

bool ParseNamingRule(const char* line, NamingRule& rule) {
    rule = {};
    const char* p = line;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    // A digit must follow the sign directly, so "- 5" is refused.
    if (*p < '0' || *p > '9') return false;
    int32_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        // Saturate: thresholds beyond the 16-bit range mean the same as its ends.
        if (value < 100000) value = value * 10 + (*p - '0');
    }
    if (negative) value = -value;
    rule.threshold = static_cast<int16_t>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));

    int sections = 0;
    while (sections < kNamingRuleSections) {
        while (IsBlank(*p)) ++p;
        if (*p == '\0') break;
        int length = 0;
        for (; *p != '\0' && !IsBlank(*p); ++p) {
            if (length < kNamingSectionNameLength) rule.sections[sections][length++] = *p;
        }
        rule.sections[sections][length] = '\0';
        ++sections;
    }
    // One name is enough: "40 First" gives threshold 40 and leaves the other three sections empty.
    return sections >= 1;
}

bool FindNamingSection(FILE* file, const char* text) {
    std::rewind(file);
    char line[kNamingLineLength + 1];
    while (ReadNamingLine(file, line, kNamingLineLength)) {
        if (EqualsIgnoringCase(line, text)) return true;
    }
    return false;
}

int32_t CountNamingEntries(FILE* file) {
    int32_t count = 0;
    WalkEntries(file, [&](int32_t, const char*) {
        ++count;
        return true;
    });
    return count;
}

void ReadNamingEntry(FILE* file, int32_t n, char* out) {
    out[0] = '\0';
    WalkEntries(file, [&](int32_t index, const char* line) {
        if (index != n) return true;
        std::strncpy(out, line, kNamingEntryLength);
        // strncpy writes no terminator when the line fills the whole length.
        out[kNamingEntryLength] = '\0';
        return false;
    });
}
