/*
 * Replaces the program's global operator new and delete so that, while a live probe keeps gArmed
 * set, each request raises gLargest to the biggest size asked for.
 */
#include "AllocProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> gArmed{false};
std::atomic<std::size_t> gLargest{0};
}  // namespace

void* operator new(std::size_t size) {
    if (gArmed.load(std::memory_order_relaxed)) {
        std::size_t seen = gLargest.load(std::memory_order_relaxed);
        // A failed exchange reloads seen, so the loop ends once this size is stored or another
        // thread has stored one at least as large.
        while (size > seen && !gLargest.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace tables_test {

AllocProbe::AllocProbe() {
    gLargest = 0;
    gArmed = true;
}
AllocProbe::~AllocProbe() { gArmed = false; }
std::size_t AllocProbe::Largest() const { return gLargest.load(); }

}  // namespace tables_test
