// When the event loop runs frames, sleeps, and saves.
#include "gui/repaint_schedule.h"

#include <gtest/gtest.h>

namespace qn::gui {
namespace {

// Times are plain seconds passed in by the caller, so these tests need no real clock. The period
// 0.0 turns the autosave off.
TEST(RepaintSchedule, IdleSleepsForeverAndRequestsWakeTheLoop) {
  RepaintSchedule schedule;
  const AutosaveClock no_save;
  EXPECT_EQ(sleep_time(schedule, no_save, 0.0, 10.0), NEVER) << "idle: no CPU";
  EXPECT_FALSE(frame_due(schedule, 10.0));

  request_repaint_at(schedule, 12.0);
  request_repaint_at(schedule, 15.0);  // a later wish keeps the earlier one
  // The earlier wish counts: 12.0 - 10.0 = 2.0 seconds.
  EXPECT_DOUBLE_EQ(sleep_time(schedule, no_save, 0.0, 10.0), 2.0);
  EXPECT_FALSE(frame_due(schedule, 11.9));
  EXPECT_TRUE(frame_due(schedule, 12.0));
  // The wish for 15.0 was merged into the one for 12.0, so nothing is left after this frame.
  begin_frame(schedule, 12.0);
  EXPECT_EQ(sleep_time(schedule, no_save, 0.0, 12.0), NEVER) << "a due request is consumed";
}

TEST(RepaintSchedule, FrameBeforeTheDeadlineKeepsIt) {
  RepaintSchedule schedule;
  request_repaint_at(schedule, 20.0);
  // Only a deadline already reached is cleared. 20.0 lies ahead of 11.0, so 9 seconds of sleep
  // remain.
  begin_frame(schedule, 11.0);  // input made a frame earlier
  EXPECT_TRUE(frame_due(schedule, 20.0));
  EXPECT_DOUBLE_EQ(sleep_time(schedule, {}, 0.0, 11.0), 9.0);
}

TEST(RepaintSchedule, ExtraFramesRunRightAwayOneEach) {
  RepaintSchedule schedule;
  request_extra_frames(schedule, 2);
  // Requests merge to the larger count and don't add up: 2 and then 1 stay 2, so no frame is due
  // after two.
  request_extra_frames(schedule, 1);  // does not shorten
  for (int frame = 0; frame < 2; ++frame) {
    EXPECT_TRUE(frame_due(schedule, 1.0));
    EXPECT_EQ(sleep_time(schedule, {}, 0.0, 1.0), 0.0);
    begin_frame(schedule, 1.0);
  }
  EXPECT_FALSE(frame_due(schedule, 1.0));
}

// The sleep is the shorter of the time to the next save and the time to the repaint, and not below
// zero. With a period of 30 and a last save at 0, now = 25 leaves 5 seconds, a repaint at 26 cuts
// that to 1, and now = 31 gives 0 instead of -1.
TEST(RepaintSchedule, AutosaveBoundsTheSleep) {
  struct Case {
    const char* name;
    double period;
    double last_save;
    double now;
    double deadline;
    double expected;
  };
  const Case cases[] = {
      {"save comes first", 30.0, 0.0, 25.0, NEVER, 5.0}, {"repaint comes first", 30.0, 0.0, 25.0, 26.0, 1.0},
      {"save overdue", 30.0, 0.0, 31.0, NEVER, 0.0},     {"no period", 0.0, 0.0, 25.0, NEVER, NEVER},
      {"infinite period", NEVER, 0.0, 25.0, 27.0, 2.0},
  };
  for (const Case& c : cases) {
    RepaintSchedule schedule;
    request_repaint_at(schedule, c.deadline);
    EXPECT_DOUBLE_EQ(sleep_time(schedule, AutosaveClock{c.last_save}, c.period, c.now), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace qn::gui
