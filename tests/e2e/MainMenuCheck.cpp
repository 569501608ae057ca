#include "tests/e2e/MainMenuCheck.h"

#include "tests/e2e/DumpedFrame.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <vector>

namespace {

constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// The title sheet's gold letters and emblem rim, and font 1's letters, as content/kit draws them.
constexpr uint32_t kTitleGold = 0xE8C460;
constexpr uint32_t kLetterColour = 0xE8DCB4;
constexpr Box kTitleWord{220, 330, 360, 70};
constexpr int kStripTop = 514;

bool CheckSize(const DumpedFrame& frame, std::ostringstream& problems) {
    if (frame.Width() == kScreenWidth && frame.Height() == kScreenHeight) return true;
    problems << "the frame is " << frame.Width() << "x" << frame.Height() << ", not " << kScreenWidth << "x"
             << kScreenHeight << "\n";
    return false;
}

void ExpectLetters(const DumpedFrame& frame, const Box& box, const char* what, int atLeast,
                   std::ostringstream& problems) {
    const int letters = CountNear(frame, box, kLetterColour);
    if (letters < atLeast) problems << what << ": " << letters << " letter pixels, fewer than " << atLeast << "\n";
}

}  // namespace

std::string MainMenuProblems(const DumpedFrame& frame) {
    std::ostringstream problems;
    if (!CheckSize(frame, problems)) return problems.str();
    const int gold = CountNear(frame, kTitleWord, kTitleGold, 30);
    if (gold < 800) problems << "title: " << gold << " gold pixels where the game's name stands\n";
    // Seven plaques side by side, each a picture of its own hue with its caption.
    std::set<uint32_t> means;
    for (int i = 0; i < 7; ++i) {
        const Box button{15 + 110 * i + 6, kStripTop + 24, 98, 56};
        if (DistinctIn(frame, button) < 4) problems << "button " << i << ": a flat area, not a picture\n";
        means.insert(MeanColour(frame, button) & 0xF0F0F0);
        const Box caption{15 + 110 * i + 4, kStripTop + 6, 102, 18};
        // Captions are pale on a glowing button, gold on a still one.
        const int letters = CountNear(frame, caption, kLetterColour, 30) + CountNear(frame, caption, kTitleGold, 30);
        if (letters < 15) problems << "button " << i << ": no caption\n";
    }
    if (means.size() < 7) problems << "the strip shows " << means.size() << " different buttons, not 7\n";
    return problems.str();
}

std::string OptionsScreenProblems(const DumpedFrame& frame) {
    std::ostringstream problems;
    if (!CheckSize(frame, problems)) return problems.str();
    // The panel frames the rows; both columns carry their labels, and the four buttons below.
    const uint32_t panel = MeanColour(frame, Box{90, 420, 20, 20});
    if ((panel & 0xFF) > 0xA0 || (panel >> 8 & 0xFF) > 0xA0) problems << "no dark panel behind the rows\n";
    ExpectLetters(frame, Box{110, 110, 300, 208}, "left rows", 600, problems);
    ExpectLetters(frame, Box{420, 110, 300, 252}, "right rows", 600, problems);
    for (int i = 0; i < 4; ++i) {
        const int x = i < 2 ? 110 + 140 * i : 440 + 140 * (i - 2);
        ExpectLetters(frame, Box{x, 470, 120, 20}, "bottom button", 20, problems);
    }
    return problems.str();
}

std::string HeroRosterProblems(const DumpedFrame& frame) {
    std::ostringstream problems;
    if (!CheckSize(frame, problems)) return problems.str();
    // A portrait on the left half of the band, the card's lines on the right, six buttons below.
    if (DistinctIn(frame, Box{40, 140, 320, 320}) < 12) problems << "no portrait\n";
    ExpectLetters(frame, Box{420, 146, 360, 200}, "card lines", 300, problems);
    for (int i = 0; i < 6; ++i) {
        const int x = i == 0 ? 15 : i == 1 ? 140 : i == 2 ? 265 : i == 3 ? 425 : i == 4 ? 550 : 675;
        if (DistinctIn(frame, Box{x + 6, kStripTop + 24, 98, 56}) < 4) problems << "roster button " << i << " missing\n";
    }
    return problems.str();
}

std::string LastMainMenuFrame(const std::string& folder) {
    std::vector<std::string> dumped;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) dumped.push_back(entry.path().string());
    std::sort(dumped.rbegin(), dumped.rend());
    for (const std::string& path : dumped) {
        DumpedFrame frame;
        if (frame.Load(path) && MainMenuProblems(frame).empty()) return path;
    }
    return "";
}

std::string PointerProblems(const DumpedFrame& frame, int x, int y) {
    std::ostringstream problems;
    if (!CheckSize(frame, problems)) return problems.str();
    // The arrow's body below its tip: pale grey for the plain arrow, gold over a control.
    constexpr uint32_t kArrow = 0xE6E6EB;
    constexpr uint32_t kGoldArrow = 0xF0C850;
    const Box body{x, y + 4, 8, 12};
    if (body.x < 0 || body.y < 0 || body.x + body.width > kScreenWidth || body.y + body.height > kScreenHeight) {
        problems << "(" << x << ", " << y << ") leaves no room for the pointer's body\n";
        return problems.str();
    }
    const int arrow = CountNear(frame, body, kArrow, 8) + CountNear(frame, body, kGoldArrow, 8);
    if (arrow < 40) problems << "pointer: " << arrow << " arrow pixels below (" << x << ", " << y << ")\n";
    return problems.str();
}

bool ShowsHoldPicture(const DumpedFrame& frame) {
    if (frame.Width() != kScreenWidth || frame.Height() != kScreenHeight) return false;
    // The 640 x 480 picture leaves an 80-pixel black band left and right.
    for (const Box& band : {Box{0, 0, 80, kScreenHeight}, Box{720, 0, 80, kScreenHeight}}) {
        if (CountNear(frame, band, 0x000000, 4) < band.width * band.height * 99 / 100) return false;
    }
    return DistinctIn(frame, Box{80, 60, 640, 480}) > 8;
}
