#pragma once
// Counts the heap allocations of a benchmark program in g_allocations. It
// replaces the global operator new and delete, so exactly one source of each
// program includes it.

// GCC takes the malloc/free pair inside replaced new/delete for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> g_allocations{0};

// Allocations per iteration of a benchmark loop, as the counter "allocs/frame".
class AllocationCounter {
 public:
  AllocationCounter() : start_(g_allocations.load()) {}
  void report(benchmark::State& state) const {
    state.counters["allocs/frame"] =
        static_cast<double>(g_allocations.load() - start_) / state.iterations();
  }

 private:
  long start_;
};
}  // namespace

void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
