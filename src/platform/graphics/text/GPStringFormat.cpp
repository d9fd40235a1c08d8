/*
 * Holds layout settings for the text renderer and checks just the alignments: a value other than
 * near, center or far leaves the previous alignment in place and is recorded in FStatus. Flags and
 * language are stored as given.
 */
#include "platform/graphics/text/GPStringFormat.h"

namespace vitrel {

namespace {

bool ValidAlignment(StringAlignment a) {
  return a == StringAlignmentNear || a == StringAlignmentCenter || a == StringAlignmentFar;
}

}  // namespace

TGPStringFormat::TGPStringFormat(int32_t formatFlags, uint16_t language)
    : FFlags(formatFlags), FLanguage(language) {}

Status TGPStringFormat::SetAlignment(StringAlignment align) {
  if (!ValidAlignment(align)) return FStatus = InvalidParameter;
  FAlignment = align;
  return Ok;
}

Status TGPStringFormat::SetLineAlignment(StringAlignment align) {
  if (!ValidAlignment(align)) return FStatus = InvalidParameter;
  FLineAlignment = align;
  return Ok;
}

Status TGPStringFormat::SetFormatFlags(int32_t flags) {
  FFlags = flags;
  return Ok;
}

}  // namespace vitrel
