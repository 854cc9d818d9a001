// Replacing one of the editor's own files so that readers, and a power cut, only ever
// see the old or the new content whole.
#pragma once

#include <string_view>

#include "platform/file_layer.h"
#include "platform/os_error.h"
#include "platform/path.h"

namespace qn {

// The temporary sibling used on the way: the path with its extension replaced by
// "tmp" (settings.json gives settings.tmp; a name without extension gets ".tmp").
Path atomic_sibling_path(const Path& path);

// Creates the parent folders, writes the sibling and flushes it to the disk, then
// renames it over `path`. The error of the first failing step; the sibling is removed.
// The editor's own files hold the user's unsaved texts: the folder and the file are for
// this user only.
Status write_atomic(const Path& path, std::string_view bytes);

// write_atomic in two halves: the folders made and the sibling written (not yet flushed,
// left open); then flushed, closed and renamed over `path`. Either half removes the
// sibling when it fails.
Result<OpenFile> stage_atomic(const Path& path, std::string_view bytes);
Status finish_atomic(const Path& path, OpenFile staged);

}  // namespace qn
