#pragma once

#include <optional>
#include <string>

namespace Ploventa::iOS {

// What the command line asks of the sample.
struct LaunchOptions {
  static constexpr const char* kDefaultPng = "build/sample/chart-page.png";

  bool headless = false;
  bool help = false;
  bool trace = false;
  // Where a headless run writes its picture; pngGiven tells an explicit --png from the default.
  std::string png = kDefaultPng;
  bool pngGiven = false;

  // Nullopt for a command line that makes no sense, with the reason in `error`.
  static std::optional<LaunchOptions> Parse(int argc, char** argv, std::string& error);
  static const char* Usage();
};

}  // namespace Ploventa::iOS
