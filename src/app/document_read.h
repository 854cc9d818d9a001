// Reading a file for a new tab, as plain data: the decoded text with its hash, or why
// the file cannot be opened. It touches no App, so the files named on the command
// line can be read on a worker while the window and its OpenGL context open.
#pragma once

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/disk_stamp.h"
#include "platform/os_error.h"
#include "platform/path.h"
#include "textcodec/decode.h"

namespace qn {

enum class ReadOutcome : std::uint8_t { Read, IsFolder, TooLarge, Failed };

struct ReadDocument {
  Path path;  // absolute
  ReadOutcome outcome = ReadOutcome::Failed;
  std::uint64_t size = 0;             // TooLarge: the size the message names
  OsError error;                      // Failed: why
  DecodedText decoded;                // Read: the text, its encoding and line ending
  std::uint64_t hash = 0;             // Read: text_hash of the text
  std::vector<std::uint64_t> blocks;  // Read: block_hashes of the text
  std::uint64_t line_count = 1;       // Read: the text's lines, for the status bar and gutter
  std::optional<DiskStamp> stamp;
};

// Reads and decodes the file at `absolute` (at most MAX_OPEN_SIZE bytes).
ReadDocument read_document(const Path& absolute);

// Reads the files on a thread of its own, in order; the future holds one entry per
// file. `on_text`, when given, sees each text that was read, on that thread, before the
// future is ready.
std::shared_ptr<std::future<std::vector<ReadDocument>>> read_documents_in_background(
    std::vector<Path> files, std::function<void(std::string_view text)> on_text = {});

}  // namespace qn
