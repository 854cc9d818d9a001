#include "app/window/material_icon_glyphs.h"

namespace qn {

std::vector<std::pair<char32_t, char32_t>> material_icon_glyphs() {
  return {
      {0xE700, 0xE5D2},  // menu: menu
      {0xE710, 0xE145},  // new tab: add
      {0xE711, 0xE5CD},  // close: close
      {0xE71F, 0xEADD},  // smaller: text_decrease
      {0xE8A3, 0xEAE2},  // larger: text_increase
      {0xE721, 0xE8B6},  // find: search
      {0xE8AB, 0xE881},  // replace: find_replace
      {0xE72C, 0xE5D5},  // reload: refresh
      {0xE73E, 0xE86C},  // is default: check_circle
      {0xE734, 0xE83A},  // make default: star_border
      {0xE749, 0xE8AD},  // print: print
      {0xE74A, 0xE316},  // previous match: keyboard_arrow_up
      {0xE74B, 0xE313},  // next match: keyboard_arrow_down
      {0xE74E, 0xE161},  // save: save
      {0xEA35, 0xE877},  // save all: done_all
      {0xE792, 0xEB60},  // save as: save_as
      {0xE751, 0xE25B},  // word wrap: wrap_text
      {0xE7A7, 0xE166},  // undo: undo
      {0xE7A6, 0xE15A},  // redo: redo
      {0xE7BA, 0xE002},  // warning sign: warning
      {0xE7C3, 0xE873},  // document: description
      {0xE81C, 0xE889},  // recent files: history
      {0xE838, 0xE2C8},  // show in file manager: folder_open
      {0xE8A5, 0xE89C},  // new: note_add
      {0xE8C8, 0xE14D},  // copy path: content_copy
      {0xE8E5, 0xEAF3},  // open: file_open
      {0xE8FD, 0xE242},  // go to line: format_list_numbered
      {0xE946, 0xE88E},  // about: info
      {0xF2B7, 0xE894},  // language: language
  };
}

}  // namespace qn
