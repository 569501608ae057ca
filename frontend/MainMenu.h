#pragma once
// The title menu.

#include <cstdint>

// Opens the title menu; start-up and the intro videos call it with (1, 0).
void ShowMainMenu(int32_t first, int32_t second);
