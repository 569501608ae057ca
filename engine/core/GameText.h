#pragma once
// The numbered game text of the language folder, loaded once at start-up, and the keyed text
// lookups and word helpers every screen uses to fill in what the player reads.

#include <cstddef>
#include <cstdint>

// Lines by number; null where the file defines no line. gGameTextCount entries.
extern char** gGameText;
extern int32_t gGameTextCount;
// The kept texts, each ending in a zero byte, in file order.
extern char* gGameTextBuffer;
// Returned for every line that does not exist.
extern const char gEmptyText[1];

// Longest line read from a game text or bracketed file, line end included.
inline constexpr int kGameTextLineLength = 254;
// Files announcing more lines than this are refused rather than allocated.
inline constexpr int32_t kMaxGameTextLines = 1 << 20;
// Keys and values of bracketed files are cut at 79 characters; out holds 80.
inline constexpr int kBracketedValueLength = 79;
// Longest line read from a tabbed file, and the value length taken when len is negative.
inline constexpr int kTabbedLineLength = 1022;
inline constexpr int kTabbedValueLength = 1023;
// ReplaceAllInString builds its result in this many characters, terminator included.
inline constexpr size_t kReplaceBufferSize = 496;
// Default room of the word buffers of GetNthWord and FitWordsToWidth, terminator included.
inline constexpr size_t kWordBufferSize = 256;

// Builds the table from "<language folder>GAME.TXT"; false when no table was built.
bool LoadGameText();
void FreeGameText();

// Without out: line n itself (valid until FreeGameText) or gEmptyText. With out (len + 1
// characters): at most len characters of line n, zero-filled to len and terminated; returns out.
const char* GetGameText(int32_t n, char* out = nullptr, int len = 79);

// Value of the first "<key> <value>" line of the language file whose key equals key ignoring
// case. False, out untouched, when no line matches; a missing file gives the key itself.
// out holds kBracketedValueLength + 1 characters.
bool LookupBracketedText(const char* fileName, const char* key, char* out);

// Value of the first "key<blanks or tabs>value" line of the language file whose key equals key
// exactly, cut at len characters (kTabbedValueLength when negative); empty when missing.
// out holds the cut length + 1 characters. Returns out.
char* LookupTabbedText(const char* fileName, const char* key, char* out, int len);

// Copies word n (0 = first, blanks separate words) into out, cut to outSize - 1 characters, and
// returns the position after it in text; null, out untouched, when text has fewer words.
const char* GetNthWord(const char* text, int n, char* out, size_t outSize = kWordBufferSize);

// Fills out with the leading words of text that fit into width pixels (the first word always)
// and returns the position after the last word taken; null for a text without words.
const char* FitWordsToWidth(int font, const char* text, int width, char* out,
                            size_t outSize = kWordBufferSize);

// Replaces every occurrence of find in text, in place; the result is cut to
// min(kReplaceBufferSize, textSize) - 1 characters. Returns the number of replacements.
int16_t ReplaceAllInString(char* text, const char* find, const char* replacement,
                           size_t textSize = kReplaceBufferSize);

// Installed by the graphics layer so that FitWordsToWidth measures with the real fonts; null
// restores the stand-in of 8 pixels per character.
using TextWidthMeasure = int (*)(int font, const char* text);
void SetTextWidthMeasure(TextWidthMeasure measure);
