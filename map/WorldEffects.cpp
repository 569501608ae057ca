#include "map/WorldEffects.h"

WorldEffects* gWorldEffects = nullptr;

void WorldEffects::SetMessageText(const char* text, int16_t box) {
    int length = 0;
    if (text != nullptr) {
        while (length < kMessageBoxTextLength && text[length] != '\0') {
            mText[length] = text[length];
            ++length;
        }
    }
    mText[length] = '\0';
}

void WorldEffects::ShowMessageBox(int16_t box, int16_t duration, int32_t colour, int32_t extra) { mShown = true; }
