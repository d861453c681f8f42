/*
 * Runs a program as a child process and gathers its stdout and stderr through two pipes. Nothing
 * reads in the background: the pipes are drained only while a caller is inside waitForOutput or
 * wait, which both go through pump. Once wait has reaped the child, the stored status answers
 * later calls and stops further signals.
 */
#include "ProcessSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace sample_test {

namespace {

double now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& env, int keepFd,
             const std::string& directory) {
  int out[2], err[2];
  // Close-on-exec keeps these pipe ends out of other programs; the dup2 copies on 1 and 2 don't
  // inherit the flag, so they survive execve.
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]);
    ::close(out[1]);
    return;
  }
  // Everything the child needs is made before fork: after it only async-signal-safe calls.
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e)
    environment.emplace_back(*e);
  for (const auto& entry : env) {
    const std::string name = entry.substr(0, entry.find('='));
    // Matching includes the '=', so DISPLAY=:1 replaces DISPLAY=:0 but leaves DISPLAYS=x. A bare
    // DISPLAY only erases.
    std::erase_if(environment, [&](const std::string& e) {
      return e.compare(0, name.size() + 1, name + "=") == 0;
    });
    if (entry.find('=') != std::string::npos) environment.push_back(entry);
  }
  std::vector<char*> args, envp;
  for (const auto& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const auto& e : environment)
    envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  pid_ = ::fork();
  if (pid_ == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    // Clears close-on-exec in the child's copy of the descriptor alone.
    if (keepFd >= 0) ::fcntl(keepFd, F_SETFD, 0);
    if (!directory.empty() && ::chdir(directory.c_str()) != 0) ::_exit(127);
    ::execve(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  outFd_ = out[0];
  errFd_ = err[0];
}

Child::~Child() {
  // An unreaped child is killed and then waited for, so that no zombie remains.
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int st;
    ::waitpid(pid_, &st, 0);
  }
  if (outFd_ >= 0) ::close(outFd_);
  if (errFd_ >= 0) ::close(errFd_);
}

bool Child::pump(double seconds) {
  pollfd fds[2] = {{outFd_, POLLIN, 0}, {errFd_, POLLIN, 0}};
  if (outFd_ < 0 && errFd_ < 0) return false;
  const int ready = ::poll(fds, 2, static_cast<int>(seconds * 1000));
  // A timeout is not the end of output, so callers keep going. A closed descriptor is -1, which
  // poll ignores.
  if (ready <= 0) return true;
  char buffer[4096];
  int* fd[2] = {&outFd_, &errFd_};
  std::string* text[2] = {&out_, &err_};
  for (int i = 0; i < 2; ++i) {
    if (*fd[i] < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
    const ssize_t n = ::read(*fd[i], buffer, sizeof buffer);
    if (n > 0) {
      text[i]->append(buffer, static_cast<std::size_t>(n));
    } else {
      ::close(*fd[i]);
      *fd[i] = -1;
    }
  }
  return true;
}

bool Child::waitForOutput(const std::string& text, double seconds, std::size_t from) {
  const double end = now() + seconds;
  for (;;) {
    // Searching before checking the limit finds text that is already buffered, even with zero
    // seconds.
    if (out_.find(text, std::min(from, out_.size())) != std::string::npos) return true;
    const double left = end - now();
    if (left <= 0 || outFd_ < 0) return false;
    if (!pump(std::min(left, 0.05))) return false;
  }
}

std::optional<int> Child::wait(double seconds) {
  if (status_) return status_;
  if (pid_ <= 0) return std::nullopt;
  const double end = now() + seconds;
  for (;;) {
    int st = 0;
    const pid_t done = ::waitpid(pid_, &st, WNOHANG);
    if (done == pid_) {
      // Collect what is left in the pipes.
      while ((outFd_ >= 0 || errFd_ >= 0) && pump(0.2)) {
      }
      // Exit code 2 gives 2; death by SIGKILL (9) gives 137.
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      return status_;
    }
    const double left = end - now();
    if (left <= 0) return std::nullopt;
    // Reading while waiting keeps a talkative child from blocking on a full pipe.
    pump(std::min(left, 0.02));
  }
}

void Child::signal(int number) {
  // After reaping, the pid may belong to another process.
  if (pid_ > 0 && !status_) ::kill(pid_, number);
}

Finished run(const std::vector<std::string>& argv, const std::vector<std::string>& env,
             double seconds, const std::string& directory) {
  Child child(argv, env, -1, directory);
  Finished result;
  // At the time limit the status is empty, the output is partial, and Child's destructor kills the
  // program on return.
  result.status = child.wait(seconds);
  result.out = child.out();
  result.err = child.err();
  return result;
}

}  // namespace sample_test
