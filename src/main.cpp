// Program entry of the editor. The window is not built yet: this start says so and exits.
#include <cstdio>

int main() {
  std::fputs("Quillnote: the editor window is not built yet; nothing to show.\n", stdout);
  return 0;
}
