/*
 * Turns a block of 32-bit pixels into a complete PNG held in memory, in a single pass over the
 * rows. Each row is unpacked into a scanline buffer, summed for the zlib trailer, and matched
 * greedily against the pixel before and the scanline above. Literals and matches become ready-made
 * codes from a shared table, which a bit writer packs into the zlib stream. The order is fixed:
 * zlib header, block header, rows, end symbol, flush, checksum; only then is the stream wrapped in
 * chunks with their CRCs.
 */
#include "platform/graphics/PngEncoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace plat::cg {

namespace {

constexpr std::array<std::uint32_t, 256> makeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = makeCrcTable();

// The inversion on entry undoes the one on exit, so passing an earlier result as crc continues it
// over more data; 0 starts afresh.
std::uint32_t crc32(std::uint32_t crc, const std::uint8_t* data, std::size_t size) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i)
    crc = kCrcTable[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
  return ~crc;
}

// Both sums are below 65521 between updates, so each fits its 16-bit half of value(), and
// splitting the data over several calls does not change the result.
class Adler32 {
 public:
  void update(const std::uint8_t* data, std::size_t size) {
    // 5552 bytes is the most that cannot overflow 32 bits before the reduction.
    while (size > 0) {
      const std::size_t n = std::min<std::size_t>(size, 5552);
      for (std::size_t i = 0; i < n; ++i) {
        a_ += data[i];
        b_ += a_;
      }
      a_ %= 65521;
      b_ %= 65521;
      data += n;
      size -= n;
    }
  }
  std::uint32_t value() const { return (b_ << 16) | a_; }

 private:
  std::uint32_t a_ = 1;
  std::uint32_t b_ = 0;
};

// Huffman codes go out highest bit first while BitWriter fills from the lowest, so codes are
// turned round beforehand: the 7-bit code 0001010 becomes 0101000.
std::uint32_t reverseBits(std::uint32_t code, int length) {
  std::uint32_t out = 0;
  for (int i = 0; i < length; ++i) {
    out = (out << 1) | (code & 1);
    code >>= 1;
  }
  return out;
}

// A code as it goes into the stream: the bits in stream order and their count.
struct Code {
  std::uint32_t bits = 0;
  int length = 0;
};

// The fixed Huffman code of a literal/length symbol, bit-reversed for the LSB-first stream.
Code fixedSymbol(int symbol) {
  if (symbol < 144) return {reverseBits(0x30 + symbol, 8), 8};
  if (symbol < 256) return {reverseBits(0x190 + symbol - 144, 9), 9};
  if (symbol < 280) return {reverseBits(symbol - 256, 7), 7};
  return {reverseBits(0xc0 + symbol - 280, 8), 8};
}

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr int kMaxMatch = 258;
constexpr int kMinMatch = 3;
constexpr int kWindow = 32768;

// Entries of length below kMinMatch stay empty codes of zero bits: putting one would write
// nothing, so callers must send literals instead.
struct Tables {
  std::array<Code, 256> literal;
  Code end;
  // Index: match length; code and extra bits joined.
  std::array<Code, kMaxMatch + 1> length;

  Tables() {
    for (int i = 0; i < 256; ++i)
      literal[static_cast<std::size_t>(i)] = fixedSymbol(i);
    end = fixedSymbol(256);
    for (int i = 0; i < 29; ++i) {
      const int span = i == 28 ? 1 : 1 << kLengthExtra[static_cast<std::size_t>(i)];
      for (int extra = 0; extra < span; ++extra) {
        const int len = kLengthBase[static_cast<std::size_t>(i)] + extra;
        // 258 has a code of its own; the code below it would reach it only with its top extra.
        if (len > kMaxMatch || (len == kMaxMatch && i != 28)) continue;
        const Code symbol = fixedSymbol(257 + i);
        // The extra bits sit above the symbol so that they follow it in the stream, and are not
        // reversed. Length 14 is base 13 (i = 9) plus extra 1: symbol 266 gives 40 in 7 bits, and
        // 40 | 1 << 7 makes 168 in 8 bits.
        length[static_cast<std::size_t>(len)] = {
            symbol.bits | (static_cast<std::uint32_t>(extra) << symbol.length),
            symbol.length + kLengthExtra[static_cast<std::size_t>(i)]};
      }
    }
  }

  // Distances use 5-bit fixed codes.
  static Code distance(int d) {
    // Finds the last base not above d; d must be at least 1, the first base, for the scan to stop
    // inside the table. For d = 301 it stops at i = 16 (base 257), with 7 extra bits holding 44,
    // 12 bits in all.
    int i = 29;
    while (kDistanceBase[static_cast<std::size_t>(i)] > d)
      --i;
    const int extraBits = i < 4 ? 0 : i / 2 - 1;
    const auto extra = static_cast<std::uint32_t>(d - kDistanceBase[static_cast<std::size_t>(i)]);
    return {reverseBits(static_cast<std::uint32_t>(i), 5) | (extra << 5), 5 + extraBits};
  }
};

const Tables& tables() {
  static const Tables t;
  return t;
}

// Fewer than 32 bits are pending between puts, so a code of up to 32 bits always fits the 64-bit
// accumulator. Bits above a code's length must be zero, or they would corrupt the next code.
class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}
  void put(Code code) {
    acc_ |= static_cast<std::uint64_t>(code.bits) << count_;
    count_ += code.length;
    if (count_ >= 32) {
      const auto word = static_cast<std::uint32_t>(acc_);
      const std::uint8_t bytes[4] = {
          static_cast<std::uint8_t>(word), static_cast<std::uint8_t>(word >> 8),
          static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 24)};
      out_.insert(out_.end(), bytes, bytes + 4);
      acc_ >>= 32;
      count_ -= 32;
    }
  }
  // Pads the last byte with zero bits, so whole bytes can be appended after it. count_ can end
  // below zero (3 goes to -5), hence the reset.
  void flush() {
    while (count_ > 0) {
      out_.push_back(static_cast<std::uint8_t>(acc_));
      acc_ >>= 8;
      count_ -= 8;
    }
    acc_ = 0;
    count_ = 0;
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t acc_ = 0;
  int count_ = 0;
};

// How many bytes from a equal those from b, up to max.
int matchLength(const std::uint8_t* a, const std::uint8_t* b, int max) {
  int n = 0;
  while (n + 8 <= max) {
    std::uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    // With little-endian loads the lowest differing bit lies in the first differing byte: 17
    // trailing zeros mean 2 more equal bytes.
    if (x != y) return n + std::countr_zero(x ^ y) / 8;
    n += 8;
  }
  while (n < max && a[n] == b[n])
    ++n;
  return n;
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t v) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(v >> 24),
                                 static_cast<std::uint8_t>(v >> 16),
                                 static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
  out.insert(out.end(), bytes, bytes + 4);
}

// The CRC covers the type and the data but not the length, so start is taken after the length is
// written. data must not point into out, which may reallocate.
void putChunk(std::vector<std::uint8_t>& out, const char type[4], const std::uint8_t* data,
              std::size_t size) {
  putBigEndian(out, static_cast<std::uint32_t>(size));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + size);
  putBigEndian(out, crc32(0, out.data() + start, size + 4));
}

// Rounds to nearest; a must not be 0. For c = 64 and a = 128 this gives (16320 + 64) / 128 = 128.
// The cap handles a colour greater than its alpha.
std::uint32_t unpremultipliedChannel(std::uint32_t c, std::uint32_t a) {
  return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a);
}

}  // namespace

std::vector<std::uint8_t> encodePng(const std::uint8_t* pixels, int width, int height, int stride) {
  if (!pixels || width <= 0 || height <= 0 || stride < width * 4) return {};
  auto row = [&](int y) {
    return reinterpret_cast<const std::uint32_t*>(pixels + static_cast<std::size_t>(y) * stride);
  };
  bool opaque = true;
  for (int y = 0; y < height && opaque; ++y) {
    const std::uint32_t* r = row(y);
    for (int x = 0; x < width; ++x) {
      if ((r[x] >> 24) != 0xff) {
        opaque = false;
        break;
      }
    }
  }
  const int bpp = opaque ? 3 : 4;
  // A scanline: the filter byte (0, none), then the pixels.
  const int lineBytes = 1 + width * bpp;
  // The row above lies lineBytes back, and deflate reaches no further than the window. An opaque
  // row of 10922 pixels (32767 bytes) can still match; one of 10923 cannot.
  const bool rowMatches = lineBytes <= kWindow;

  const Tables& t = tables();
  const Code pixelDistance = Tables::distance(bpp);
  const Code rowDistance = rowMatches ? Tables::distance(lineBytes) : Code{};

  std::vector<std::uint8_t> idat = {0x78, 0x01};  // zlib: deflate, 32K window, fastest
  BitWriter bits(idat);
  bits.put({0b011, 3});  // the final block, fixed codes
  Adler32 adler;
  std::vector<std::uint8_t> lines(2 * static_cast<std::size_t>(lineBytes));
  std::uint8_t* cur = lines.data();
  std::uint8_t* prev = lines.data() + lineBytes;
  for (int y = 0; y < height; ++y) {
    const std::uint32_t* r = row(y);
    cur[0] = 0;
    std::uint8_t* d = cur + 1;
    if (opaque) {
      for (int x = 0; x < width; ++x, d += 3) {
        d[0] = static_cast<std::uint8_t>(r[x] >> 16);
        d[1] = static_cast<std::uint8_t>(r[x] >> 8);
        d[2] = static_cast<std::uint8_t>(r[x]);
      }
    } else {
      for (int x = 0; x < width; ++x, d += 4) {
        const std::uint32_t p = r[x];
        const std::uint32_t a = p >> 24;
        std::uint32_t red = (p >> 16) & 0xff, green = (p >> 8) & 0xff, blue = p & 0xff;
        // Avoids a division by zero, and makes all fully transparent pixels identical, so they
        // match each other.
        if (a == 0) {
          red = green = blue = 0;
        } else if (a != 0xff) {
          red = unpremultipliedChannel(red, a);
          green = unpremultipliedChannel(green, a);
          blue = unpremultipliedChannel(blue, a);
        }
        d[0] = static_cast<std::uint8_t>(red);
        d[1] = static_cast<std::uint8_t>(green);
        d[2] = static_cast<std::uint8_t>(blue);
        d[3] = static_cast<std::uint8_t>(a);
      }
    }
    // The zlib checksum is over the uncompressed bytes, filter byte included.
    adler.update(cur, static_cast<std::size_t>(lineBytes));
    const bool above = rowMatches && y > 0;
    for (int j = 0; j < lineBytes;) {
      const int max = std::min(kMaxMatch, lineBytes - j);
      const int up = above ? matchLength(cur + j, prev + j, max) : 0;
      // The two ranges may overlap, since deflate copies byte by byte and so repeats a run. A
      // first row of 100 opaque white pixels (301 bytes) becomes 4 literals and matches of 258 and
      // 39.
      const int left = j >= bpp ? matchLength(cur + j, cur + j - bpp, max) : 0;
      const int best = std::max(up, left);
      if (best < kMinMatch) {
        bits.put(t.literal[cur[j]]);
        ++j;
        continue;
      }
      bits.put(t.length[static_cast<std::size_t>(best)]);
      // up can only win here with at least kMinMatch bytes, which needs rowMatches, so the empty
      // rowDistance is never written.
      bits.put(up >= left ? rowDistance : pixelDistance);
      j += best;
    }
    // Keeps this scanline as the next one's row above; the old one is overwritten.
    std::swap(cur, prev);
  }
  bits.put(t.end);
  bits.flush();
  putBigEndian(idat, adler.value());

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The signature (8), IHDR (25), IDAT framing (12) and IEND (12) add 57 bytes, so with a single
  // IDAT chunk out does not grow again.
  out.reserve(idat.size() + 64);
  std::vector<std::uint8_t> header;
  putBigEndian(header, static_cast<std::uint32_t>(width));
  putBigEndian(header, static_cast<std::uint32_t>(height));
  // 8 bits a channel, colour type 2 (RGB) or 6 (RGBA), deflate, no filtering method, no interlace.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(opaque ? 2 : 6), 0, 0, 0});
  putChunk(out, "IHDR", header.data(), header.size());
  // A chunk's length field holds at most 2^31 - 1.
  constexpr std::size_t kMaxChunk = std::size_t{1} << 30;
  for (std::size_t at = 0; at < idat.size(); at += kMaxChunk)
    putChunk(out, "IDAT", idat.data() + at, std::min(kMaxChunk, idat.size() - at));
  putChunk(out, "IEND", nullptr, 0);
  return out;
}

}  // namespace plat::cg
