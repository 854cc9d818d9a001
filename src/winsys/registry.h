// Reading text values from the Windows registry (elsewhere there is no registry and
// every read gives nothing).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qn {

enum class RegistryRoot { LocalMachine, CurrentUser };

// A REG_SZ value of at most 511 characters; nothing for a missing key or value, another
// type, or a longer value.
std::optional<std::string> read_registry_string(RegistryRoot root, std::string_view subkey,
                                                std::string_view value_name);

}  // namespace qn
