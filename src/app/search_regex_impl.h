// What a compiled search pattern holds inside: the PCRE2 code and whether its machine
// code exists. Only the search files include this; everything else sees SearchRegex.
#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#define PCRE2_CODE_UNIT_WIDTH 8
#endif
#include <pcre2.h>

#include "app/search_regex.h"

namespace qn {

struct SearchRegexImpl {
  pcre2_code* code = nullptr;
  bool jit = false;  // machine code was made; matching goes through pcre2_jit_match

  SearchRegexImpl() = default;
  SearchRegexImpl(const SearchRegexImpl&) = delete;
  SearchRegexImpl& operator=(const SearchRegexImpl&) = delete;
  ~SearchRegexImpl() { pcre2_code_free(code); }
};

// The engine's message for an error code, as one trimmed line.
std::string pcre2_error_text(int code);

}  // namespace qn
