/*
 * Holds the editor's tool in use and a marker code table that is replaced as a whole and searched
 * by position.
 */
#include "scenario/Editor.h"

int16_t Editor::sMode = 0;

uint32_t Editor::sMarkerCodes[kMarkerCodeSlots] = {};
int16_t Editor::sMarkerCodeCount = 0;

void Editor::SetMarkerCodes(const uint32_t* codes, int16_t count) {
    sMarkerCodeCount = 0;
    // Null codes or a count of 0 or less leave the table empty.
    for (int16_t i = 0; codes != nullptr && i < count && i < kMarkerCodeSlots; ++i) {
        sMarkerCodes[i] = codes[i];
        sMarkerCodeCount = static_cast<int16_t>(i + 1);
    }
}

int16_t Editor::FindMarkerCode(uint32_t code) {
    // Stops at the count, so codes left over from a longer earlier table cannot match.
    for (int16_t i = 0; i < sMarkerCodeCount; ++i) {
        if (sMarkerCodes[i] == code) return i;
    }
    return -1;
}
