/* Counts lines: Zeilen zählen – считать строки – μετρά γραμμές */
#include <stdio.h>

#define BUFFER_SIZE 4096

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s FILE\n", argv[0]);
    return 1;
  }
  FILE* file = fopen(argv[1], "rb");
  char buffer[BUFFER_SIZE];
  size_t got, lines = 0;
  while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
    for (size_t i = 0; i < got; ++i) lines += buffer[i] == '\n';  // one per line break
  }
  printf("%zu lines\n", lines);
  return 0;
}
