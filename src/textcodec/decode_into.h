// Decoders that write into a buffer the caller sizes, so that a file's own read buffer
// can take its decoded text. Each tells the room its output needs and how far ahead of
// the output the input must start when both share one buffer: the output then never
// reaches input that is still to be read, whatever the widest store.
#pragma once

#include <cstddef>

namespace qn {

// Bytes a decoder may store beyond its output.
inline constexpr std::size_t DECODE_SPILL = 64;

struct DecodeRoom {
  std::size_t output = 0;  // the output's length at most, spill included
  std::size_t lead = 0;    // how far the input must start after the output's start
};

DecodeRoom windows1252_decode_room(const unsigned char* p, std::size_t n);
// Returns the length of the output; `out` has `output` bytes of room.
std::size_t decode_windows1252_into(const unsigned char* p, std::size_t n, char* out);

DecodeRoom utf16_decode_room(const unsigned char* p, std::size_t n, bool big_endian);
std::size_t decode_utf16_into(const unsigned char* p, std::size_t n, bool big_endian, char* out);

}  // namespace qn
