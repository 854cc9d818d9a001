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

inline Tab make_tab(TabFields spec) {
  Tab tab;
  tab.id = spec.id;
  tab.title = std::move(spec.title);
  tab.path = std::move(spec.path);
  tab.text = std::move(spec.text);
  tab.modified = spec.modified;
  tab.saved_hash = spec.modified ? 0 : text_hash(tab.text);
  tab.cursor = spec.cursor;
  tab.anchor = spec.anchor;
  tab.focus_request = spec.focus_request;
  return tab;
}

}  // namespace qn::testing
