#pragma once
// How much physical memory the machine has, for sizing the picture caches.

#include <cstdint>

// Total physical memory in bytes; 0 when the system does not say.
uint64_t PlatformInstalledMemoryBytes();

// Tests fix the answer; 0 restores the system's.
void SetPlatformInstalledMemoryOverride(uint64_t bytes);
