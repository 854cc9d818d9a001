// The shell stand-in's streams, factory access and thumbnail round trip.
#include "shell.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <stdexcept>

#include "platform/environment.h"

namespace qn::testing {

// Keeps the hex digits and drops whatever else the text holds, so braces and dashes are optional.
// Exactly 32 digits must remain, otherwise it throws.
GUID guid(std::string_view text) {
  std::string hex;
  for (char c : text) {
    if (std::isxdigit(static_cast<unsigned char>(c))) hex.push_back(c);
  }
  if (hex.size() != 32) throw std::invalid_argument("not a GUID");
  // Reads `digits` hex digits from position `at` as one number. The first three GUID fields are
  // integers, so their digits are read as whole numbers and not byte by byte.
  auto field = [&](std::size_t at, std::size_t digits) {
    return std::stoull(hex.substr(at, digits), nullptr, 16);
  };
  GUID value{};
  value.Data1 = static_cast<decltype(value.Data1)>(field(0, 8));
  value.Data2 = static_cast<decltype(value.Data2)>(field(8, 4));
  value.Data3 = static_cast<decltype(value.Data3)>(field(12, 4));
  // The last 16 digits fill the bytes in written order, from position 16 for `i` = 0 to 30 for `i`
  // = 7. For a GUID ending in C000-000000000046, `Data4[0]` is 0xC0 and `Data4[7]` is 0x46.
  for (std::size_t i = 0; i < 8; ++i) value.Data4[i] = static_cast<unsigned char>(field(16 + 2 * i, 2));
  return value;
}

void use_fixture_fonts() { set_env_var("WINDIR", QN_FIXTURE_WINDOWS); }

ComPtr<IClassFactory> thumbnail_factory() {
  ComPtr<IClassFactory> factory;
  if (thumbs_library().get_class_object(&CLSID_THUMBNAILS, &IID_CLASS_FACTORY, factory.out()) != S_OK) {
    throw std::runtime_error("no class factory");
  }
  return factory;
}

// The factory is a temporary released at the end of the condition, so the provider returned here
// must live on its own reference.
ComPtr<IInitializeWithStream> new_provider() {
  ComPtr<IInitializeWithStream> provider;
  if (thumbnail_factory()->CreateInstance(nullptr, IID_INITIALIZE_WITH_STREAM, provider.out()) != S_OK) {
    throw std::runtime_error("no provider");
  }
  return provider;
}

// Takes a further reference to the same object, so what `Initialize` stored through one interface
// is what `GetThumbnail` draws through the other.
ComPtr<IThumbnailProvider> as_thumbnail_provider(IUnknown* object) {
  ComPtr<IThumbnailProvider> provider;
  if (object->QueryInterface(IID_THUMBNAIL_PROVIDER, provider.out()) != S_OK) {
    throw std::runtime_error("no IThumbnailProvider");
  }
  return provider;
}

namespace {

// A forward-only stream: `Read` and `Stat` follow the script, while writing, seeking and copying
// are refused. It deletes itself when the last reference goes, and `log_` is borrowed, not owned.
class ScriptedStream final : public IStream {
 public:
  ScriptedStream(StreamScript script, StreamLog* log) : script_(std::move(script)), log_(log) {}

  // The three accepted ids get the same pointer, with a reference added for the caller. Other ids
  // clear the output.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (riid == IID_UNKNOWN || riid == guid("{0C733A30-2A1C-11CE-ADE5-00AA0044773D}") ||
        riid == guid("{0000000C-0000-0000-C000-000000000046}")) {
      *object = static_cast<IStream*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The count is copied first because `refs_` no longer exists after `delete this`.
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  // The call is counted and its size logged before the failure check, so a failing read still
  // shows up in `requested` but adds nothing to `delivered`.
  HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) override {
    ++reads_;
    if (log_ != nullptr) log_->requested.push_back(size);
    if (read != nullptr) *read = 0;
    // Uses >=, so once the failing read is reached the later ones fail too.
    if (script_.failing_read != 0 && reads_ >= script_.failing_read) return STG_E_READFAULT;
    const std::size_t count =
        std::min({static_cast<std::size_t>(size), script_.chunk, script_.content.size() - at_});
    std::memcpy(buffer, script_.content.data() + at_, count);
    at_ += count;
    if (log_ != nullptr) log_->delivered += count;
    if (read != nullptr) *read = static_cast<ULONG>(count);
    // A read shortened by `chunk` also gives S_FALSE, not just one at the end of the content. A
    // reader has to go on after it to get the rest.
    return count < size ? S_FALSE : S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(const void*, ULONG, ULONG*) override { return STG_E_INVALIDFUNCTION; }
  HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER, DWORD, ULARGE_INTEGER*) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER) override { return STG_E_INVALIDFUNCTION; }
  HRESULT STDMETHODCALLTYPE CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
  HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
    return STG_E_INVALIDFUNCTION;
  }
  HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) override {
    if (stat == nullptr) return E_POINTER;
    if (script_.failing_stat) return STG_E_READFAULT;
    // Zeroing leaves the name pointer null for a nameless stream or a caller that asked for no
    // name.
    std::memset(stat, 0, sizeof *stat);
    stat->type = 2;  // a stream
    stat->cbSize.QuadPart = script_.content.size();
    if (script_.name && (flags & 1) == 0) {  // not STATFLAG_NONAME
      const std::u16string& name = *script_.name;
      // The name passes to the caller, who frees it with CoTaskMemFree, so it must come from the
      // matching allocator. The extra unit holds the terminator.
      auto* copy = static_cast<WCHAR*>(CoTaskMemAlloc((name.size() + 1) * sizeof(WCHAR)));
      if (copy == nullptr) return E_OUTOFMEMORY;
      // Units are copied one by one without checking, so a lone surrogate in a scripted name
      // reaches the library unchanged.
      for (std::size_t i = 0; i < name.size(); ++i) copy[i] = static_cast<WCHAR>(name[i]);
      copy[name.size()] = 0;
      stat->pwcsName = copy;
    }
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IStream**) override { return E_NOTIMPL; }

 private:
  StreamScript script_;
  StreamLog* log_;
  // Never exceeds the content size, because `Read` adds at most what is left. The subtraction
  // there therefore cannot wrap.
  std::size_t at_ = 0;
  std::size_t reads_ = 0;
  // Starts at 1 for the creator's reference, which `make_stream` hands to its ComPtr without
  // another `AddRef`.
  std::atomic<ULONG> refs_{1};
};

}  // namespace

ComPtr<IStream> make_stream(StreamScript script, StreamLog* log) {
  ComPtr<IStream> stream;
  *stream.out_typed() = new ScriptedStream(std::move(script), log);
  return stream;
}

// The bitmap is read only on S_OK, otherwise it stays empty. `initialize_result` keeps its E_FAIL
// default, since nothing is initialized here.
Thumbnail thumbnail_from(IThumbnailProvider* provider, UINT cx) {
  Thumbnail thumbnail;
  HBITMAP bitmap = nullptr;
  thumbnail.result = provider->GetThumbnail(cx, &bitmap, &thumbnail.alpha);
  if (thumbnail.result == S_OK) thumbnail.bitmap = take_bitmap(bitmap);
  return thumbnail;
}

// Asks for the thumbnail even if `Initialize` failed, and reports both results. The first is
// stored last because `thumbnail_from` returns a fresh Thumbnail.
Thumbnail thumbnail_of(StreamScript script, UINT cx) {
  ComPtr<IInitializeWithStream> provider = new_provider();
  ComPtr<IStream> stream = make_stream(std::move(script));
  const HRESULT initialized = provider->Initialize(stream.get(), 0);
  Thumbnail thumbnail = thumbnail_from(as_thumbnail_provider(provider.get()).get(), cx);
  thumbnail.initialize_result = initialized;
  return thumbnail;
}

}  // namespace qn::testing
