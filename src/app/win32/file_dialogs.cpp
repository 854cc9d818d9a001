// File dialogs on Windows: the shell's common item dialogs (IFileOpenDialog,
// IFileSaveDialog), owned by the active window so that they are modal to it.
#include "app/file_dialogs.h"

#include <shobjidl.h>
#include <windows.h>

namespace qn {
namespace {

// Owns one COM reference and releases it at scope end, so the early returns below need no
// clean-up. Copying is deleted because two owners would release the same reference twice.
template <class T>
struct ComPtr {
  T* p = nullptr;
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() {
    if (p) p->Release();
  }
  T* operator->() const { return p; }
  // For calls that hand back a reference. Use it only while `p` is null: nothing releases a
  // pointer that gets overwritten.
  T** out() { return &p; }
};

// COM for the duration of one dialog; a thread already in another apartment mode
// keeps it.
struct ComScope {
  // Decides whether the destructor uninitializes. S_FALSE (already initialized on this thread) is
  // a success and must be balanced too; a refused mode change is a failure and must not be.
  // Declare the scope before any ComPtr, so that the interfaces are released before COM goes.
  HRESULT hr;
  ComScope() : hr(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
  ~ComScope() {
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

std::wstring wide(const std::string& utf8) { return path_from_text(utf8).wstring(); }

// The filter specs point into `storage`, which must outlive the dialog call.
std::vector<COMDLG_FILTERSPEC> filter_specs(const std::vector<FileFilter>& filters,
                                            std::vector<std::wstring>& storage) {
  storage.clear();
  storage.reserve(filters.size() * 2);
  for (const FileFilter& f : filters) {
    std::wstring patterns;
    for (const std::string& ext : f.extensions) {
      if (!patterns.empty()) patterns += L';';
      // The extensions "txt" and "log" become "*.txt;*.log"; "*" stays as it is and does not turn
      // into "*.*".
      patterns += ext == "*" ? std::wstring(L"*") : L"*." + wide(ext);
    }
    storage.push_back(wide(f.label));
    storage.push_back(patterns);
  }
  std::vector<COMDLG_FILTERSPEC> specs;
  // Pointers are taken only after `storage` has its final size, as a reallocation could move the
  // characters of short strings.
  for (std::size_t i = 0; i < filters.size(); ++i)
    specs.push_back({storage[2 * i].c_str(), storage[2 * i + 1].c_str()});
  return specs;
}

// Only a preference: without a folder, or with one the shell cannot resolve, the dialog opens
// where it would by itself.
void set_start_folder(IFileDialog* dialog, const std::optional<Path>& folder) {
  if (!folder) return;
  ComPtr<IShellItem> item;
  if (SUCCEEDED(SHCreateItemFromParsingName(folder->wstring().c_str(), nullptr, IID_IShellItem,
                                            reinterpret_cast<void**>(item.out()))))
    dialog->SetFolder(item.p);
}

std::optional<Path> item_path(IShellItem* item) {
  PWSTR text = nullptr;
  // Fails for shell items that have no file system path.
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &text)) || !text) return std::nullopt;
  Path path(text);
  // The shell allocated the text and the caller must free it; `path` already has its own copy.
  CoTaskMemFree(text);
  return path;
}

class ShellDialogs final : public FileDialogs {
 public:
  std::vector<Path> choose_files_to_open(const OpenDialogRequest& request) override {
    ComScope com;
    ComPtr<IFileOpenDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileOpenDialog,
                                reinterpret_cast<void**>(dialog.out()))))
      return {};
    FILEOPENDIALOGOPTIONS options = 0;
    // SetOptions replaces the whole set, so the dialog's defaults are read first and kept.
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_ALLOWMULTISELECT | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST);
    std::vector<std::wstring> storage;
    const auto specs = filter_specs(request.filters, storage);
    if (!specs.empty()) dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    set_start_folder(dialog.p, request.start_folder);
    if (FAILED(dialog->Show(GetActiveWindow()))) return {};  // also when cancelled
    ComPtr<IShellItemArray> items;
    if (FAILED(dialog->GetResults(items.out()))) return {};
    DWORD count = 0;
    items->GetCount(&count);
    std::vector<Path> paths;
    for (DWORD i = 0; i < count; ++i) {
      ComPtr<IShellItem> item;
      // An item that cannot be read is left out; the other chosen files are still returned.
      if (FAILED(items->GetItemAt(i, item.out()))) continue;
      if (auto path = item_path(item.p)) paths.push_back(std::move(*path));
    }
    return paths;
  }

  std::optional<Path> choose_file_to_save(const SaveDialogRequest& request) override {
    ComScope com;
    ComPtr<IFileSaveDialog> dialog;
    if (FAILED(CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSaveDialog,
                                reinterpret_cast<void**>(dialog.out()))))
      return std::nullopt;
    FILEOPENDIALOGOPTIONS options = 0;
    dialog->GetOptions(&options);
    // With the overwrite prompt the shell itself asks before it accepts the name of an existing
    // file.
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_OVERWRITEPROMPT);
    std::vector<std::wstring> storage;
    const auto specs = filter_specs(request.filters, storage);
    if (!specs.empty()) dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    set_start_folder(dialog.p, request.start_folder);
    if (!request.default_name.empty()) dialog->SetFileName(wide(request.default_name).c_str());
    if (FAILED(dialog->Show(GetActiveWindow()))) return std::nullopt;
    ComPtr<IShellItem> item;
    if (FAILED(dialog->GetResult(item.out()))) return std::nullopt;
    return item_path(item.p);
  }
};

}  // namespace

std::unique_ptr<FileDialogs> make_native_file_dialogs() { return std::make_unique<ShellDialogs>(); }

}  // namespace qn
