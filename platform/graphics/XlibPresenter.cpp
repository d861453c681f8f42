#include "platform/graphics/XlibPresenter.h"

#include <cairo-xlib.h>
#include <cairo.h>

#include <algorithm>

#include "platform/graphics/Image.h"

namespace plat::cg {

XlibPresenter::XlibPresenter(void* display, unsigned long drawable, void* visual, int pixelWidth,
                             int pixelHeight)
    : display_(display), drawable_(drawable), visual_(visual) {
  setSize(pixelWidth, pixelHeight);
}

XlibPresenter::~XlibPresenter() {
  if (!surface_) return;
  // Cairo keeps what it knows of the connection (and of the uploads it made through it) in a
  // device per connection; finishing it lets go of that before the connection closes.
  if (cairo_device_t* device = cairo_surface_get_device(surface_)) cairo_device_finish(device);
  cairo_surface_destroy(surface_);
}

void XlibPresenter::setSize(int pixelWidth, int pixelHeight) {
  width_ = std::max(0, pixelWidth);
  height_ = std::max(0, pixelHeight);
  if (surface_ && width_ > 0 && height_ > 0) {
    cairo_xlib_surface_set_size(surface_, width_, height_);
  }
}

bool XlibPresenter::present(const Image* image, int x, int y, int width, int height) {
  // An X window is at least one pixel a side; a surface is only made for a drawable that has
  // pixels.
  if (!display_ || width_ <= 0 || height_ <= 0) return false;
  if (!surface_) {
    surface_ = cairo_xlib_surface_create(static_cast<Display*>(display_), drawable_,
                                         static_cast<Visual*>(visual_), width_, height_);
  }
  if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return false;
  const int x0 = std::clamp(x, 0, width_), y0 = std::clamp(y, 0, height_);
  const int x1 = std::clamp(x + std::max(0, width), 0, width_);
  const int y1 = std::clamp(y + std::max(0, height), 0, height_);
  if (x1 <= x0 || y1 <= y0) return true;
  cairo_t* cr = cairo_create(surface_);
  cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
  cairo_clip(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (image && !image->isEmpty() && image->surface()) {
    // The window has no alpha: the picture is shown over white, as the snapshot's PNG would be
    // seen on a page.
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, image->surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint(cr);
  }
  const bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
  cairo_destroy(cr);
  cairo_surface_flush(surface_);
  return ok && cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS;
}

}  // namespace plat::cg
