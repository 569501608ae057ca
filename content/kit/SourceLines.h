#pragma once
// The lines of a kit source text one by one, without their "\n" or "\r\n" ends, numbered from 1
// for the error messages.

#include <cstddef>
#include <string_view>

class SourceLines {
public:
    explicit SourceLines(std::string_view text) : mText(text) {}

    // False once the text is used up.
    bool Next(std::string_view& line) {
        if (mStart >= mText.size()) return false;
        size_t end = mText.find('\n', mStart);
        if (end == std::string_view::npos) end = mText.size();
        line = mText.substr(mStart, end - mStart);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        mStart = end + 1;
        ++mNumber;
        return true;
    }
    size_t Number() const { return mNumber; }

private:
    std::string_view mText;
    size_t mStart = 0;
    size_t mNumber = 0;
};
