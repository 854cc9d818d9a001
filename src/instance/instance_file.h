// The instance file: where a running first instance can be reached (port, token,
// process id), read by later starts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/path.h"

namespace qn {

struct InstanceRecord {
  std::uint16_t port = 0;
  std::string token;
  std::uint32_t process_id = 0;
};

// LOCALAPPDATA (on Linux the per-user runtime folder) + "Quillnote" + "instance.txt";
// creates the folder for this user only. Nothing when the base is unknown (Windows
// without LOCALAPPDATA) or the folder cannot be made private.
std::optional<Path> instance_file_path();

// "port token pid" with single blanks and no line break.
std::string format_instance_record(const InstanceRecord& record);

// The first three pieces between runs of white space; extra pieces are ignored. Port
// and process id are decimal with at most one leading '+', within 16 and 32 bits.
std::optional<InstanceRecord> parse_instance_record(std::string_view text);

// A new token: 128 bits from the system's random generator in lower-case hex.
std::string instance_token();

}  // namespace qn
