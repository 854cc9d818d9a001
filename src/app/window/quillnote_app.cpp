/*
 * Owns the App record for the runner and passes the runner's calls to free functions in qn that
 * work on that record; the file dialogs are made here and lent to the interface.
 */
#include "app/window/quillnote_app.h"

#include "app/session.h"
#include "app/ui/window_ui.h"
#include "app/window/app_logic.h"
#include "gui/texture.h"
#include "instance/shared_ui_context.h"

namespace qn {

QuillnoteApp::QuillnoteApp(App app, std::shared_ptr<gui::UiWaker> waker)
    : app_(std::move(app)), waker_(std::move(waker)), dialogs_(make_native_file_dialogs()) {}

QuillnoteApp::~QuillnoteApp() {
  if (app_.logo) gui::free_texture(*app_.logo);
}

void QuillnoteApp::update_logic(gui::FrameContext& frame) {
  // A later start asked for the window where the listener cannot raise it itself.
  if (take_foreground_request() && waker_) waker_->request_foreground();
  // Qualified because the member of the same name hides the free function.
  qn::update_logic(app_, frame);
}

void QuillnoteApp::update_ui(const gui::UiRegion& root) { qn::update_ui(app_, root, *dialogs_); }

void QuillnoteApp::save_state() { qn::save_state(app_); }

void QuillnoteApp::on_shutdown() { finish_session_writes(app_); }

std::array<float, 4> QuillnoteApp::background_color() const {
  return {8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 180.0f / 255.0f};
}

}  // namespace qn
