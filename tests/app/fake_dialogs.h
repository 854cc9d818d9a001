// File dialogs that answer from a script and remember what they were asked.
#pragma once

#include <optional>
#include <vector>

#include "app/file_dialogs.h"

namespace qn::testing {

class FakeDialogs final : public FileDialogs {
 public:
  std::vector<Path> open_answer;
  std::optional<Path> save_answer;
  std::vector<OpenDialogRequest> open_requests;
  std::vector<SaveDialogRequest> save_requests;

  std::vector<Path> choose_files_to_open(const OpenDialogRequest& request) override {
    open_requests.push_back(request);
    return open_answer;
  }
  std::optional<Path> choose_file_to_save(const SaveDialogRequest& request) override {
    save_requests.push_back(request);
    return save_answer;
  }
};

}  // namespace qn::testing
