/*
 * Writes each message to stderr as a line prefixed with its severity.
 */
#include "Log.h"

#include <cstdio>

namespace engine {

void WriteError(const std::string& line) { std::fprintf(stderr, "error: %s\n", line.c_str()); }
void WriteWarning(const std::string& line) { std::fprintf(stderr, "warning: %s\n", line.c_str()); }

}  // namespace engine
