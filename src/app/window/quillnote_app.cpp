#include "app/window/quillnote_app.h"

#include <imgui.h>

#include "app/ui/text_area.h"
#include "app/window/app_logic.h"
#include "instance/shared_ui_context.h"

namespace qn {

QuillnoteApp::QuillnoteApp(App app, std::shared_ptr<gui::UiWaker> waker)
    : app_(std::move(app)), waker_(std::move(waker)) {}

void QuillnoteApp::update_logic(gui::FrameContext& frame) {
  // A later start asked for the window where the listener cannot raise it itself.
  if (take_foreground_request() && waker_) waker_->request_foreground();
  qn::update_logic(app_, frame);
}

void QuillnoteApp::update_ui(const gui::UiRegion& root) {
  // The central panel: white, no inner margin; the text area fills it.
  ImGui::SetNextWindowPos(ImVec2(root.x, root.y));
  ImGui::SetNextWindowSize(ImVec2(root.width, root.height));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(255, 255, 255, 255));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;
  if (ImGui::Begin("##quillnote-central", nullptr, flags)) editor_area(app_);
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
}

void QuillnoteApp::save_state() { qn::save_state(app_); }

std::array<float, 4> QuillnoteApp::background_color() const {
  return {8.0f / 255.0f, 8.0f / 255.0f, 8.0f / 255.0f, 180.0f / 255.0f};
}

}  // namespace qn
