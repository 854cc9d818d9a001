// Repaint and foreground requests from other threads.
#include "gui/waker.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace qn::gui {
namespace {

TEST(UiWaker, RecordsWishesFromAnyThreadAndWakesTheLoop) {
  UiWaker waker;
  waker.request_repaint();  // before the loop exists: only recorded
  EXPECT_TRUE(waker.take_repaint());
  EXPECT_FALSE(waker.take_repaint()) << "taken once";

  std::atomic<int> wakes{0};
  waker.set_wake([&] { ++wakes; });
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&] { waker.request_foreground(); });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wakes.load(), 4);
  EXPECT_TRUE(waker.take_foreground());
  EXPECT_TRUE(waker.take_repaint()) << "coming to the front also repaints";
  EXPECT_FALSE(waker.take_foreground());

  waker.set_wake({});  // the window is gone
  waker.request_repaint();
  EXPECT_EQ(wakes.load(), 4);
}

}  // namespace
}  // namespace qn::gui
