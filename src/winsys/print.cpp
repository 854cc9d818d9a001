#include "winsys/print.h"

#include "app/app.h"
#include "app/messages.h"
#include "platform/files.h"
#include "platform/private_file.h"
#include "winsys/print_file.h"
#include "winsys/shell.h"

namespace qn {
namespace {

constexpr TextPair kPrinting{"Wird auf dem Standarddrucker gedruckt \xE2\x80\xA6",
                             "Printing on the default printer \xE2\x80\xA6"};
constexpr TextPair kPrintFailed{"Drucken ist fehlgeschlagen.", "Printing failed."};

}  // namespace

void print_active_tab(App& app, double now) {
  const Tab& tab = active_tab(app);
  const auto folder = print_file_folder();
  const Path file = folder ? *folder / path_from_text(print_file_name(display_name(tab))) : Path();
  if (!folder || !write_private_file(file, print_file_bytes(tab.text), false).ok()) {
    app.message = std::string(kPrintFailed.get());
    return;
  }
  if (!start_print_job(file)) {
    // Nothing will read it: a copy of the text should not stay behind.
    (void)remove_file(file);
    app.message = std::string(kPrintFailed.get());
    return;
  }
  set_status(app, std::string(kPrinting.get()), now);
}

}  // namespace qn
