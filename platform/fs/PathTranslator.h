#pragma once
// Name and path arithmetic for the file layer: game names are CP1252 and matched ignoring case,
// disk names are UTF-8. Nothing here touches the disk.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class PathTranslator {
public:
    // An absolute game path taken apart: drive letter (upper case) and its components below the
    // drive root. Game-root paths start with the component "SKARNHOLD".
    struct Location {
        char drive = 0;
        std::vector<std::string> parts;
    };

    static std::string Cp1252ToUtf8(std::string_view text);
    // Characters with no CP1252 byte, and bytes that are not valid UTF-8, become '?'.
    static std::string Utf8ToCp1252(std::string_view text);

    // Lower-cases ASCII and the Latin letters of CP1252 (À-Þ, Š, Œ, Ž, Ÿ).
    static uint8_t FoldByte(uint8_t byte);
    static std::string FoldCase(std::string_view cp1252);
    // The key two disk names share when the game cannot tell them apart.
    static std::string FoldDiskName(std::string_view utf8) { return FoldCase(Utf8ToCp1252(utf8)); }

    // Drops trailing blanks and dots, which name nothing of their own ("Bob. " is "Bob").
    static std::string TrimComponent(std::string_view component);

    static bool HasWildcard(std::string_view mask);
    // '*' and '?' over CP1252 names, ignoring case; a mask ending in ".*" also matches names
    // without that dot, so "*.*" matches every name.
    static bool MatchMask(std::string_view mask, std::string_view name);

    // Absolute game form of a path: separators '\' or '/', "." and ".." resolved (never above a
    // drive root nor above the game root), relative paths against current, a leading single '\'
    // against the root of current's drive, the game root when that drive is C:. Empty for paths
    // that name nothing (empty text, network paths).
    static std::string Absolute(std::string_view path, std::string_view current);
    // Takes an absolute game form (as Absolute returns) apart. False when it is not one.
    static bool Split(std::string_view absolute, Location* location);
    static std::string Join(const Location& location);
    // True when the location lies in the game folder (C:\SKARNHOLD and below).
    static bool IsGameRooted(const Location& location);
};
