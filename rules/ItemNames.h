#pragma once
// Display names of items: "The <adjective> <type> of <noun>" in English, or the type with a
// random name from the naming sets.

#include <cstddef>

#include "heroes/data/ItemRecord.h"

// Writes the record's name (at most outSize - 1 and at most 91 characters). The named form
// draws from the shared generator, so on the machine that makes the item only: item messages
// carry the name made here.
void ComposeItemName(ItemRecord record, char* out, size_t outSize);
