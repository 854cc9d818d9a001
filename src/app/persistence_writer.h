// The backups and session.json written on a thread of their own, so that the
// user-interface thread never waits for the disk: it hands over a batch (copies of
// the texts) and goes on. Batches land on disk in the order given; the writer
// finishes every batch before it stops. A large text handed over while the writer is
// idle is not copied: it goes into its backup's sibling file at once, which costs the
// same as the copy but leaves the bytes in the system's file cache instead of a second
// copy in the program's memory; the writer flushes and renames it as it would its own.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_layer.h"
#include "platform/path.h"

namespace qn {

// One backup file brought in line with its tab: written with the bytes, or deleted.
struct BackupOp {
  std::uint64_t tab_id = 0;
  Path path;
  bool keep = false;       // write `bytes`; otherwise delete the file
  std::string_view bytes;  // the tab's text, or `owned` once handed to the thread
  std::string owned;
  // The text already in the backup's sibling file (stage_atomic), left open.
  std::optional<OpenFile> staged;
};

// Texts from this size on are staged in the sibling file rather than copied.
inline constexpr std::size_t STAGED_BACKUP_BYTES = std::size_t{4} << 20;

struct WriteBatch {
  std::vector<BackupOp> backups;
  std::optional<std::string> session;  // the bytes of session.json, written last
};

// Writes the batch now; the ids of the tabs whose backup could not be written or
// deleted.
std::vector<std::uint64_t> apply_write_batch(const WriteBatch& batch);

class PersistenceWriter {
 public:
  PersistenceWriter();
  // Writes everything handed over, then stops the thread.
  ~PersistenceWriter();
  PersistenceWriter(const PersistenceWriter&) = delete;
  PersistenceWriter& operator=(const PersistenceWriter&) = delete;

  // Takes copies of the bytes the batch points at, and returns at once.
  void submit(WriteBatch batch);
  // Returns once everything submitted before is on disk.
  void wait_until_written();
  // The tabs whose backup failed since the last call.
  std::vector<std::uint64_t> take_failures();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<WriteBatch> queue_;
  std::vector<std::uint64_t> failures_;
  std::uint64_t submitted_ = 0;
  std::uint64_t written_ = 0;
  bool writing_ = false;  // a taken batch is being written
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace qn
