#pragma once
#include <cstddef>

namespace tables_test {

// Records the largest single allocation made through operator new while it is alive, so a test can
// show that a hostile count in a file never turns into a huge reservation.
class AllocProbe {
public:
    AllocProbe();
    ~AllocProbe();
    std::size_t Largest() const;
};

}  // namespace tables_test
