/*
 * Reports a failed KR_DCHECK; the flush comes first because abort() need not write out buffered
 * streams.
 */
#include "platform/foundation/Check.h"

#include <cstdio>
#include <cstdlib>

namespace plat::ns::detail {

void checkFailed(const char* condition, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: internal check failed: %s\n", file, line, condition);
  std::fflush(stderr);
  std::abort();
}

}  // namespace plat::ns::detail
