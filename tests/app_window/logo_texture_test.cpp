// The application frees the logo's texture when it goes (run under Xvfb: a real GL
// context, so that the texture store can be asked whether a name is still in use).
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <memory>

#include "app/window/quillnote_app.h"
#include "gui/texture.h"

namespace qn {
namespace {

class GlContext : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(glfwInit());
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(64, 64, "logo texture test", nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    glfwMakeContextCurrent(window_);
  }
  void TearDown() override {
    if (window_) glfwDestroyWindow(window_);
    glfwTerminate();
  }

  static gui::TextureId upload_square() {
    gui::RgbaImage image;
    image.width = 2;
    image.height = 2;
    image.pixels.assign(16, 0xFF);
    return gui::upload_texture(image);
  }

 private:
  GLFWwindow* window_ = nullptr;
};

TEST_F(GlContext, TheApplicationFreesItsLogoWhenItGoes) {
  const gui::TextureId kept = upload_square();
  const gui::TextureId logo = upload_square();
  ASSERT_NE(logo, gui::TextureId::None);
  ASSERT_EQ(glIsTexture(static_cast<GLuint>(logo)), GL_TRUE);

  App app;
  app.logo = logo;
  auto quillnote = std::make_unique<QuillnoteApp>(std::move(app), nullptr);
  quillnote.reset();

  EXPECT_EQ(glIsTexture(static_cast<GLuint>(logo)), GL_FALSE) << "the logo's texture is freed";
  EXPECT_EQ(glIsTexture(static_cast<GLuint>(kept)), GL_TRUE) << "a texture it does not own stays";
}

}  // namespace
}  // namespace qn
