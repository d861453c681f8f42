/*
 * Each function opens its own connection to the named X display, makes one request about a window
 * given by its id, and closes the connection before returning.
 */
#include "XClient.h"

// clang-format off
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
// clang-format on

namespace sample_test {

bool requestWindowClose(const std::string& display, unsigned long window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d, "WM_PROTOCOLS", False);
  // Format 32 makes Xlib read the payload from data.l, the array filled in below.
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(d, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d, window, False, NoEventMask, &event);
  XSync(d, False);
  XCloseDisplay(d);
  return true;
}

long windowPixel(const std::string& display, unsigned long window, int x, int y) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return -1;
  long pixel = -1;
  if (XImage* image = XGetImage(d, window, x, y, 1, 1, AllPlanes, ZPixmap)) {
    // Keeping the low 24 bits holds a pixel within 0 to 0xffffff, so it cannot be mistaken for -1.
    pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xffffff);
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return pixel;
}

}  // namespace sample_test
