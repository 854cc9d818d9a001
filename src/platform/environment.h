// Environment variables and the user's standard folders.
#pragma once

#include <optional>
#include <string>

#include "platform/path.h"

namespace qn {

// Whether the variable is set at all, whatever its value.
bool env_var_exists(const char* name);

// The variable's value when it is set and is valid Unicode; nothing otherwise.
std::optional<std::string> env_var_text(const char* name);

// Sets or (with nothing) removes a variable of this process; used by tests and start-up.
void set_env_var(const char* name, const std::optional<std::string>& value);

// The user's temporary folder as the system reports it.
Path user_temp_dir();

// Base of the config folder: APPDATA when set and valid Unicode; otherwise on Windows
// the temporary folder, on Linux $XDG_CONFIG_HOME or ~/.config.
Path config_base_dir();

// Base of the per-user runtime folder for the instance file: LOCALAPPDATA when set
// (on Linux when also valid Unicode); otherwise on Windows nothing (an empty path),
// on Linux $XDG_RUNTIME_DIR, else ~/.local/state.
Path local_base_dir();

// The public documents folder for the demo files: PUBLIC (else C:\Users\Public) +
// Documents on Windows; on Linux PUBLIC + Documents when set, else the user's
// documents folder.
Path public_documents_dir();

}  // namespace qn
