// When the event loop runs a frame and how long it may sleep: frames come only on
// input, on a requested repaint, or for a few settling frames, so an idle window uses
// no CPU; the periodic save wakes the loop without a frame.
#pragma once

#include <limits>

namespace qn::gui {

constexpr double NEVER = std::numeric_limits<double>::infinity();

struct RepaintSchedule {
  double deadline = NEVER;  // the earliest repaint asked for, on the frame clock
  int extra_frames = 0;     // frames to run right away, whatever the deadline
};

// Asks for a frame at `time` at the latest; an earlier request stays.
void request_repaint_at(RepaintSchedule& schedule, double time);
// Asks for `count` frames right away (after input ImGui needs one more frame to show
// hover and layout changes; after a font rebuild the frame is drawn again).
void request_extra_frames(RepaintSchedule& schedule, int count);

bool frame_due(const RepaintSchedule& schedule, double now);
// Marks that a frame runs at `now`: consumes a due deadline and one extra frame;
// deadlines still ahead stay.
void begin_frame(RepaintSchedule& schedule, double now);

struct AutosaveClock {
  double last_save = 0.0;
};

// When the next periodic save is due; never for a period that is not positive and
// finite.
double next_autosave(const AutosaveClock& clock, double period);

// Seconds the loop may sleep at `now` before the next frame or save: 0 when one is
// due, NEVER when nothing is asked for.
double sleep_time(const RepaintSchedule& schedule, const AutosaveClock& clock, double period, double now);

}  // namespace qn::gui
