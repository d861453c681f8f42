#pragma once

#include <cstddef>

namespace kr {

// Memory for one large block of many small objects (a long series' segments). A block of a few
// megabytes or more is mapped on its own, aligned to and backed by huge pages where the system
// offers them: a million objects are then first touched in a few hundred page faults rather than
// tens of thousands. Smaller blocks come from the ordinary heap. Either way the memory is aligned
// for any object and is released with KRReleaseLargeStorage and the same size.
void* KRAcquireLargeStorage(std::size_t bytes);
void KRReleaseLargeStorage(void* storage, std::size_t bytes) noexcept;

// Asks the system to back the whole huge pages inside memory that is about to be filled (a
// million values reserved in a vector) with huge pages: advice only, for a few megabytes or
// more; smaller ranges are left as they are.
void KRAdviseLargeFill(const void* data, std::size_t bytes) noexcept;

}  // namespace kr
