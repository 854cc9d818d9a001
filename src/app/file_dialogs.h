// The native open and save dialogs behind an interface, so that tests can answer them.
// Both block until the user closes them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/path.h"

namespace qn {

// A named filter; extensions without dot ("txt"), or "*" for every file.
struct FileFilter {
  std::string label;
  std::vector<std::string> extensions;
};

struct OpenDialogRequest {
  std::vector<FileFilter> filters;
  std::optional<Path> start_folder;  // none: the dialog's own default
};

struct SaveDialogRequest {
  std::vector<FileFilter> filters;
  std::string default_name;
  std::optional<Path> start_folder;
};

class FileDialogs {
 public:
  virtual ~FileDialogs() = default;
  // The chosen files in the dialog's order; empty when cancelled.
  virtual std::vector<Path> choose_files_to_open(const OpenDialogRequest& request) = 0;
  // The chosen target; nothing when cancelled.
  virtual std::optional<Path> choose_file_to_save(const SaveDialogRequest& request) = 0;
};

// The platform's dialogs: the shell's common item dialogs on Windows, zenity (or
// kdialog) on Linux. The application owns them (QuillnoteApp); tests make their own.
std::unique_ptr<FileDialogs> make_native_file_dialogs();

}  // namespace qn
