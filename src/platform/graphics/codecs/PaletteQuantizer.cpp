/*
 * Reduces the opaque colours of an image to a palette in two passes over the pixels. The first
 * counts them in a histogram, which becomes a sorted colour table; that table is either copied
 * into the palette or partitioned by MedianCut. Boxes are index ranges into this one table, which
 * MedianCut reorders in place, so they are valid only with the table as it leaves it. The second
 * pass turns pixels into indices.
 */
#include "platform/graphics/codecs/PaletteQuantizer.h"

#include <algorithm>
#include <cstddef>
#include <unordered_map>

namespace vitrel {
namespace {

struct TColorCount {
  uint32_t Rgb;
  uint32_t Count;
};

int Channel(uint32_t rgb, int c) {
  return int((rgb >> (16 - 8 * c)) & 0xFF);
}

struct TBox {
  size_t Begin = 0, End = 0;  // range of the colour table
  int Channel = 0;            // the channel with the largest spread
  double Error = 0;           // squared distance of its pixels to their mean
};

TBox MakeBox(const std::vector<TColorCount>& colors, size_t begin, size_t end) {
  TBox box{begin, end};
  double n = 0, sum[3] = {0, 0, 0}, squares[3] = {0, 0, 0};
  for (size_t i = begin; i < end; ++i) {
    const double w = colors[i].Count;
    n += w;
    for (int c = 0; c < 3; ++c) {
      const double v = Channel(colors[i].Rgb, c);
      sum[c] += w * v;
      squares[c] += w * v * v;
    }
  }
  double spread[3];
  // Weighted sum of squared distances to the mean, without a second loop. Values 10 and 20 with
  // counts 1 and 3 give 1300 - 70 * 70 / 4 = 75. The range must not be empty, or n is 0.
  for (int c = 0; c < 3; ++c) spread[c] = squares[c] - sum[c] * sum[c] / n;
  for (int c = 1; c < 3; ++c)
    if (spread[c] > spread[box.Channel]) box.Channel = c;
  box.Error = spread[0] + spread[1] + spread[2];
  return box;
}

// Splits boxes until there are `entries` of them or none can be split. The
// box chosen is the one whose pixels lie farthest from its mean in all, cut
// across its widest channel where half of its pixels lie on either side.
std::vector<TBox> MedianCut(std::vector<TColorCount>& colors, size_t entries) {
  std::vector<TBox> boxes{MakeBox(colors, 0, colors.size())};
  while (boxes.size() < entries) {
    size_t pick = boxes.size();
    double bestError = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      // A box with one colour cannot be split. The strict comparison leaves ties to the earlier
      // box.
      if (boxes[b].End - boxes[b].Begin < 2 || boxes[b].Error <= bestError) continue;
      bestError = boxes[b].Error;
      pick = b;
    }
    if (pick == boxes.size()) break;
    // A copy, because boxes[pick] is overwritten below while box.End is still needed.
    const TBox box = boxes[pick];
    const int channel = box.Channel;
    // Only this box's range is reordered, so the other boxes stay valid. Comparing the whole
    // colour on ties makes the order unique.
    std::sort(colors.begin() + std::ptrdiff_t(box.Begin), colors.begin() + std::ptrdiff_t(box.End),
              [channel](const TColorCount& a, const TColorCount& b) {
                const int ca = Channel(a.Rgb, channel), cb = Channel(b.Rgb, channel);
                return ca != cb ? ca < cb : a.Rgb < b.Rgb;
              });
    // Split where half of the box's pixels lie below, keeping both halves non-empty.
    uint64_t weight = 0, seen = 0;
    for (size_t i = box.Begin; i < box.End; ++i) weight += colors[i].Count;
    size_t split = box.Begin + 1;
    // Stops before the last colour so that the right half keeps one. Counts 1, 5, 2 split after
    // the second (6 * 2 >= 8); counts 1, 1, 8 also do, because the loop ends there.
    for (size_t i = box.Begin; i + 1 < box.End; ++i) {
      seen += colors[i].Count;
      split = i + 1;
      if (seen * 2 >= weight) break;
    }
    boxes[pick] = MakeBox(colors, box.Begin, split);
    boxes.push_back(MakeBox(colors, split, box.End));
  }
  return boxes;
}

uint32_t MeanColor(const std::vector<TColorCount>& colors, const TBox& box) {
  uint64_t sum[3] = {0, 0, 0}, n = 0;
  for (size_t i = box.Begin; i < box.End; ++i) {
    for (int c = 0; c < 3; ++c) sum[c] += uint64_t(Channel(colors[i].Rgb, c)) * colors[i].Count;
    n += colors[i].Count;
  }
  uint32_t rgb = 0;
  // Adding n / 2 rounds to nearest: (70 + 2) / 4 gives 18 for a mean of 17.5.
  for (int c = 0; c < 3; ++c) rgb = (rgb << 8) | uint32_t((sum[c] + n / 2) / n);
  return rgb;
}

uint32_t RgbOf(const uint8_t* p) {
  return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

}  // namespace

TQuantizedImage QuantizePalette(const uint8_t* bgra, int32_t width, int32_t height, int32_t stride,
                                int32_t maxEntries) {
  TQuantizedImage result;
  maxEntries = std::clamp(maxEntries, 2, 256);
  std::unordered_map<uint32_t, uint32_t> histogram;
  bool transparent = false;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = bgra + std::ptrdiff_t(y) * stride;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = row + 4 * x;
      if (p[3] < 128)
        transparent = true;
      else
        ++histogram[RgbOf(p)];
    }
  }

  std::vector<TColorCount> colors;
  colors.reserve(histogram.size());
  for (const auto& [rgb, count] : histogram) colors.push_back({rgb, count});
  // Hash map order is unspecified; sorting makes the result independent of it.
  std::sort(colors.begin(), colors.end(),
            [](const TColorCount& a, const TColorCount& b) { return a.Rgb < b.Rgb; });

  // The transparent entry takes one slot, so its index is at most 255 and fits a byte. The lower
  // clamp of 2 leaves at least one slot for opaque colours.
  const size_t capacity = size_t(maxEntries - (transparent ? 1 : 0));
  std::unordered_map<uint32_t, uint8_t> indexOf;
  indexOf.reserve(colors.size());
  if (colors.size() <= capacity) {
    for (size_t i = 0; i < colors.size(); ++i) {
      result.Palette.push_back(colors[i].Rgb);
      indexOf[colors[i].Rgb] = uint8_t(i);
    }
  } else {
    const std::vector<TBox> boxes = MedianCut(colors, capacity);
    for (size_t b = 0; b < boxes.size(); ++b) {
      result.Palette.push_back(MeanColor(colors, boxes[b]));
      for (size_t i = boxes[b].Begin; i < boxes[b].End; ++i) indexOf[colors[i].Rgb] = uint8_t(b);
    }
  }
  if (transparent) result.TransparentIndex = int32_t(result.Palette.size());

  result.Indices.resize(size_t(width) * size_t(height));
  uint8_t* dest = result.Indices.data();
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = bgra + std::ptrdiff_t(y) * stride;
    for (int32_t x = 0; x < width; ++x, ++dest) {
      // The alpha test must match the counting pass: operator[] would quietly give index 0 to a
      // colour that was never counted.
      const uint8_t* p = row + 4 * x;
      *dest = p[3] < 128 ? uint8_t(result.TransparentIndex) : indexOf[RgbOf(p)];
    }
  }
  return result;
}

}  // namespace vitrel
