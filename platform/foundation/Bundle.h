#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace plat::ns {

// Key/value pairs of a strings table.
using StringsTable = std::unordered_map<std::string, std::string>;

// Parses the text of a strings file:
//   /* comment */  // comment
//   "key" = "value";
//   "key";                  (the value is the key itself)
//   key = value;            (unquoted words of letters, digits and _ $ + / : . -)
// Quoted text knows the escapes \" \\ \n \t \r \f \v \b \a, \uXXXX and \UXXXX
// (UTF-16 code units, pairs joined) and \ooo (octal); any other escaped
// character stands for itself. A later pair replaces an earlier one with the
// same key. Malformed text yields the pairs before the fault; it never fails.
StringsTable parseStringsText(std::string_view text);

// Reads a strings file in UTF-8 (with or without a byte order mark) or UTF-16
// (with a byte order mark, or recognisably without one). Nothing when the file
// cannot be read.
std::optional<StringsTable> dictionaryWithContentsOfStringsFile(const std::filesystem::path& path);

// A directory of application resources, localised in "<language>.lproj"
// subdirectories as the host lays them out:
//   <root>/Localizable.strings            the base table
//   <root>/de.lproj/Localizable.strings   the German table
class Bundle {
 public:
  explicit Bundle(std::filesystem::path root);

  // The application's bundle. Its root is "resources" beside the executable
  // until the application (or a test) sets another.
  static Bundle& main();

  std::filesystem::path root() const;
  void setRoot(std::filesystem::path root);

  // The file <name>.<type> for a localisation: in "<localization>.lproj", then
  // for a localisation with a region ("en_US") in its language's ("en.lproj"),
  // then at the root. An empty localisation looks at the root only. Nothing
  // when no such file exists or the names would leave the root.
  std::optional<std::filesystem::path> pathForResourceOfTypeForLocalization(
      std::string_view name, std::string_view type, std::string_view localization) const;

  // The strings table <table>.strings for a localisation, found as above and
  // read once (later calls share it). Nothing when there is no such file.
  std::shared_ptr<const StringsTable> stringsTableForLocalization(
      std::string_view table, std::string_view localization) const;

  // The localisation answers use: the language set here, or, while none is
  // set, the current locale's identifier (read at each lookup).
  std::string preferredLocalization() const;
  void setPreferredLocalization(std::string localization);

  // The host's lookup: the key's value in the table (empty: "Localizable")
  // for the preferred localisation; when the key is missing, the given value,
  // and when that is empty too, the key itself.
  std::string localizedStringForKeyValueTable(std::string_view key, std::string_view value,
                                              std::string_view table = {}) const;

 private:
  mutable std::mutex mutex_;
  std::filesystem::path root_;
  std::string preferredLocalization_;
  mutable std::unordered_map<std::string, std::shared_ptr<const StringsTable>> cache_;
};

}  // namespace plat::ns
