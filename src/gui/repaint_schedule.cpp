// Frame and save scheduling of the event loop.
#include "gui/repaint_schedule.h"

#include <algorithm>
#include <cmath>

namespace qn::gui {

void request_repaint_at(RepaintSchedule& schedule, double time) {
  if (std::isnan(time)) return;
  schedule.deadline = std::min(schedule.deadline, time);
}

void request_extra_frames(RepaintSchedule& schedule, int count) {
  // The larger request wins and they do not add up: 2 and then 1 leaves 2.
  schedule.extra_frames = std::max(schedule.extra_frames, count);
}

bool frame_due(const RepaintSchedule& schedule, double now) {
  return schedule.extra_frames > 0 || schedule.deadline <= now;
}

void begin_frame(RepaintSchedule& schedule, double now) {
  // Call this before the frame's own code runs: a repaint requested afterwards, even for a time
  // already due, is then kept for the next frame.
  if (schedule.deadline <= now) schedule.deadline = NEVER;
  if (schedule.extra_frames > 0) --schedule.extra_frames;
}

double next_autosave(const AutosaveClock& clock, double period) {
  if (!std::isfinite(period) || period <= 0.0) return NEVER;
  return clock.last_save + period;
}

double sleep_time(const RepaintSchedule& schedule, const AutosaveClock& clock, double period, double now) {
  if (schedule.extra_frames > 0) return 0.0;
  const double wake = std::min(schedule.deadline, next_autosave(clock, period));
  if (wake == NEVER) return NEVER;
  // With a deadline of 10, a last save at 2, a period of 5 and now 4, the save at 7 comes first
  // and the result is 3. An overdue time gives 0, not a negative sleep.
  return std::max(0.0, wake - now);
}

}  // namespace qn::gui
