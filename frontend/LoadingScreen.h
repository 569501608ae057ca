#pragma once
// The loading screen that game starts and scenario loads report to. So far its least form: it
// keeps the open and skip flags and the progress, and shows dialog 279 while it is open.

#include <cstdint>

inline constexpr int32_t kLoadingDialog = 279;

namespace LoadingScreen {

// Opens the screen; nothing when it is open.
void Open(uint8_t skip);
// A progress step of 0-100; 100 also closes the screen.
void SetProgress(int32_t percent);
// Closes the screen when it is open and clears the skip flag.
void Close();

bool IsOpen();
int32_t Progress();

}  // namespace LoadingScreen
