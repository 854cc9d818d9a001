/* A fixed-size ring buffer of bytes. */
#include <stddef.h>
#include <string.h>

#define RING_SIZE 256

struct ring {
  unsigned char data[RING_SIZE];
  size_t head; /* next write */
  size_t tail; /* next read */
};

static size_t ring_used(const struct ring* r) { return (r->head - r->tail) % RING_SIZE; }

// Copies up to n bytes in; returns how many fit.
size_t ring_put(struct ring* r, const void* src, size_t n) {
  size_t room = RING_SIZE - 1 - ring_used(r);
  if (n > room) n = room;
  for (size_t i = 0; i < n; i++) {
    r->data[r->head] = ((const unsigned char*)src)[i];
    r->head = (r->head + 1) % RING_SIZE;
  }
  return n;
}

int main(void) {
  struct ring r = {0};
  return ring_put(&r, "hello", 5) == 5 ? 0 : 1;
}
