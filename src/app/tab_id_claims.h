// Tab ids claimed across editor processes that share one config folder: an id names a
// backup file, so two instances must never hand out the same one. The claims live
// while the process does; a crash frees them.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "platform/path.h"

namespace qn {

struct ClaimHolder;

// Inactive until joined: an App that never restored a session (tests, demo mode)
// claims nothing and creates no file.
struct TabIdClaims {
  std::shared_ptr<ClaimHolder> holder;
};

// Starts claiming through the claim file in the config folder. When the file cannot
// be opened the claims stay inactive and every id counts as free.
void join_tab_id_claims(TabIdClaims& claims, const Path& claim_file);

// Claims the id for this process: false when another instance holds it.
bool claim_tab_id(TabIdClaims& claims, std::uint64_t id);

// True when another instance holds the id (without claiming it).
bool tab_id_held_elsewhere(TabIdClaims& claims, std::uint64_t id);

}  // namespace qn
