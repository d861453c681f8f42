#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace plat::ns {

// Whether a name given from outside can name a file inside a directory and nothing else: one
// path component that is not empty, holds no '/' or NUL, is not "." or "..", and is at most 255
// bytes long.
bool isSingleFileName(std::string_view name);

// Writes a file named `name` (which must pass isSingleFileName) into `directory`, whole or not at
// all: the bytes go to a new temporary file in that directory, made exclusively and never
// through a link (O_EXCL | O_NOFOLLOW), which is then renamed over the name. A link at the name
// is replaced, not followed. The directory is opened once, so both steps happen in the same
// one. On failure nothing is left behind and the answer is false, with the reason (a sentence
// naming the file) in `error` when it is given.
bool writeFileInDirectory(const std::string& directory, std::string_view name, const void* data,
                          std::size_t size, std::string* error = nullptr);

}  // namespace plat::ns
