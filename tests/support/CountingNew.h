#pragma once
// Replaces the global operator new of the test binary that includes this (include it from ONE
// source file of that binary) with one that counts allocations while a measurement is running.
#include <atomic>
#include <cstdlib>
#include <new>

namespace test {
inline std::atomic<bool> g_countingAllocations{false};
inline std::atomic<long> g_allocationCount{0};

// The allocations `work` makes (every thread of the process counts).
template <class F>
long AllocationsDuring(F&& work) {
    g_allocationCount = 0;
    g_countingAllocations = true;
    work();
    g_countingAllocations = false;
    return g_allocationCount.load();
}
}  // namespace test

// malloc/free behind new/delete on purpose: the counter must not allocate itself.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (test::g_countingAllocations.load(std::memory_order_relaxed))
        test::g_allocationCount.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
