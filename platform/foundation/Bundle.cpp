/*
 * Finds localised strings files under a resource root, decodes and parses them, and answers
 * lookups from the parsed tables. A lookup picks a localisation, resolves it to a path, takes the
 * table from the cache or reads the file, and falls back to the caller's text when the key has no
 * entry. UTF-16 bytes become UTF-8 before the parser walks the text. One mutex guards the root,
 * the chosen localisation and the cache; it is not recursive, so the methods release it before
 * they call one another or read a file.
 */
#include "platform/foundation/Bundle.h"

#include <cstdint>
#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/foundation/Locale.h"

namespace plat::ns {

namespace fs = std::filesystem;

namespace {

// Encodes one code point as one to four UTF-8 bytes, six bits in each trailing byte: U+20AC
// becomes E2 82 AC. Surrogates and values above 10FFFF have no UTF-8 form, so they are replaced
// first and the branches below can rely on a valid range.
void appendUtf8(std::string& out, std::uint32_t cp) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool isHigh(std::uint32_t u) {
  return u >= 0xD800 && u <= 0xDBFF;
}
bool isLow(std::uint32_t u) {
  return u >= 0xDC00 && u <= 0xDFFF;
}

// Joins a high surrogate and the low one after it into one code point: D83D DE00 gives 10000 + (3D
// << 10) + 200 = 1F600 in hex. An odd last byte is dropped, since only whole units are counted.
std::string utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size() / 2);
  const std::size_t units = bytes.size() / 2;
  auto unit = [&](std::size_t i) -> std::uint32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = 0; i < units; ++i) {
    const std::uint32_t u = unit(i);
    if (isHigh(u) && i + 1 < units && isLow(unit(i + 1))) {
      appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
      ++i;
    } else {
      appendUtf8(out, u);  // a lone surrogate becomes U+FFFD
    }
  }
  return out;
}

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$' || c == '+' || c == '/' || c == ':' || c == '.' || c == '-';
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The two strings run in parallel: the position of an escape letter in the first is that of its
// character in the second, so they must be changed together.
constexpr std::string_view kEscapeLetters = "ntrfvba";
constexpr std::string_view kEscapeChars = "\n\t\r\f\v\b\a";

class StringsParser {
 public:
  explicit StringsParser(std::string_view text) : s_(text) {}

  // Each turn reads one entry and stores it only once its semicolon is found, so breaking out at a
  // fault keeps the finished pairs and drops the one in progress.
  StringsTable parse() {
    StringsTable table;
    std::string key, value;
    for (;;) {
      if (!skipBlanksAndComments()) break;
      if (pos_ >= s_.size()) break;
      if (!readToken(key)) break;
      if (!skipBlanksAndComments() || pos_ >= s_.size()) break;
      if (s_[pos_] == ';') {  // "key"; stands for "key" = "key";
        ++pos_;
        table.insert_or_assign(key, key);
        continue;
      }
      if (s_[pos_] != '=') break;
      ++pos_;
      if (!skipBlanksAndComments() || !readToken(value)) break;
      if (!skipBlanksAndComments() || pos_ >= s_.size() || s_[pos_] != ';') break;
      ++pos_;
      table.insert_or_assign(std::move(key), std::move(value));
      key.clear();
      value.clear();
    }
    return table;
  }

 private:
  // False on an unterminated block comment.
  bool skipBlanksAndComments() {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        ++pos_;
      } else if (s_.substr(pos_, 2) == "//") {
        const auto end = s_.find('\n', pos_);
        pos_ = end == std::string_view::npos ? s_.size() : end + 1;
      } else if (s_.substr(pos_, 2) == "/*") {
        const auto end = s_.find("*/", pos_ + 2);
        if (end == std::string_view::npos) return false;
        pos_ = end + 2;
      } else {
        break;
      }
    }
    return true;
  }

  bool readToken(std::string& out) {
    out.clear();
    if (pos_ >= s_.size()) return false;
    if (s_[pos_] == '"') return readQuoted(out);
    while (pos_ < s_.size() && isWordChar(s_[pos_])) {
      // A comment may follow a word directly.
      if (s_.substr(pos_, 2) == "//" || s_.substr(pos_, 2) == "/*") break;
      out.push_back(s_[pos_++]);
    }
    // An empty unquoted word is a failure, which stops the parser at a stray character instead of
    // leaving it there forever. A quoted empty string is still a valid token.
    return !out.empty();
  }

  bool readQuoted(std::string& out) {
    ++pos_;  // opening quote
    while (pos_ < s_.size()) {
      const char c = s_[pos_++];
      if (c == '"') return true;
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      if (pos_ >= s_.size()) return false;
      const char e = s_[pos_++];
      if (const auto k = kEscapeLetters.find(e); k != std::string_view::npos) {
        out.push_back(kEscapeChars[k]);
        continue;
      }
      switch (e) {
        case 'u':
        case 'U': {
          std::uint32_t u = readHex4();
          if (isHigh(u) && pos_ + 1 < s_.size() && s_[pos_] == '\\' &&
              (s_[pos_ + 1] == 'U' || s_[pos_ + 1] == 'u')) {
            // A high surrogate needs a low one from the next escape. When that escape is something
            // else, the cursor goes back so that it is read again on its own, and the high half
            // becomes U+FFFD.
            const std::size_t save = pos_;
            pos_ += 2;
            const std::uint32_t low = readHex4();
            if (isLow(low)) {
              u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            } else {
              pos_ = save;
            }
          }
          appendUtf8(out, u);
          break;
        }
        default:
          if (e >= '0' && e <= '7') {
            // Up to three octal digits name a code point, not a raw byte: \101 is 65, the letter
            // A, and \351 is 233, written as the two bytes C3 A9.
            std::uint32_t v = static_cast<std::uint32_t>(e - '0');
            for (int k = 0; k < 2 && pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '7'; ++k) {
              v = v * 8 + static_cast<std::uint32_t>(s_[pos_++] - '0');
            }
            appendUtf8(out, v);
          } else {
            out.push_back(e);  // \" \\ and anything else stand for themselves
          }
          break;
      }
    }
    return false;  // unterminated
  }

  // Up to four hex digits; fewer are taken as they come.
  std::uint32_t readHex4() {
    std::uint32_t v = 0;
    for (int k = 0; k < 4 && pos_ < s_.size(); ++k) {
      const int d = hexDigit(s_[pos_]);
      if (d < 0) break;
      v = v * 16 + static_cast<std::uint32_t>(d);
      ++pos_;
    }
    return v;
  }

  std::string_view s_;
  std::size_t pos_ = 0;
};

// A name that stays one path component inside the root.
bool isPlainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool isFile(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// On Linux this link names the running executable. When it cannot be read, the working directory
// takes the place of the executable's directory.
fs::path defaultMainRoot() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return fs::current_path(ec) / "resources";
  return exe.parent_path() / "resources";
}

}  // namespace

StringsTable parseStringsText(std::string_view text) {
  return StringsParser(text).parse();
}

std::optional<StringsTable> dictionaryWithContentsOfStringsFile(const fs::path& path) {
  // A directory opens as a stream but throws on reading; only read plain files.
  if (!isFile(path)) return std::nullopt;
  std::string bytes;
  try {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
  } catch (const std::exception&) {
    return std::nullopt;
  }
  const std::string_view view(bytes);
  // The mark is cut off because the parser would take it for a stray character and yield an empty
  // table.
  if (view.starts_with("\xEF\xBB\xBF")) return parseStringsText(view.substr(3));
  if (view.starts_with("\xFF\xFE")) return parseStringsText(utf16ToUtf8(view.substr(2), false));
  if (view.starts_with("\xFE\xFF")) return parseStringsText(utf16ToUtf8(view.substr(2), true));
  // UTF-16 without a mark: ASCII text then has a zero byte in every unit.
  if (view.size() >= 2 && view.size() % 2 == 0 && (view[0] == '\0') != (view[1] == '\0')) {
    // The side of the zero byte tells the order: 22 00 is a quote with its low byte first, 00 22
    // the same with its high byte first.
    return parseStringsText(utf16ToUtf8(view, view[0] == '\0'));
  }
  return parseStringsText(view);
}

Bundle::Bundle(fs::path root) : root_(std::move(root)) {}

Bundle& Bundle::main() {
  static Bundle bundle(defaultMainRoot());
  return bundle;
}

fs::path Bundle::root() const {
  std::lock_guard lock(mutex_);
  return root_;
}

void Bundle::setRoot(fs::path root) {
  std::lock_guard lock(mutex_);
  root_ = std::move(root);
  // Cached tables come from files under the old root. Those already handed out stay alive through
  // their shared pointers.
  cache_.clear();
}

std::string Bundle::preferredLocalization() const {
  {
    std::lock_guard lock(mutex_);
    if (!preferredLocalization_.empty()) return preferredLocalization_;
  }
  return Locale::current().identifier();
}

void Bundle::setPreferredLocalization(std::string localization) {
  std::lock_guard lock(mutex_);
  preferredLocalization_ = std::move(localization);
}

std::optional<fs::path> Bundle::pathForResourceOfTypeForLocalization(
    std::string_view name, std::string_view type, std::string_view localization) const {
  std::string file(name);
  if (!type.empty()) {
    file += '.';
    file += type;
  }
  // The joined name is checked, so a slash in either part is caught before a path is built: name
  // "a" with type "b/c" is refused.
  if (!isPlainName(file)) return std::nullopt;
  const fs::path base = root();
  if (!localization.empty() && isPlainName(localization)) {
    const std::string loc(localization);
    fs::path candidate = base / (loc + ".lproj") / file;
    if (isFile(candidate)) return candidate;
    const std::string language = Locale(loc).languageCode();
    if (!language.empty() && language != loc) {
      candidate = base / (language + ".lproj") / file;
      if (isFile(candidate)) return candidate;
    }
  }
  fs::path candidate = base / file;
  if (isFile(candidate)) return candidate;
  return std::nullopt;
}

// The path found is the cache key, so localisations that fall back to the same file share one
// table. Failures are not kept, so the file is looked for again at the next call.
std::shared_ptr<const StringsTable> Bundle::stringsTableForLocalization(
    std::string_view table, std::string_view localization) const {
  const auto path = pathForResourceOfTypeForLocalization(table.empty() ? "Localizable" : table,
                                                         "strings", localization);
  if (!path) return nullptr;
  const std::string key = path->string();
  {
    std::lock_guard lock(mutex_);
    if (const auto it = cache_.find(key); it != cache_.end()) return it->second;
  }
  auto parsed = dictionaryWithContentsOfStringsFile(*path);
  if (!parsed) return nullptr;
  auto shared = std::make_shared<const StringsTable>(std::move(*parsed));
  std::lock_guard lock(mutex_);
  // The file was read without the lock, so two threads may have parsed it at once; the first to
  // store wins and the other returns the stored table.
  return cache_.try_emplace(key, std::move(shared)).first->second;
}

std::string Bundle::localizedStringForKeyValueTable(std::string_view key, std::string_view value,
                                                    std::string_view table) const {
  if (const auto strings = stringsTableForLocalization(table, preferredLocalization())) {
    // An entry with empty text still counts as found; the fallbacks apply only when the table or
    // the key is absent.
    if (const auto it = strings->find(std::string(key)); it != strings->end()) return it->second;
  }
  return std::string(value.empty() ? key : value);
}

}  // namespace plat::ns
