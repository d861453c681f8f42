#include "engine/core/KRLargeStorage.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace kr {

namespace {

// The huge page size of x86-64 and arm64 Linux; elsewhere the alignment only costs a little
// address space.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
// Below this a block is left to the heap: a mapping of its own would round it up too far.
constexpr std::size_t kOwnMappingBytes = 4 * kHugePage;

std::size_t mappedSize(std::size_t bytes) {
  return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

}  // namespace

void* KRAcquireLargeStorage(std::size_t bytes) {
  if (bytes < kOwnMappingBytes) return ::operator new(bytes);
  const std::size_t size = mappedSize(bytes);
  // Map a huge page more, then give back what lies before and after the aligned run.
  const std::size_t span = size + kHugePage;
  void* raw = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(raw);
  const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
  if (aligned > start) munmap(raw, aligned - start);
  const std::uintptr_t end = aligned + size;
  if (start + span > end) munmap(reinterpret_cast<void*>(end), start + span - end);
#ifdef MADV_HUGEPAGE
  // Advice only: without huge pages the block is mapped in ordinary pages.
  madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
#endif
  return reinterpret_cast<void*>(aligned);
}

void KRAdviseLargeFill(const void* data, std::size_t bytes) noexcept {
#ifdef MADV_HUGEPAGE
  if (!data || bytes < kOwnMappingBytes) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) / kHugePage * kHugePage;
  const std::uintptr_t last = (start + bytes) / kHugePage * kHugePage;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void KRReleaseLargeStorage(void* storage, std::size_t bytes) noexcept {
  if (!storage) return;
  if (bytes < kOwnMappingBytes) {
    ::operator delete(storage);
    return;
  }
  munmap(storage, mappedSize(bytes));
}

}  // namespace kr
