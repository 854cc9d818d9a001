#include "app/document_read.h"

#include <algorithm>
#include <utility>

#include "app/documents.h"
#include "app/tab.h"
#include "platform/files.h"
#include "platform/memory_advice.h"

namespace qn {

namespace {

// A text decoded in its read buffer may leave much of the buffer unused (UTF-16 text is
// mostly far shorter than its bytes): those pages go back to the system. The capacity
// stays, for the text to grow into.
void release_unused_capacity(std::string& text) {
  constexpr std::size_t WORTH_RELEASING = std::size_t{1} << 20;
  const std::size_t unused = text.capacity() - text.size();
  // The byte after the text is the string's terminating zero, and stays.
  if (unused > WORTH_RELEASING) release_pages(text.data() + text.size() + 1, unused);
}

}  // namespace

ReadDocument read_document(const Path& absolute) {
  ReadDocument doc;
  doc.path = absolute;
  if (auto info = read_file_info(absolute)) {
    if (info->is_directory) {
      doc.outcome = ReadOutcome::IsFolder;
      return doc;
    }
    if (info->stamp.size > MAX_OPEN_SIZE) {
      doc.outcome = ReadOutcome::TooLarge;
      doc.size = info->stamp.size;
      return doc;
    }
  }
  // The limit holds for the bytes read too: a file may grow, and some report no size.
  auto bytes = read_file_bytes(absolute, MAX_OPEN_SIZE, ReadRoom::ToGrow);
  if (!bytes && bytes.error() == file_too_large_error()) {
    doc.outcome = ReadOutcome::TooLarge;
    doc.size = std::max(read_disk_stamp(absolute).value_or(DiskStamp{}).size, MAX_OPEN_SIZE + 1);
    return doc;
  }
  if (!bytes) {
    doc.error = bytes.error();
    return doc;
  }
  // The read buffer becomes the text where it can; otherwise it goes with the decode.
  doc.decoded = decode_detect(std::move(*bytes));
  *bytes = std::string();
  release_unused_capacity(doc.decoded.text);
  doc.outcome = ReadOutcome::Read;
  HashedText hashed = hash_text_and_blocks(doc.decoded.text);
  doc.hash = hashed.hash;
  doc.blocks = std::move(hashed.blocks);
  doc.line_count = doc.decoded.line_breaks + 1;
  doc.stamp = read_disk_stamp(absolute);
  return doc;
}

std::shared_ptr<std::future<std::vector<ReadDocument>>> read_documents_in_background(
    std::vector<Path> files, std::function<void(std::string_view text)> on_text) {
  return std::make_shared<std::future<std::vector<ReadDocument>>>(
      std::async(std::launch::async, [files = std::move(files), on_text = std::move(on_text)] {
        std::vector<ReadDocument> read;
        for (const Path& file : files) {
          if (file.empty()) {
            read.emplace_back();
            continue;
          }
          read.push_back(read_document(absolute_path(file)));
          if (on_text && read.back().outcome == ReadOutcome::Read) on_text(read.back().decoded.text);
        }
        return read;
      }));
}

}  // namespace qn
