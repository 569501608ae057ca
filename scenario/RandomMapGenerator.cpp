#include "scenario/RandomMapGenerator.h"

void GenerateRandomMap(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
