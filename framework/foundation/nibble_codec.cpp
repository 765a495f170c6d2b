// A printable two-characters-per-byte codec: each nibble is written as '0' plus its value.
#include "foundation/foundation_compat.h"

// Writes each of `count` bytes as two characters, then a zero byte.
//   bytes  the input
//   out    room for 2 * count + 1 characters
// The high nibble is taken as a signed quantity, so bytes from 0x80 up give '(' to '/'.
// Returns 2 * count, or 0 without writing when a pointer is null.
SInt32 QVCStringEncode(const UInt8* bytes, char* out, SInt32 count) {
  if (bytes == nullptr || out == nullptr) return 0;
  if (count < 0) count = 0;
  for (SInt32 i = 0; i < count; ++i) {
    int high = static_cast<signed char>(bytes[i]) >> 4;  // arithmetic: -8 … 7
    out[2 * i] = static_cast<char>('0' + high);
    out[2 * i + 1] = static_cast<char>('0' + (bytes[i] & 0x0F));
  }
  out[2 * count] = '\0';
  return 2 * count;
}

// The inverse: each pair of characters becomes ((first - '0') * 16 + (second - '0')) mod 256,
// then a zero byte.
//   characters      the input
//   out             room for characterCount / 2 + 1 bytes
//   characterCount  number of characters; an odd last character is ignored
// Returns the number of bytes, or 0 when a pointer is null.
SInt32 QVCStringDecode(const char* characters, UInt8* out, SInt32 characterCount) {
  if (characters == nullptr || out == nullptr) return 0;
  SInt32 count = characterCount > 0 ? characterCount / 2 : 0;
  for (SInt32 i = 0; i < count; ++i) {
    int high = characters[2 * i] - '0';
    int low = characters[2 * i + 1] - '0';
    out[i] = static_cast<UInt8>((high * 16 + low) & 0xFF);
  }
  out[count] = 0;
  return count;
}
