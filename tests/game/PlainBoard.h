/*
 * Turns rows of text into a matrix of cell pointers for the pair rule. The constructor builds the
 * board once, and the object keeps the cells alive, so pointers from at() or matrix() are good
 * only as long as the board is.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "game/PairRule.h"

// A board of plain cells written as text, one string per row of nine:
//   '1'..'9' a live digit, 'a'..'i' a cleared 1..9, '.' an empty cell.
class PlainBoard {
public:
    using Cell = QuendraGame::PairRule::PlainCell;

    explicit PlainBoard(const std::vector<std::string>& rows) {
        for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
            std::vector<Cell*> row;
            for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x) {
                auto cell = std::make_unique<Cell>();
                const char c = rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
                cell->x = x;
                cell->y = y;
                // '7' gives a live 7, 'c' a cleared 3 ('c' - 'a' + 1); other characters leave
                // value and cleared at their defaults.
                if (c >= '1' && c <= '9') {
                    cell->value = c - '0';
                } else if (c >= 'a' && c <= 'i') {
                    cell->value = c - 'a' + 1;
                    cell->cleared = true;
                }
                // Take the raw pointer before the move empties the unique_ptr. The cell itself
                // stays put when mCells grows.
                row.push_back(cell.get());
                mCells.push_back(std::move(cell));
            }
            mMatrix.push_back(std::move(row));
        }
    }

    const QuendraGame::PairRule::Matrix<Cell>& matrix() const { return mMatrix; }
    QuendraGame::PairRule::Matrix<Cell>& matrix() { return mMatrix; }
    // Swaps the arguments, because the rule's At takes the row first.
    Cell* at(int x, int y) const { return QuendraGame::PairRule::At(mMatrix, y, x); }

private:
    std::vector<std::unique_ptr<Cell>> mCells;
    QuendraGame::PairRule::Matrix<Cell> mMatrix;
};
