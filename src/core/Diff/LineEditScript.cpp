#include "core/Diff/LineEditScript.h"

#include <cstddef>

namespace tanu::core {

namespace {

// Row d of the search keeps (as 32-bit positions, to halve the trace) the furthest left position reached on the
// diagonals k = -d, -d+2, ..., d: d + 1 values, diagonal k at (k + d) / 2.
struct Rows {
    static int64_t at(const std::vector<int32_t>& row, int64_t d, int64_t k)
    {
        return row[static_cast<size_t>((k + d) / 2)];
    }
};

// Whether, on row d, diagonal k is reached from k+1 (an insertion). `prev`
// is row d-1, where diagonals k-1 and k+1 live.
bool comesFromAbove(const std::vector<int32_t>& prev, int64_t d, int64_t k)
{
    if (k == -d)
        return true;
    if (k == d)
        return false;
    return Rows::at(prev, d - 1, k - 1) < Rows::at(prev, d - 1, k + 1);
}

} // namespace

LineEditScript shortestEditScript(const std::vector<int32_t>& left, const std::vector<int32_t>& right)
{
    const int64_t n = static_cast<int64_t>(left.size());
    const int64_t m = static_cast<int64_t>(right.size());
    LineEditScript script;
    script.removed.assign(left.size(), false);
    script.inserted.assign(right.size(), false);

    auto snake = [&](int64_t x, int64_t k) {
        int64_t y = x - k;
        while (x < n && y < m && left[static_cast<size_t>(x)] == right[static_cast<size_t>(y)]) {
            ++x;
            ++y;
        }
        return x;
    };

    std::vector<std::vector<int32_t>> rows;
    int64_t finalD = -1;
    for (int64_t d = 0; d <= n + m; ++d) {
        std::vector<int32_t> row(static_cast<size_t>(d + 1));
        bool done = false;
        for (int64_t k = -d; k <= d; k += 2) {
            int64_t x;
            if (d == 0)
                x = 0;
            else if (comesFromAbove(rows.back(), d, k))
                x = Rows::at(rows.back(), d - 1, k + 1);
            else
                x = Rows::at(rows.back(), d - 1, k - 1) + 1;
            x = snake(x, k);
            row[static_cast<size_t>((k + d) / 2)] = static_cast<int32_t>(x);
            if (x >= n && x - k >= m)
                done = true;
        }
        rows.push_back(std::move(row));
        if (done) {
            finalD = d;
            break;
        }
    }

    // Walk back from the end of both lists, one edit per row.
    int64_t x = n, y = m;
    for (int64_t d = finalD; d > 0; --d) {
        const auto& prev = rows[static_cast<size_t>(d - 1)];
        int64_t k = x - y;
        if (comesFromAbove(prev, d, k)) {
            int64_t prevX = Rows::at(prev, d - 1, k + 1);
            int64_t prevY = prevX - (k + 1);
            script.inserted[static_cast<size_t>(prevY)] = true;
            x = prevX;
            y = prevY;
        } else {
            int64_t prevX = Rows::at(prev, d - 1, k - 1);
            int64_t prevY = prevX - (k - 1);
            script.removed[static_cast<size_t>(prevX)] = true;
            x = prevX;
            y = prevY;
        }
    }
    return script;
}

} // namespace tanu::core
