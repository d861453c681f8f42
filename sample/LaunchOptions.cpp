/*
 * Turns the command line into a LaunchOptions in one pass from left to right. The first argument
 * that is wrong ends the pass with a reason; otherwise a later --png replaces an earlier one.
 */
#include "sample/LaunchOptions.h"

#include <string_view>

namespace Ploventa::iOS {

const char* LaunchOptions::Usage() {
  return "usage: ploventa [--headless] [--png PATH] [--trace] [--help]\n"
         "  Shows the sample's chart page in a window on $DISPLAY until it is closed.\n"
         "  --headless   draw without a window (the default when DISPLAY is not set): wait for\n"
         "               the first frame, write it as a PNG and print the file's path\n"
         "  --png PATH   where a headless run writes the PNG (default "
         "build/sample/chart-page.png)\n"
         "  --trace      print the input and window events, the column centres and selections\n"
         "  --help       print this and exit\n";
}

std::optional<LaunchOptions> LaunchOptions::Parse(int argc, char** argv, std::string& error) {
  LaunchOptions options;
  for (int i = 1; i < argc; ++i) {
    // A null entry reads as an empty argument, which matches no option and ends as unknown.
    const std::string_view arg = argv[i] ? argv[i] : "";
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--png" || arg.starts_with("--png=")) {
      std::string_view value;
      if (arg == "--png") {
        if (i + 1 >= argc || !argv[i + 1]) {
          error = "--png needs a path";
          return std::nullopt;
        }
        // Steps past the path, so the loop does not read it as an option. The word is taken as it
        // is: "--png --trace" names a file "--trace".
        value = argv[++i];
      } else {
        // Drops the six characters of "--png=", so "--png=a.png" leaves "a.png" and "--png="
        // leaves nothing.
        value = arg.substr(6);
      }
      if (value.empty()) {
        error = "--png needs a path";
        return std::nullopt;
      }
      options.png = std::string(value);
      options.pngGiven = true;
    } else {
      error = "unknown argument '" + std::string(arg) + "'";
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace Ploventa::iOS
