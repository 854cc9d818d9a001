#include "app/window/build_app.h"

#include <chrono>

#include "app/config_paths.h"
#include "app/documents.h"
#include "app/persistence_writer.h"
#include "app/session.h"
#include "app/settings.h"
#include "app/ui/text_area.h"
#include "app/window/app_fonts.h"
#include "app/window/app_look.h"
#include "app/window/default_editor.h"
#include "app/window/demo_documents.h"
#include "embedded_icon.h"
#include "gui/glyph_set.h"
#include "gui/image.h"
#include "gui/system_fonts.h"
#include "gui/texture.h"
#include "instance/shared_ui_context.h"
#include "platform/environment.h"
#include "platform/private_file.h"

namespace qn {

void open_start_tabs(App& app, const std::vector<Path>& files, std::vector<ReadDocument> read) {
  const auto demo_value = env_var_text("QUILLNOTE_DEMO");
  if (app.demo && demo_value) {
    open_demo_documents(app, *demo_value);
  } else {
    // A folder left readable by others (by an older version, or made by hand) holds
    // unsaved texts: it is narrowed before anything is restored into or written to it.
    (void)ensure_private_directory(config_dir());
    restore_session(app);
  }
  if (read.size() == files.size()) {
    for (ReadDocument& doc : read) open_read_document(app, std::move(doc));
  } else {
    for (const Path& file : files) open_path(app, file);
  }
  if (app.tabs.empty()) new_tab(app);
}

std::shared_ptr<std::future<gui::FontSources>> collect_font_sources_in_background() {
  return std::make_shared<std::future<gui::FontSources>>(
      std::async(std::launch::async, [] { return collect_font_sources(gui::system_fonts_dir()); }));
}

void prepare_app_fonts(const std::shared_ptr<std::future<gui::FontSources>>& font_sources,
                       float editor_font_size) {
  gui::install_fonts(font_sources && font_sources->valid() ? font_sources->get()
                                                           : collect_font_sources(gui::system_fonts_dir()));
  apply_light_look();
  prepare_editor_fonts(editor_font_size);
}

FilesReadAhead read_files_ahead(std::vector<Path> files) {
  FilesReadAhead ahead;
  ahead.documents =
      read_documents_in_background(std::move(files), [characters = ahead.characters](std::string_view text) {
        const std::vector<char32_t> beyond = gui::code_points_beyond(gui::base_glyph_set(), text);
        characters->insert(characters->end(), beyond.begin(), beyond.end());
      });
  return ahead;
}

void prepare_app_fonts_and_atlas(const std::shared_ptr<std::future<gui::FontSources>>& font_sources,
                                 const FilesReadAhead& files, float pixels_per_point) {
  const float editor_font_size = load_settings().font_size;
  prepare_app_fonts(font_sources, editor_font_size);
  if (!files.documents || !files.documents->valid()) return;
  // Ready means the reading thread has written the characters and will not again. Files
  // read by now bring their characters into the only build; otherwise the base atlas is
  // built while they are read, and again only if their texts need more.
  const bool read_already = files.documents->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  if (!read_already) (void)gui::refresh_font_atlas(pixels_per_point);
  files.documents->wait();
  if (files.characters->empty()) return;
  gui::note_code_points(*files.characters);
  // A new atlas holds only the fonts asked for since the last one.
  if (!read_already) prepare_editor_fonts(editor_font_size);
}

App build_app(const BuildContext& context, const std::vector<Path>& files) {
  if (!context.fonts_prepared) prepare_app_fonts(context.font_sources, load_settings().font_size);

  if (context.waker) {
    set_shared_ui_context(UiContextHandle{[waker = context.waker] { waker->request_repaint(); }});
  }

  App app;
  app.settings = load_settings();
  app.saved_settings = app.settings;

  if (context.with_renderer) {
    const auto png = embedded_icon_png();
    if (auto image = gui::decode_png_rgba({reinterpret_cast<const char*>(png.data()), png.size()})) {
      const gui::TextureId logo = gui::upload_texture(*image, {.linear = true});
      if (logo != gui::TextureId::None) app.logo = logo;
    }
  }

  app.is_default_editor = probe_default_editor();
  app.demo = env_var_exists("QUILLNOTE_DEMO");
  open_start_tabs(app, files,
                  context.read_files && context.read_files->valid() ? context.read_files->get()
                                                                    : std::vector<ReadDocument>{});
  prepare_fonts_for_first_frame(app);
  // From here on the disk is written off the user-interface thread.
  if (!app.demo) app.persistence_writer = std::make_shared<PersistenceWriter>();
  return app;
}

}  // namespace qn
