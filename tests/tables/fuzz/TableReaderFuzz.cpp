// libFuzzer entry of the table reader (built with QUENDRA_FUZZ=ON under clang). Seed corpus:
// tests/tables/corpus, which tables_tests also replays.
#include "tables/fuzz/FuzzTableBytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tables_fuzz::ReadTableBytes(data, size);
    return 0;
}
