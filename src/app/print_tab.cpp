#include "app/print_tab.h"

#include "app/app.h"
#include "app/messages.h"
#include "winsys/print.h"

namespace qn {
namespace {

constexpr TextPair kPrinting{"Wird auf dem Standarddrucker gedruckt \xE2\x80\xA6",
                             "Printing on the default printer \xE2\x80\xA6"};
constexpr TextPair kPrintFailed{"Drucken ist fehlgeschlagen.", "Printing failed."};

}  // namespace

void print_active_tab(App& app, double now) {
  const Tab& tab = active_tab(app);
  if (!print_text(display_name(tab), tab.text)) {
    app.message = std::string(kPrintFailed.get());
    return;
  }
  set_status(app, std::string(kPrinting.get()), now);
}

}  // namespace qn
