#include "app/window/icon_substitutes.h"

namespace qn {

std::vector<std::pair<char32_t, char32_t>> icon_substitutes() {
  return {
      {0xE700, 0x2630},  // menu: trigram
      {0xE710, 0x002B},  // new tab: plus
      {0xE711, 0x2715},  // close: multiplication x
      {0xE71F, 0x2212},  // smaller: minus
      {0xE8A3, 0x002B},  // larger: plus
      {0xE721, 0x26B2},  // find: ring with a handle
      {0xE8AB, 0x21C4},  // replace: arrows both ways
      {0xE72C, 0x21BB},  // reload: clockwise arrow
      {0xE73E, 0x2713},  // is default: check mark
      {0xE734, 0x2606},  // make default: star
      {0xE749, 0x25A4},  // print: lined square
      {0xE74A, 0x2191},  // previous match: up
      {0xE74B, 0x2193},  // next match: down
      {0xE74E, 0x21E9},  // save: down arrow
      {0xEA35, 0x21CA},  // save all: two down arrows
      {0xE792, 0x21F2},  // save as: arrow to corner
      {0xE751, 0x21B5},  // word wrap: return arrow
      {0xE7A7, 0x21B6},  // undo: anticlockwise arc
      {0xE7A6, 0x21B7},  // redo: clockwise arc
      {0xE7BA, 0x26A0},  // warning sign
      {0xE7C3, 0x25A4},  // document
      {0xE81C, 0x25F7},  // recent files: clock face
      {0xE838, 0x2302},  // show in file manager: house
      {0xE8A5, 0x2610},  // new: empty box
      {0xE8C8, 0x2750},  // copy path: two boxes
      {0xE8E5, 0x2197},  // open: arrow out
      {0xE8FD, 0x2261},  // go to line: three lines
      {0xE946, 0x2139},  // about: information
      {0xF2B7, 0x2691},  // language: flag
  };
}

}  // namespace qn
