#pragma once
// Small rules shared with the world objects and the in-game interface: whether the local side
// may use a spell, the set-up's level option, the facing of a moving group and the seats of a
// transport's passengers.

#include <cstdint>

struct HeroRecord;

// The hero's spells-known byte that command slot n (3-82, the spells of schools 1-8) reads: byte
// n - 3 of its spell flags, school k's ten spells being bytes 10k to 10k + 9 of the hero's own
// schools 0-7. -1 for any other slot. Every reader of those bytes goes through this.
int32_t HeroSpellFlagOfSlot(int32_t slot);
// Whether the hero knows the spell of command slot n by that byte; false for other slots.
bool HeroKnowsSpellSlot(const HeroRecord& hero, int32_t slot);

// True for every side but the local one. For the local side: the common spells 0-2 by the
// common-spell word of its hero state, the spells of schools 1-8 by the current hero's flags.
bool IsCommandSlotAvailable(int16_t side, int32_t spell);

// The game set-up's level option, 0-5; the side plays no part.
int16_t GetSetupLevelOption(int16_t side);

// The facing a group moved by (dx, dy) turns to, written when it differs from current; false
// when neither component reaches 5 or the facing stays. The third argument plays no part.
bool ComputeFacingChange(int32_t dx, int32_t dy, int32_t unused, uint8_t current, int32_t& newFacing);

// Seats the count objects of ids in slots seats (two rows of slots / 2): large passengers
// (population cost 4 or more) take two seats in each row, medium ones (cost 2) one in each row,
// small ones (1 or less) one seat. Each seat holds the index in ids of its passenger, or -1.
// Returns the running seat position; seats beyond the array are never written.
int16_t OrderListByPriority(int16_t count, const int16_t* ids, int16_t slots, int16_t* order);
