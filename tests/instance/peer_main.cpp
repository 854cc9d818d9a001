// A later start in miniature: hands its arguments to the running instance and exits 0
// when that instance answered "OK", 3 otherwise.
#include <vector>

#include "instance/hand_off.h"

int main(int argc, char** argv) {
  std::vector<qn::Path> files;
  for (int i = 1; i < argc; ++i) files.push_back(qn::path_from_text(argv[i]));
  return qn::hand_off_files(files) ? 0 : 3;
}
