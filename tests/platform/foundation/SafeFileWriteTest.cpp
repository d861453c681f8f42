/*
 * Checks isSingleFileName and writeFileInDirectory against a real scratch directory on disk. The
 * first test is a plain table of names; the others share a fixture that makes the directory,
 * writes through a thin wrapper, and then reads back file contents and the directory listing.
 * Comparing the full listing matters as much as the contents, because it also shows any temporary
 * file left behind.
 */
#include "platform/foundation/SafeFileWrite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class SafeFileWriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name together keep test processes that run at the same time out
    // of each other's directory.
    dir = fs::temp_directory_path() /
          ("kr-safewrite-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids get reused, so a directory left by an earlier run that crashed may still be
    // here.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // The last test takes write permission away from the directory; unless it is given back first,
    // remove_all could not delete the entries inside.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  // A file that cannot be opened reads as "", so comparing with non-empty text also proves that
  // the file exists.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool write(std::string_view name, const std::string& text, std::string* error = nullptr) {
    return plat::ns::writeFileInDirectory(dir.string(), name, text.data(), text.size(), error);
  }
  // Hidden names are listed too. The order of directory iteration is unspecified, hence the sort
  // before comparing.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST(SafeFileNameTest, OnlyOnePathComponentPasses) {
  using namespace std::string_literals;
  struct Case {
    std::string name;
    bool single;
  };
  // The length limit lies between 255 and 256 bytes. The s suffix on the last name keeps the bytes
  // after the embedded NUL; without it the literal would shrink to "chart", which is a valid name.
  const Case cases[] = {
      {"chart.jpg", true},
      {".hidden", true},
      {"...", true},
      {std::string(255, 'a'), true},
      {std::string(256, 'a'), false},
      {"", false},
      {".", false},
      {"..", false},
      {"../chart.jpg", false},
      {"sub/chart.jpg", false},
      {"/etc/passwd", false},
      {"chart/", false},
      {"chart\0.jpg"s, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::ns::isSingleFileName(c.name), c.single) << c.name;
}

TEST_F(SafeFileWriteTest, WritesAndReplacesWholeFiles) {
  ASSERT_TRUE(write("a.jpg", "first"));
  ASSERT_TRUE(write("a.jpg", "second, longer"));
  EXPECT_EQ(read(dir / "a.jpg"), "second, longer");
  EXPECT_EQ(entries(), std::vector<std::string>{"a.jpg"});
  // The longest name still leaves room for the temporary one.
  const std::string longest(255, 'n');
  ASSERT_TRUE(write(longest, "long"));
  EXPECT_EQ(read(dir / longest), "long");
}

TEST_F(SafeFileWriteTest, ALinkAtTheNameIsReplacedAndItsTargetKept) {
  { std::ofstream(dir / "target") << "keep"; }
  fs::create_symlink(dir / "target", dir / "link.jpg");
  fs::create_symlink(dir / "nowhere", dir / "dangling.jpg");
  ASSERT_TRUE(write("link.jpg", "new"));
  ASSERT_TRUE(write("dangling.jpg", "made"));
  EXPECT_FALSE(fs::is_symlink(dir / "link.jpg"));
  EXPECT_EQ(read(dir / "link.jpg"), "new");
  EXPECT_EQ(read(dir / "target"), "keep");
  // Had the write followed the dangling link, it would have created this target.
  EXPECT_FALSE(fs::exists(dir / "nowhere"));
  EXPECT_EQ(read(dir / "dangling.jpg"), "made");
}

TEST_F(SafeFileWriteTest, RefusalsAndFailuresLeaveNothingBehind) {
  using namespace std::string_literals;
  fs::create_directories(dir / "sub");
  for (const std::string& name : {"../escape.jpg"s, "sub/x.jpg"s, ".."s, ""s, "a\0b"s}) {
    std::string error;
    EXPECT_FALSE(write(name, "x", &error)) << name;
    EXPECT_NE(error.find("not a single file name"), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(write("sub", "x", &error));
  EXPECT_NE(error.find("Is a directory"), std::string::npos) << error;
  // Calls the function directly, since the fixture's write always passes the existing directory.
  EXPECT_FALSE(plat::ns::writeFileInDirectory((dir / "missing").string(), "a.jpg", "x", 1, &error));
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
  EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.jpg"));
  // One listing covers all the failures above: only the directory made by the test itself may
  // remain.
  EXPECT_EQ(entries(), std::vector<std::string>{"sub"});
  EXPECT_TRUE(fs::is_empty(dir / "sub"));

  // A directory nobody may make files in: /proc for everyone, a read-only one unless we are
  // root (who writes there anyway).
  EXPECT_FALSE(plat::ns::writeFileInDirectory("/proc", "a.jpg", "x", 1, &error));
  EXPECT_NE(error.find("/proc/a.jpg"), std::string::npos) << error;
  if (::geteuid() != 0) {
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(write("a.jpg", "x", &error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  }
}

}  // namespace
