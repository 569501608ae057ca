#pragma once
// Reading naming-set files: a "[RULES]" section of up to ten rules, each a cumulative percentage
// and up to four section names, then the sections whose lines are the name pieces.

#include <cstdint>
#include <cstdio>

inline constexpr int kMaxNamingRules = 10;
inline constexpr int kNamingRuleSections = 4;
inline constexpr int kNamingSectionNameLength = 31;
inline constexpr int kNamingEntryLength = 79;
inline constexpr int kNamingLineLength = 254;
inline constexpr int kNamingRuleLineLength = 78;
// Rule lines this short are skipped before anything else is looked at.
inline constexpr int kNamingShortLineLength = 4;

struct NamingRule {
    int16_t threshold;   // cumulative percentage
    char sections[kNamingRuleSections][kNamingSectionNameLength + 1];   // empty: no piece
};

// Reads the next line into out (maxLength + 1 characters), line end removed. A longer line is
// cut at maxLength and the rest of it skipped, so one file line is always one line here. False at
// the end of the file when nothing was left to read.
bool ReadNamingLine(FILE* file, char* out, int maxLength);

// A rule line's number and section names, read like "%d %s %s %s %s" with each name cut at
// kNamingSectionNameLength. False when it yields fewer than two fields.
bool ParseNamingRule(const char* line, NamingRule& rule);

// Rewinds and reads up to the first line equal to text, ignoring letter case; true when found.
bool FindNamingSection(FILE* file, const char* text);

// The entries of the section just found: the lines that are not empty, up to the next line
// starting with "[" or the end of the file.
int32_t CountNamingEntries(FILE* file);

// Entry n (from 0) of the section just found, cut at kNamingEntryLength; empty when there is
// none. out holds kNamingEntryLength + 1 characters.
void ReadNamingEntry(FILE* file, int32_t n, char* out);
