// The light look: its table against the values the editor's look is made of, the
// style built from it, and in headless frames what the widgets draw with it: outlines
// per state, toggles that keep their colour under the pointer, white text fields
// outlined while edited, the minimum height of interactive widgets and the margins of
// popups.
#include "app/ui/look.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/fake_dialogs.h"
#include "app/ui/bar_items.h"
#include "app/ui/search_bars.h"
#include "app/ui/toolbar.h"
#include "app/ui/widgets.h"
#include "app/ui_language.h"
#include "app/window/app_look.h"
#include "gui/headless_driver.h"
#include "gui/rich_text.h"
#include "gui/widget_look.h"
#include "imgui_internal.h"

namespace qn {
namespace {

constexpr LookColor rgb(int r, int g, int b) { return LookColor{r, g, b, 255}; }

TEST(LightLook, TableHoldsTheLooksValues) {
  const Look& l = LIGHT_LOOK;
  struct Size {
    const char* what;
    float value, expected;
  };
  // Each value travels with its name, so one loop checks them all and a failure names the entry.
  const Size sizes[] = {
      {"body text", l.body_size, 14.0f},
      {"button text", l.button_size, 14.0f},
      {"small text", l.small_size, 12.0f},
      {"heading text", l.heading_size, 20.0f},
      {"horizontal item spacing", l.item_spacing.x, 6.0f},
      {"vertical item spacing", l.item_spacing.y, 4.0f},
      {"horizontal button padding", l.button_padding.x, 8.0f},
      {"vertical button padding", l.button_padding.y, 5.0f},
      {"interactive minimum height", l.interact_min_height, 28.0f},
      {"menu margin", l.menu_margin, 6.0f},
      {"widget corner radius", l.corner_radius, 6.0f},
      {"window corner radius", l.window_radius, 10.0f},
      {"menu corner radius", l.menu_radius, 8.0f},
  };
  for (const Size& s : sizes) EXPECT_EQ(s.value, s.expected) << s.what;

  struct State {
    const char* what;
    StateLook value, expected;
  };
  const LookColor text = rgb(35, 38, 43);
  // Idle is the one row whose two fills differ, one grey and the other TRANSPARENT_COLOR. The
  // later checks on buttons and fields build on these colours.
  const State states[] = {
      {"not interactive", l.inactive, {{1.0f, rgb(222, 224, 229)}, {1.0f, text}, {}, {}}},
      {"idle", l.idle, {{0.0f, TRANSPARENT_COLOR}, {1.0f, text}, rgb(232, 234, 238), TRANSPARENT_COLOR}},
      {"hovered",
       l.hovered,
       {{1.0f, rgb(205, 208, 214)}, {1.5f, text}, rgb(232, 234, 238), rgb(232, 234, 238)}},
      {"pressed",
       l.pressed,
       {{1.0f, rgb(190, 194, 201)}, {1.5f, text}, rgb(222, 224, 229), rgb(222, 224, 229)}},
      {"open", l.open, {{}, {}, rgb(232, 234, 238), rgb(232, 234, 238)}},
  };
  for (const State& s : states) EXPECT_EQ(s.value, s.expected) << s.what;

  struct Paint {
    const char* what;
    LookStroke value, expected;
  };
  // Plain fills are wrapped as strokes of width 0, so that one comparison serves both fills and
  // real outlines.
  const Paint paints[] = {
      {"window outline", l.window_outline, {1.0f, rgb(222, 224, 229)}},
      {"window fill", {0.0f, l.window_fill}, {0.0f, rgb(255, 255, 255)}},
      {"panel fill", {0.0f, l.panel_fill}, {0.0f, rgb(247, 248, 250)}},
      {"selection fill", {0.0f, l.selection_fill}, {0.0f, rgb(251, 236, 184)}},
      {"selection outline", l.selection_outline, {1.5f, rgb(176, 132, 20)}},
      {"links", {0.0f, l.link}, {0.0f, rgb(176, 132, 20)}},
      {"striped rows", {0.0f, l.faint_background}, {0.0f, rgb(237, 238, 242)}},
      {"text-edit background", {0.0f, l.text_edit_background}, {0.0f, rgb(255, 255, 255)}},
      {"text cursor", l.text_cursor, {2.0f, text}},
  };
  for (const Paint& p : paints) EXPECT_EQ(p.value, p.expected) << p.what;
}

// Colours of the opaque vertices that the last frame drew inside `r`.
std::set<ImU32> colours_in(ImRect r) {
  std::set<ImU32> colours;
  // ImGui keeps the draw data only until the next frame begins, so call this after a frame has
  // ended and before another starts.
  const ImDrawData* data = ImGui::GetDrawData();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer) {
      // Anti-aliased shapes end in a fringe of vertices with zero alpha, which the mask test
      // drops. Only vertices count: a rectangle that covers `r` but has its corners outside adds
      // nothing. Contains leaves out the right and bottom edges of `r`, so callers that need those
      // edges pass a slightly larger rectangle.
      if ((v.col & IM_COL32_A_MASK) == IM_COL32_A_MASK && r.Contains(v.pos)) colours.insert(v.col);
    }
  }
  return colours;
}

// Gives each test its own headless driver with the light look already applied. A test draws
// through frame(), then hands the returned rectangle to colours_in() to see what that last frame
// painted there.
class LookFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language is fixed because a test below finds a toolbar button by an id that contains its
    // English text.
    set_ui_language(Lang::En);
    driver.frame([] { apply_light_look(); });
  }
  // Runs `body` in a frame and remembers the rectangle of its last item.
  ImRect frame(const std::function<void()>& body) {
    // The item rectangle has to be read inside the frame, while the window and its last item are
    // still current. When `body` submits several widgets, only the last one is measured.
    ImRect item;
    driver.frame([&] {
      body();
      item = ImRect(ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
    });
    return item;
  }

  gui::HeadlessDriver driver{800.0f, 300.0f};
  testing::FakeDialogs dialogs;
};

TEST_F(LookFrames, StyleAndWidgetLookComeFromTheTable) {
  const ImGuiStyle& style = ImGui::GetStyle();
  EXPECT_EQ(style.ItemSpacing.x, LIGHT_LOOK.item_spacing.x);
  EXPECT_EQ(style.ItemSpacing.y, LIGHT_LOOK.item_spacing.y);
  EXPECT_EQ(style.FramePadding.x, LIGHT_LOOK.button_padding.x);
  EXPECT_EQ(style.FramePadding.y, LIGHT_LOOK.button_padding.y);
  EXPECT_EQ(style.FrameRounding, LIGHT_LOOK.corner_radius);
  EXPECT_EQ(style.WindowRounding, LIGHT_LOOK.window_radius);
  EXPECT_EQ(style.PopupRounding, LIGHT_LOOK.menu_radius);
  // GetColorU32 packs the style's float colour into 32 bits, so both sides are compared in the
  // same form and float rounding plays no part.
  EXPECT_EQ(ImGui::GetColorU32(ImGuiCol_TextSelectedBg), LIGHT_LOOK.selection_fill.u32());
  EXPECT_EQ(ImGui::GetColorU32(ImGuiCol_Header), LIGHT_LOOK.open.fill.u32()) << "an open submenu's entry";
  const gui::WidgetLook widgets = gui::widget_look();
  EXPECT_EQ(widgets.min_height, LIGHT_LOOK.interact_min_height);
  EXPECT_EQ(widgets.hovered.outline.color, LIGHT_LOOK.hovered.outline.color.u32());
  EXPECT_EQ(widgets.pressed.outline.color, LIGHT_LOOK.pressed.outline.color.u32());
}

TEST_F(LookFrames, ButtonsShowTheOutlineOfTheirState) {
  const auto button = [] {
    // With its corner at (100, 100) and a width of 32, the button stays clear of the pointer's
    // first position at (10, 10), so the first frame shows it idle.
    ImGui::SetCursorScreenPos(ImVec2(100.0f, 100.0f));
    gui::rich_button("##probe", icon_text("\uE711", "", TEXT_COLOR), ImVec2(32.0f, 30.0f));
  };
  const ImU32 hovered = LIGHT_LOOK.hovered.outline.color.u32();
  const ImU32 pressed = LIGHT_LOOK.pressed.outline.color.u32();
  driver.move_mouse(10.0f, 10.0f);
  ImRect rect = frame(button);
  std::set<ImU32> drawn = colours_in(rect);
  EXPECT_FALSE(drawn.count(hovered) || drawn.count(pressed)) << "idle: no outline";
  driver.move_mouse(rect.GetCenter().x, rect.GetCenter().y);
  // One frame lets the widget take in the new pointer position. The next one is measured, as
  // colours_in() sees only the last frame.
  frame(button);
  rect = frame(button);
  drawn = colours_in(rect);
  EXPECT_TRUE(drawn.count(hovered)) << "hovered";
  EXPECT_TRUE(drawn.count(LIGHT_LOOK.hovered.button_fill.u32())) << "hovered fill";
  driver.mouse_button(true);
  frame(button);
  // The inner frame(button) runs first and gives the rectangle, then colours_in() reads the
  // vertices of that same frame.
  drawn = colours_in(frame(button));
  EXPECT_TRUE(drawn.count(pressed)) << "pressed";
  EXPECT_FALSE(drawn.count(hovered)) << "pressed";
  driver.mouse_button(false);
  frame(button);
}

TEST_F(LookFrames, TogglesKeepTheirColourUnderThePointer) {
  App app;
  Tab tab;
  tab.id = 1;
  app.tabs.push_back(tab);
  app.find.open = true;
  // With match_case on and whole_word off, the bar has one toggle in each state for the two cases
  // below.
  app.settings.match_case = true;
  const auto bar = [&] { search_panel(app, MatchCount::counted(0)); };
  const ImU32 on = ACCENT_FILL;
  const ImU32 off = LIGHT_LOOK.idle.fill.u32();
  struct Case {
    const char* id;
    ImU32 fill;
  };
  for (const Case& c : {Case{"##opt-case", on}, Case{"##opt-word", off}}) {
    frame(bar);
    std::optional<ImRect> toggle;
    // Walk along the row until the toggle is hovered.
    for (float x = 1.0f; x < 800.0f && !toggle; x += 2.0f) {
      // The bar submits many items and frame() would report only the last, so the pointer itself
      // is used to find the toggle. The walk stops at the first hit, which lies within one step of
      // 2 points from the left edge.
      driver.move_mouse(x, 14.0f);
      driver.frame([&] {
        bar();
        // The id is computed inside the frame, after the bar is drawn, because GetID hashes the
        // name with the id stack of the current window.
        const ImGuiID id = ImGui::GetCurrentWindow()->GetID(c.id);
        if (ImGui::GetHoveredID() == id) toggle = ImRect(x, 14.0f, x, 14.0f);
      });
    }
    ASSERT_TRUE(toggle) << c.id;
    frame(bar);
    // The toggle's own rectangle (30 wide), short of its neighbours 6 points away.
    const std::set<ImU32> drawn =
        colours_in(ImRect(toggle->Min.x - 1.0f, -1.0f, toggle->Min.x + 31.0f, 30.0f));
    // As an example, a toggle from 100 to 130 is first hit at 101, and the rectangle then spans
    // 100 to 132. That takes in the toggle's right edge but stops before a neighbour at 136, whose
    // colours would spoil the result.
    EXPECT_TRUE(drawn.count(c.fill)) << c.id << ": its own fill while hovered";
    // Only the toggle that is on can be checked this way. For the one that is off, its own fill
    // and the hovered button fill are the same grey, rgb(232, 234, 238), so this check would fail
    // on a correct drawing.
    if (c.fill == on) {
      EXPECT_FALSE(drawn.count(LIGHT_LOOK.hovered.button_fill.u32())) << c.id;
    }
    EXPECT_TRUE(drawn.count(LIGHT_LOOK.hovered.outline.color.u32())) << c.id << ": the hovered outline";
    // `app` is shared by both cases, so the second one starts from the same settings as the first.
    app.settings.match_case = true;
    app.settings.whole_word = false;
  }
}

TEST_F(LookFrames, WordWrapButtonKeepsItsAccentUnderThePointer) {
  App app;
  app.tabs.push_back(Tab{});
  app.settings.wrap = true;
  const auto toolbar = [&] { toolbar_ui(app, dialogs); };
  std::optional<float> right;
  // The walk goes from right to left, so the first hit lies at the right end of the button. The
  // strip of 140 points examined below is measured leftwards from there.
  for (float x = 799.0f; x > 500.0f && !right; x -= 1.0f) {
    driver.move_mouse(x, 15.0f);
    driver.frame([&] {
      toolbar();
      if (ImGui::GetHoveredID() == ImGui::GetCurrentWindow()->GetID("##wrap")) right = x;
    });
  }
  // Without a hit, `right` is empty and must not be dereferenced below.
  ASSERT_TRUE(right);
  frame(toolbar);
  const std::set<ImU32> drawn = colours_in(ImRect(*right - 140.0f, -1.0f, *right + 1.0f, 31.0f));
  EXPECT_TRUE(drawn.count(ACCENT_FILL));
  EXPECT_FALSE(drawn.count(LIGHT_LOOK.hovered.button_fill.u32()));
}

TEST_F(LookFrames, TextFieldsAreWhiteAndOutlinedWhileEdited) {
  std::string text = "abc";
  bool focus = false;
  const auto field = [&] {
    ImGui::SetCursorScreenPos(ImVec2(50.0f, 50.0f));
    // SetKeyboardFocusHere acts on the next widget, so it has to come before InputText. The flag
    // is cleared at once so that the focus is requested a single time.
    if (focus) ImGui::SetKeyboardFocusHere();
    focus = false;
    // The object has to be named: a temporary would be destroyed at the end of this statement,
    // before InputText draws.
    const TextFieldLook look;
    ImGui::SetNextItemWidth(200.0f);
    ImGui::InputText("##probe-field", text.data(), text.capacity() + 1);
  };
  // The pointer rests far from the field, which spans x 50 to 250, so no hover state mixes into
  // the colours.
  driver.move_mouse(700.0f, 250.0f);
  ImRect rect = frame(field);
  EXPECT_EQ(rect.GetHeight(), LIGHT_LOOK.interact_min_height);
  std::set<ImU32> drawn = colours_in(rect);
  EXPECT_TRUE(drawn.count(LIGHT_LOOK.text_edit_background.u32()));
  EXPECT_FALSE(drawn.count(LIGHT_LOOK.idle.fill.u32())) << "no grey field";
  EXPECT_FALSE(drawn.count(LIGHT_LOOK.selection_outline.color.u32())) << "not edited";
  focus = true;
  // The focus asked for in the first frame takes effect later, so the outline is read from the
  // third frame.
  frame(field);
  frame(field);
  rect = frame(field);
  EXPECT_TRUE(colours_in(rect).count(LIGHT_LOOK.selection_outline.color.u32())) << "edited";
}

TEST_F(LookFrames, InteractiveWidgetsAreAtLeastTheMinimumHigh) {
  struct Case {
    const char* what;
    std::function<void()> widget;
  };
  // The first two widgets ask for heights of 22 and 26, both below the minimum of 28. They pass
  // only if the drawing code raises them.
  const Case cases[] = {
      {"a glyph button of the status bar (24 x 22)",
       [] { flat_rich_button("##small", icon_text("\uE8A3", "", TEXT_COLOR), ImVec2(24.0f, 22.0f)); }},
      {"a find-bar toggle (30 x 26)",
       [] {
         filled_rich_button("##toggle", gui::plain_rich_text("Aa", {}, TEXT_COLOR), ImVec2(30.0f, 26.0f), 0);
       }},
      {"a radio button in a popup",
       [] {
         const PopupLook look;
         ImGui::RadioButton("radio", true);
       }},
  };
  for (const Case& c : cases) {
    EXPECT_GE(frame(c.widget).GetHeight(), LIGHT_LOOK.interact_min_height) << c.what;
  }
}

TEST_F(LookFrames, FourPointsBetweenTheMenuButtonAndTheFirstCommand) {
  App app;
  app.tabs.push_back(Tab{});
  const auto toolbar = [&] { toolbar_ui(app, dialogs); };
  // ImGui hashes the part after ## too, so this must match the button's id exactly: the icon, the
  // English name and the shortcut.
  const std::string new_button = std::string("##icon\uE8A5") + "New (Ctrl+N)";
  float menu_right = -1.0f, new_left = -1.0f;
  for (float x = 0.0f; x < 90.0f && new_left < 0.0f; x += 0.25f) {
    driver.move_mouse(x, 15.0f);
    driver.frame([&] {
      toolbar();
      const ImGuiID hovered = ImGui::GetHoveredID();
      // This is overwritten at every hit, so it ends as the last position over the menu button.
      // The next line sets new_left once, because the loop stops as soon as it is found.
      if (hovered != 0 && hovered == ImGui::GetCurrentWindow()->GetID("##main-menu-button")) menu_right = x;
      if (hovered != 0 && hovered == ImGui::GetCurrentWindow()->GetID(new_button.c_str())) new_left = x;
    });
  }
  ASSERT_GT(menu_right, 0.0f);
  ASSERT_GT(new_left, 0.0f);
  // Positions are sampled every 0.25 points, so the measured gap comes out slightly large. If the
  // menu button ends at 40 and the command starts at 44, the last and first hits are 39.75 and 44,
  // which gives 4.25. The tolerance of 0.5 covers this.
  EXPECT_NEAR(new_left - menu_right, 4.0f, 0.5f);
}

TEST_F(LookFrames, PopupsTakeTheirOwnMarginsNotTheirPanels) {
  bool opened = false;
  ImVec2 padding;
  for (int i = 0; i < 3; ++i) {
    driver.frame([&] {
      ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(10.0f, 7.0f));  // a panel's margins
      // The popup is opened once; BeginPopup then finds it in the following frames under the same
      // id.
      if (!opened) ImGui::OpenPopup("##probe-popup");
      opened = true;
      // `look` is made before BeginPopup, which reads the padding, and lasts until the end of the
      // if statement. It is therefore gone before PopStyleVar below, which matters because ImGui's
      // style stack takes off the newest entry first.
      if (const PopupLook look(PopupLook::Kind::Menu); ImGui::BeginPopup("##probe-popup")) {
        padding = ImGui::GetCurrentWindow()->WindowPadding;
        ImGui::MenuItem("entry");
        ImGui::EndPopup();
      }
      ImGui::PopStyleVar();
    });
  }
  // The expected margin is 6, not the panel's 10 and 7. Had the popup never opened, padding would
  // still be 0 and the checks would fail.
  EXPECT_EQ(padding.x, LIGHT_LOOK.menu_margin);
  EXPECT_EQ(padding.y, LIGHT_LOOK.menu_margin);
}

}  // namespace
}  // namespace qn
