/*
 * Makes the name and the bytes of the print copy; print_text joins the name to the print folder
 * and writes the bytes there.
 */
#include "winsys/print_file.h"

#include "textcodec/encode.h"

namespace qn {

std::string print_file_name(std::string_view display_name) {
  std::string name = "Quillnote-";
  for (char c : display_name) name += (c == '/' || c == ':' || c == '\\') ? '_' : c;
  if (display_name.find('.') == std::string_view::npos) name += ".txt";
  return name;
}

std::string print_file_bytes(std::string_view text) { return "\uFEFF" + lf_to_crlf(text); }

}  // namespace qn
