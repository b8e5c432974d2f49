#pragma once

#include <cstdint>
#include <vector>

namespace tanu::core {

// The shortest edit script between two sequences of line identifiers (equal
// lines carry equal identifiers), found by Myers' greedy O(ND) forward search
// without prefix/suffix trimming or heuristic cut-offs.
//
// Ties are broken the classic way: on diagonal k the path comes from k+1
// (an insertion) when k == -d, or when k != d and the furthest left position
// on k-1 is smaller than on k+1; otherwise from k-1 (a removal). The walk back
// applies the same rule to each recorded row.
struct LineEditScript {
    std::vector<bool> removed;  // per left position: removed by the script
    std::vector<bool> inserted; // per right position: inserted by the script
};

LineEditScript shortestEditScript(const std::vector<int32_t>& left, const std::vector<int32_t>& right);

} // namespace tanu::core
