/*
 * Checks how picturesDirectory picks, creates and reports the user's pictures folder. Each test
 * runs with HOME pointing at its own scratch directory and XDG_CONFIG_HOME unset, then writes a
 * user-dirs.dirs file or blocks the path as needed. The environment belongs to the whole process,
 * so the fixture saves both variables before changing them and restores them afterwards.
 */
#include "platform/foundation/UserDirectories.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// Points HOME and XDG_CONFIG_HOME at a fresh directory for one test and puts them back after.
class UserDirectoriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    home = fs::temp_directory_path() /
           ("kr-userdirs-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(home);
    fs::create_directories(home);
    Save("HOME", savedHome);
    Save("XDG_CONFIG_HOME", savedConfig);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
  }
  void TearDown() override {
    Restore("HOME", savedHome);
    Restore("XDG_CONFIG_HOME", savedConfig);
    // Needed before the removal, because the failure test leaves this directory without write
    // permission.
    fs::permissions(home, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(home);
  }
  // The slot stays empty if the variable is unset, which lets Restore tell unset from set to "".
  // The text is copied because a later setenv may invalidate the pointer from getenv.
  static void Save(const char* name, std::optional<std::string>& slot) {
    if (const char* v = ::getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    if (slot)
      ::setenv(name, slot->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // Replaces any earlier file; the temporary stream is flushed and closed at the end of the
  // statement, before the code under test reads it.
  void WriteUserDirs(const fs::path& config, const std::string& text) {
    fs::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << text;
  }
  fs::path home;
  std::optional<std::string> savedHome, savedConfig;
};

TEST_F(UserDirectoriesTest, FallsBackToPicturesInHomeAndMakesIt) {
  std::string error;
  EXPECT_EQ(plat::ns::picturesDirectory(&error), (home / "Pictures").string()) << error;
  EXPECT_TRUE(fs::is_directory(home / "Pictures"));
  // A file without the entry, or with one that is neither $HOME-based nor absolute, changes
  // nothing.
  WriteUserDirs(home / ".config",
                "# comment\nXDG_MUSIC_DIR=\"$HOME/Music\"\n"
                "XDG_PICTURES_DIR=\"relative/Pics\"\n");
  EXPECT_EQ(plat::ns::picturesDirectory(), (home / "Pictures").string());
}

TEST_F(UserDirectoriesTest, ReadsTheUserDirsEntry) {
  WriteUserDirs(home / ".config",
                "XDG_PICTURES_DIR=\"$HOME/Old\"\n  XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"/\"\n");
  // The second entry wins despite its indentation. Its \" escapes become plain quotes and the
  // trailing slash is dropped.
  EXPECT_EQ(plat::ns::picturesDirectory(), (home / "My \"Pics\"").string());
  EXPECT_TRUE(fs::is_directory(home / "My \"Pics\""));

  // $XDG_CONFIG_HOME takes the place of ~/.config; an absolute entry is used as it stands, its
  // missing parents made.
  const fs::path config = home / "elsewhere";
  // The file under ~/.config from the first half is still there, so this result also proves that
  // it is no longer consulted.
  WriteUserDirs(config, "XDG_PICTURES_DIR=\"" + (home / "abs" / "deep").string() + "\"\n");
  ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  EXPECT_EQ(plat::ns::picturesDirectory(), (home / "abs" / "deep").string());
  EXPECT_TRUE(fs::is_directory(home / "abs" / "deep"));
}

TEST_F(UserDirectoriesTest, FailsWhenThePathIsNoDirectory) {
  std::ofstream(home / "Pictures") << "a file";
  std::string error;
  EXPECT_EQ(plat::ns::picturesDirectory(&error), "");
  EXPECT_NE(error.find("is not a directory"), std::string::npos) << error;
  if (::geteuid() != 0) {
    // The order matters: removing the file needs write permission on home. With the file gone, the
    // call has to create the directory itself, and that is what gets refused.
    fs::remove(home / "Pictures");
    fs::permissions(home, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(plat::ns::picturesDirectory(&error), "");
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  }
}

}  // namespace
