// xprobe: starts one editor, drives it as a user would and prints what it measured as
// key=value lines. Keys go in through XTest; "pixels changed" is the first DAMAGE
// report on the editor's window after the key;
// with --pty the editor runs in a pseudo terminal and "pixels changed" is its first
// output byte. CPU is utime + stime of all threads from /proc, memory VmHWM.
//
// xprobe [--pty] [--marker TEXT] [--keys SCRIPT] [--idle SECONDS] [--quiet-cap S]
//        [--text-cap S] [--size WxH] -- command args...
// SCRIPT: comma-separated steps "label:keys"; keys is "a/b*n" (a and b alternating, n
// keys) or such parts joined by '+'; a key is an X keysym name, "C-" adds Control.
// Example: "type:x/BackSpace*20,lines:Return*5+BackSpace*5,end:C-End".
// --open-only ends after the text is shown.
// --smaps (with --open-only) then prints the resident memory of the editor's mappings
// grouped by file, as smaps.NAME=KiB lines.
#define _GNU_SOURCE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_ms(void) {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

static pid_t child;
static int pty_fd = -1;
static Display* dpy;
static Window win;
static Damage damage;
static int damage_event;
static int width = 1100, height = 760;
static char pty_buf[1 << 16];
static size_t pty_len;

// CPU milliseconds of the child so far (all threads).
static double cpu_ms(void) {
  char path[64], buf[1024];
  snprintf(path, sizeof path, "/proc/%d/stat", (int)child);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  size_t n = fread(buf, 1, sizeof buf - 1, f);
  fclose(f);
  buf[n] = 0;
  char* p = strrchr(buf, ')');
  if (!p) return -1;
  unsigned long utime = 0, stime = 0;
  // fields after the command: state(3) ... utime(14) stime(15)
  int field = 2;
  for (char* tok = strtok(p + 1, " "); tok; tok = strtok(NULL, " ")) {
    ++field;
    if (field == 14) utime = strtoul(tok, NULL, 10);
    if (field == 15) {
      stime = strtoul(tok, NULL, 10);
      break;
    }
  }
  return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

static long status_kib(const char* key) {
  char path[64], line[256];
  snprintf(path, sizeof path, "/proc/%d/status", (int)child);
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  long v = -1;
  size_t klen = strlen(key);
  while (fgets(line, sizeof line, f)) {
    if (strncmp(line, key, klen) == 0) {
      v = strtol(line + klen + 1, NULL, 10);
      break;
    }
  }
  fclose(f);
  return v;
}

// The file a line of /proc/PID/smaps maps: its base name, "anonymous" for none, or the
// kernel's own label such as [heap].
static void mapping_name(const char* header, char* name, size_t size) {
  // "start-end perms offset dev inode   path": the path follows five fields.
  const char* p = header;
  for (int field = 0; field < 5 && *p; ++field) {
    while (*p && *p != ' ' && *p != '\n') ++p;
    while (*p == ' ') ++p;
  }
  if (!*p || *p == '\n') {
    snprintf(name, size, "anonymous");
    return;
  }
  const char* base = *p == '[' ? p : strrchr(p, '/') ? strrchr(p, '/') + 1 : p;
  size_t len = strcspn(base, "\n");
  const char* deleted = strstr(base, " (deleted)");
  if (deleted && (size_t)(deleted - base) < len) len = (size_t)(deleted - base);
  snprintf(name, size, "%.*s", (int)len, base);
  for (char* c = name; *c; ++c)
    if (*c == ' ' || *c == '=') *c = '_';
}

// Prints the child's resident memory per mapped file; the files under 256 KiB are
// summed as "other". One pass over smaps: a few milliseconds.
static void print_smaps(void) {
  enum { MAX_GROUPS = 512 };
  static struct {
    char name[96];
    long kib;
  } groups[MAX_GROUPS];
  int count = 0;
  char path[64], line[1024];
  snprintf(path, sizeof path, "/proc/%d/smaps", (int)child);
  FILE* f = fopen(path, "r");
  if (!f) return;
  int current = -1;
  long total = 0;
  while (fgets(line, sizeof line, f)) {
    // Mapping headers start with the address range; the fields after them with a name.
    char* colon = strchr(line, ':');
    char* space = strchr(line, ' ');
    if (!colon || (space && space < colon)) {
      char name[96];
      mapping_name(line, name, sizeof name);
      current = -1;
      for (int i = 0; i < count; ++i)
        if (!strcmp(groups[i].name, name)) current = i;
      if (current < 0 && count < MAX_GROUPS) {
        current = count++;
        snprintf(groups[current].name, sizeof groups[current].name, "%s", name);
        groups[current].kib = 0;
      }
    } else if (!strncmp(line, "Rss:", 4) && current >= 0) {
      long kib = strtol(line + 4, NULL, 10);
      groups[current].kib += kib;
      total += kib;
    }
  }
  fclose(f);
  long other = 0;
  for (int i = 0; i < count; ++i) {
    if (groups[i].kib >= 256)
      printf("smaps.%s=%ld\n", groups[i].name, groups[i].kib);
    else
      other += groups[i].kib;
  }
  printf("smaps_other_kib=%ld\nsmaps_total_kib=%ld\n", other, total);
}

// Waits up to `ms` for a change: a DAMAGE event, or output on the pty. Returns the time
// of the change, or -1.
static double wait_change(double ms) {
  double deadline = now_ms() + ms;
  for (;;) {
    if (pty_fd >= 0) {
      double left = deadline - now_ms();
      if (left < 0) return -1;
      struct pollfd p = {pty_fd, POLLIN, 0};
      if (poll(&p, 1, (int)(left + 1)) > 0) {
        char tmp[65536];
        ssize_t n = read(pty_fd, tmp, sizeof tmp);
        if (n > 0) {
          double t = now_ms();
          if (pty_len + (size_t)n < sizeof pty_buf) {
            memcpy(pty_buf + pty_len, tmp, (size_t)n);
            pty_len += (size_t)n;
          } else {  // keep the tail
            size_t keep = sizeof pty_buf / 2;
            memmove(pty_buf, pty_buf + pty_len - keep, keep);
            pty_len = keep;
          }
          return t;
        }
        if (n < 0 && errno != EAGAIN) return -1;
      }
      continue;
    }
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == damage_event + XDamageNotify) {
        double t = now_ms();
        XDamageSubtract(dpy, damage, None, None);
        XFlush(dpy);
        return t;
      }
    }
    double left = deadline - now_ms();
    if (left < 0) return -1;
    struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, (int)(left + 1));
  }
}

static void drain(void) {
  while (wait_change(0) >= 0) {
  }
}

// Waits until neither pixels nor CPU move for `quiet` ms; gives up after `cap` ms.
// Returns the time it became quiet, or -1.
static double wait_quiet(double quiet, double cap) {
  double start = now_ms(), last_change = start;
  double cpu = cpu_ms();
  while (now_ms() - start < cap) {
    double t = wait_change(50);
    if (t >= 0) {
      last_change = t;
      drain();
    }
    double c = cpu_ms();
    if (c - cpu > 12) last_change = now_ms();  // busy in the background
    cpu = c;
    if (now_ms() - last_change >= quiet) return last_change;
  }
  return -1;
}

// What the middle of the window shows: `light` pixels (a painted page) and `dark`
// ones (text on it). An unpainted window is black, which counts as neither.
static void sample_pixels(long* light, long* dark, long* total) {
  int x0 = width / 10, y0 = height * 3 / 10, w = width * 8 / 10, h = height * 6 / 10;
  *light = *dark = *total = 0;
  XImage* img = XGetImage(dpy, win, x0, y0, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
  if (!img) return;
  for (int y = 0; y < h; y += 2)
    for (int x = 0; x < w; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      int lum = (int)(((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255)) / 3;
      if (lum > 200)
        ++*light;
      else if (lum > 12 && lum < 150)
        ++*dark;
      ++*total;
    }
  XDestroyImage(img);
}

// The window shows its page (and with `want_text`, lines of text on it: a screen of
// code gives several thousand dark samples, an empty page none).
static int page_shown(int want_text) {
  long light, dark, total;
  sample_pixels(&light, &dark, &total);
  if (total == 0 || light * 2 < total) return 0;
  return !want_text || dark > 1500;
}

static int keycode_of(const char* name) {
  KeySym sym = XStringToKeysym(name);
  return sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
}

static const char* pty_bytes(const char* name, int ctrl, size_t* len) {
  static char one[2];
  if (!strcmp(name, "Return")) {
    *len = 1;
    return "\r";
  }
  if (!strcmp(name, "BackSpace")) {
    *len = 1;
    return "\x7f";
  }
  if (!strcmp(name, "End")) {
    *len = ctrl ? 6 : 3;
    return ctrl ? "\x1b[1;5F" : "\x1b[F";
  }
  if (!strcmp(name, "Escape")) {
    *len = 1;
    return "\x1b";
  }
  one[0] = name[0];
  *len = 1;
  return one;
}

// Presses one key (with Control when asked); returns the latency in ms, or -1.
static double press(const char* name, int ctrl) {
  drain();
  double t0;
  if (pty_fd >= 0) {
    size_t len;
    const char* bytes = pty_bytes(name, ctrl, &len);
    t0 = now_ms();
    if (write(pty_fd, bytes, len) < 0) return -1;
  } else {
    int ctl = keycode_of("Control_L"), kc = keycode_of(name);
    if (ctrl) XTestFakeKeyEvent(dpy, (unsigned)ctl, True, 0);
    XFlush(dpy);
    t0 = now_ms();
    XTestFakeKeyEvent(dpy, (unsigned)kc, True, 0);
    XFlush(dpy);
    double t = wait_change(3000);
    XTestFakeKeyEvent(dpy, (unsigned)kc, False, 0);
    if (ctrl) XTestFakeKeyEvent(dpy, (unsigned)ctl, False, 0);
    XFlush(dpy);
    return t < 0 ? -1 : t - t0;
  }
  double t = wait_change(3000);
  return t < 0 ? -1 : t - t0;
}

static int cmp_double(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return x < y ? -1 : x > y;
}

// Runs the steps of a key script; prints per step median and max latency and CPU/key.
static void run_keys(const char* script, double gap_ms, double quiet_cap) {
  char* copy = strdup(script);
  char* save = NULL;
  for (char* step = strtok_r(copy, ",", &save); step; step = strtok_r(NULL, ",", &save)) {
    char label[64], keyspec[256];
    int count = 0;
    char* colon = strchr(step, ':');
    if (!colon) continue;
    snprintf(label, sizeof label, "%.*s", (int)(colon - step), step);
    snprintf(keyspec, sizeof keyspec, "%s", colon + 1);
    // "a/b*n" alternates a and b n times; parts joined by '+' follow one another.
    char seq[256][32];
    int total = 0;
    char* part_save = NULL;
    for (char* part = strtok_r(keyspec, "+", &part_save); part; part = strtok_r(NULL, "+", &part_save)) {
      int n = 1;
      char* times = strchr(part, '*');
      if (times) {
        n = atoi(times + 1);
        *times = 0;
      }
      char alts[4][32];
      int nalts = 0;
      char* alt_save = NULL;
      for (char* k = strtok_r(part, "/", &alt_save); k && nalts < 4; k = strtok_r(NULL, "/", &alt_save))
        snprintf(alts[nalts++], 32, "%s", k);
      for (int i = 0; i < n && total < 256 && nalts > 0; ++i)
        snprintf(seq[total++], 32, "%s", alts[i % nalts]);
    }
    count = total;
    double* lat = calloc((size_t)count, sizeof(double));
    int got = 0;
    wait_quiet(300, quiet_cap);
    double cpu0 = cpu_ms();
    for (int i = 0; i < count; ++i) {
      const char* k = seq[i];
      int ctrl = strncmp(k, "C-", 2) == 0;
      double l = press(ctrl ? k + 2 : k, ctrl);
      if (l >= 0) lat[got++] = l;
      double until = now_ms() + gap_ms;
      while (now_ms() < until) {
        if (wait_change(until - now_ms()) < 0) break;
      }
    }
    wait_quiet(300, quiet_cap);
    double cpu1 = cpu_ms();
    qsort(lat, (size_t)got, sizeof(double), cmp_double);
    printf("%s_median=%.2f\n", label, got ? lat[got / 2] : -1.0);
    printf("%s_max=%.2f\n", label, got ? lat[got - 1] : -1.0);
    printf("%s_missed=%d\n", label, count - got);
    // The quiet wait after the keys is counted: it holds the work the keys caused.
    printf("%s_cpu_per_key=%.2f\n", label, (cpu1 - cpu0 - 0.0) / count);
    fflush(stdout);
    free(lat);
  }
  free(copy);
}

static Window find_mapped_window(double cap, double* mapped_at) {
  double start = now_ms();
  while (now_ms() - start < cap) {
    while (XPending(dpy)) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == MapNotify && !ev.xmap.override_redirect && ev.xmap.event == DefaultRootWindow(dpy)) {
        *mapped_at = now_ms();
        return ev.xmap.window;
      }
    }
    struct pollfd p = {ConnectionNumber(dpy), POLLIN, 0};
    poll(&p, 1, 20);
    int status;
    if (waitpid(child, &status, WNOHANG) == child) return 0;
  }
  return 0;
}

int main(int argc, char** argv) {
  int use_pty = 0, open_only = 0, smaps = 0;
  const char* marker = NULL;
  const char* keys = NULL;
  double idle_s = 0, quiet_cap = 20000, text_cap = 30000, gap = 60;
  int argi = 1;
  for (; argi < argc; ++argi) {
    if (!strcmp(argv[argi], "--")) {
      ++argi;
      break;
    }
    if (!strcmp(argv[argi], "--pty"))
      use_pty = 1;
    else if (!strcmp(argv[argi], "--marker"))
      marker = argv[++argi];
    else if (!strcmp(argv[argi], "--keys"))
      keys = argv[++argi];
    else if (!strcmp(argv[argi], "--open-only"))
      open_only = 1;
    else if (!strcmp(argv[argi], "--smaps"))
      smaps = 1;
    else if (!strcmp(argv[argi], "--idle"))
      idle_s = atof(argv[++argi]);
    else if (!strcmp(argv[argi], "--quiet-cap"))
      quiet_cap = atof(argv[++argi]) * 1000;
    else if (!strcmp(argv[argi], "--text-cap"))
      text_cap = atof(argv[++argi]) * 1000;
    else if (!strcmp(argv[argi], "--size"))
      sscanf(argv[++argi], "%dx%d", &width, &height);
  }
  if (argi >= argc) {
    fprintf(stderr, "usage: xprobe [options] -- command...\n");
    return 2;
  }

  if (!use_pty) {
    dpy = XOpenDisplay(NULL);
    if (!dpy) {
      fprintf(stderr, "no display\n");
      return 2;
    }
    int err;
    if (!XDamageQueryExtension(dpy, &damage_event, &err)) {
      fprintf(stderr, "no DAMAGE\n");
      return 2;
    }
    XSelectInput(dpy, DefaultRootWindow(dpy), SubstructureNotifyMask);
    XSync(dpy, False);
  }

  double t_exec = now_ms();
  if (use_pty) {
    struct winsize ws = {(unsigned short)(height / 19), (unsigned short)(width / 9), 0, 0};
    child = forkpty(&pty_fd, NULL, NULL, &ws);
    if (child == 0) {
      setenv("TERM", "xterm-256color", 1);
      execvp(argv[argi], argv + argi);
      _exit(127);
    }
    fcntl(pty_fd, F_SETFL, O_NONBLOCK);
  } else {
    child = fork();
    if (child == 0) {
      execvp(argv[argi], argv + argi);
      _exit(127);
    }
  }
  if (child < 0) return 2;

  double t_first = -1, t_text = -1;
  if (use_pty) {
    double start = now_ms();
    while (now_ms() - start < text_cap) {
      double t = wait_change(100);
      if (t >= 0 && t_first < 0) t_first = t;
      if (t >= 0 && marker && memmem(pty_buf, pty_len, marker, strlen(marker))) {
        t_text = t;
        break;
      }
      if (t >= 0 && !marker) {
        t_text = t;
        break;
      }
    }
  } else {
    double mapped_at = -1;
    win = find_mapped_window(text_cap, &mapped_at);
    if (!win) {
      printf("error=no_window\n");
      goto end;
    }
    printf("window_ms=%.1f\n", mapped_at - t_exec);
    // The editor draws into its top-level window (and its children, which DAMAGE on
    // the window reports as well).
    damage = XDamageCreate(dpy, win, XDamageReportNonEmpty);
    XMoveResizeWindow(dpy, win, 0, 0, (unsigned)width, (unsigned)height);
    XSync(dpy, False);
    double start = now_ms(), last_check = 0;
    while (now_ms() - start < text_cap) {
      double t = wait_change(100);
      // Look at the pixels after a change and every 100 ms.
      if (t >= 0 || now_ms() - last_check > 100) {
        last_check = now_ms();
        if (t_first < 0 && page_shown(0)) t_first = t >= 0 ? t : last_check;
        if (t_first >= 0 && page_shown(marker != NULL)) {
          t_text = t >= 0 ? t : last_check;
          break;
        }
      }
    }
    XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
    XSync(dpy, False);
  }
  printf("first_page_ms=%.1f\n", t_first < 0 ? -1 : t_first - t_exec);
  printf("text_ms=%.1f\n", t_text < 0 ? -1 : t_text - t_exec);
  fflush(stdout);
  if (t_text < 0) {
    printf("error=no_text\n");
    goto end;
  }
  if (open_only) {
    printf("rss_peak_kib=%ld\n", status_kib("VmHWM"));
    if (smaps) print_smaps();
    goto end;
  }

  // 400 ms: shorter than the half period of a blinking cursor.
  double quiet_at = wait_quiet(400, quiet_cap);
  printf("quiet_ms=%.1f\n", quiet_at < 0 ? -1 : quiet_at - t_exec);
  printf("rss_open_kib=%ld\n", status_kib("VmRSS"));
  fflush(stdout);

  if (keys) {
    if (!use_pty) {
      // A click near the top left of the text puts the keyboard focus into the text.
      XTestFakeMotionEvent(dpy, -1, 160, 160, 0);
      XTestFakeButtonEvent(dpy, 1, True, 0);
      XTestFakeButtonEvent(dpy, 1, False, 0);
      XFlush(dpy);
      wait_quiet(300, quiet_cap);
    } else {
      if (write(pty_fd, "gg0i", 4) < 0) {
      }
      wait_quiet(300, quiet_cap);
    }
    run_keys(keys, gap, quiet_cap);
  }
  if (idle_s > 0) {
    wait_quiet(400, quiet_cap);
    double c0 = cpu_ms();
    usleep((useconds_t)(idle_s * 1e6));
    printf("idle_focused_cpu_ms=%.1f\n", cpu_ms() - c0);
    if (!use_pty) {
      XSetInputFocus(dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
      XWarpPointer(dpy, None, DefaultRootWindow(dpy), 0, 0, 0, 0, width + 200, height + 100);
      XSync(dpy, False);
      wait_quiet(400, quiet_cap);
      c0 = cpu_ms();
      usleep((useconds_t)(idle_s * 1e6));
      printf("idle_unfocused_cpu_ms=%.1f\n", cpu_ms() - c0);
    }
  }
  printf("rss_peak_kib=%ld\n", status_kib("VmHWM"));
  printf("cpu_total_ms=%.1f\n", cpu_ms());
end:
  fflush(stdout);
  kill(child, SIGKILL);
  waitpid(child, NULL, 0);
  return 0;
}
