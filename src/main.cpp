// Program entry of the editor: the command line, the single-instance hand-off, the
// interface language, the window options, then the toolkit's event loop.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "app/ui_language.h"
#include "app/window/build_app.h"
#include "app/window/quillnote_app.h"
#include "app/window/ui_language_choice.h"
#include "embedded_icon.h"
#include "gui/image.h"
#include "gui/runner.h"
#include "instance/hand_off.h"
#include "platform/environment.h"
#include "platform/startup.h"
#include "winsys/shell.h"

namespace {

qn::gui::WindowOptions window_options(bool demo) {
  qn::gui::WindowOptions options;
  options.title = "Quillnote";
  options.app_id = "Quillnote";
  options.inner_width = demo ? 800.0f : 1100.0f;
  options.inner_height = demo ? 520.0f : 760.0f;
  options.min_inner_width = 520.0f;
  options.min_inner_height = 360.0f;
  if (demo) options.position = qn::gui::ScreenPoint{40, 40};
  for (const auto png : qn::embedded_window_icon_pngs()) {
    if (auto icon = qn::gui::decode_png_rgba({reinterpret_cast<const char*>(png.data()), png.size()}))
      options.icons.push_back(std::move(*icon));
  }
  options.drag_and_drop = true;
  options.centered = !demo;
  options.persist_window = !demo;
  return options;
}

bool is_set_default_switch(const qn::Path& arg) { return arg.native() == qn::Path("--set-default").native(); }

// Arguments beginning with two dashes are switches; every other one names a file.
bool is_switch(const qn::Path& arg) {
  const auto& text = arg.native();
  return text.size() >= 2 && text[0] == '-' && text[1] == '-';
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<qn::Path> args = qn::command_line_arguments(argc, argv);
  for (const qn::Path& arg : args) {
    if (is_set_default_switch(arg)) {
      qn::open_default_apps_settings();
      return 0;
    }
  }
  std::vector<qn::Path> files;
  for (const qn::Path& arg : args) {
    if (!is_switch(arg)) files.push_back(arg);
  }

  const bool demo = qn::env_var_exists("QUILLNOTE_DEMO");
  // Lives until main returns: its end stops the listener thread and waits for it.
  qn::InstanceServer server;
  if (!demo) {
    if (qn::hand_off_files(files)) return 0;
    server = qn::start_instance_server();
  }
  qn::become_dpi_aware();
  // The settings are read here only for the language; the App reads them again.
  qn::set_ui_language(qn::choose_ui_language(qn::load_settings().lang, qn::system_language_is_german(),
                                             qn::env_var_text("QUILLNOTE_LANG")));

  // Both overlap with opening the window and its OpenGL context, and so does building
  // the font atlas from what the first runs.
  const auto fonts = qn::collect_font_sources_in_background();
  const qn::FilesReadAhead read_files = qn::read_files_ahead(files);
  const auto error = qn::gui::run_native(
      "Quillnote", window_options(demo),
      [&fonts, &read_files](float pixels_per_point) {
        qn::prepare_app_fonts_and_atlas(fonts, read_files, pixels_per_point);
      },
      [&files, &fonts, &read_files](qn::gui::CreationContext& context) {
        qn::App app = qn::build_app({.waker = context.waker,
                                     .with_renderer = true,
                                     .font_sources = fonts,
                                     .read_files = read_files.documents,
                                     .fonts_prepared = true},
                                    files);
        return std::make_unique<qn::QuillnoteApp>(std::move(app), context.waker);
      });
  if (error) {
    std::fprintf(stderr, "Error: %s\n", error->c_str());
    return 1;
  }
  return 0;
}
