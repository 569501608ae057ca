// The formation table, generated from one rule per shape. Rows are laid out on a lattice of
// spacing 2 (4 for the wide block) so that neighbours never share a cell, back rows take the first
// slots (the planner gives them to the longest ranges) and the front row ends at or round the
// target. Within a row the outermost places come first, right before left, unless the shape says
// otherwise.

#include "rules/FormationTable.h"

namespace {

constexpr int32_t kColumnDepth = 9;
constexpr int32_t kRingPlacesPerStep = 8;

// Writes slots of one row in turn.
struct RowWriter {
    FormationOffset* row;
    int32_t next = 0;

    constexpr void Put(int32_t dx, int32_t dy) {
        row[next].dx = static_cast<int16_t>(dx);
        row[next].dy = static_cast<int16_t>(dy);
        ++next;
    }

    // count places centred on x 0, each `unit` from the centre line per lattice step, outermost
    // first, right before left, the middle place last.
    constexpr void PutOutsideIn(int32_t count, int32_t dy, int32_t unit) {
        for (int32_t m = count - 1; m >= 1; m -= 2) {
            Put(m * unit, dy);
            Put(-m * unit, dy);
        }
        if (count % 2 == 1) Put(0, dy);
    }

    // The first count places of a centred row of width places, the middle first, then outward,
    // right before left.
    constexpr void PutInsideOut(int32_t width, int32_t count, int32_t dy) {
        int32_t placed = 0;
        if (width % 2 == 1 && placed < count) {
            Put(0, dy);
            ++placed;
        }
        for (int32_t m = width % 2 == 1 ? 2 : 1; m <= width - 1 && placed < count; m += 2) {
            Put(m, dy);
            if (++placed < count) {
                Put(-m, dy);
                ++placed;
            }
        }
    }
};

constexpr int32_t CeilDiv(int32_t a, int32_t b) { return (a + b - 1) / b; }

constexpr int32_t CeilSqrt(int32_t n) {
    int32_t r = 0;
    while (r * r < n) ++r;
    return r;
}

// A rectangle as square as the group allows, centred on the target; the back row holds what is
// left over, centred.
constexpr void BuildBlock(RowWriter& w, int32_t n, int32_t unit) {
    const int32_t columns = CeilSqrt(n);
    const int32_t rows = CeilDiv(n, columns);
    const int32_t back = n - columns * (rows - 1);
    for (int32_t i = 0; i < rows; ++i) {
        w.PutOutsideIn(i == 0 ? back : columns, (-(rows - 1) + 2 * i) * unit, unit);
    }
}

// A hollow square ring round the target, as small as holds the group, the places spread evenly
// round it clockwise from straight behind.
constexpr void BuildRing(RowWriter& w, int32_t n) {
    if (n == 1) {
        w.Put(0, 0);
        return;
    }
    const int32_t k = CeilDiv(n, kRingPlacesPerStep);
    const int32_t places = kRingPlacesPerStep * k;
    for (int32_t j = 0; j < n; ++j) {
        int32_t step = j * places / n;
        // Walk the ring from (0, -k): right along the back, down, left along the front, up.
        int32_t x = 0;
        int32_t y = -k;
        const int32_t legs[5][3] = {{k, 1, 0}, {2 * k, 0, 1}, {2 * k, -1, 0}, {2 * k, 0, -1}, {k, 1, 0}};
        for (const auto& leg : legs) {
            const int32_t take = step < leg[0] ? step : leg[0];
            x += take * leg[1];
            y += take * leg[2];
            step -= take;
        }
        w.Put(2 * x, 2 * y);
    }
}

// A triangle pointing at the target: row r behind the point holds r + 1 places.
constexpr void BuildWedge(RowWriter& w, int32_t n) {
    int32_t rows = 0;
    while (rows * (rows + 1) / 2 < n) ++rows;
    const int32_t back = n - (rows - 1) * rows / 2;
    for (int32_t r = rows - 1; r >= 0; --r) w.PutInsideOut(r + 1, r == rows - 1 ? back : r + 1, -2 * r);
}

// Two ranks across the target; the back rank takes the smaller half.
constexpr void BuildDoubleLine(RowWriter& w, int32_t n) {
    if (n == 1) {
        w.Put(0, 0);
        return;
    }
    const int32_t front = CeilDiv(n, 2);
    w.PutOutsideIn(n - front, -1, 1);
    w.PutOutsideIn(front, 1, 1);
}

// Single file up to nine deep, ending at the target; a longer group widens the front ranks
// first.
constexpr void BuildColumn(RowWriter& w, int32_t n) {
    const int32_t rows = n < kColumnDepth ? n : kColumnDepth;
    const int32_t base = n / rows;
    const int32_t wider = n % rows;
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t width = base + (i >= rows - wider ? 1 : 0);
        w.PutOutsideIn(width, -2 * (rows - 1 - i), 1);
    }
}

// One rank across the target.
constexpr void BuildLine(RowWriter& w, int32_t n) { w.PutOutsideIn(n, 0, 1); }

// Two files with a lane between them, ending at the target; an odd one out walks last, in the
// lane.
constexpr void BuildDoubleColumn(RowWriter& w, int32_t n) {
    if (n == 1) {
        w.Put(0, 0);
        return;
    }
    const int32_t rows = CeilDiv(n, 2);
    for (int32_t i = 0; i < rows; ++i) {
        const int32_t dy = -2 * (rows - 1 - i);
        if (i == 0 && n % 2 == 1) {
            w.Put(0, dy);
        } else {
            w.Put(2, dy);
            w.Put(-2, dy);
        }
    }
}

constexpr FormationTable BuildFormationTable() {
    FormationTable table{};
    for (int32_t shape = 0; shape < kFormationShapeCount; ++shape) {
        for (int32_t n = 1; n <= kFormationMaxSize; ++n) {
            RowWriter w{table.blocks[shape][kFormationMaxSize - n]};
            switch (shape) {
                case kFormationBlock: BuildBlock(w, n, 1); break;
                case kFormationRing: BuildRing(w, n); break;
                case kFormationWedge: BuildWedge(w, n); break;
                case kFormationWideBlock: BuildBlock(w, n, 2); break;
                case kFormationDoubleLine: BuildDoubleLine(w, n); break;
                case kFormationColumn: BuildColumn(w, n); break;
                case kFormationLine: BuildLine(w, n); break;
                default: BuildDoubleColumn(w, n); break;
            }
        }
    }
    return table;
}

}  // namespace

constexpr FormationTable gFormationTable = BuildFormationTable();

const FormationOffset* GetFormationRow(int32_t shape, int32_t size) {
    if (shape < 0 || shape >= kFormationShapeCount || size < 1 || size > kFormationMaxSize) return nullptr;
    return gFormationTable.blocks[shape][kFormationMaxSize - size];
}

FormationOffset GetFormationOffset(int32_t shape, int32_t size, int32_t slot) {
    const FormationOffset* row = GetFormationRow(shape, size);
    if (row == nullptr || slot < 0 || slot >= size) return FormationOffset{};
    return row[slot];
}
