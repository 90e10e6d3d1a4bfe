// The program's heap. A run allocates nothing itself; the C library does,
// a few hundred bytes for the time-zone rules. A general-purpose allocator
// spends more on setting itself up (system calls for its memory and for its
// random keys) than the whole run spends on its work, so these few blocks
// come from a static arena instead. Nothing is ever reused: the process
// lives for milliseconds. A request the arena cannot hold gets its own
// mapping. The program has one thread, so nothing here locks.
//
// Linked into the executable only, and not into sanitizer builds, whose
// runtimes bring their own allocator.

#include <sys/mman.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t ARENA_SIZE = std::size_t{256} * 1024;
constexpr std::size_t ALIGNMENT = 16;

// Stands just before every block.
struct alignas(ALIGNMENT) BlockHeader {
  std::size_t size;
  std::size_t mapped;  // the length of the block's own mapping, 0 in the arena
};

alignas(ALIGNMENT) unsigned char ARENA[ARENA_SIZE];
std::size_t ARENA_USED = 0;

std::size_t round_up(std::size_t value, std::size_t alignment) {
  return (value + alignment - 1) & ~(alignment - 1);
}

BlockHeader* header_of(void* block) {
  return static_cast<BlockHeader*>(block) - 1;
}

void* allocate(std::size_t size, std::size_t alignment) {
  if (alignment < ALIGNMENT) {
    alignment = ALIGNMENT;
  }
  if (size > ARENA_SIZE * 1024) {
    errno = ENOMEM;
    return nullptr;
  }
  const auto base = reinterpret_cast<std::uintptr_t>(ARENA);
  const std::uintptr_t start = round_up(base + ARENA_USED + sizeof(BlockHeader), alignment) - base;
  if (start + size <= ARENA_SIZE) {
    ARENA_USED = start + size;
    auto* block = ARENA + start;
    *header_of(block) = BlockHeader{size, 0};
    return block;
  }
  const std::size_t length = round_up(size + alignment + sizeof(BlockHeader), 4096);
  void* mapping =
      ::mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping == MAP_FAILED) {
    errno = ENOMEM;
    return nullptr;
  }
  const auto at = reinterpret_cast<std::uintptr_t>(mapping);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): an address rounded up to its alignment
  auto* block = reinterpret_cast<unsigned char*>(round_up(at + sizeof(BlockHeader), alignment));
  *header_of(block) = BlockHeader{size, length};
  // The header records the mapping's length; its start is found again by
  // rounding the block down to its page.
  return block;
}

}  // namespace

extern "C" {

void* malloc(std::size_t size) {
  return allocate(size, ALIGNMENT);
}

void free(void* block) {
  if (block == nullptr) {
    return;
  }
  const BlockHeader* header = header_of(block);
  if (header->mapped != 0) {
    const auto at = reinterpret_cast<std::uintptr_t>(header) & ~std::uintptr_t{4095};
    ::munmap(reinterpret_cast<void*>(at), header->mapped);  // NOLINT(performance-no-int-to-ptr)
  }
}

void* calloc(std::size_t count, std::size_t size) {
  if (size != 0 && count > SIZE_MAX / size) {
    errno = ENOMEM;
    return nullptr;
  }
  // Arena memory and fresh mappings are zero, and nothing is reused.
  return allocate(count * size, ALIGNMENT);
}

void* realloc(void* block, std::size_t size) {
  if (block == nullptr) {
    return allocate(size, ALIGNMENT);
  }
  const std::size_t old_size = header_of(block)->size;
  if (size <= old_size) {
    return block;
  }
  void* moved = allocate(size, ALIGNMENT);
  if (moved != nullptr) {
    std::memcpy(moved, block, old_size);
    free(block);
  }
  return moved;
}

void* memalign(std::size_t alignment, std::size_t size) {
  return allocate(size, alignment);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
  return allocate(size, alignment);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* block = allocate(size, alignment);
  if (block == nullptr) {
    return ENOMEM;
  }
  *out = block;
  return 0;
}

void* valloc(std::size_t size) {
  return allocate(size, 4096);
}

void* pvalloc(std::size_t size) {
  return allocate(round_up(size, 4096), 4096);
}

std::size_t malloc_usable_size(void* block) {
  return block == nullptr ? 0 : header_of(block)->size;
}

}  // extern "C"
