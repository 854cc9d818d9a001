// Opens a real window, shows a coloured C file and a CSV file with line numbers, and
// writes what the window drew to a PNG, so that a person can see the result.
// Usage: text_area_screenshot OUTPUT.png SAMPLE.c SAMPLE.csv
#include <GLFW/glfw3.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/documents.h"
#include "app/ui/text_area.h"
#include "framebuffer.h"
#include "gui/app_interface.h"
#include "gui/fonts.h"
#include "gui/rich_text.h"
#include "gui/rounded_frame.h"
#include "gui/runner.h"
#include "gui/system_fonts.h"
#include "imgui.h"

namespace {

using namespace qn;
using namespace qn::gui;

// The hook counts from 1, so three frames are let through and the fourth is photographed.
constexpr int FRAMES_BEFORE_SHOT = 4;  // fonts are rasterised after the first frame

// One editor record per pane, each holding one opened file.
struct Pane {
  // Shown in the pane's header strip; only the file name, without its folders.
  std::string title;
  App app;
};

// Lays the panes side by side in one window that covers the whole root region. It keeps a
// reference to the caller's vector, so that vector must outlive the run and must not be resized
// meanwhile.
class ScreenshotApp final : public GuiApp {
 public:
  explicit ScreenshotApp(std::vector<Pane>& panes) : panes_(panes) {}

  void update_logic(FrameContext& frame) override {
    frame.set_title("Quillnote screenshot");
    frame.request_repaint_after(0.0);  // keep frames coming until the picture is taken
  }

  void update_ui(const UiRegion& root) override {
    ImGui::SetNextWindowPos(ImVec2(root.x, root.y));
    ImGui::SetNextWindowSize(ImVec2(root.width, root.height));
    // Begin reads the padding, so it is pushed before; it is popped straight after, or the panes'
    // child windows would take it over too.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12.0f, 12.0f));
    ImGui::Begin(
        "root", nullptr,
        ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus);
    ImGui::PopStyleVar();
    // 36 is the padding left and right plus the gap between two panes, 12 each: a root 1100 wide
    // gives panes of 532. A third pane would need another share and gap.
    const float pane_width = (root.width - 36.0f) / 2.0f;
    for (std::size_t i = 0; i < panes_.size(); ++i) {
      // Without SameLine the second pane would go below the first.
      if (i > 0) ImGui::SameLine(0.0f, 12.0f);
      // 24 is the padding above and below, so a root 520 high leaves 496 for the pane.
      draw_pane(panes_[i], i, pane_width, root.height - 24.0f);
    }
    ImGui::End();
  }

  std::array<float, 4> background_color() const override {
    return {247 / 255.0f, 248 / 255.0f, 250 / 255.0f, 1.0f};
  }

 private:
  // A header strip with the file name, then the editor's text area below it.
  static void draw_pane(Pane& pane, std::size_t index, float width, float height) {
    constexpr float HEADER_HEIGHT = 30.0f;
    // The group makes header and text area count as one item, which lets SameLine in update_ui put
    // the next pane beside the whole of it.
    ImGui::BeginGroup();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    // Taken before BeginChild, so it stays the root window's list, also for the outline added
    // after EndChild.
    ImDrawList* draw = ImGui::GetWindowDrawList();
    add_rounded_rect_filled(draw, origin, ImVec2(origin.x + width, origin.y + HEADER_HEIGHT),
                            CornerRadii{8, 8, 0, 0}, IM_COL32(232, 234, 238, 255));
    draw_rich_text(
        draw, ImVec2(origin.x + 12.0f, origin.y),
        plain_rich_text(pane.title, FontStyle{FontFamily::Strong, 14.0f, false}, IM_COL32(35, 38, 43, 255)),
        HEADER_HEIGHT);
    // Shapes added to a draw list take no room in the layout, so the strip's area is reserved
    // here.
    ImGui::Dummy(ImVec2(width, HEADER_HEIGHT));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
    // Dummy moved the cursor down by the old item spacing as well; setting it by hand makes the
    // text area touch the header.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + HEADER_HEIGHT));
    ImGui::PushStyleColor(ImGuiCol_ChildBg, IM_COL32(255, 255, 255, 255));
    // ImGui wants a child id other than zero, and the two panes must differ, hence 1 and 2.
    ImGui::BeginChild(static_cast<ImGuiID>(index + 1), ImVec2(width, height - HEADER_HEIGHT), false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    editor_area(pane.app);
    ImGui::EndChild();
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    add_rounded_rect(draw, origin, ImVec2(origin.x + width, origin.y + height), CornerRadii{8, 8, 8, 8},
                     IM_COL32(222, 224, 229, 255), 1.0f);
    ImGui::EndGroup();
  }

  std::vector<Pane>& panes_;
};

FontSources system_font_sources() {
  const Path folder = system_fonts_dir();
  // Reads the named files in order and leaves out those that cannot be read, so a missing font
  // gives an empty list here, not a failure.
  auto chain = [&](std::initializer_list<const char*> names) {
    std::vector<std::string> fonts;
    for (const char* name : names) {
      if (auto bytes = read_font_file(folder, name)) fonts.push_back(std::move(*bytes));
    }
    return fonts;
  };
  FontSources sources;
  sources.proportional = chain({"segoeui.ttf"});
  sources.monospace = chain({"consola.ttf"});
  sources.monospace_italic = chain({"consolai.ttf"});
  sources.strong = chain({"segoeuib.ttf"});
  return sources;
}

// Writes the framebuffer as a PNG; false when the picture is blank, which means nothing
// was drawn.
bool write_screenshot(const std::string& output, int width, int height) {
  const qn::testing::Picture picture = qn::testing::read_framebuffer(width, height);
  std::set<std::uint32_t> colours;
  // Counting stops at 64 colours, well above the limit of 16 tested below, so a richly coloured
  // picture needs no full scan.
  for (int y = 0; y < height && colours.size() < 64; ++y) {
    for (int x = 0; x < width && colours.size() < 64; ++x) colours.insert(picture.rgb(x, y));
  }
  // Written before the colours are judged, so a picture that fails the test can still be looked
  // at.
  if (!qn::testing::write_png(output, picture)) {
    std::fprintf(stderr, "could not write %s\n", output.c_str());
    return false;
  }
  if (colours.size() < 16) {
    std::fprintf(stderr, "the window shows only %zu colours: nothing coloured was drawn\n", colours.size());
    return false;
  }
  return true;
}

}  // namespace

// Exits with 2 for wrong arguments or a sample that does not open, 1 when the run or the picture
// fails, and 0 once the PNG is written.
int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s OUTPUT.png SAMPLE.c SAMPLE.csv\n", argv[0]);
    return 2;
  }
  const std::string output = argv[1];
  // Both panes exist from the start, so the reference kept by ScreenshotApp stays valid during the
  // run.
  std::vector<Pane> panes(2);
  for (int i = 0; i < 2; ++i) {
    Pane& pane = panes[static_cast<std::size_t>(i)];
    const Path path = path_from_text(argv[2 + i]);
    pane.title = file_name_text_lossy(path);
    open_path(pane.app, path);
    if (pane.app.message || pane.app.tabs.empty()) {
      std::fprintf(stderr, "sample %s could not be opened\n", argv[2 + i]);
      return 2;
    }
    // Shows the tab that came last, which is the file just opened.
    pane.app.active = pane.app.tabs.size() - 1;
  }

  WindowOptions options;
  options.title = "Quillnote screenshot";
  options.app_id = "Quillnote";
  options.inner_width = 1100.0f;
  options.inner_height = 520.0f;
  options.persist_window = false;
  options.position = ScreenPoint{0, 0};

  int frames = 0;
  // Stays false if the window goes away before the fourth frame, so that also ends as a failure.
  bool written = false;
  RunHooks hooks;
  hooks.after_render = [&](int width, int height) {
    if (++frames < FRAMES_BEFORE_SHOT) return true;
    written = write_screenshot(output, width, height);
    return false;
  };
  const std::optional<std::string> failure = run_native(
      "QuillnoteScreenshot", options,
      [&](CreationContext&) {
        install_fonts(system_font_sources());
        return std::make_unique<ScreenshotApp>(panes);
      },
      hooks);
  if (failure) {
    std::fprintf(stderr, "Error: %s\n", failure->c_str());
    return 1;
  }
  if (!written) return 1;
  std::printf("wrote %s\n", output.c_str());
  return 0;
}
