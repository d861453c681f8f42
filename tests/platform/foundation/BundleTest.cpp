/*
 * Covers parsing of .strings text and the lookup of localised texts through Bundle. A lookup goes
 * from a localisation to a file, from the file to a parsed table and from the table to a text,
 * with a fallback when a step finds nothing. The fixture tests work on real files in a temporary
 * directory of their own. They also depend on the current locale, which is process-wide and picks
 * the table unless the bundle has a preferred localisation.
 */
#include "platform/foundation/Bundle.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "platform/foundation/Locale.h"

namespace plat::ns {
namespace {

namespace fs = std::filesystem;

class BundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Test name and process id keep parallel runs apart. Removing the directory first clears what
    // an earlier process with the same id may have left.
    root_ = fs::temp_directory_path() /
            ("kr-bundle-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    // One test switches the locale to German, so each test starts by setting it again.
    Locale::setCurrent(Locale(Locale::kPosixIdentifier));
  }
  void TearDown() override { fs::remove_all(root_); }

  // Creates the parent folders, so a path such as "de.lproj/Localizable.strings" works directly.
  // Binary mode and an explicit length keep the bytes exact, including the zero bytes found in
  // UTF-16 text.
  void write(const fs::path& relative, std::string_view bytes) {
    const fs::path path = root_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<long>(bytes.size()));
  }

  fs::path root_;
};

TEST(StringsParserTest, ReadsPairsCommentsAndEscapes) {
  // A raw string, so the backslashes reach the parser undecoded.
  const StringsTable table = parseStringsText(R"(
    /* Range navigator week words */
    "KRDateTimeRangeNavigator-Week" = "Woche";   // full word
    "KRDateTimeRangeNavigator-W"="KW";
    "quote" = "say \"hi\" \\ done";
    "lines" = "a\nb\tc";
    "unicode" = "\U00e9\u20AC\UD83D\UDE00";
    "octal" = "\101";
    "solo";
    bare = word.with-chars;
    "dup" = "first"; "dup" = "second";
    "empty" = "";
  )");
  // \U takes hex digits in either case, and the surrogates D83D and DE00 join into one character
  // of four UTF-8 bytes. \101 is octal for 65, the letter A. A key without a value stands for
  // itself, and the last of two equal keys wins.
  const StringsTable expected = {
      {"KRDateTimeRangeNavigator-Week", "Woche"},
      {"KRDateTimeRangeNavigator-W", "KW"},
      {"quote", "say \"hi\" \\ done"},
      {"lines", "a\nb\tc"},
      {"unicode", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"octal", "A"},
      {"solo", "solo"},
      {"bare", "word.with-chars"},
      {"dup", "second"},
      {"empty", ""},
  };
  EXPECT_EQ(table, expected);
}

TEST(StringsParserTest, MalformedTextKeepsThePairsBeforeTheFault) {
  // Each tail follows two complete pairs and must add nothing. A pair counts only once its
  // semicolon is read: "c" = "3" is dropped both when the text ends there and when a stray word
  // follows.
  const char* good = "\"a\" = \"1\";\n\"b\" = \"2\";\n";
  for (const char* tail : {
           "\"c\" = \"3\"",           // no semicolon
           "\"c\" \"3\";",            // no equals sign
           "\"c\" = \"unterminated",  // open quote
           "\"c\" = ;",               // no value
           "\"c\" = \"3\\",           // escape at the end
           "/* open comment",         // unterminated comment
           "= \"3\";",                // no key
           "\"c\" = \"3\" junk;",     // stray word
           "\x01\xff",                // bytes that are no token
       }) {
    const StringsTable table = parseStringsText(std::string(good) + tail);
    EXPECT_EQ(table, (StringsTable{{"a", "1"}, {"b", "2"}})) << tail;
  }
  EXPECT_TRUE(parseStringsText("").empty());
  EXPECT_TRUE(parseStringsText("   // only a comment").empty());
  // A lone high surrogate and a truncated \U escape give replacement text, not a crash.
  EXPECT_EQ(parseStringsText(R"("k" = "\UD83Dx\U4";)").at("k"), "\xEF\xBF\xBDx\x04");
}

TEST_F(BundleTest, ReadsUtf8AndUtf16Files) {
  const std::string text = "\"Week\" = \"Wöche\";";
  write("utf8.strings", text);
  write("bom8.strings", "\xEF\xBB\xBF" + text);
  // UTF-16 little endian with a mark, big endian with a mark, little endian without.
  std::string le = "\xFF\xFE", be = "\xFE\xFF", bare;
  const std::u16string wide = u"\"Week\" = \"Wöche\";";
  // Each unit is split into two bytes. The letter ö is 00F6, so it goes out as F6 00 in little
  // endian and 00 F6 in big endian. The file without a mark begins 22 00, the opening quote.
  for (char16_t c : wide) {
    le += static_cast<char>(c & 0xFF);
    le += static_cast<char>(c >> 8);
    be += static_cast<char>(c >> 8);
    be += static_cast<char>(c & 0xFF);
    bare += static_cast<char>(c & 0xFF);
    bare += static_cast<char>(c >> 8);
  }
  write("le.strings", le);
  write("be.strings", be);
  write("bare.strings", bare);
  for (const char* name : {"utf8", "bom8", "le", "be", "bare"}) {
    const auto table =
        dictionaryWithContentsOfStringsFile(root_ / (std::string(name) + ".strings"));
    ASSERT_TRUE(table.has_value()) << name;
    EXPECT_EQ(*table, (StringsTable{{"Week", "Wöche"}})) << name;
  }
  // A file that can't be read gives no table at all, unlike empty text, which parses to an empty
  // one.
  EXPECT_FALSE(dictionaryWithContentsOfStringsFile(root_ / "missing.strings").has_value());
  EXPECT_FALSE(dictionaryWithContentsOfStringsFile(root_).has_value());  // a directory
}

TEST_F(BundleTest, FindsTheResourceForALocalisation) {
  write("de.lproj/Localizable.strings", "\"KRDateTimeRangeNavigator-Week\" = \"Woche\";");
  write("Localizable.strings", "\"KRDateTimeRangeNavigator-Week\" = \"Week (base)\";");
  const Bundle bundle(root_);

  EXPECT_EQ(bundle.pathForResourceOfTypeForLocalization("Localizable", "strings", "de"),
            root_ / "de.lproj/Localizable.strings");
  // A region falls back to its language.
  EXPECT_EQ(bundle.pathForResourceOfTypeForLocalization("Localizable", "strings", "de_CH"),
            root_ / "de.lproj/Localizable.strings");
  // No language file: the base one.
  EXPECT_EQ(bundle.pathForResourceOfTypeForLocalization("Localizable", "strings", "fr"),
            root_ / "Localizable.strings");
  EXPECT_EQ(bundle.pathForResourceOfTypeForLocalization("Localizable", "strings", ""),
            root_ / "Localizable.strings");
  EXPECT_FALSE(bundle.pathForResourceOfTypeForLocalization("Other", "strings", "de"));
  // Names never lead out of the root.
  EXPECT_FALSE(bundle.pathForResourceOfTypeForLocalization("../x", "strings", "de"));
  // An empty resource name finds nothing, even though the root directory itself exists.
  EXPECT_FALSE(bundle.pathForResourceOfTypeForLocalization("", "", "de"));
  // A malformed localisation is passed over and the base file answers, whereas a malformed
  // resource name gives no path.
  EXPECT_EQ(bundle.pathForResourceOfTypeForLocalization("Localizable", "strings", "../de"),
            root_ / "Localizable.strings");

  const auto german = bundle.stringsTableForLocalization("Localizable", "de");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->at("KRDateTimeRangeNavigator-Week"), "Woche");
  // An empty table name means "Localizable". Comparing pointers shows that both calls return the
  // same table, not two equal ones.
  EXPECT_EQ(bundle.stringsTableForLocalization("", "de"), german);  // read once, shared
  EXPECT_EQ(Bundle(root_ / "nowhere").stringsTableForLocalization("Localizable", "de"), nullptr);
}

TEST_F(BundleTest, LocalizedStringFallsBackToValueThenKey) {
  write("en.lproj/Localizable.strings", "\"Week\" = \"Week (en)\"; \"Blank\" = \"\";");
  write("de.lproj/Localizable.strings", "\"Week\" = \"Woche\";");
  Bundle bundle(root_);

  // The current locale (en_US_POSIX) picks the English table.
  EXPECT_EQ(bundle.localizedStringForKeyValueTable("Week", ""), "Week (en)");
  // A key that is present wins even when its text is empty; the fallback value is for missing keys
  // only.
  EXPECT_EQ(bundle.localizedStringForKeyValueTable("Blank", "fallback"), "");  // present, empty
  EXPECT_EQ(bundle.localizedStringForKeyValueTable("KRDateTimeRangeNavigator-W", "W"), "W");
  // With neither an entry nor a value, the key itself is returned.
  EXPECT_EQ(bundle.localizedStringForKeyValueTable("KRDateTimeRangeNavigator-W", ""),
            "KRDateTimeRangeNavigator-W");
  // A missing table behaves like a missing key.
  EXPECT_EQ(bundle.localizedStringForKeyValueTable("Week", "", "NoSuchTable"), "Week");

  // The same bundle answers in German at once, so the locale is consulted on each lookup and not
  // fixed by the first.
  Locale::setCurrent(Locale("de_DE"));
  EXPECT_EQ(bundle.localizedStringForKeyValueTable("Week", ""), "Woche");
  // The preferred localisation outranks the current locale, which is still de_DE here.
  bundle.setPreferredLocalization("en");
  EXPECT_EQ(bundle.localizedStringForKeyValueTable("Week", ""), "Week (en)");

  // A new root forgets what was read from the old one.
  bundle.setRoot(root_ / "elsewhere");
  // A table kept from the old root would still answer "Week (en)".
  EXPECT_EQ(bundle.localizedStringForKeyValueTable("Week", "Week"), "Week");
}

TEST(BundleMainTest, HasASettableRoot) {
  // The main bundle is shared by the process, so its root is put back at the end. The checks in
  // between use EXPECT, which carries on after a failure, so the restoring line is still reached.
  const fs::path saved = Bundle::main().root();
  EXPECT_EQ(saved.filename(), "resources");
  Bundle::main().setRoot("/nonexistent-kr-root");
  EXPECT_EQ(Bundle::main().root(), "/nonexistent-kr-root");
  EXPECT_EQ(Bundle::main().localizedStringForKeyValueTable("Week", ""), "Week");
  Bundle::main().setRoot(saved);
}

}  // namespace
}  // namespace plat::ns
