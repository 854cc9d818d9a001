#include "app/persistence_writer.h"

#include <filesystem>
#include <unordered_map>

#include "app/config_paths.h"
#include "app/write_atomic.h"
#include "platform/files.h"
#include "platform/memory_advice.h"
#include "platform/private_file.h"

namespace qn {
namespace {

bool apply_backup(const BackupOp& op) {
  if (op.staged) return finish_atomic(op.path, *op.staged).ok();
  if (op.keep) return write_atomic(op.path, op.bytes).ok();
  if (remove_file(op.path)) return true;
  std::error_code ec;
  return !std::filesystem::exists(op.path, ec) && !ec;
}

// Batches that piled up while the disk was busy: only the last state of each backup
// and the last session.json matter, in that order.
WriteBatch merge(std::vector<WriteBatch>& batches) {
  if (batches.size() == 1) return std::move(batches.front());
  WriteBatch merged;
  std::unordered_map<std::string, std::size_t> slot;
  for (WriteBatch& batch : batches) {
    for (BackupOp& op : batch.backups) {
      const std::string key = op.path.string();
      if (auto found = slot.find(key); found != slot.end()) {
        BackupOp& earlier = merged.backups[found->second];
        // A later state replaces a staged one: its sibling is let go (the later write,
        // if any, makes the sibling anew).
        if (earlier.staged) {
          (void)flush_and_close(*earlier.staged);
          (void)remove_file(atomic_sibling_path(earlier.path));
        }
        earlier = std::move(op);
      } else {
        slot.emplace(key, merged.backups.size());
        merged.backups.push_back(std::move(op));
      }
    }
    if (batch.session) merged.session = std::move(batch.session);
  }
  return merged;
}

}  // namespace

std::vector<std::uint64_t> apply_write_batch(const WriteBatch& batch) {
  std::vector<std::uint64_t> failed;
  for (const BackupOp& op : batch.backups) {
    if (!apply_backup(op)) failed.push_back(op.tab_id);
  }
  if (batch.session) (void)write_atomic(session_path(), *batch.session);
  return failed;
}

PersistenceWriter::PersistenceWriter() : thread_([this] { run(); }) {}

PersistenceWriter::~PersistenceWriter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void PersistenceWriter::submit(WriteBatch batch) {
  // Only this thread submits, so a writer idle now stays idle until the push below:
  // nothing else is writing a sibling the staging could meet.
  bool idle = false;
  {
    std::lock_guard lock(mutex_);
    idle = queue_.empty() && !writing_;
  }
  for (BackupOp& op : batch.backups) {
    if (!op.keep) continue;
    if (idle && op.bytes.size() >= STAGED_BACKUP_BYTES) {
      if (Result<OpenFile> staged = stage_atomic(op.path, op.bytes)) {
        op.staged = *staged;
        op.bytes = {};
        continue;
      }
      // Staging failed (a full disk, say): the copy goes the usual way, and its write
      // reports the failure.
    }
    op.owned.reserve(op.bytes.size());
    advise_huge_pages(op.owned.data(), op.owned.capacity());
    op.owned.assign(op.bytes.data(), op.bytes.size());
    op.bytes = op.owned;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(batch));
    ++submitted_;
  }
  changed_.notify_all();
}

void PersistenceWriter::wait_until_written() {
  std::unique_lock lock(mutex_);
  const std::uint64_t target = submitted_;
  changed_.wait(lock, [&] { return written_ >= target; });
}

std::vector<std::uint64_t> PersistenceWriter::take_failures() {
  std::lock_guard lock(mutex_);
  return std::exchange(failures_, {});
}

void PersistenceWriter::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, and everything is written
    std::vector<WriteBatch> taken = std::exchange(queue_, {});
    const std::uint64_t count = taken.size();
    writing_ = true;
    lock.unlock();
    WriteBatch batch = merge(taken);
    // The merged batch's views point into the moved ops' own copies.
    for (BackupOp& op : batch.backups) {
      if (op.keep && !op.staged) op.bytes = op.owned;
    }
    std::vector<std::uint64_t> failed = apply_write_batch(batch);
    batch = WriteBatch{};
    taken.clear();
    lock.lock();
    failures_.insert(failures_.end(), failed.begin(), failed.end());
    written_ += count;
    writing_ = false;
    changed_.notify_all();
  }
}

}  // namespace qn
