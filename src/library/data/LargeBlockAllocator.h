#pragma once
// LargeBlockAllocator: the allocator of a record set's values. Blocks of a few megabytes and more (a list
// of a hundred thousand rows holds close to a hundred) are mapped by the allocator itself and marked for
// the kernel's 2 MB pages: the rows are written once, front to back, right after the block is taken, and
// in 4 KB pages that first write costs one page fault per 4 KB — tens of thousands for a big list, a large
// part of its load time, and more the bigger the list. Smaller blocks, and every block on a system without
// such mappings, come from std::allocator. Where the kernel gives no large pages the mapping simply faults
// in 4 KB pages. Stateless: any two compare equal.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace largeblock {

#if defined(__linux__)
constexpr bool Maps = true;
#else
constexpr bool Maps = false;
#endif
constexpr std::size_t LargePage = std::size_t(2) << 20;
// Below this a block stays with malloc: a large page would be mostly empty, and malloc reuses small blocks.
constexpr std::size_t Threshold = std::size_t(4) << 20;

inline std::size_t mappedSize(std::size_t bytes)
{
    return (bytes + LargePage - 1) / LargePage * LargePage;
}

// What the process holds in such blocks now, in bytes: malloc's own figures do not see them.
inline std::atomic<std::size_t> mappedNow{0};

// A mapping of `bytes` (rounded up to whole large pages) starting on a large-page boundary, so that the
// kernel can back all of it with large pages; nullptr when there is no memory for it.
inline void* mapLarge(std::size_t bytes)
{
#if defined(__linux__)
    const std::size_t size = mappedSize(bytes);
    // Map one large page more and trim both ends to the alignment.
    const std::size_t padded = size + LargePage;
    void* raw = ::mmap(nullptr, padded, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + LargePage - 1) / LargePage * LargePage;
    if (aligned > start) ::munmap(raw, aligned - start);
    const std::uintptr_t end = start + padded, used = aligned + size;
    if (end > used) ::munmap(reinterpret_cast<void*>(used), end - used);
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE); // a hint: refused is fine
    mappedNow += size;
    return reinterpret_cast<void*>(aligned);
#else
    (void)bytes;
    return nullptr;
#endif
}

inline void unmapLarge(void* block, std::size_t bytes)
{
#if defined(__linux__)
    ::munmap(block, mappedSize(bytes));
    mappedNow -= mappedSize(bytes);
#else
    (void)block;
    (void)bytes;
#endif
}

} // namespace largeblock

template <typename T> class LargeBlockAllocator
{
public:
    using value_type = T;

    LargeBlockAllocator() = default;
    template <typename U> LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n)
    {
        const std::size_t bytes = n * sizeof(T);
        if (largeblock::Maps && bytes >= largeblock::Threshold) {
            if (void* block = largeblock::mapLarge(bytes)) return static_cast<T*>(block);
            throw std::bad_alloc();
        }
        return std::allocator<T>().allocate(n);
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        const std::size_t bytes = n * sizeof(T);
        if (largeblock::Maps && bytes >= largeblock::Threshold)
            largeblock::unmapLarge(p, bytes);
        else
            std::allocator<T>().deallocate(p, n);
    }

    template <typename U> bool operator==(const LargeBlockAllocator<U>&) const noexcept { return true; }
};
