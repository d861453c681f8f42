#pragma once

#include <string>

namespace sample_test {

// Asks a window to close as a window manager's close button does (WM_DELETE_WINDOW); false when
// the display cannot be opened.
bool requestWindowClose(const std::string& display, unsigned long window);

// The window's pixel as 0xRRGGBB, or -1 when it cannot be read.
long windowPixel(const std::string& display, unsigned long window, int x, int y);

}  // namespace sample_test
