/*
 * Allocates memory aligned to 2 MiB on Linux and asks the kernel for huge pages there; elsewhere
 * it returns nullptr.
 */
#include "media/hugepages.h"

#include <cstdlib>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace media {

void* AllocateOnHugePages(size_t bytes) {
#ifdef __linux__
    // std::aligned_alloc wants a multiple of the alignment, so 5 MiB is rounded up to 6 MiB.
    const size_t rounded = (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    void* block = std::aligned_alloc(kHugePageBytes, rounded);
    if (!block) return nullptr;
    madvise(block, rounded, MADV_HUGEPAGE);  // only a hint: without it, ordinary pages
    return block;
#else
    (void)bytes;
    return nullptr;
#endif
}

}  // namespace media
