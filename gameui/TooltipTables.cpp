/*
 * Holds the fixed tooltip data of the panel icons and gives it out by icon number or as a whole. A
 * row pairs an icon with its text numbers, where -1 means no text, and with the way its cost is
 * found. Rows of kind kFixed carry their amounts in the five-number list, rows of kind kMorph
 * carry two type codes instead, and rows of kind kNone carry neither. Both functions return
 * pointers into the one constant table, so callers own nothing and the pointers stay valid for the
 * whole run.
 */
#include "gameui/Tooltips.h"

#include <iterator>

namespace {

using C = TooltipCost;

// Ascending by icon. Costs that depend on the selection, the research or the side's prices are
// worked out by GetPanelItemTooltip; the entries give its lines.
constexpr IconTooltip kIconTooltips[] = {
    {1, 1, 1339, -1, C::kNone, {}, nullptr, nullptr},
    {2, 1340, 1341, -1, C::kNone, {}, nullptr, nullptr},
    {3, 1342, 1343, -1, C::kNone, {}, nullptr, nullptr},
    {4, 1344, 1345, -1, C::kNone, {}, nullptr, nullptr},
    {5, 393, 1346, -1, C::kNone, {}, nullptr, nullptr},
    {6, 1347, 1348, -1, C::kNone, {}, nullptr, nullptr},
    {7, 1349, 1350, -1, C::kNone, {}, nullptr, nullptr},
    {8, 1351, 1352, -1, C::kNone, {}, nullptr, nullptr},
    {9, 473, 474, -1, C::kFixed, {0, 0, 40, 0, 0}, nullptr, nullptr},
    {10, 1353, 1354, -1, C::kNone, {}, nullptr, nullptr},
    {12, 960, 961, -1, C::kFixed, {0, 0, 0, 0, 20}, nullptr, nullptr},
    {13, 1355, 1356, -1, C::kNone, {}, nullptr, nullptr},
    {14, 1357, 1358, -1, C::kNone, {}, nullptr, nullptr},
    {16, 1359, 1360, -1, C::kNone, {}, nullptr, nullptr},
    {17, 1361, 1362, -1, C::kNone, {}, nullptr, nullptr},
    {18, 1363, 1364, -1, C::kNone, {}, nullptr, nullptr},
    {19, 1365, 1366, -1, C::kNone, {}, nullptr, nullptr},
    {20, 63, -1, -1, C::kNone, {}, nullptr, nullptr},
    {21, 1367, 1368, -1, C::kNone, {}, nullptr, nullptr},
    {22, 96, -1, -1, C::kNone, {}, nullptr, nullptr},
    {23, 1369, 1370, -1, C::kFixed, {0, 0, 100, 0, 0}, nullptr, nullptr},
    {24, 1371, 1372, -1, C::kFixed, {0, 0, 400, 0, 0}, nullptr, nullptr},
    {25, 1373, 1374, -1, C::kFixed, {0, 0, 0, 0, 20}, nullptr, nullptr},
    {26, 213, -1, -1, C::kNone, {}, nullptr, nullptr},
    {27, 1375, 1376, -1, C::kNone, {}, nullptr, nullptr},
    {28, 1377, 1378, -1, C::kNone, {}, nullptr, nullptr},
    {29, 1379, 1380, -1, C::kNone, {}, nullptr, nullptr},
    {30, 1381, 1382, -1, C::kFixed, {0, 0, 0, 0, 35}, nullptr, nullptr},
    {31, 1383, 1384, -1, C::kNone, {}, nullptr, nullptr},
    {32, 1385, 1386, -1, C::kNone, {}, nullptr, nullptr},
    {33, 1387, 1388, -1, C::kNone, {}, nullptr, nullptr},
    {34, 1281, 1389, -1, C::kNone, {}, nullptr, nullptr},
    {35, 1282, 1389, -1, C::kNone, {}, nullptr, nullptr},
    {36, 1283, 1389, -1, C::kNone, {}, nullptr, nullptr},
    {37, 1284, 1389, -1, C::kNone, {}, nullptr, nullptr},
    {38, 1285, 1389, -1, C::kNone, {}, nullptr, nullptr},
    {39, 1286, 1389, -1, C::kNone, {}, nullptr, nullptr},
    {40, 1287, 1389, -1, C::kNone, {}, nullptr, nullptr},
    {41, 1288, 1389, -1, C::kNone, {}, nullptr, nullptr},
    {42, 1390, 1391, -1, C::kNone, {}, nullptr, nullptr},
    {43, 1392, 1393, -1, C::kNone, {}, nullptr, nullptr},
    {44, 1394, 1395, -1, C::kMorph, {}, "AUKX", "AUIX"},
    {45, 1396, 1397, -1, C::kMorph, {}, "AUXX", "AUKX"},
    {46, 1398, 1399, -1, C::kMorph, {}, "AUJX", "AUIX"},
    {47, 1400, 1401, -1, C::kMorph, {}, "AULX", "AUJX"},
    {48, 1402, 1403, -1, C::kMorph, {}, "AUMX", "AUJX"},
    {49, 1404, 1405, -1, C::kFixed, {0, 0, 0, 0, 30}, nullptr, nullptr},
    {50, 1406, 1407, -1, C::kNone, {}, nullptr, nullptr},
    {51, 1408, 1409, -1, C::kFixed, {0, 0, 200, 0, 0}, nullptr, nullptr},
    {52, 1410, 1411, -1, C::kFixed, {0, 0, 0, 0, 25}, nullptr, nullptr},
    {53, 1412, 1413, -1, C::kFixed, {0, 0, 0, 0, 40}, nullptr, nullptr},
    {54, 1414, 1415, -1, C::kNone, {}, nullptr, nullptr},
    {57, 1416, 1417, -1, C::kFixed, {0, 0, 0, 0, 40}, nullptr, nullptr},
    {58, 1418, 1419, -1, C::kFixed, {0, 0, 0, 0, 30}, nullptr, nullptr},
    {59, 1420, 1421, -1, C::kFixed, {0, 0, 0, 0, 40}, nullptr, nullptr},
    {60, 1422, 1423, -1, C::kFixed, {0, 0, 0, 0, 20}, nullptr, nullptr},
    {61, 1424, 1425, -1, C::kFixed, {0, 0, 0, 0, 50}, nullptr, nullptr},
    {62, 1426, 1427, -1, C::kFixed, {0, 0, 0, 0, 40}, nullptr, nullptr},
    {63, 1428, 1429, -1, C::kFixed, {0, 0, 0, 0, 30}, nullptr, nullptr},
    {64, 1430, 1431, -1, C::kFixed, {0, 0, 0, 0, 50}, nullptr, nullptr},
    {65, 1432, 1433, -1, C::kFixed, {0, 0, 0, 0, 35}, nullptr, nullptr},
    {66, 1434, 1435, -1, C::kFixed, {0, 0, 0, 0, 45}, nullptr, nullptr},
    {67, 1436, 1437, -1, C::kFixed, {0, 0, 0, 0, 40}, nullptr, nullptr},
    // The stance list's rows: explanation only, so nothing at the short level.
    {100, -1, 73, 74, C::kNone, {}, nullptr, nullptr},
    {101, -1, 76, 77, C::kNone, {}, nullptr, nullptr},
    {102, -1, 79, 80, C::kNone, {}, nullptr, nullptr},
    {103, -1, 82, 83, C::kNone, {}, nullptr, nullptr},
    {104, -1, 85, 86, C::kNone, {}, nullptr, nullptr},
};

}  // namespace

// Scans the rows from the start, so it does not depend on their order. With 68 short rows the scan
// stays cheap, and gaps in the numbering need no filler entries.
const IconTooltip* FindIconTooltip(int16_t icon) {
    for (const IconTooltip& entry : kIconTooltips) {
        // Each icon number occurs once in the table, so the first match is the only one. A second
        // row for the same icon would never be found here.
        if (entry.icon == icon) return &entry;
    }
    // Icons without a row, such as 11, 15, 55, 56 and 68 to 99, end up here, so callers have to be
    // ready for a null result.
    return nullptr;
}

// Gives the whole table for walking through. A position is not an icon number: icon 12 sits at
// index 10, because 11 has no row, and icon 100 sits at index 63. To look up one icon, use
// FindIconTooltip.
const IconTooltip* IconTooltips(int32_t* count) {
    // The count, now 68, is taken from the array itself, so it follows when rows are added or
    // removed. Passing null skips it, which leaves the caller without a bound for the walk.
    if (count != nullptr) *count = static_cast<int32_t>(std::size(kIconTooltips));
    return kIconTooltips;
}
