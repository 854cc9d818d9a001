// Colours arbitrary text in every language and checks that each span list keeps its
// invariants; ill-formed input is made valid UTF-8 first, as the editor's texts are.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/utf8_lossy.h"
#include "span_check.h"
#include "syntax/detect.h"
#include "syntax/highlight.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = qn::utf8_lossy(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)qn::syntax_from_content(text);
  for (std::size_t value = 0; value < qn::SYNTAX_COUNT; ++value) {
    const auto syntax = static_cast<qn::Syntax>(value);
    const auto fault = qn::testing::span_list_fault(text, qn::highlight(text, syntax));
    if (fault) {
      std::fprintf(stderr, "%s: %s\n", std::string(qn::syntax_variant_name(syntax)).c_str(), fault->c_str());
      std::abort();
    }
  }
  return 0;
}
