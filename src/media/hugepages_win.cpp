#include "media/hugepages.h"

namespace media {

// Large pages on Windows need a privilege an operator's account does not hold.
void* AllocateOnHugePages(size_t) { return nullptr; }

}  // namespace media
