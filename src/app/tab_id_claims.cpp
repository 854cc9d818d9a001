/*
 * Keeps tab ids unique between processes by claiming numbers in a shared file. Joining opens that
 * file; without it every check answers as if the id were free. Ids claimed here are remembered in
 * `held`, which is asked before the file.
 */
#include "app/tab_id_claims.h"

#include "platform/files.h"
#include "platform/number_claims.h"

namespace qn {

// Copying is deleted because each holder closes `file` when destroyed.
struct ClaimHolder {
  ClaimFile file;
  std::unordered_set<std::uint64_t> held;
  explicit ClaimHolder(ClaimFile f) : file(f) {}
  ~ClaimHolder() { close_claim_file(file); }
  ClaimHolder(const ClaimHolder&) = delete;
  ClaimHolder& operator=(const ClaimHolder&) = delete;
};

void join_tab_id_claims(TabIdClaims& claims, const Path& claim_file) {
  if (claims.holder) return;
  if (claim_file.has_parent_path()) (void)ensure_directories(claim_file.parent_path());
  Result<ClaimFile> file = open_claim_file(claim_file);
  if (file) claims.holder = std::make_shared<ClaimHolder>(*file);
}

bool claim_tab_id(TabIdClaims& claims, std::uint64_t id) {
  if (!claims.holder) return true;
  if (claims.holder->held.count(id) != 0) return true;
  if (!try_claim_number(claims.holder->file, id)) return false;
  claims.holder->held.insert(id);
  return true;
}

bool tab_id_held_elsewhere(TabIdClaims& claims, std::uint64_t id) {
  if (!claims.holder || claims.holder->held.count(id) != 0) return false;
  if (!try_claim_number(claims.holder->file, id)) return true;
  // The successful trial claim is given back at once, so asking leaves the id free.
  release_number(claims.holder->file, id);
  return false;
}

}  // namespace qn
