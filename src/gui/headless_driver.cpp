// The headless frame driver: an ImGui context with its own toolkit state (ImGui's
// built-in font or the families installed into it), GLFW key numbers and an in-memory
// clipboard.
#include "gui/headless_driver.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "gui/fonts.h"
#include "gui/gui_context.h"
#include "gui/raw_input.h"
#include "imgui.h"

namespace qn::gui {
namespace {

// Runs whole ImGui frames on synthetic input. Key presses, modifiers and wheel deltas collect in
// members and raw events in a queue, while text, pointer position and button go straight into
// ImGui's io. frame() takes the queue apart into steps, runs one ImGui frame for each, and then
// clears the keys, modifiers and wheel. Public calls that touch io make the driver's own context
// current first, since another driver may have been used in between.
const char* get_clipboard(void* user) { return static_cast<HeadlessDriver*>(user)->clipboard.c_str(); }
void set_clipboard(void* user, const char* text) {
  // A std::string cannot be assigned from a null pointer, so null is stored as empty text.
  static_cast<HeadlessDriver*>(user)->clipboard = text ? text : "";
}

// Called at construction and again before each NewFrame, which needs a built atlas. The refresh
// goes first, so ImGui's built-in font is added only if the atlas is still empty after it. Asking
// for the pixels is what builds the atlas; the pixels themselves are not used here.
void ensure_atlas() {
  ImGuiIO& io = ImGui::GetIO();
  refresh_font_atlas(1.0f);
  if (io.Fonts->Fonts.empty()) io.Fonts->AddFontDefault();
  if (!io.Fonts->IsBuilt()) {
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsAlpha8(&pixels, &w, &h);
  }
}

}  // namespace

int native_key_code(int imgui_key) {
  switch (imgui_key) {
    case ImGuiKey_Tab:
      return GLFW_KEY_TAB;
    case ImGuiKey_LeftArrow:
      return GLFW_KEY_LEFT;
    case ImGuiKey_RightArrow:
      return GLFW_KEY_RIGHT;
    case ImGuiKey_UpArrow:
      return GLFW_KEY_UP;
    case ImGuiKey_DownArrow:
      return GLFW_KEY_DOWN;
    case ImGuiKey_PageUp:
      return GLFW_KEY_PAGE_UP;
    case ImGuiKey_PageDown:
      return GLFW_KEY_PAGE_DOWN;
    case ImGuiKey_Home:
      return GLFW_KEY_HOME;
    case ImGuiKey_End:
      return GLFW_KEY_END;
    case ImGuiKey_Insert:
      return GLFW_KEY_INSERT;
    case ImGuiKey_Delete:
      return GLFW_KEY_DELETE;
    case ImGuiKey_Backspace:
      return GLFW_KEY_BACKSPACE;
    case ImGuiKey_Space:
      return GLFW_KEY_SPACE;
    case ImGuiKey_Enter:
      return GLFW_KEY_ENTER;
    case ImGuiKey_Escape:
      return GLFW_KEY_ESCAPE;
    case ImGuiKey_KeyPadEnter:
      return GLFW_KEY_KP_ENTER;
    case ImGuiKey_A:
      return GLFW_KEY_A;
    case ImGuiKey_C:
      return GLFW_KEY_C;
    case ImGuiKey_V:
      return GLFW_KEY_V;
    case ImGuiKey_X:
      return GLFW_KEY_X;
    case ImGuiKey_Y:
      return GLFW_KEY_Y;
    case ImGuiKey_Z:
      return GLFW_KEY_Z;
    default:
      // ImGui's value for an unmapped key in KeyMap; press_native_key presses nothing for it.
      return -1;
  }
}

HeadlessDriver::HeadlessDriver(float width, float height) : gui_(std::make_unique<GuiContext>()) {
  // The destructor makes this context current again, so it has to outlive the driver; nested
  // drivers end in reverse order.
  previous_ = ImGui::GetCurrentContext();
  context_ = create_ui_context(*gui_);
  ImGuiIO& io = ImGui::GetIO();
  // Null names keep ImGui from reading or writing its settings and log files.
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.DisplaySize = ImVec2(width, height);
  io.DeltaTime = static_cast<float>(seconds_per_frame);
  // ImGui hands this pointer back to both clipboard callbacks, so the driver must stay at one
  // address while the context lives.
  io.ClipboardUserData = this;
  io.GetClipboardTextFn = get_clipboard;
  io.SetClipboardTextFn = set_clipboard;
  for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = native_key_code(k);
  ensure_atlas();
}

HeadlessDriver::~HeadlessDriver() {
  // gui_ is still alive here, because members are destroyed after this body; the context's
  // UserData points at it.
  destroy_ui_context(context_);
  ImGui::SetCurrentContext(previous_);
}

void HeadlessDriver::press_key(int imgui_key, Modifiers mods) {
  press_native_key(native_key_code(imgui_key), mods);
}

void HeadlessDriver::press_native_key(int native, Modifiers mods) {
  // An unmapped key presses nothing, yet its modifiers still apply. The latest press or wheel call
  // sets the modifiers for the entire frame.
  if (native >= 0) held_.push_back(native);
  mods_ = mods;
}

void HeadlessDriver::type_text(std::string_view utf8) {
  ImGui::SetCurrentContext(context_);
  // The view need not end in a NUL, which this ImGui call relies on, so a terminated copy is
  // passed. A NUL inside the text ends the input there.
  ImGui::GetIO().AddInputCharactersUTF8(std::string(utf8).c_str());
}

void HeadlessDriver::move_mouse(float x, float y) {
  ImGui::SetCurrentContext(context_);
  ImGui::GetIO().MousePos = ImVec2(x, y);
}

void HeadlessDriver::mouse_button(bool down) {
  ImGui::SetCurrentContext(context_);
  ImGui::GetIO().MouseDown[0] = down;
}

void HeadlessDriver::wheel(float dy, Modifiers mods) {
  // Deltas add up until the next frame: 1 and then 2 arrive as one wheel event of 3.
  wheel_ += dy;
  mods_ = mods;
}

void HeadlessDriver::queue_event(const InputEvent& event) { queued_.events.push_back(event); }

void HeadlessDriver::queue_key(int native, bool down) {
  queue_event(InputEvent{InputEvent::Kind::Key, native, down});
}

void HeadlessDriver::frame(const std::function<void()>& body) {
  ImGui::SetCurrentContext(context_);
  ImGuiIO& io = ImGui::GetIO();
  // The queue is taken before a step runs, so events that body queues wait for the next frame()
  // call.
  RawInput input = std::move(queued_);
  queued_ = RawInput{};
  // The wheel goes through the runner's input path, which turns Ctrl + wheel into the
  // frame's zoom factor.
  if (wheel_ != 0.0f) input.events.push_back(InputEvent{InputEvent::Kind::Wheel, 0, false, 0, 0.0f, wheel_});
  bool first = true;
  // The test comes last so that an empty queue still gives one frame.
  do {
    const RawInput step = take_input_step(input);
    run_step(step, first, body);
    first = false;
  } while (!input.events.empty());
  // Keys pressed for this frame are let go before the next; modifiers with them.
  for (int native : held_) io.KeysDown[native] = false;
  // Presses are therefore given before frame(), not from within body. The mouse button is not
  // reset here: it stays down until mouse_button(false).
  held_.clear();
  mods_ = Modifiers{};
  wheel_ = 0.0f;
}

void HeadlessDriver::run_step(const RawInput& input, bool first, const std::function<void()>& body) {
  ImGuiIO& io = ImGui::GetIO();
  ensure_atlas();
  io.DeltaTime = static_cast<float>(seconds_per_frame);
  // Keys from press_key go down in the first step and stay down through the later ones, until
  // frame() lets them go.
  if (first) {
    for (int native : held_) {
      io.KeysDown[native] = true;
      // NewFrame turns a negative duration into 0, which IsKeyPressed takes for a new press;
      // otherwise the duration of a held key would go on growing.
      io.KeysDownDuration[native] = -1.0f;  // a fresh press even when the last frame held it too
    }
  }
  // Modifiers given with a press, or held by queued key events.
  io.KeyCtrl = mods_.ctrl || io.KeysDown[GLFW_KEY_LEFT_CONTROL] || io.KeysDown[GLFW_KEY_RIGHT_CONTROL];
  io.KeyShift = mods_.shift || io.KeysDown[GLFW_KEY_LEFT_SHIFT] || io.KeysDown[GLFW_KEY_RIGHT_SHIFT];
  io.KeyAlt = mods_.alt || io.KeysDown[GLFW_KEY_LEFT_ALT] || io.KeysDown[GLFW_KEY_RIGHT_ALT];
  apply_raw_input(io, input, carry_);
  ImGui::NewFrame();
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(io.DisplaySize);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::Begin("##headless-root", nullptr,
               ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                   ImGuiWindowFlags_NoBringToFrontOnFocus);
  // Begin has already read both styles, so popping them here keeps them from windows that body
  // opens.
  ImGui::PopStyleVar(2);
  if (body) body();
  // ImGui wants End for each Begin, whatever Begin returned.
  ImGui::End();
  ImGui::Render();
}

// Each click takes a frame with the button down and one with it up, so clicks = 2 calls frame()
// four times. At the default 1/60 s the two presses are about 0.033 s apart, within ImGui's
// default double-click time of 0.30 s.
void HeadlessDriver::click(float x, float y, Modifiers mods, int clicks, const std::function<void()>& body) {
  for (int i = 0; i < clicks; ++i) {
    move_mouse(x, y);
    // Set again for each click, because frame() clears the modifiers; the release frame runs
    // without them.
    mods_ = mods;
    mouse_button(true);
    frame(body);
    mouse_button(false);
    frame(body);
  }
}

}  // namespace qn::gui
