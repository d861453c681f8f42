#pragma once

#include <string_view>

namespace Ploventa {

// The text of ChartPage.xaml, built into the program when it is compiled.
std::string_view ChartPageXaml();

}  // namespace Ploventa
