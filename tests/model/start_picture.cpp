// A deliberately small DIB reader: the model needs the start picture's
// colours, not a general image library, and every size it uses is checked
// against the bytes it has read.
#include "tests/model/start_picture.h"

#include <string>

#include "tests/support/whole_file.h"

namespace zoom_model {
namespace {

// Decodes an uncompressed bitmap into top-down RGB pixels, then paints a scaled part of it onto
// the square canvas of palette indices that a model starts from. ReadDib must succeed first, since
// FirstCanvas takes its pixels and size as given. PlacementValue turns thousandths of the side
// into the position and size of the painted area. The little-endian readers do no bounds checks,
// so ReadDib compares the file size with 54 before it reads the header.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
         (uint32_t{b[at + 3]} << 24);
}
unsigned Le16(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | (unsigned{b[at + 1]} << 8);
}

}  // namespace

bool ReadDib(const std::string& path, RgbPicture& picture) {
  const std::string bytes = ReadWholeFile(path);
  std::vector<uint8_t> b(bytes.begin(), bytes.end());
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M' || Le32(b, 14) != 40) return false;
  const uint64_t bits_offset = Le32(b, 10);
  const auto width = static_cast<int32_t>(Le32(b, 18));
  const auto raw_height = static_cast<int32_t>(Le32(b, 22));
  const unsigned bpp = Le16(b, 28);
  // INT32_MIN is refused because its negation below would overflow.
  if (Le32(b, 30) != 0 || width <= 0 || raw_height == 0 || raw_height == INT32_MIN) return false;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
  const bool top_down = raw_height < 0;
  const int height = top_down ? -raw_height : raw_height;
  // Rows are padded to four bytes: 61 pixels at 24 bits need 183 bytes and take 184.
  const uint64_t stride = (uint64_t{static_cast<uint32_t>(width)} * bpp + 31) / 32 * 4;
  // Even the largest width, height and offset fit in 64 bits here, so the sum cannot wrap past the
  // check.
  if (bits_offset + stride * static_cast<uint64_t>(height) > b.size()) return false;

  std::vector<Rgb> table;
  if (bpp <= 8) {
    uint32_t count = Le32(b, 46);
    // A zero or oversized count means the full table for the depth.
    if (count == 0 || count > (1u << bpp)) count = 1u << bpp;
    if (54 + uint64_t{count} * 4 > b.size()) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const size_t at = 54 + size_t{i} * 4;
      table.push_back({b[at + 2], b[at + 1], b[at]});
    }
  }
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * height, Rgb{});
  for (int row = 0; row < height; ++row) {
    const size_t line = bits_offset + stride * static_cast<size_t>(top_down ? row : height - 1 - row);
    for (int x = 0; x < width; ++x) {
      Rgb colour;
      if (bpp <= 8) {
        const size_t bit = static_cast<size_t>(x) * bpp;
        const unsigned byte = b[line + bit / 8];
        // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by
        // 0.
        const unsigned index = (byte >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        // A table may be shorter than the depth allows. Failing here leaves the picture partly
        // filled.
        if (index >= table.size()) return false;
        colour = table[index];
      } else {
        const size_t at = line + static_cast<size_t>(x) * (bpp / 8);
        colour = {b[at + 2], b[at + 1], b[at]};
      }
      picture.pixels[static_cast<size_t>(row) * width + x] = colour;
    }
  }
  return true;
}

int PlacementValue(int side, int parts) {
  const long product = long{side} * parts;
  long whole = product / 1000;
  const long rest = product % 1000;
  // Ties go to the even number: side 50 with 330 parts gives 16.5 and stays 16, side 5 with 300
  // gives 1.5 and becomes 2.
  if (rest > 500 || (rest == 500 && whole % 2 == 1)) ++whole;
  return static_cast<int>(whole);
}

std::vector<uint8_t> FirstCanvas(int side, const RgbPicture& picture) {
  std::vector<uint8_t> canvas(static_cast<size_t>(side) * side, 5);
  for (int i = 0; i < side; ++i) {
    canvas[static_cast<size_t>(i)] = 0;
    canvas[static_cast<size_t>(side - 1) * side + i] = 0;
    canvas[static_cast<size_t>(i) * side] = 0;
    canvas[static_cast<size_t>(i) * side + side - 1] = 0;
  }
  const int x = PlacementValue(side, 330), y = PlacementValue(side, 300);
  const int w = PlacementValue(side, 450), h = PlacementValue(side, 400);
  constexpr int kSourceWidth = 450, kSourceHeight = 400;
  for (int dy = 0; dy < h; ++dy) {
    for (int dx = 0; dx < w; ++dx) {
      const int cx = x + dx, cy = y + dy;
      if (cx < 0 || cy < 0 || cx >= side || cy >= side) continue;
      // Truncation picks the source pixel: at side 400, w is 180, so dx = 1 reads column 2 and dx
      // = 179 column 447.
      const int sx = dx * kSourceWidth / w, sy = dy * kSourceHeight / h;
      // A source pixel beyond a smaller picture is left to the device; the
      // shipped picture is larger, and the model refuses to guess.
      if (sx >= picture.width || sy >= picture.height) continue;
      canvas[static_cast<size_t>(cy) * side + cx] =
          NearestIndex(picture.pixels[static_cast<size_t>(sy) * picture.width + sx]);
    }
  }
  return canvas;
}

}  // namespace zoom_model
