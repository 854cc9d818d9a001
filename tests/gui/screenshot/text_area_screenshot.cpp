// Opens a real window, shows a coloured C file and a CSV file with line numbers, and
// writes what the window drew to a PNG, so that a person can see the result.
// Usage: text_area_screenshot OUTPUT.png SAMPLE.c SAMPLE.csv
#include <GLFW/glfw3.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "gui/app_interface.h"
#include "gui/fonts.h"
#include "gui/rich_text.h"
#include "gui/rounded_frame.h"
#include "gui/runner.h"
#include "gui/system_fonts.h"
#include "imgui.h"
#include "platform/files.h"
#include "syntax/highlight.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace {

using namespace qn;
using namespace qn::gui;

constexpr float kFontSize = 14.0f;
constexpr int kFramesBeforeShot = 4;  // fonts are rasterised after the first frame

struct Document {
  std::string title;
  std::string text;
  Syntax syntax = Syntax::Text;
  std::vector<RichText> lines;  // one coloured row per line
};

ImU32 to_color(Rgba c) { return IM_COL32(c.r, c.g, c.b, c.a); }

std::vector<RichText> colour_lines(const std::string& text, Syntax syntax) {
  const std::vector<Span> spans = highlight(text, syntax);
  std::vector<RichText> lines(1);
  std::size_t next_span = 0;
  std::size_t pos = 0;
  auto add = [&](std::size_t from, std::size_t to, SpanKind kind, std::uint8_t column) {
    // Split at line breaks: each line is its own row.
    while (from < to) {
      const std::size_t newline = text.find('\n', from);
      const std::size_t end = newline == std::string::npos || newline >= to ? to : newline;
      if (end > from) {
        const FontStyle style{FontFamily::Monospace, kFontSize, span_is_italic(kind, kFontSize)};
        lines.back().sections.push_back(
            TextSection{text.substr(from, end - from), style, to_color(span_color(kind, column)), 0.0f});
      }
      if (end < to) lines.emplace_back();
      from = end < to ? end + 1 : end;
    }
  };
  while (pos < text.size()) {
    if (next_span < spans.size() && spans[next_span].start <= pos) {
      const Span& span = spans[next_span++];
      add(pos, span.end, span.kind, span.column);
      pos = span.end;
    } else {
      const std::size_t end = next_span < spans.size() ? spans[next_span].start : text.size();
      add(pos, end, SpanKind::Plain, 0);
      pos = end;
    }
  }
  if (!text.empty() && text.back() == '\n') lines.pop_back();
  return lines;
}

class ScreenshotApp final : public GuiApp {
 public:
  explicit ScreenshotApp(std::vector<Document> documents) : documents_(std::move(documents)) {}

  void update_logic(FrameContext& frame) override {
    frame.set_title("Quillnote screenshot");
    frame.request_repaint_after(0.0);  // keep frames coming until the picture is taken
  }

  void update_ui(const UiRegion& root) override {
    ImGui::SetNextWindowPos(ImVec2(root.x, root.y));
    ImGui::SetNextWindowSize(ImVec2(root.width, root.height));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(12.0f, 12.0f));
    ImGui::Begin("root", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoBringToFrontOnFocus);
    const float pane_width = (root.width - 36.0f) / 2.0f;
    for (std::size_t i = 0; i < documents_.size(); ++i) {
      if (i > 0) ImGui::SameLine(0.0f, 12.0f);
      draw_pane(documents_[i], pane_width, root.height - 24.0f);
    }
    ImGui::End();
    ImGui::PopStyleVar();
  }

  std::array<float, 4> background_color() const override { return {247 / 255.0f, 248 / 255.0f, 250 / 255.0f, 1.0f}; }

 private:
  void draw_pane(const Document& doc, float width, float height) {
    ImGui::BeginGroup();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    ImDrawList* draw = ImGui::GetWindowDrawList();
    add_rounded_rect_filled(draw, origin, ImVec2(origin.x + width, origin.y + 30.0f), CornerRadii{8, 8, 0, 0},
                            IM_COL32(232, 234, 238, 255));
    draw_rich_text(draw, ImVec2(origin.x + 12.0f, origin.y),
                   plain_rich_text(doc.title, FontStyle{FontFamily::Strong, 14.0f, false}, IM_COL32(35, 38, 43, 255)),
                   30.0f);
    const ImVec2 body(origin.x, origin.y + 30.0f);
    add_rounded_rect_filled(draw, body, ImVec2(origin.x + width, origin.y + height), CornerRadii{0, 0, 8, 8},
                            IM_COL32(255, 255, 255, 255));
    add_rounded_rect(draw, origin, ImVec2(origin.x + width, origin.y + height), CornerRadii{8, 8, 8, 8},
                     IM_COL32(222, 224, 229, 255), 1.0f);

    const ResolvedFont mono = resolve_font(FontStyle{FontFamily::Monospace, kFontSize, false});
    const float digit = mono.font != nullptr ? mono.font->CalcTextSizeA(mono.draw_size, FLT_MAX, 0.0f, "0").x : 8.0f;
    const int digits = static_cast<int>(std::to_string(doc.lines.size()).size());
    const float gutter = digit * static_cast<float>(std::max(digits, 2)) + 16.0f;
    const float row = kFontSize * 1.3f;
    const ImVec2 body_max(origin.x + width - 1.0f, origin.y + height - 1.0f);
    draw->PushClipRect(body, body_max, true);
    float y = body.y + 8.0f;
    for (std::size_t line = 0; line < doc.lines.size(); ++line) {
      const std::string number = std::to_string(line + 1);
      const float number_width = digit * static_cast<float>(number.size());
      draw->AddText(mono.font, mono.draw_size, ImVec2(body.x + gutter - 8.0f - number_width, y),
                    IM_COL32(107, 112, 121, 255), number.c_str());
      draw_rich_text(draw, ImVec2(body.x + gutter + 4.0f, y), doc.lines[line], row);
      y += row;
    }
    draw->PopClipRect();
    ImGui::Dummy(ImVec2(width, height));
    ImGui::EndGroup();
  }

  std::vector<Document> documents_;
};

std::string read_or_empty(const char* path) {
  Result<std::string> bytes = read_file_bytes(path_from_text(path));
  return bytes ? *bytes : std::string();
}

FontSources system_font_sources() {
  const Path folder = system_fonts_dir();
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

// Writes the framebuffer (bottom-up in GL) as a top-down PNG; false when the picture
// is blank, which means nothing was drawn.
bool write_screenshot(const std::string& output, int width, int height) {
  std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::vector<unsigned char> flipped(pixels.size());
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < height; ++y) {
    const unsigned char* src = pixels.data() + static_cast<std::size_t>(height - 1 - y) * stride;
    unsigned char* dst = flipped.data() + static_cast<std::size_t>(y) * stride;
    for (std::size_t x = 0; x < stride; x += 4) {
      dst[x] = src[x];
      dst[x + 1] = src[x + 1];
      dst[x + 2] = src[x + 2];
      dst[x + 3] = 255;
      if (colours.size() < 64) colours.insert(src[x] << 16 | src[x + 1] << 8 | src[x + 2]);
    }
  }
  if (!stbi_write_png(output.c_str(), width, height, 4, flipped.data(), static_cast<int>(stride))) {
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

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s OUTPUT.png SAMPLE.c SAMPLE.csv\n", argv[0]);
    return 2;
  }
  const std::string output = argv[1];
  std::vector<Document> documents;
  documents.push_back(Document{"sample.c", read_or_empty(argv[2]), Syntax::CLike, {}});
  documents.push_back(Document{"sample.csv", read_or_empty(argv[3]), Syntax::Csv, {}});
  for (Document& doc : documents) {
    if (doc.text.empty()) {
      std::fprintf(stderr, "sample %s missing\n", doc.title.c_str());
      return 2;
    }
    doc.lines = colour_lines(doc.text, doc.syntax);
  }

  WindowOptions options;
  options.title = "Quillnote screenshot";
  options.app_id = "Quillnote";
  options.inner_width = 1100.0f;
  options.inner_height = 520.0f;
  options.persist_window = false;
  options.position = ScreenPoint{0, 0};

  int frames = 0;
  bool written = false;
  RunHooks hooks;
  hooks.after_render = [&](int width, int height) {
    if (++frames < kFramesBeforeShot) return true;
    written = write_screenshot(output, width, height);
    return false;
  };
  const std::optional<std::string> failure = run_native(
      "QuillnoteScreenshot", options,
      [&](CreationContext&) {
        install_fonts(system_font_sources());
        return std::make_unique<ScreenshotApp>(documents);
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
