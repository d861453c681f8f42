/*
 * Prints points, sizes and rectangles through overloads in the types' own namespace, where
 * GoogleTest finds them by argument-dependent lookup when an expectation on such a value fails.
 */
#pragma once

#include <ostream>

#include "platform/graphics/Geometry.h"

// Readable failure messages for geometry values.
namespace plat::cg {

inline void PrintTo(const Point& p, std::ostream* os) {
  *os << "(" << p.x << ", " << p.y << ")";
}
inline void PrintTo(const Size& s, std::ostream* os) {
  *os << "(" << s.width << " x " << s.height << ")";
}
inline void PrintTo(const Rect& r, std::ostream* os) {
  *os << "(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height
      << ")";
}

}  // namespace plat::cg
