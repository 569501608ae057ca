/*
 * Turns path text from the game into one absolute form and compares names the way the game does,
 * working on strings alone. Absolute picks a starting drive and folder from the path's prefix and
 * the current folder, walks the components, and lets Join spell the result, which Split can take
 * apart again. Names stay CP1252 throughout; the UTF-8 conversions are for callers that deal in
 * disk names. Folding works byte by byte, so it must be given CP1252, not UTF-8. Nothing is
 * remembered between calls.
 */
#include "platform/fs/PathTranslator.h"

namespace {

// Unicode values of CP1252 bytes 0x80-0x9F. The five bytes CP1252 leaves undefined map to the C1
// controls of the same value, so every byte survives a round trip.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char kGameFolder[] = "SKARNHOLD";

// Three bytes are the longest form needed: the codes passed in come from kHighControls or from a
// single byte, so the largest is 0x2122. The euro sign, 0x20AC, becomes E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Decodes one UTF-8 sequence at text[*pos]; false (and one byte consumed) when it is malformed,
// overlong, a surrogate or beyond U+10FFFF.
bool DecodeUtf8(std::string_view text, size_t* pos, uint32_t* code) {
    uint8_t lead = static_cast<uint8_t>(text[*pos]);
    size_t length = 0;
    uint32_t value = 0;
    // The smallest code a sequence of this length may carry. C0 80 decodes to 0, which is below
    // 0x80, so it is refused as overlong.
    uint32_t minimum = 0;
    if (lead < 0x80) {
        *code = lead;
        ++*pos;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        ++*pos;
        return false;
    }
    // Tested before the loop, so a sequence cut off by the end of the text is never read past it.
    if (*pos + length > text.size()) {
        ++*pos;
        return false;
    }
    for (size_t i = 1; i < length; ++i) {
        uint8_t next = static_cast<uint8_t>(text[*pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++*pos;
            return false;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        ++*pos;
        return false;
    }
    *pos += length;
    *code = value;
    return true;
}

// Gives -1 for a code CP1252 cannot hold. Codes 0x80-0x9F fail the first test and go through the
// table: 0x81 is found at index 1 and comes back as 0x81, while 0x80 is not there and gives -1.
int Cp1252Byte(uint32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == code) return 0x80 + i;
    }
    return -1;
}

bool IsGameFolderName(std::string_view name) {
    return PathTranslator::FoldCase(name) == PathTranslator::FoldCase(kGameFolder);
}

// gameRootWhenC tells paths that only imply a root, such as "\name", from "C:\name", which starts
// at the real drive root.
std::vector<std::string> RootParts(char drive, bool gameRootWhenC) {
    if (drive == 'C' && gameRootWhenC) return {kGameFolder};
    return {};
}

}  // namespace

std::string PathTranslator::Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        uint8_t byte = static_cast<uint8_t>(c);
        if (byte < 0x80) {
            out += c;
        } else if (byte < 0xA0) {
            AppendUtf8(out, kHighControls[byte - 0x80]);
        } else {
            AppendUtf8(out, byte);
        }
    }
    return out;
}

std::string PathTranslator::Utf8ToCp1252(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        uint32_t code = 0;
        int byte = DecodeUtf8(text, &pos, &code) ? Cp1252Byte(code) : -1;
        out += byte < 0 ? '?' : static_cast<char>(byte);
    }
    return out;
}

uint8_t PathTranslator::FoldByte(uint8_t byte) {
    if (byte >= 'A' && byte <= 'Z') return byte + 0x20;
    // Here the small letter lies 0x20 above its capital, as in ASCII. 0xD7 is the multiplication
    // sign and has no small form. The capitals in the switch have their partners at other
    // distances.
    if (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7) return byte + 0x20;
    switch (byte) {
    case 0x8A: return 0x9A;  // Š
    case 0x8C: return 0x9C;  // Œ
    case 0x8E: return 0x9E;  // Ž
    case 0x9F: return 0xFF;  // Ÿ
    default: return byte;
    }
}

std::string PathTranslator::FoldCase(std::string_view cp1252) {
    std::string out(cp1252);
    for (char& c : out) c = static_cast<char>(FoldByte(static_cast<uint8_t>(c)));
    return out;
}

// A component of nothing but dots and blanks, such as "...", comes back empty, and Absolute then
// skips it. Leading blanks are kept.
std::string PathTranslator::TrimComponent(std::string_view component) {
    size_t end = component.size();
    while (end > 0 && (component[end - 1] == ' ' || component[end - 1] == '.')) --end;
    return std::string(component.substr(0, end));
}

bool PathTranslator::HasWildcard(std::string_view mask) {
    return mask.find_first_of("*?") != std::string_view::npos;
}

namespace {

// Expects both texts already folded. Only the latest '*' is remembered; on a mismatch it swallows
// one more character and matching resumes after it. With "a*b" and "abcb", the mask runs out at
// 'c', so the star takes "b", then "bc", and the last 'b' matches.
bool MatchFolded(std::string_view mask, std::string_view name) {
    size_t m = 0;
    size_t n = 0;
    size_t starMask = std::string_view::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == '*') {
            starMask = m++;
            starName = n;
        } else if (m < mask.size() && (mask[m] == '?' || mask[m] == name[n])) {
            ++m;
            ++n;
        } else if (starMask != std::string_view::npos) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

}  // namespace

bool PathTranslator::MatchMask(std::string_view mask, std::string_view name) {
    std::string foldedMask = FoldCase(mask);
    std::string foldedName = FoldCase(name);
    if (MatchFolded(foldedMask, foldedName)) return true;
    std::string_view view(foldedMask);
    // "save.*" is tried again as "save", which matches a name with no extension; "*.*" is tried
    // again as "*".
    return view.size() >= 2 && view.substr(view.size() - 2) == ".*" &&
           MatchFolded(view.substr(0, view.size() - 2), foldedName);
}

bool PathTranslator::IsGameRooted(const Location& location) {
    return location.drive == 'C' && !location.parts.empty() && IsGameFolderName(location.parts[0]);
}

std::string PathTranslator::Join(const Location& location) {
    std::string out;
    out += location.drive;
    out += ":\\";
    for (size_t i = 0; i < location.parts.size(); ++i) {
        if (i > 0) out += '\\';
        out += location.parts[i];
    }
    return out;
}

// On failure location is left as it was. Doubled and trailing separators add no component:
// "c:/a//b\" gives drive C with "a" and "b". Dots are neither resolved nor trimmed here.
bool PathTranslator::Split(std::string_view absolute, Location* location) {
    if (absolute.size() < 3 || absolute[1] != ':' || (absolute[2] != '\\' && absolute[2] != '/')) return false;
    char drive = absolute[0];
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 0x20);
    if (drive < 'A' || drive > 'Z') return false;
    location->drive = drive;
    location->parts.clear();
    size_t start = 3;
    while (start <= absolute.size()) {
        size_t end = absolute.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = absolute.size();
        if (end > start) location->parts.emplace_back(absolute.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

std::string PathTranslator::Absolute(std::string_view path, std::string_view current) {
    if (path.empty()) return {};
    auto isSeparator = [](char c) { return c == '\\' || c == '/'; };
    Location base;
    // The current folder must itself be absolute, even when path names its own drive; otherwise
    // the result is empty.
    if (!Split(current, &base)) return {};

    Location result;
    size_t pos = 0;
    char first = path[0];
    bool hasDrive = path.size() >= 2 && path[1] == ':' &&
                    ((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'));
    if (hasDrive) {
        result.drive = static_cast<char>(first >= 'a' ? first - 0x20 : first);
        pos = 2;
        // "C:\SAVE" starts at the drive root. "C:SAVE" starts at the current folder if that is on
        // C:, and otherwise at the game folder.
        if (pos < path.size() && isSeparator(path[pos])) {
            result.parts = RootParts(result.drive, false);
            ++pos;
        } else if (result.drive == base.drive) {
            result.parts = base.parts;
        } else {
            result.parts = RootParts(result.drive, true);
        }
    } else if (path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1])) {
        return {};  // network paths lead nowhere the game may go
    } else if (isSeparator(path[0])) {
        result.drive = base.drive;
        result.parts = RootParts(base.drive, true);
        pos = 1;
    } else {
        result = base;
    }

    while (pos <= path.size()) {
        size_t end = pos;
        while (end < path.size() && !isSeparator(path[end])) ++end;
        std::string_view component = path.substr(pos, end - pos);
        pos = end + 1;
        if (component.empty() || component == ".") continue;
        // Handled before trimming, which would turn ".." into an empty name and lose the step up.
        // From C:\SKARNHOLD, "..\X" gives C:\SKARNHOLD\X, because the game folder is not popped.
        if (component == "..") {
            bool atGameRoot = result.drive == 'C' && result.parts.size() == 1 && IsGameFolderName(result.parts[0]);
            if (!result.parts.empty() && !atGameRoot) result.parts.pop_back();
            continue;
        }
        std::string trimmed = TrimComponent(component);
        if (!trimmed.empty()) result.parts.push_back(std::move(trimmed));
    }
    // Gives the game folder one fixed spelling, so "c:\skarnhold\a" and "C:\SKARNHOLD\a" come out
    // equal. Later components keep the caller's letter case.
    if (IsGameRooted(result)) result.parts[0] = kGameFolder;
    return Join(result);
}
