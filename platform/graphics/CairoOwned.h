#pragma once

#include <cairo.h>

#include <memory>

namespace plat::cg {

// Owns a handle of a C library (Cairo, Pango, fontconfig) and releases it with the library's own
// function when it goes out of scope, so that no early return leaks one and nothing is released
// twice.
template <auto Release>
struct Releaser {
  template <class T>
  void operator()(T* handle) const noexcept {
    if (handle) Release(handle);
  }
};
template <class T, auto Release>
using Owned = std::unique_ptr<T, Releaser<Release>>;

using CairoPtr = Owned<cairo_t, cairo_destroy>;
using CairoSurfacePtr = Owned<cairo_surface_t, cairo_surface_destroy>;
using CairoPatternPtr = Owned<cairo_pattern_t, cairo_pattern_destroy>;
using CairoFontOptionsPtr = Owned<cairo_font_options_t, cairo_font_options_destroy>;

}  // namespace plat::cg
