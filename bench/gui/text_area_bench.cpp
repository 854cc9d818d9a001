// Drives the text area headless over big files and prints milliseconds per frame:
// the first layout, typing one character, an unchanged frame, an undo or redo from the
// toolbar, and the galley's memory.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ui/text_area.h"
#include "gui/headless_driver.h"
#include "gui/text_layout.h"
#include "syntax/highlight.h"

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

// A file that cannot be opened gives an empty string, which main reports as unreadable.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Sorts its own copy. With the default 7 runs the result is element 3, and an empty list gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

struct Figures {
  double first_frame = 0, layout_only = 0, first_type = 0, type_start = 0, type_middle = 0, unchanged = 0,
         toolbar_undo = 0, memory_per_byte = 0;
};

Figures measure(const std::string& text, qn::Syntax syntax, bool wrap, int runs) {
  Figures f;
  qn::gui::HeadlessDriver driver(1100.0f, 760.0f);
  qn::App app;
  app.settings.font_size = 14.0f;
  app.settings.wrap = wrap;
  app.settings.line_numbers = true;
  qn::Tab tab;
  tab.id = 1;
  tab.text = "warm up";
  tab.focus_request = true;
  app.tabs.push_back(tab);
  auto frame = [&] { driver.frame([&] { qn::editor_area(app); }); };
  for (int i = 0; i < 3; ++i) frame();  // fonts rasterised, windows known

  // A freshly opened tab: no layout cache, no text edit state yet.
  qn::Tab opened;
  opened.id = 2;
  opened.text = text;
  opened.syntax = syntax;
  opened.saved_hash = qn::text_hash(opened.text);
  opened.revision = 2;
  opened.pending_selection = qn::CharRange{0, 0};
  opened.focus_request = true;
  app.tabs[0] = std::move(opened);
  qn::Tab& t = app.tabs[0];
  Clock::time_point start = Clock::now();
  frame();
  f.first_frame = ms_since(start);

  std::vector<double> v;
  for (int i = 0; i < runs; ++i) {
    driver.frame([&] {
      qn::gui::LayoutJob job;
      job.text = text;
      job.sections.push_back(
          qn::gui::LayoutSection{0, text.size(), {{qn::gui::FontFamily::Monospace, 14.0f, false}}});
      Clock::time_point s = Clock::now();
      qn::gui::GalleyPtr g = qn::gui::layout(job);
      v.push_back(ms_since(s));
    });
  }
  f.layout_only = median(v);

  v.clear();
  for (int i = 0; i < runs; ++i) {
    start = Clock::now();
    frame();
    v.push_back(ms_since(start));
  }
  f.unchanged = median(v);

  auto typing = [&](std::size_t at) {
    std::vector<double> times;
    t.pending_selection = qn::CharRange{at, at};
    frame();
    frame();
    for (int i = 0; i < runs; ++i) {
      driver.type_text("x");
      start = Clock::now();
      frame();
      times.push_back(ms_since(start));
    }
    return median(times);
  };
  // The very first keystroke after opening, on its own.
  driver.type_text("x");
  start = Clock::now();
  frame();
  f.first_type = ms_since(start);
  f.type_start = typing(0);
  f.type_middle = typing(qn::char_count(t.text) / 2);
  // Undo and redo from the toolbar, in turn: the frame that runs the command and then
  // draws the text area, as the window does.
  v.clear();
  for (int i = 0; i < runs; ++i) {
    start = Clock::now();
    driver.frame([&] {
      qn::undo_redo(app, i % 2 == 1);
      qn::editor_area(app);
    });
    v.push_back(ms_since(start));
  }
  f.toolbar_undo = median(v);
  f.memory_per_byte =
      static_cast<double>(t.layout_cache->galley->memory_bytes()) / static_cast<double>(t.text.size());
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DATA_DIR [RUNS]\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  struct Input {
    const char* label;
    const char* file;
    qn::Syntax syntax;
    bool wrap;
    bool drop_cr = false;  // the editor keeps CR LF texts with LF
  };
  const Input inputs[] = {{"64 MiB C, plain", "code_64m.c", qn::Syntax::CLike, false},
                          {"2 MiB C, coloured", "code_2m.c", qn::Syntax::CLike, false},
                          {"64 MiB, wrapped", "code_64m.c", qn::Syntax::CLike, true},
                          {"2 MiB, wrapped", "code_2m.c", qn::Syntax::CLike, true},
                          {"64 MiB German", "crlf_64m.txt", qn::Syntax::Text, false, true}};
  std::printf("%-18s %9s %9s %9s %9s %9s %9s %9s %7s\n", "input", "open ms", "layout ms", "1st key",
              "key@0 ms", "key@mid", "still ms", "undo ms", "B/B");
  for (const Input& in : inputs) {
    std::string text = read_file(dir + "/" + in.file);
    if (text.empty()) {
      std::fprintf(stderr, "cannot read %s/%s\n", dir.c_str(), in.file);
      return 1;
    }
    if (in.drop_cr) std::erase(text, '\r');
    // The 2 MiB file is exactly at the colouring limit; keep room below it so that the
    // typed characters are coloured too.
    if (text.size() <= qn::HIGHLIGHT_LIMIT) text.resize(text.rfind('\n', qn::HIGHLIGHT_LIMIT - 4096) + 1);
    const Figures f = measure(text, in.syntax, in.wrap, runs);
    std::printf("%-18s %9.1f %9.1f %9.2f %9.2f %9.2f %9.2f %9.2f %7.3f\n", in.label, f.first_frame,
                f.layout_only, f.first_type, f.type_start, f.type_middle, f.unchanged, f.toolbar_undo,
                f.memory_per_byte);
  }
  return 0;
}
