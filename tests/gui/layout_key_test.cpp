// Printable keys are matched by the character the user's layout gives them.
#include "gui/layout_key.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

namespace qn::gui {
namespace {

struct LayoutCase {
  const char* what;
  int key;           // GLFW's key, named by its US position
  const char* name;  // what glfwGetKeyName gives for it in the layout
  int expected;
};

TEST(LayoutKey, PrintableKeysFollowTheLayoutCharacter) {
  const LayoutCase cases[] = {
      {"German z on the US Y position", GLFW_KEY_Y, "z", GLFW_KEY_Z},
      {"German y on the US Z position", GLFW_KEY_Z, "y", GLFW_KEY_Y},
      {"US letter stays", GLFW_KEY_S, "s", GLFW_KEY_S},
      {"French a on the US Q position", GLFW_KEY_Q, "a", GLFW_KEY_A},
      {"French m on the US semicolon position", GLFW_KEY_SEMICOLON, "m", GLFW_KEY_M},
      {"upper-case name", GLFW_KEY_Y, "Z", GLFW_KEY_Z},
      {"German plus on the US right bracket", GLFW_KEY_RIGHT_BRACKET, "+", GLFW_KEY_EQUAL},
      {"German minus on the US slash", GLFW_KEY_SLASH, "-", GLFW_KEY_MINUS},
      {"US equals key", GLFW_KEY_EQUAL, "=", GLFW_KEY_EQUAL},
      {"US minus key", GLFW_KEY_MINUS, "-", GLFW_KEY_MINUS},
      {"zero", GLFW_KEY_0, "0", GLFW_KEY_0},
      {"French 0 at the US 6 position", GLFW_KEY_6, "0", GLFW_KEY_0},
      {"German umlaut keeps its key", GLFW_KEY_SEMICOLON, "ö", GLFW_KEY_SEMICOLON},
      {"Cyrillic letter keeps its position", GLFW_KEY_C, "с", GLFW_KEY_C},
      {"other symbol keeps its key", GLFW_KEY_LEFT_BRACKET, "ü", GLFW_KEY_LEFT_BRACKET},
      {"no name", GLFW_KEY_ESCAPE, nullptr, GLFW_KEY_ESCAPE},
      {"empty name", GLFW_KEY_A, "", GLFW_KEY_A},
      {"arrow", GLFW_KEY_LEFT, nullptr, GLFW_KEY_LEFT},
      {"function key", GLFW_KEY_F3, nullptr, GLFW_KEY_F3},
      {"keypad plus stays the keypad's", GLFW_KEY_KP_ADD, "+", GLFW_KEY_KP_ADD},
      {"keypad digit stays the keypad's", GLFW_KEY_KP_0, "0", GLFW_KEY_KP_0},
  };
  for (const LayoutCase& c : cases) {
    EXPECT_EQ(layout_key_code(c.key, c.name), c.expected) << c.what;
  }
}

TEST(LayoutKey, ReleaseMatchesThePressAcrossALayoutSwitch) {
  HeldKeys held;
  // Pressed on a German layout, released after the layout became US.
  EXPECT_EQ(key_event_code(held, GLFW_KEY_Y, "z", true), GLFW_KEY_Z);
  EXPECT_EQ(key_event_code(held, GLFW_KEY_Y, "z", true), GLFW_KEY_Z);  // auto-repeat
  EXPECT_EQ(key_event_code(held, GLFW_KEY_Y, "y", false), GLFW_KEY_Z);
  // Once released the key is translated afresh.
  EXPECT_EQ(key_event_code(held, GLFW_KEY_Y, "y", true), GLFW_KEY_Y);
  EXPECT_EQ(key_event_code(held, GLFW_KEY_Y, "y", false), GLFW_KEY_Y);
  // A release without a press seen (the press went to another window).
  EXPECT_EQ(key_event_code(held, GLFW_KEY_Z, "y", false), GLFW_KEY_Y);
  EXPECT_EQ(key_event_code(held, GLFW_KEY_LEFT, nullptr, false), GLFW_KEY_LEFT);
}

}  // namespace
}  // namespace qn::gui
