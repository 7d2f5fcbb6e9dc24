#pragma once
// Memory for large pictures.
#include <cstddef>

namespace media {

// A block of at least `bytes`, aligned to a huge page and advised to be laid on huge pages,
// to be freed with std::free; or nullptr where the system offers no such hint.
void* AllocateOnHugePages(size_t bytes);
inline constexpr size_t kHugePageBytes = 2 * 1024 * 1024;

}  // namespace media
