#pragma once

namespace Ploventa::iOS {

// The process entry.
class ApplicationMain {
 public:
  ApplicationMain() = default;
  // Reads the options, registers the application delegate and runs the platform's application
  // main with it. 0 when the run ended normally, 2 for a bad command line or bad page markup,
  // 1 for any other failure (the reason on stderr).
  static int Main(int argc, char** argv);
};

}  // namespace Ploventa::iOS
