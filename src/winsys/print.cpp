#include "winsys/print.h"

#include "platform/files.h"
#include "platform/private_file.h"
#include "winsys/print_file.h"
#include "winsys/shell.h"

namespace qn {

bool print_text(std::string_view display_name, std::string_view text) {
  const std::optional<Path> folder = print_file_folder();
  if (!folder) return false;
  const Path file = *folder / path_from_text(print_file_name(display_name));
  if (!write_private_file(file, print_file_bytes(text), false).ok()) return false;
  if (!start_print_job(file)) {
    (void)remove_file(file);  // a failed removal leaves the file only for this user
    return false;
  }
  return true;
}

}  // namespace qn
