/*
 * Writes bytes to a fresh temporary file and moves it over the final name only after the data is
 * written, synced and closed, so a reader of that name finds the old file or the complete new one.
 * The names are checked before anything is opened, and creating, renaming and removing all go
 * through one directory descriptor. Once the temporary file exists, failures share one cleanup
 * path that removes it.
 */
#include "platform/foundation/SafeFileWrite.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace plat::ns {

namespace {

constexpr std::size_t kMaxNameBytes = 255;

bool refuse(std::string* error, const std::string& sentence) {
  if (error) *error = sentence;
  return false;
}

// Twelve letters for a temporary name; the kernel's random source, else the clock.
std::string randomSuffix() {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  unsigned char bytes[12];
  if (::getrandom(bytes, sizeof bytes, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bytes)) {
    static std::uint64_t counter = 0;
    std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (++counter * 0x9E3779B97F4A7C15ull);
    for (auto& b : bytes) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      // The top eight bits are taken because the low bits of a linear congruential generator
      // repeat with short periods.
      b = static_cast<unsigned char>(seed >> 56);
    }
  }
  std::string suffix;
  for (unsigned char b : bytes)
    suffix += kLetters[b % (sizeof kLetters - 1)];
  return suffix;
}

}  // namespace

bool isSingleFileName(std::string_view name) {
  return !name.empty() && name.size() <= kMaxNameBytes && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

bool writeFileInDirectory(const std::string& directory, std::string_view name, const void* data,
                          std::size_t size, std::string* error) {
  const std::string shown = directory + "/" + std::string(name);
  if (!isSingleFileName(name))
    return refuse(error, "cannot write \"" + shown + "\": the name is not a single file name");
  if (directory.empty() || directory.find('\0') != std::string::npos)
    return refuse(error, "cannot write \"" + shown + "\": the directory has no usable name");
  const auto failed = [&](int code) {
    return refuse(error, "cannot write \"" + shown + "\": " + std::strerror(code));
  };

  const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return failed(errno);

  // The temporary name stays a single component however long the final name is.
  const std::string stem = "." + std::string(name.substr(0, 200)) + ".";
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 64 && fd < 0; ++attempt) {
    temp = stem + randomSuffix();
    fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    // EEXIST means the suffix is taken and another is worth trying; other errors would only
    // repeat.
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    // Saved first, because close() may overwrite errno.
    const int code = errno;
    ::close(dir);
    return failed(code);
  }
  // The code arrives by value, so the calls here cannot change what is reported. A negative fd
  // means the file was already closed.
  const auto abandon = [&](int code) {
    if (fd >= 0) ::close(fd);
    ::unlinkat(dir, temp.c_str(), 0);
    ::close(dir);
    return failed(code);
  };

  const char* bytes = static_cast<const char*>(data);
  // Null data gives an empty file, whatever the size says.
  std::size_t left = data ? size : 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, bytes, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(errno);
    }
    // write() may take only part: if 4 of 10 bytes went out, the next pass starts at offset 4 with
    // 6 left.
    bytes += n;
    left -= static_cast<std::size_t>(n);
  }
  // EINVAL means the descriptor does not support syncing, so it does not fail the write.
  if (::fsync(fd) != 0 && errno != EINVAL) return abandon(errno);
  const int closed = ::close(fd);
  // Cleared before the result is checked, so that abandon() does not close the descriptor a second
  // time.
  fd = -1;
  if (closed != 0) return abandon(errno);
  if (::renameat(dir, temp.c_str(), dir, std::string(name).c_str()) != 0) return abandon(errno);
  ::close(dir);
  return true;
}

}  // namespace plat::ns
