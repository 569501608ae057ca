#pragma once
// The component runtime's start and stop calls. Objects are made by factories, so all that
// remains is the count, kept so shutdown can be checked to pair each start with a stop.

#include <cstdint>

void ComInitialize();
// False, and the count left at 0, when there was no start to pair with.
bool ComUninitialize();
int32_t ComInitCount();
