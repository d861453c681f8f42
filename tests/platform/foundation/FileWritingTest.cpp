/*
 * Tests writeFileAtomically() on real files in a temporary directory of each test's own.
 * Successful writes must replace the whole name with the new content, and failed ones must report
 * a reason and leave no extra entries.
 */
#include "platform/foundation/FileWriting.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class FileWritingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart. Clearing the directory first removes what
    // an interrupted run with the same id may have left.
    dir = fs::temp_directory_path() /
          ("kr-filewriting-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir);
  }
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool write(const fs::path& path, const std::string& text, std::string* error = nullptr) {
    return plat::ns::writeFileAtomically(path.string(), text.data(), text.size(), error);
  }
  // The directory's entries other than the ones named.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
      names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted to be comparable.
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir;
};

TEST_F(FileWritingTest, WritesAndReplacesWholeFilesReadableByOthers) {
  ASSERT_TRUE(write(dir / "a.png", "first"));
  ASSERT_TRUE(write(dir / "a.png", "second, longer"));
  EXPECT_EQ(read(dir / "a.png"), "second, longer");
  EXPECT_EQ(entries(), std::vector<std::string>{"a.png"});
  struct stat st {};
  ASSERT_EQ(::stat((dir / "a.png").c_str(), &st), 0);
  // The mask drops the file type bits. A temporary file made with owner-only rights would fail
  // this check if renamed without widening them.
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(FileWritingTest, ALinkAtTheNameIsReplacedNotFollowed) {
  write(dir / "target", "keep");
  fs::create_symlink(dir / "target", dir / "link.png");
  ASSERT_TRUE(write(dir / "link.png", "new"));
  EXPECT_FALSE(fs::is_symlink(dir / "link.png"));
  EXPECT_EQ(read(dir / "link.png"), "new");
  EXPECT_EQ(read(dir / "target"), "keep");
}

TEST_F(FileWritingTest, FailuresSaySoAndLeaveNothingBehind) {
  fs::create_directories(dir / "sub");
  fs::create_directories(dir / "locked");
  // Without the owner's write right no file can be created inside, not even a temporary one.
  fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  const bool root = ::geteuid() == 0;  // root writes into a read-only directory
  struct Case {
    fs::path path;
    const char* expected;
  };
  // Each text is only a part of the expected message, as the rest may vary. A path ending in
  // \"..\" or an empty path has no file name to write to.
  std::vector<Case> cases = {
      {dir / "missing" / "a.png", "No such file or directory"},
      {dir / "sub", "Is a directory"},
      {dir / "sub" / "..", "names a directory"},
      {fs::path(""), "without a name"},
  };
  if (!root) cases.push_back({dir / "locked" / "a.png", "Permission denied"});
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(write(c.path, "x", &error)) << c.path;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
  // A temporary file left beside a failed target would show up here or in the check of sub below.
  EXPECT_EQ(entries(), (std::vector<std::string>{"locked", "sub"}));
  EXPECT_TRUE(fs::is_empty(dir / "sub"));
}

}  // namespace
