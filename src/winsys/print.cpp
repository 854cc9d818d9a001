/*
 * Saves the active tab's text as a temporary file, starts a print job on it, and reports the
 * outcome through the app state.
 */
#include "winsys/print.h"

#include "app/app.h"
#include "app/messages.h"
#include "platform/environment.h"
#include "platform/files.h"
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
  const Path file = user_temp_dir() / path_from_text(print_file_name(display_name(tab)));
  // The order matters: when the write fails, || skips the print job, so a leftover file of the
  // same name is not printed.
  if (!write_file_bytes(file, print_file_bytes(tab.text), false).ok() || !start_print_job(file)) {
    app.message = std::string(kPrintFailed.get());
    return;
  }
  set_status(app, std::string(kPrinting.get()), now);
}

}  // namespace qn
