// A demo value that is not valid Unicode (possible only where environment strings are
// bytes) means demo mode without demo documents: the session is restored.
#include <gtest/gtest.h>

#include "../start_tabs_fixture.h"
#include "app/documents.h"
#include "app/session.h"
#include "app/window/build_app.h"
#include "support/temp_dir.h"

namespace qn {
namespace {

TEST_F(StartTabs, DemoValueThatIsNotTextRestoresTheSession) {
  {
    App before;
    open_path(before, files_.write("kept.txt", "k"));
    write_session(before, 100.0, true);
  }
  ScopedEnv demo("QUILLNOTE_DEMO", std::string("\xFF"));
  App app;
  app.demo = true;
  open_start_tabs(app, {});
  ASSERT_EQ(app.tabs.size(), 1u);
  EXPECT_EQ(display_name(app.tabs[0]), "kept.txt");
}

}  // namespace
}  // namespace qn
