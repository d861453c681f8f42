#pragma once

// Starting the sample (and the X tools) as child processes: their output, their exit, a time
// limit on every wait.

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace sample_test {

class Child {
 public:
  // Starts the program with the arguments; `env` entries NAME=VALUE are added to (or replace)
  // the environment, and NAME alone removes a variable. `keepFd` stays open in the child. The
  // child starts in `directory` (the parent's working directory when empty).
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
        int keepFd = -1, const std::string& directory = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }

  // Reads until the output (stdout) holds `text` after `from`; false at the time limit or when
  // the child closed its output first.
  bool waitForOutput(const std::string& text, double seconds, std::size_t from = 0);
  // The exit status (128 + n for a signal), or nullopt when the child is still running at the
  // time limit.
  std::optional<int> wait(double seconds);
  void signal(int number);

  const std::string& out() const { return out_; }
  const std::string& err() const { return err_; }

 private:
  // Reads what is there, waiting at most `seconds`; false when both outputs are closed.
  bool pump(double seconds);

  pid_t pid_ = -1;
  int outFd_ = -1;
  int errFd_ = -1;
  std::string out_;
  std::string err_;
  std::optional<int> status_;
};

// Runs a program to its end (at most `seconds`), in `directory` when one is given: its exit status
// and stdout.
struct Finished {
  std::optional<int> status;
  std::string out;
  std::string err;
};
Finished run(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
             double seconds = 20, const std::string& directory = {});

}  // namespace sample_test
