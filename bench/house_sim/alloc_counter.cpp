// Interposes the C allocator's entry points for the whole process: operator new, Bullet's and
// Detour's allocators all end in malloc. Every call is forwarded to glibc unchanged, so memory
// from either side may be freed by the other.
#include "alloc_counter.hpp"

#include <atomic>
#include <cstddef>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace {
std::atomic<int64_t> g_allocations{0};
}

extern "C" {
void* malloc(size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(count, size);
}
void* realloc(void* pointer, size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(pointer, size);
}
}

namespace wm::house {

int64_t HeapAllocations() { return g_allocations.load(std::memory_order_relaxed); }

}  // namespace wm::house
