#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace tabletool {

// The command line of the table tool (args without the program name). Returns the exit status.
//   build SRC_DIR OUT_FILE   sources -> table file; refuses to write when the data fails lint
//   dump FILE                the table file as one JSON object; a format error exits 1 with its message
//   lint FILE|SRC_DIR        lists every violation of what the game's readers need; exits 1 on any
//   accept FILE|SRC_DIR [--seed N] [--candidates N]
//                            estimated acceptance rate of each generator configuration
//   pool FILE|SRC_DIR [--seed N] [--per-config N]
//                            prints a fallback pool (CSV) of accepted boards for every configuration
int RunTabletool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace tabletool
