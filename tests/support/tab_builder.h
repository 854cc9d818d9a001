// Tabs for tests, built from the few fields a test cares about. Header only: it needs
// the document library, which only the tests that include it link.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/tab.h"
#include "platform/path.h"

namespace qn::testing {

struct TabFields {
  std::uint64_t id = 1;
  std::string text;
  std::string title;
  std::optional<Path> path;
  bool modified = false;  // else the text counts as saved: its hash is the saved hash
  std::size_t cursor = 0;
  std::size_t anchor = 0;
  bool focus_request = false;
};

inline Tab make_tab(TabFields fields) {
  Tab tab;
  tab.id = fields.id;
  tab.title = std::move(fields.title);
  tab.path = std::move(fields.path);
  tab.text = std::move(fields.text);
  tab.modified = fields.modified;
  tab.saved_hash = fields.modified ? 0 : text_hash(tab.text);
  tab.cursor = fields.cursor;
  tab.anchor = fields.anchor;
  tab.focus_request = fields.focus_request;
  return tab;
}

}  // namespace qn::testing
