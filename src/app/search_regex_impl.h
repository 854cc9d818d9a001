// What a compiled search pattern holds inside: the PCRE2 code and whether its machine
// code exists. Only the search files include this; everything else sees SearchRegex.
#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include "app/search_regex.h"

namespace qn {

// One compiled form of the pattern.
struct CompiledCode {
  pcre2_code* code = nullptr;
  bool jit = false;  // machine code was made; matching goes through pcre2_jit_match

  CompiledCode() = default;
  CompiledCode(const CompiledCode&) = delete;
  CompiledCode& operator=(const CompiledCode&) = delete;
  ~CompiledCode() { pcre2_code_free(code); }
};

struct SearchRegexImpl {
  CompiledCode unicode;  // Unicode classes and word boundaries: right for every text
  // The same pattern with ASCII classes, or no code: on a text without a byte above
  // 127 it matches exactly what `unicode` matches, and runs up to three times faster
  // for \w, \s, \d and \b, which need no character-property lookups there.
  CompiledCode ascii;
};

// The engine's message for an error code, as one trimmed line.
std::string pcre2_error_text(int code);

}  // namespace qn
