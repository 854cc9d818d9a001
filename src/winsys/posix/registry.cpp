// There is no registry on Linux.
#include "winsys/registry.h"

namespace qn {

std::optional<std::string> read_registry_string(RegistryRoot, std::string_view, std::string_view) {
  return std::nullopt;
}

}  // namespace qn
