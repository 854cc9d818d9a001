// A day's work in one window, driven headless through the whole window frame: open a
// file, type two characters, delete them, close the tab, over and over. Prints the
// resident memory after 20 and after all cycles, and what closing a tab after pasting
// 8 MiB gives back.
// Usage: qn_bench_tab_cycles FILE [CYCLES]   (CYCLES default 200)
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include "app/documents.h"
#include "app/ui/window_ui.h"
#include "app/ui_language.h"
#include "gui/headless_driver.h"
#include "imgui.h"

namespace {

// Resident memory in MiB, from the kernel's count of resident pages.
double resident_mib() {
  std::ifstream statm("/proc/self/statm");
  long pages_total = 0, pages_resident = 0;
  statm >> pages_total >> pages_resident;
  return static_cast<double>(pages_resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

// Bytes the program holds on the heap (live allocations, whatever the allocator keeps
// resident besides them), in MiB.
double heap_mib() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

struct Memory {
  double resident = resident_mib();
  double heap = heap_mib();
};

void print_row(const std::string& label, const Memory& m) {
  std::printf("%-34s %10.1f %10.1f\n", label.c_str(), m.resident, m.heap);
}

class NoDialogs final : public qn::FileDialogs {
 public:
  std::vector<qn::Path> choose_files_to_open(const qn::OpenDialogRequest&) override { return {}; }
  std::optional<qn::Path> choose_file_to_save(const qn::SaveDialogRequest&) override { return std::nullopt; }
};

struct Window {
  qn::gui::HeadlessDriver driver{1100.0f, 760.0f};
  qn::App app;
  NoDialogs dialogs;

  void frame() {
    driver.frame([&] { qn::update_ui(app, qn::gui::UiRegion{0, 0, 1100, 760}, dialogs); });
  }
  void press(int imgui_key, qn::gui::Modifiers mods = {}) {
    driver.press_key(imgui_key, mods);
    frame();
  }
};

void cycle(Window& w, const qn::Path& file) {
  qn::open_path(w.app, file);
  w.frame();
  w.frame();
  w.driver.type_text("ab");
  w.frame();
  w.press(ImGuiKey_Backspace);
  w.press(ImGuiKey_Backspace);
  w.driver.press_native_key(GLFW_KEY_W, {true, false, false});  // Ctrl+W: unmodified again, so it closes
  w.frame();
  w.frame();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE [CYCLES]\n", argv[0]);
    return 2;
  }
  const qn::Path file = qn::path_from_text(argv[1]);
  const int cycles = argc > 2 ? std::max(21, std::atoi(argv[2])) : 200;
  qn::set_ui_language(qn::Lang::En);

  Window w;
  w.app.demo = true;
  qn::new_tab(w.app);
  for (int i = 0; i < 3; ++i) w.frame();

  Memory after_20;
  for (int i = 1; i <= cycles; ++i) {
    cycle(w, file);
    if (w.app.tabs.size() != 1 || w.app.tabs[0].path) {
      std::fprintf(stderr, "cycle %d: the opened tab did not close\n", i);
      return 1;
    }
    if (i == 20) after_20 = Memory{};
  }
  const Memory after_all;
  std::printf("%-34s %10s %10s\n", "", "RSS MiB", "heap MiB");
  print_row("after 20 cycles", after_20);
  print_row("after " + std::to_string(cycles) + " cycles", after_all);
  std::printf("%-34s %10.3f %10.3f\n", "growth per cycle after the 20th",
              (after_all.resident - after_20.resident) / (cycles - 20),
              (after_all.heap - after_20.heap) / (cycles - 20));
  std::printf("%-34s %9.1f%% %9.1f%%\n", "growth from 20 to the end",
              (after_all.resident / after_20.resident - 1.0) * 100.0,
              (after_all.heap / after_20.heap - 1.0) * 100.0);
  std::printf("goal: RSS at the end within 10 %% of RSS after 20 cycles: %s\n",
              after_all.resident <= after_20.resident * 1.1 ? "met" : "missed");

  // Paste 8 MiB into a new tab, then close it without saving.
  const Memory before_paste;
  qn::new_tab(w.app);
  w.frame();
  w.driver.clipboard = std::string(8u << 20, 'p');
  w.press(ImGuiKey_V, {true, false, false});
  w.frame();
  const Memory pasted;
  qn::close_tab(w.app, w.app.active);
  w.frame();
  w.frame();
  w.driver.clipboard.clear();
  w.driver.clipboard.shrink_to_fit();
  print_row("before pasting 8 MiB", before_paste);
  print_row("with the 8 MiB tab open", pasted);
  const Memory closed;
  print_row("after closing it", closed);
  std::printf("goal: closing the tab gives its heap back: %s\n",
              closed.heap <= before_paste.heap + 0.5 ? "met" : "missed");
  return 0;
}
