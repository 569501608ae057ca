#pragma once
// The random map generator: fills the built world's map with blocks of "RandomData.xcr", either
// the whole map (the block method) or the open slots of a turned template scenario (the template
// method). Its dice are the map dice, so every machine builds the same map from the same seed.

#include <cstdint>

// Template results besides success (1) and failure (0).
inline constexpr int32_t kTemplateNotOpened = 255;
inline constexpr int32_t kTemplateBadHeader = 254;
inline constexpr int32_t kTemplateDamaged = 253;
// Bounds of one generation: draws for one grid position, rejections of one template slot, and
// whole restarts before the generation fails.
inline constexpr int32_t kMaxDrawsPerPosition = 2000;
inline constexpr int32_t kMaxBlockRejections = 1000;
inline constexpr int32_t kMaxSlotRejections = 200;
inline constexpr int32_t kMaxGenerationRestarts = 50;

// Restarts of the last generation (for the bench and the tests).
extern int32_t gRandomMapRestarts;

// Stores the settings, runs the method the template kind names and marks every side's start cell
// to be chosen. False when the map could not be generated (no archive, no usable block, no
// template or slot record, a slot outside the grid, the draws exhausted): what was placed stays.
// The player count is not read. Unless withoutDialog, the progress panel (dialog 292) is opened.
bool GenerateRandomMap(int32_t playerCount, int32_t terrain, int32_t size, int32_t templateKind, int32_t density,
                       int32_t option, int32_t withoutDialog);

// The two methods; "RandomData.xcr" must be open and gMap built.
bool GenerateBlockMap(int32_t terrain);
// 1 done, 0 failed, or one of the template results above.
int32_t GenerateTemplateMap(int32_t terrain, int32_t templateKind);
