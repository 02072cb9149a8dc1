#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/support/pak/PakInterface.h"

// The layout of a pak archive, shared by the reader and the writer. Every byte of
// the file is stored XORed with kPakScrambleByte. Unscrambled, numbers are
// little-endian:
//   magic (4), version (4, always 0),
//   directory records: flags (1), name length n (1), name (n, backslash folders),
//                      size (4, signed), file time (8, FILETIME),
//   a flags byte with kPakEndOfDirectory set,
//   the entries' data, one after another in directory order.

constexpr uint8_t kPakScrambleByte = 0xA5;
constexpr uint32_t kPakMagic = 0xBAC04AC0;
constexpr uint32_t kPakVersion = 0;
constexpr uint8_t kPakEndOfDirectory = 0x80;
constexpr size_t kPakMaxNameLength = 255;
// Offsets and sizes are signed 32-bit: no archive can be larger.
constexpr uint64_t kPakMaxArchiveSize = 0x7FFFFFFF;

// Reads the directory of the archive held in data. On success records holds the
// entries in directory order, with their start offsets from the beginning of the
// file and no collection. On failure error says what is wrong with the archive.
// Every record is checked against the file: a directory cut off in a record, a
// negative size, sizes that overflow 32 bits or data past the end refuse the archive.
bool ReadPakDirectory(uint8_t const* data, size_t size, std::vector<PakRecord>& records, std::string& error);

// A file time (seconds since 1970 UTC) as a FILETIME.
uint64_t FileTimeFromUnixSeconds(int64_t seconds);
