#pragma once
// Line and field splitting shared by the kit's readers of its text sources: the lines one by
// one, without their "\n" or "\r\n" ends and numbered from 1 for the error messages, and the
// tab-separated fields of a table line.

#include <cstddef>
#include <string_view>
#include <vector>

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

// A line without tabs is one field.
inline std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (;;) {
        const size_t tab = line.find('\t', start);
        if (tab == std::string_view::npos) {
            fields.push_back(line.substr(start));
            return fields;
        }
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
}
