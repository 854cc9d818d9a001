// The editor as the application the toolkit runner drives: the App record and its
// operations in the runner's slot order.
#pragma once

#include <memory>

#include "app/app.h"
#include "app/file_dialogs.h"
#include "gui/app_interface.h"
#include "gui/waker.h"

namespace qn {

class QuillnoteApp : public gui::GuiApp {
 public:
  QuillnoteApp(App app, std::shared_ptr<gui::UiWaker> waker);
  // Frees the logo's texture; the runner ends the application while its GL context
  // still exists.
  ~QuillnoteApp() override;
  QuillnoteApp(const QuillnoteApp&) = delete;
  QuillnoteApp& operator=(const QuillnoteApp&) = delete;

  void update_logic(gui::FrameContext& frame) override;
  void update_ui(const gui::UiRegion& root) override;
  void save_state() override;
  // Waits until the last writes of the session are on disk.
  void on_shutdown() override;
  double autosave_period() const override { return 30.0; }
  std::array<float, 4> background_color() const override;
  bool keep_ui_memory() const override { return true; }
  void filter_raw_input(gui::FrameContext&, gui::RawInput&) override {}

  App& app() { return app_; }

 private:
  // Made in this order and ended in the reverse: the dialogs the user interface opens
  // go before the record whose documents they chose.
  App app_;
  std::shared_ptr<gui::UiWaker> waker_;
  std::unique_ptr<FileDialogs> dialogs_;
};

}  // namespace qn
