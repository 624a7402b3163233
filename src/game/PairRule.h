#pragma once
#include <algorithm>
#include <array>
#include <cstdlib>
#include <utility>
#include <vector>

namespace QuendraGame {

// The pair rule over any board of cells. A cell type offers Value() (1 to 9, -1 = empty),
// Cleared(), X() and Y(); the board is a list of rows, top row first, each a list of cell pointers
// (x = position in the row). A missing cell, or a position outside the board, counts as clear.
// The live cells NumGrid and the plain cells of the tests and benchmarks both use it.
namespace PairRule {

template <class Cell>
using Matrix = std::vector<std::vector<Cell*>>;

// A cell without a scene object, for checks and measurements of the rule.
struct PlainCell {
    int value = -1;
    bool cleared = false;
    int x = 0, y = 0;
    int Value() const { return value; }
    bool Cleared() const { return cleared; }
    int X() const { return x; }
    int Y() const { return y; }
};

template <class Cell>
bool IsClear(const Cell* c) {
    return c == nullptr || c->Cleared() || c->Value() == -1;
}

template <class Cell>
Cell* At(const Matrix<Cell>& m, int y, int x) {
    if (y < 0 || y >= static_cast<int>(m.size())) return nullptr;
    const auto& row = m[static_cast<std::size_t>(y)];
    if (x < 0 || x >= static_cast<int>(row.size())) return nullptr;
    return row[static_cast<std::size_t>(x)];
}

inline bool ValuesPair(int a, int b) { return a != -1 && b != -1 && (a == b || a + b == 10); }

// True when no cell strictly between the two lies in their shared row and is live; false when they
// do not share the row.
template <class Cell>
bool CheckGridStateIsClearInSameY(const Matrix<Cell>& m, const Cell* a, const Cell* b) {
    if (a->Y() != b->Y()) return false;
    const int lo = std::min(a->X(), b->X()), hi = std::max(a->X(), b->X());
    for (int x = lo + 1; x < hi; ++x)
        if (!IsClear(At(m, a->Y(), x))) return false;
    return true;
}

template <class Cell>
bool CheckGridStateIsClearInSameX(const Matrix<Cell>& m, const Cell* a, const Cell* b) {
    if (a->X() != b->X()) return false;
    const int lo = std::min(a->Y(), b->Y()), hi = std::max(a->Y(), b->Y());
    for (int y = lo + 1; y < hi; ++y)
        if (!IsClear(At(m, y, a->X()))) return false;
    return true;
}

template <class Cell>
bool IsDigonal(const Cell* a, const Cell* b) {
    return std::abs(a->Y() - b->Y()) == std::abs(a->X() - b->X());
}

// The cells strictly between two cells of one diagonal, starting next to a.
template <class Cell>
std::vector<Cell*> GetDiagonalNumGrids(const Matrix<Cell>& m, const Cell* a, const Cell* b) {
    std::vector<Cell*> out;
    const int n = std::abs(a->X() - b->X()) - 1;
    if (n <= 0) return out;
    const int dy = b->Y() < a->Y() ? -1 : 1;
    const int dx = b->X() < a->X() ? -1 : 1;
    for (int i = 1; i <= n; ++i)
        if (Cell* c = At(m, a->Y() + dy * i, a->X() + dx * i)) out.push_back(c);
    return out;
}

template <class Cell>
bool DigonalNumClear(const Matrix<Cell>& m, const Cell* a, const Cell* b) {
    if (std::abs(a->X() - b->X()) == 1) return true;
    for (Cell* c : GetDiagonalNumGrids(m, a, b))
        if (!IsClear(c)) return false;
    return true;
}

// Every cell after the upper cell in reading order and before the lower one is clear.
template <class Cell>
bool CheckGridStateIsClearInCrossGrids(const Matrix<Cell>& m, const Cell* a, const Cell* b) {
    const Cell* up = a->Y() <= b->Y() ? a : b;
    const Cell* low = up == a ? b : a;
    const int uy = up->Y(), ly = low->Y();
    if (uy >= 0 && uy < static_cast<int>(m.size())) {
        const int len = static_cast<int>(m[static_cast<std::size_t>(uy)].size());
        for (int x = up->X() + 1; x < len; ++x)
            if (!IsClear(At(m, uy, x))) return false;
    }
    for (int y = std::max(uy + 1, 0); y < ly && y < static_cast<int>(m.size()); ++y)
        for (Cell* c : m[static_cast<std::size_t>(y)])
            if (!IsClear(c)) return false;
    for (int x = 0; x < low->X(); ++x)
        if (!IsClear(At(m, ly, x))) return false;
    return true;
}

// The seven steps of the pair rule; the first that decides gives the answer.
template <class Cell>
bool CheckNumClear(const Matrix<Cell>& m, const Cell* a, const Cell* b, bool diagonalMode) {
    if (!a || !b || a == b || a->Cleared() || b->Cleared()) return false;
    if (!ValuesPair(a->Value(), b->Value())) return false;
    const int dx = std::abs(a->X() - b->X()), dy = std::abs(a->Y() - b->Y());
    if (a->Y() == b->Y()) return dx == 1 || CheckGridStateIsClearInSameY(m, a, b);
    if (a->X() == b->X()) return dy == 1 || CheckGridStateIsClearInSameX(m, a, b);
    const auto rowBreak = [](const Cell* end, const Cell* start) {
        return end->X() == 8 && start->X() == 0 && start->Y() == end->Y() + 1;
    };
    if (rowBreak(a, b) || rowBreak(b, a)) return true;
    if (diagonalMode && dx == dy && DigonalNumClear(m, a, b)) return true;
    return CheckGridStateIsClearInCrossGrids(m, a, b);
}

// Points of a diagonal pair: 1 for touching cells, 4 for a longer clear diagonal, else 0.
template <class Cell>
int GetScoreByDiagonal(const Matrix<Cell>& m, const Cell* a, const Cell* b) {
    const int dx = std::abs(a->X() - b->X()), dy = std::abs(a->Y() - b->Y());
    if (dx == 1 && dy == 1) return 1;
    if (dx == dy && dx > 1 && DigonalNumClear(m, a, b)) return 4;
    return 0;
}

// Points of a pair before the stage factor, by the path that joins it; the first line that holds
// counts, so a touching diagonal pair whose reading-order path is clear scores 4.
template <class Cell>
int GetScore(const Matrix<Cell>& m, const Cell* a, const Cell* b) {
    if (!a || !b) return 0;
    const int dx = std::abs(a->X() - b->X()), dy = std::abs(a->Y() - b->Y());
    if (a->Y() == b->Y()) {
        if (dx > 1 && CheckGridStateIsClearInSameY(m, a, b)) return 4;
        if (dx == 1) return 1;
    }
    if (a->X() == b->X()) {
        if (dy > 1 && CheckGridStateIsClearInSameX(m, a, b)) return 4;
        if (dy == 1) return 1;
    }
    const auto rowBreak = [](const Cell* end, const Cell* start) {
        return end->X() == 8 && start->X() == 0 && start->Y() == end->Y() + 1;
    };
    if (rowBreak(a, b) || rowBreak(b, a)) return 2;
    if (a->Y() != b->Y() && CheckGridStateIsClearInCrossGrids(m, a, b)) return 4;
    if (dx == dy) return GetScoreByDiagonal(m, a, b);
    return 0;
}

// The live digits on the path between two cells, in path order.
template <class Cell>
std::vector<Cell*> GetGridsBetween2Grids(const Matrix<Cell>& m, const Cell* a, const Cell* b) {
    std::vector<Cell*> path;
    if (!a || !b) return path;
    if (a->Y() == b->Y()) {
        const int lo = std::min(a->X(), b->X()), hi = std::max(a->X(), b->X());
        for (int x = lo + 1; x < hi; ++x) path.push_back(At(m, a->Y(), x));
    } else if (a->X() == b->X()) {
        const int lo = std::min(a->Y(), b->Y()), hi = std::max(a->Y(), b->Y());
        for (int y = lo + 1; y < hi; ++y) path.push_back(At(m, y, a->X()));
    } else if (IsDigonal(a, b)) {
        path = GetDiagonalNumGrids(m, a, b);
    } else {
        const Cell* up = b->Y() < a->Y() ? b : a;
        const Cell* low = up == a ? b : a;
        for (int x = up->X() + 1; x <= 8; ++x) path.push_back(At(m, up->Y(), x));
        for (int y = up->Y() + 1; y < low->Y(); ++y)
            for (int x = 0; x < 9; ++x) path.push_back(At(m, y, x));
        for (int x = 0; x < low->X(); ++x) path.push_back(At(m, low->Y(), x));
    }
    std::vector<Cell*> live;
    for (Cell* c : path)
        if (!IsClear(c)) live.push_back(c);
    return live;
}

// Every pair of the board, the straightforward way: cells flattened in reading order, for i from the
// last cell down and j from i - 1 down, (cell i, cell j) when they pair.
template <class Cell>
void FindPairsByScan(const Matrix<Cell>& m, bool diagonalMode, std::vector<std::pair<Cell*, Cell*>>& out) {
    out.clear();
    std::vector<Cell*> flat;
    for (const auto& row : m) flat.insert(flat.end(), row.begin(), row.end());
    for (std::size_t i = flat.size(); i-- > 1;) {
        if (IsClear(flat[i])) continue;
        for (std::size_t j = i; j-- > 0;)
            if (flat[j] && CheckNumClear(m, flat[i], flat[j], diagonalMode)) out.emplace_back(flat[i], flat[j]);
    }
}

// The same list as FindPairsByScan in diagonal mode, in the same order, in one sweep. A cell can only
// pair with an earlier cell that is the nearest live digit before it in its row, in its column, on
// either upward diagonal, or in reading order: any farther one has a live digit on every path the
// rule accepts. Boards whose cells do not sit where their coordinates say (or rows that are not nine
// long) take the scan.
template <class Cell>
void FindPairsInDiagonalMode(const Matrix<Cell>& m, std::vector<std::pair<Cell*, Cell*>>& out) {
    out.clear();
    const int rows = static_cast<int>(m.size());
    for (int y = 0; y < rows; ++y) {
        const auto& row = m[static_cast<std::size_t>(y)];
        if (row.size() != 9) return FindPairsByScan(m, true, out);
        for (int x = 0; x < 9; ++x) {
            const Cell* c = row[static_cast<std::size_t>(x)];
            if (!IsClear(c) && (c->X() != x || c->Y() != y)) return FindPairsByScan(m, true, out);
        }
    }
    const int n = rows * 9;
    struct Partners {
        std::array<int, 5> j;
        int count = 0;
    };
    std::vector<Partners> partners(static_cast<std::size_t>(n));
    std::array<int, 9> lastInColumn;
    lastInColumn.fill(-1);
    // Diagonals by x - y (up-left) and x + y (up-right), shifted to stay non-negative.
    std::vector<int> lastOnDownRight(static_cast<std::size_t>(rows + 9), -1), lastOnDownLeft(static_cast<std::size_t>(rows + 9), -1);
    int lastLive = -1;
    auto cellAt = [&](int flat) { return m[static_cast<std::size_t>(flat / 9)][static_cast<std::size_t>(flat % 9)]; };
    for (int y = 0; y < rows; ++y) {
        int lastInRow = -1;
        for (int x = 0; x < 9; ++x) {
            Cell* c = m[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            if (IsClear(c)) continue;
            const int i = y * 9 + x;
            int& dr = lastOnDownRight[static_cast<std::size_t>(x - y + rows)];
            int& dl = lastOnDownLeft[static_cast<std::size_t>(x + y)];
            Partners& p = partners[static_cast<std::size_t>(i)];
            for (int cand : {lastInRow, lastInColumn[static_cast<std::size_t>(x)], dr, dl, lastLive}) {
                if (cand < 0 || !ValuesPair(c->Value(), cellAt(cand)->Value())) continue;
                if (std::find(p.j.begin(), p.j.begin() + p.count, cand) != p.j.begin() + p.count) continue;
                p.j[static_cast<std::size_t>(p.count++)] = cand;
            }
            std::sort(p.j.begin(), p.j.begin() + p.count, [](int a, int b) { return a > b; });
            lastInRow = lastInColumn[static_cast<std::size_t>(x)] = dr = dl = lastLive = i;
        }
    }
    for (int i = n; i-- > 1;) {
        const Partners& p = partners[static_cast<std::size_t>(i)];
        for (int k = 0; k < p.count; ++k) out.emplace_back(cellAt(i), cellAt(p.j[static_cast<std::size_t>(k)]));
    }
}

template <class Cell>
void FindClearablePairs(const Matrix<Cell>& m, bool diagonalMode, std::vector<std::pair<Cell*, Cell*>>& out) {
    if (diagonalMode)
        FindPairsInDiagonalMode(m, out);
    else
        FindPairsByScan(m, false, out);
}

}  // namespace PairRule
}  // namespace QuendraGame
