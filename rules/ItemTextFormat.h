#pragma once
// Fills the item formats that come from the language's text files. Those files are outside
// input, so their conversions are never handed to printf as they stand: %s and %d (also %i, %u)
// with plain flags and a width take the next argument, %% gives a percent sign, anything else is
// copied unchanged, and a conversion without an argument left gives nothing.

#include <cstddef>
#include <cstdint>
#include <initializer_list>

struct ItemFormatArgument {
    const char* text;   // null for a number
    int32_t number;

    ItemFormatArgument(const char* value) : text(value != nullptr ? value : ""), number(0) {}
    ItemFormatArgument(int32_t value) : text(nullptr), number(value) {}
};

// Writes at most outSize - 1 characters and a terminating zero; returns the length written.
size_t FormatItemText(char* out, size_t outSize, const char* format, std::initializer_list<ItemFormatArgument> args);
