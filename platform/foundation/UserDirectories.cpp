/*
 * Finds the user's home and Pictures directories from the environment, the password database and
 * the desktop's user-dirs.dirs file, and creates the Pictures directory when it is missing.
 * picturesDirectory() drives the rest: it needs a home first, then reads the configured entry,
 * falls back to a default under home, and returns a path only once the directory exists. An empty
 * string means failure.
 */
#include "platform/foundation/UserDirectories.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

namespace plat::ns {

namespace {

bool failWith(std::string* error, const std::string& sentence) {
  if (error) *error = sentence;
  return false;
}

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a shell assignment of a quoted path
// that starts with $HOME or /. Later assignments win, as they do when the shell reads the file.
std::optional<std::string> picturesEntry(const std::string& file, const std::string& home) {
  std::ifstream in(file);
  if (!in) return std::nullopt;
  std::optional<std::string> found;
  std::string line;
  constexpr std::string_view key = "XDG_PICTURES_DIR";
  while (std::getline(in, line)) {
    std::string_view rest(line);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t'))
      rest.remove_prefix(1);
    if (!rest.starts_with(key)) continue;
    rest.remove_prefix(key.size());
    // Requiring '=' right after the key rejects longer names such as XDG_PICTURES_DIR_OLD, and
    // also a space before the sign.
    if (rest.empty() || rest.front() != '=') continue;
    rest.remove_prefix(1);
    if (rest.empty() || rest.front() != '"') continue;
    rest.remove_prefix(1);
    std::string value;
    bool closed = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '\\' && i + 1 < rest.size()) {
        // A backslash makes the next character literal, so an escaped quote does not end the
        // value.
        value += rest[++i];
      } else if (rest[i] == '"') {
        closed = true;
        break;
      } else {
        value += rest[i];
      }
    }
    // A value without its closing quote is skipped, leaving an earlier assignment in force.
    if (!closed) continue;
    constexpr std::string_view homeVariable = "$HOME";
    // The variable must end at a slash or at the end of the value: with home /home/u, "$HOME/Pics"
    // becomes /home/u/Pics, while "$HOMEPics" is ignored. Relative paths are ignored too.
    if (value.starts_with(homeVariable) &&
        (value.size() == homeVariable.size() || value[homeVariable.size()] == '/')) {
      found = home + value.substr(homeVariable.size());
    } else if (value.starts_with('/')) {
      found = value;
    }
  }
  return found;
}

// Makes the directory and its missing parents.
bool makeDirectories(const std::string& path, std::string* error) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    return failWith(error, "\"" + path + "\" is not a directory");
  }
  // Only a missing path goes on to be created; a permission error, for example, is reported as it
  // is.
  if (errno != ENOENT)
    return failWith(error, "cannot use \"" + path + "\": " + std::strerror(errno));
  const std::size_t slash = path.rfind('/');
  // Parents are made first, by recursion on the part before the last slash. A slash at position 0
  // ends it, since the root needs no making.
  if (slash != std::string::npos && slash > 0 && !makeDirectories(path.substr(0, slash), error))
    return false;
  // EEXIST is accepted because another process may have made the directory since the stat() above.
  if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST)
    return failWith(error, "cannot make \"" + path + "\": " + std::strerror(errno));
  return true;
}

}  // namespace

std::string homeDirectory() {
  // A relative HOME is passed over in favour of the password entry.
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  // getpwuid_r() returns 0 with a null result when the user has no entry, so both are checked. The
  // path points into buffer and is copied into the returned string before buffer goes away.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result &&
      result->pw_dir && result->pw_dir[0] == '/')
    return result->pw_dir;
  return {};
}

std::string picturesDirectory(std::string* error) {
  const std::string home = homeDirectory();
  if (home.empty()) {
    failWith(error, "there is no home directory to find the Pictures directory in");
    return {};
  }
  std::string config;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    config = xdg;
  else
    config = home + "/.config";
  std::string directory = picturesEntry(config + "/user-dirs.dirs", home).value_or("");
  if (directory.empty()) directory = home + "/Pictures";
  // makeDirectories() splits at the last slash, so trailing ones are dropped first:
  // "/home/u/Pics/" becomes "/home/u/Pics". A lone "/" is kept.
  while (directory.size() > 1 && directory.back() == '/')
    directory.pop_back();
  if (!makeDirectories(directory, error)) return {};
  return directory;
}

}  // namespace plat::ns
