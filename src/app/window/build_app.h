// Building the application record before the first frame: fonts and look, the UI handle
// for the listener, settings, logo, the default-editor probe, then the tabs (session or
// demo documents, command-line files, one empty tab when nothing else opened).
#pragma once

#include <future>
#include <memory>
#include <vector>

#include "app/app.h"
#include "app/document_read.h"
#include "gui/fonts.h"
#include "gui/waker.h"
#include "platform/path.h"

namespace qn {

struct BuildContext {
  std::shared_ptr<gui::UiWaker> waker;  // none in tests without a window
  bool with_renderer = true;            // upload the logo texture
  // The fonts, when they are being found and read already (while the window opens);
  // otherwise build_app collects them itself.
  std::shared_ptr<std::future<gui::FontSources>> font_sources;
  // The command-line files, when they are being read already (read_documents_in_background
  // over the same list); otherwise they are read when their tabs open.
  std::shared_ptr<std::future<std::vector<ReadDocument>>> read_files;
  // prepare_app_fonts ran already (while the window opened) and took the font sources.
  bool fonts_prepared = false;
};

// Installs the fonts (those being read, or found now), applies the look and asks for
// the editor's fonts at its font size: what the first atlas must hold. Needs no window.
void prepare_app_fonts(const std::shared_ptr<std::future<gui::FontSources>>& font_sources,
                       float editor_font_size);

// The command-line files being read on a thread of their own, and the characters of
// their texts beyond the atlas's base set, which that thread collects before the
// documents are ready.
struct FilesReadAhead {
  std::shared_ptr<std::vector<char32_t>> characters = std::make_shared<std::vector<char32_t>>();
  std::shared_ptr<std::future<std::vector<ReadDocument>>> documents;
};
FilesReadAhead read_files_ahead(std::vector<Path> files);

// prepare_app_fonts, then the atlas: built at once for what every window draws while
// the files are still read, and again only when their texts need characters beyond it.
void prepare_app_fonts_and_atlas(const std::shared_ptr<std::future<gui::FontSources>>& font_sources,
                                 const FilesReadAhead& files, float pixels_per_point);

// Finds and reads the fonts on a thread of its own, so that it overlaps with opening
// the window and its OpenGL context.
std::shared_ptr<std::future<gui::FontSources>> collect_font_sources_in_background();

App build_app(const BuildContext& context, const std::vector<Path>& files);

// Opens the tabs: the demo documents or the session, then the command-line files (from
// `read` when it holds one entry per file), then an empty tab when none is open. Split
// out so tests can run it without a UI context.
void open_start_tabs(App& app, const std::vector<Path>& files, std::vector<ReadDocument> read = {});

}  // namespace qn
