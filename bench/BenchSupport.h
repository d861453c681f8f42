#pragma once

#include <cstdlib>
#include <fstream>
#include <string>

namespace bench {

// The process' peak resident size in bytes (VmHWM), 0 when unknown.
inline double peakResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) * 1024;
  }
  return 0;
}

}  // namespace bench
