#pragma once

namespace QuendraGame {

// The score table of the modes nobody plays. The running game makes one and never asks it: the
// played mode scores pairs and rows by its own rules, and the table's values are not known.
class ScoreCalc {};

}  // namespace QuendraGame
