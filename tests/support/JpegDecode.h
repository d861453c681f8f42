#pragma once

// Decodes a JPEG for tests that probe the colours an encoder wrote (the platform only encodes).

// jpeglib.h needs size_t and FILE declared before it.
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <optional>
#include <vector>

#include "tests/support/PixelProbes.h"

namespace test_support {

struct DecodedJpeg {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // rows of R, G, B

  Rgb at(int x, int y) const {
    const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * width + x) * 3;
    return {p[0], p[1], p[2]};
  }
  // How many pixels pass the test.
  template <class Test>
  int count(Test test) const {
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (test(at(x, y))) ++n;
    return n;
  }
};

namespace detail {
struct JpegDecodeError {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};
inline void jpegDecodeFail(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<JpegDecodeError*>(cinfo->err)->jump, 1);
}
}  // namespace detail

// Nothing for bytes that are no JPEG.
inline std::optional<DecodedJpeg> decodeJpeg(const std::vector<std::uint8_t>& bytes) {
  jpeg_decompress_struct cinfo;
  detail::JpegDecodeError err;
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = detail::jpegDecodeFail;
  DecodedJpeg* out = new DecodedJpeg;  // plain pointer: nothing with a destructor across longjmp
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    delete out;
    return std::nullopt;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  out->width = static_cast<int>(cinfo.output_width);
  out->height = static_cast<int>(cinfo.output_height);
  out->rgb.resize(static_cast<std::size_t>(out->width) * out->height * 3);
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row =
        out->rgb.data() + static_cast<std::size_t>(cinfo.output_scanline) * out->width * 3;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  std::optional<DecodedJpeg> result(std::move(*out));
  delete out;
  return result;
}

}  // namespace test_support
