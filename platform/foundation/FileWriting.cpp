/*
 * Writes the bytes to a temporary file, syncs and closes it, and only then renames it over the
 * target. The old file is untouched until the rename, so an earlier failure needs only the
 * temporary file removed.
 */
#include "platform/foundation/FileWriting.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace plat::ns {

namespace {

bool fail(std::string* error, const std::string& sentence) {
  if (error) *error = sentence;
  return false;
}

std::string reason(int code) {
  return std::strerror(code);
}

}  // namespace

bool writeFileAtomically(const std::string& path, const void* data, std::size_t size,
                         std::string* error) {
  if (path.empty()) return fail(error, "cannot write a file without a name");
  // The system calls take C strings, which would end at the NUL and name a different file.
  if (path.find('\0') != std::string::npos)
    return fail(error, "cannot write \"" + path + "\": the name holds a NUL");
  const std::size_t slash = path.rfind('/');
  // "a.png" gives ".", "/a.png" gives "/" and "out/a.png" gives "out".
  const std::string directory =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty() || name == "." || name == "..")
    return fail(error, "cannot write \"" + path + "\": it names a directory, not a file");

  // The same directory keeps the rename within one file system, as rename() requires.
  std::string pattern = directory + "/." + name + ".XXXXXX";
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return fail(error, "cannot write \"" + path + "\": " + reason(errno));
  const std::string tempPath(temp.data());
  // The code is passed by value, so errno is read before close() and unlink() can change it.
  auto abandon = [&](int code) {
    ::close(fd);
    ::unlink(tempPath.c_str());
    return fail(error, "cannot write \"" + path + "\": " + reason(code));
  };
  // mkostemp makes the file readable by its owner only; a written picture is an ordinary file.
  ::fchmod(fd, 0644);
  const char* bytes = static_cast<const char*>(data);
  std::size_t left = data ? size : 0;
  while (left > 0) {
    const ssize_t n = ::write(fd, bytes, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return abandon(errno);
    }
    // write() may take fewer bytes than asked, so the loop goes on from where it stopped.
    bytes += n;
    left -= static_cast<std::size_t>(n);
  }
  // EINVAL means the descriptor does not support syncing, which does not count as a failure.
  if (::fsync(fd) != 0 && errno != EINVAL) return abandon(errno);
  // Does not use abandon(), which would close the descriptor a second time.
  if (::close(fd) != 0) {
    const int code = errno;
    ::unlink(tempPath.c_str());
    return fail(error, "cannot write \"" + path + "\": " + reason(code));
  }
  if (::rename(tempPath.c_str(), path.c_str()) != 0) {
    const int code = errno;
    ::unlink(tempPath.c_str());
    return fail(error, "cannot write \"" + path + "\": " + reason(code));
  }
  return true;
}

}  // namespace plat::ns
