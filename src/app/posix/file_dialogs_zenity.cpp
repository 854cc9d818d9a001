// File dialogs on Linux through zenity, or kdialog when zenity is missing, started
// with an argument vector (never a shell) and read from their standard output.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "app/file_dialogs.h"
#include "app/messages.h"

extern char** environ;

namespace qn {
namespace {

// The titles the system's own dialogs carry on Windows; without one the desktop names
// the window after the helper program.
constexpr TextPair OPEN_TITLE{"Öffnen", "Open"};
constexpr TextPair SAVE_TITLE{"Speichern unter", "Save as"};

// With `started` false the pipe or the spawn failed, and `exit_code` and `out` keep their
// defaults.
struct ChildOutput {
  bool started = false;
  int exit_code = -1;
  std::string out;
};

// Blocks until the child has closed its standard output and exited, so the caller waits as long as
// the dialog is open.
ChildOutput run_capturing(const std::vector<std::string>& argv) {
  ChildOutput result;
  int pipe_fds[2];
  // O_CLOEXEC keeps the pipe's own descriptors out of the child; the copy that dup2 puts on
  // standard output does not inherit the flag and survives the exec.
  if (::pipe2(pipe_fds, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> args;
  // The pointers borrow the strings of `argv`, which must stay unchanged until the spawn returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  // The parent's write end has to be closed before the read loop: while it is open, read would
  // never report the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipe_fds[1]);
  if (rc != 0) {
    ::close(pipe_fds[0]);
    return result;
  }
  result.started = true;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(pipe_fds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(pipe_fds[0]);
  // Waiting comes after the pipe is drained, since a child blocked on a full pipe would never
  // exit. It also reaps the child, so no zombie stays behind.
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal gives -1, which ran() accepts as having run: the choice then counts
  // as cancelled and kdialog is not tried.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// One path per non-empty line, the last with or without its newline: "/a/x\n/a/y\n" gives /a/x and
// /a/y, with `start` going 0, 5, 10.
std::vector<Path> output_lines(const std::string& out) {
  std::vector<Path> paths;
  std::size_t start = 0;
  while (start < out.size()) {
    std::size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    if (end > start) paths.push_back(path_from_text(std::string_view(out).substr(start, end - start)));
    start = end + 1;
  }
  return paths;
}

// {"txt", "log"} becomes "*.txt *.log". A lone "*" stays as it is, because "*.*" would leave out
// names without a dot.
std::string patterns(const FileFilter& filter) {
  std::string text;
  for (const std::string& ext : filter.extensions) {
    if (!text.empty()) text += ' ';
    text += ext == "*" ? std::string("*") : "*." + ext;
  }
  return text;
}

void add_zenity_filters(std::vector<std::string>& argv, const std::vector<FileFilter>& filters) {
  for (const FileFilter& f : filters) argv.push_back("--file-filter=" + f.label + " | " + patterns(f));
}

// kdialog takes all filters in one argument, a line each with the patterns before the label:
// "*|All files\n*.txt|Text file".
std::string kdialog_filter(const std::vector<FileFilter>& filters) {
  std::string text;
  for (const FileFilter& f : filters) {
    if (!text.empty()) text += '\n';
    text += patterns(f) + "|" + f.label;
  }
  return text;
}

// The folder's own bytes: a start folder whose name is not UTF-8 must still be found.
std::string folder_text(const Path& folder) {
  // The closing slash makes zenity open the folder itself instead of selecting it in its parent,
  // and lets the save dialog append a file name directly. The root "/" gets no second one.
  std::string text = path_to_bytes(folder);
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

// zenity exits 1 when cancelled; 127 from the spawn means it is not installed.
bool ran(const ChildOutput& child) { return child.started && child.exit_code != 127; }

class ZenityDialogs final : public FileDialogs {
 public:
  std::vector<Path> choose_files_to_open(const OpenDialogRequest& request) override {
    const std::string title(OPEN_TITLE.get());
    std::vector<std::string> argv = {"zenity", "--file-selection", "--title=" + title, "--multiple",
                                     "--separator=\n"};
    if (request.start_folder) argv.push_back("--filename=" + folder_text(*request.start_folder));
    add_zenity_filters(argv, request.filters);
    ChildOutput child = run_capturing(argv);
    if (!ran(child)) {
      // The start folder and the filter are told apart by position, so "." holds the first place
      // when no folder is given.
      child = run_capturing(
          {"kdialog", "--getopenfilename", request.start_folder ? path_to_bytes(*request.start_folder) : ".",
           kdialog_filter(request.filters), "--multiple", "--separate-output", "--title", title});
    }
    if (!ran(child) || child.exit_code != 0) return {};
    return output_lines(child.out);
  }

  std::optional<Path> choose_file_to_save(const SaveDialogRequest& request) override {
    // Folder /home/u and name a.txt give "/home/u/a.txt"; without a folder the bare name remains,
    // and without either the string is empty and zenity gets no --filename.
    const std::string start =
        (request.start_folder ? folder_text(*request.start_folder) : std::string()) + request.default_name;
    const std::string title(SAVE_TITLE.get());
    std::vector<std::string> argv = {"zenity", "--file-selection", "--title=" + title, "--save",
                                     "--confirm-overwrite"};
    if (!start.empty()) argv.push_back("--filename=" + start);
    add_zenity_filters(argv, request.filters);
    ChildOutput child = run_capturing(argv);
    if (!ran(child)) {
      child = run_capturing({"kdialog", "--getsavefilename", start.empty() ? "." : start,
                             kdialog_filter(request.filters), "--title", title});
    }
    if (!ran(child) || child.exit_code != 0) return std::nullopt;
    std::vector<Path> paths = output_lines(child.out);
    if (paths.empty()) return std::nullopt;
    return paths.front();
  }
};

}  // namespace

std::unique_ptr<FileDialogs> make_native_file_dialogs() { return std::make_unique<ZenityDialogs>(); }

}  // namespace qn
