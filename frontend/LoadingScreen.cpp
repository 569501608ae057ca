/*
 * Keeps the last progress in one file-local value, stored unclamped.
 */
#include "frontend/LoadingScreen.h"

namespace {
int16_t gLoadingProgress = 0;
}

void LoadingScreen::SetProgress(int16_t percent) { gLoadingProgress = percent; }

int16_t LoadingScreen::Progress() { return gLoadingProgress; }
