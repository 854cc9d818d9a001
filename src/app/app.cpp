// Small helpers over the application record shared by the panels and operations.
#include "app/app.h"

namespace qn {

std::optional<std::size_t> tab_index_by_id(const App& app, std::uint64_t id) {
  for (std::size_t i = 0; i < app.tabs.size(); ++i)
    if (app.tabs[i].id == id) return i;
  return std::nullopt;
}

void set_status(App& app, std::string text, double now) {
  app.status_text = std::move(text);
  app.status_expiry = now + STATUS_SECONDS;
}

}  // namespace qn
