#pragma once

#include <cstdint>
#include <vector>

namespace plat::cg {

// Encodes premultiplied ARGB pixels (native-endian 32-bit words, `stride` bytes a row) as a PNG:
// RGB when every pixel is opaque, else RGBA with the colour unpremultiplied. Made for snapshots,
// where speed counts more than size: rows are not filtered, and the deflate stream is one block
// of fixed codes whose only matches are a repeat of the pixel before and of the row above, which
// is where a chart's pixels repeat (background, axis lines, fills). A chart picture compresses to
// a few per cent; noise stays about as large as its pixels.
std::vector<std::uint8_t> encodePng(const std::uint8_t* pixels, int width, int height, int stride);

}  // namespace plat::cg
