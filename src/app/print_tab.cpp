/*
 * Hands the active tab's display name and text to the printing layer, then reports back through
 * the app: a failure sets its message and returns, otherwise the status is set with `now`.
 */
#include "app/print_tab.h"

#include "app/app.h"
#include "app/messages.h"
#include "winsys/print.h"

namespace qn {
namespace {

constexpr TextPair PRINTING{"Wird auf dem Standarddrucker gedruckt …", "Printing on the default printer …"};
constexpr TextPair PRINT_FAILED{"Drucken ist fehlgeschlagen.", "Printing failed."};

}  // namespace

void print_active_tab(App& app, double now) {
  const Tab& tab = active_tab(app);
  if (!print_text(display_name(tab), tab.text)) {
    app.message = std::string(PRINT_FAILED.get());
    return;
  }
  set_status(app, std::string(PRINTING.get()), now);
}

}  // namespace qn
