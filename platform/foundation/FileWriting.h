#pragma once

#include <cstddef>
#include <string>

namespace plat::ns {

// Writes a file so that its name shows either what it held before or all of the new bytes, never
// a part: the bytes go to a new temporary file beside it (made exclusively, so nothing another
// process placed there is written through), which is then renamed over the name. A symbolic link
// at the name is replaced, not followed. On failure nothing is left behind and the answer is
// false, with the reason (a sentence naming the path) in `error` when it is given.
bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* error = nullptr);

}  // namespace plat::ns
