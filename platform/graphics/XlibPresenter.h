#pragma once

#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace plat::cg {

class Image;

// Draws images on one X drawable through Cairo's Xlib surface, so that drawing stays with
// Cairo. The X types stay out of this header: the connection and the visual are handed over as
// the opaque pointers X gives, the drawable as its id.
class XlibPresenter {
 public:
  XlibPresenter(void* display, unsigned long drawable, void* visual, int pixelWidth,
                int pixelHeight);
  ~XlibPresenter();
  XlibPresenter(const XlibPresenter&) = delete;
  XlibPresenter& operator=(const XlibPresenter&) = delete;

  // The drawable's new size in pixels (negative counts as 0).
  void setSize(int pixelWidth, int pixelHeight);
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }

  // Paints the image's pixels one to one at the drawable's origin, within the rectangle given
  // in pixels (clipped to the drawable), and white where the image does not reach; then hands
  // the drawing to the server. A null or empty image paints white. False when the surface
  // cannot draw (the connection broke, or the drawable went away).
  bool present(const Image* image, int x, int y, int width, int height);
  bool present(const Image* image) { return present(image, 0, 0, width_, height_); }

 private:
  void* display_;
  unsigned long drawable_;
  void* visual_;
  int width_ = 0;
  int height_ = 0;
  cairo_surface_t* surface_ = nullptr;
};

}  // namespace plat::cg
