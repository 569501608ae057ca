#pragma once
// Game text lines for the item tests: the twelve type names and the two named-item formats,
// installed in place of the loaded table for the length of a test.

#include <string>
#include <vector>

#include "engine/core/GameText.h"
#include "engine/core/ShellState.h"

class ScopedItemGameText {
public:
    ScopedItemGameText() : mSavedText(gGameText), mSavedCount(gGameTextCount) {
        mLines.assign(1339, std::string());
        const char* names[12] = {"Sword", "Ring",  "Amulet", "Helm",  "Shield", "Boots",
                                 "Cloak", "Glove", "Staff",  "Belt",  "Orb",    "Twentyone letters ok"};
        for (int t = 0; t < 12; ++t) mLines[1256 + t] = names[t];
        mLines[1268] = "%s called %s";
        mLines[1269] = "%s, known as %s";
        mPointers.resize(mLines.size());
        for (size_t i = 0; i < mLines.size(); ++i) mPointers[i] = mLines[i].empty() ? nullptr : mLines[i].data();
        gGameText = mPointers.data();
        gGameTextCount = static_cast<int32_t>(mPointers.size());
    }
    ~ScopedItemGameText() {
        gGameText = mSavedText;
        gGameTextCount = mSavedCount;
        ResetShellState();
    }
    ScopedItemGameText(const ScopedItemGameText&) = delete;
    ScopedItemGameText& operator=(const ScopedItemGameText&) = delete;

    void Set(int n, const std::string& text) {
        mLines[n] = text;
        mPointers[n] = mLines[n].data();
    }

private:
    char** mSavedText;
    int32_t mSavedCount;
    std::vector<std::string> mLines;
    std::vector<char*> mPointers;
};
