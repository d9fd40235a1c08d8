// The binary form file format ("TPF0"): reading it into a TFormObject tree and
// writing a tree back, byte for byte as the classic streaming system does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framework/FormData.h"

namespace vitrel {

// True when the bytes start with the "TPF0" signature.
bool IsBinaryForm(const uint8_t* data, size_t size);

// Reads a whole binary form; anything after its end is an error. Raises
// EReadError naming what is wrong and its byte offset.
TFormObject ReadBinaryForm(const uint8_t* data, size_t size);
// Reads the form at the start of the bytes and leaves what follows it alone:
// consumed receives the number of bytes the form took.
TFormObject ReadBinaryForm(const uint8_t* data, size_t size, size_t& consumed);

// Writes the tree with the value types it holds. Raises EWriteError for a tree
// the format cannot hold (a name longer than 255 bytes, an empty property
// name, an integer outside its type, nesting beyond the readers' limits...).
std::vector<uint8_t> WriteBinaryForm(const TFormObject& root);

// An x87 80-bit extended value as it is stored: little-endian, 64-bit
// mantissa with an explicit integer bit, 15-bit biased exponent, sign.
using TExtended80 = std::array<uint8_t, 10>;

// Exact where long double is the x87 format (every encoding survives the
// round trip); elsewhere the portable conversions below.
long double ExtendedToLongDouble(const TExtended80& bytes);
TExtended80 LongDoubleToExtended(long double value);

// Arithmetic conversions for any long double format. They agree with the
// exact ones on every canonical x87 value; non-canonical encodings (unnormals,
// pseudo-denormals) read as the number their bits denote, pseudo-infinities
// and pseudo-NaNs as NaN. Values beyond the 80-bit range become infinities,
// extra precision is rounded to nearest.
long double ExtendedToLongDoublePortable(const TExtended80& bytes);
TExtended80 LongDoubleToExtendedPortable(long double value);

}  // namespace vitrel
