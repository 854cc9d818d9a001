/*
 * Turns the arguments after the program name into paths and lets the first non-empty of four
 * locale variables alone decide whether the language counts as German.
 */
#include "platform/startup.h"

#include <cstdlib>

namespace qn {

std::vector<Path> command_line_arguments(int argc, char** argv) {
  std::vector<Path> args;
  for (int i = 1; i < argc; ++i) args.emplace_back(std::string(argv[i]));
  return args;
}

bool system_language_is_german() {
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value && *value) return value[0] == 'd' && value[1] == 'e';
  }
  return false;
}

void become_dpi_aware() {}

}  // namespace qn
