// A stand-in for the Windows shell: loads the thumbnail library as a library, gives it
// streams and reads back the bitmaps it makes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "com_platform.h"

namespace qn::testing {

// A GUID from its registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}".
GUID guid(std::string_view text);

inline const GUID CLSID_THUMBNAILS = guid("{8D2C4F61-3A7B-4E19-B5C2-6F0E9A1D7B34}");
inline const IID IID_UNKNOWN = guid("{00000000-0000-0000-C000-000000000046}");
inline const IID IID_CLASS_FACTORY = guid("{00000001-0000-0000-C000-000000000046}");
inline const IID IID_MARSHAL = guid("{00000003-0000-0000-C000-000000000046}");
inline const IID IID_WEAK_REFERENCE_SOURCE = guid("{00000038-0000-0000-C000-000000000046}");
inline const IID IID_INSPECTABLE = guid("{AF86E2E0-B12D-4C6A-9C5A-D7AA65101E90}");
inline const IID IID_AGILE_OBJECT = guid("{94EA2B94-E9CC-49E0-C0FF-EE64CA8F5B90}");
inline const IID IID_INITIALIZE_WITH_STREAM = guid("{B824B49D-22AC-4161-AC8A-9916E8FA3F7F}");
inline const IID IID_THUMBNAIL_PROVIDER = guid("{E357FCCD-A995-4576-B01F-234630154E96}");
inline const IID IID_INITIALIZE_WITH_FILE = guid("{B7D14566-0509-4CCE-A71F-0A554233BD9B}");
inline const IID IID_SOMETHING_ELSE = guid("{12345678-9ABC-DEF0-1234-56789ABCDEF0}");

// An owned interface pointer.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ComPtr& operator=(ComPtr&& other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() { reset(); }
  void reset() {
    if (p_ != nullptr) p_->Release();
    p_ = nullptr;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters of the void** kind.
  void** out() {
    reset();
    return reinterpret_cast<void**>(&p_);
  }
  T** out_typed() {
    reset();
    return &p_;
  }

 private:
  T* p_ = nullptr;
};

using ClassObjectFunction = HRESULT (*)(const CLSID*, const IID*, void**);
using CanUnloadFunction = HRESULT (*)();

// The library named by QN_THUMBS_LIBRARY, loaded once for the test process.
struct ThumbsLibrary {
  ClassObjectFunction get_class_object = nullptr;
  CanUnloadFunction can_unload_now = nullptr;
};
const ThumbsLibrary& thumbs_library();

// Points WINDIR at the fixture folder with its font, inside the process (Wine sets
// its own WINDIR for Windows programs). Call before the first thumbnail.
void use_fixture_fonts();

// A class factory from the library.
ComPtr<IClassFactory> thumbnail_factory();
// A new provider, asked for IInitializeWithStream.
ComPtr<IInitializeWithStream> new_provider();
ComPtr<IThumbnailProvider> as_thumbnail_provider(IUnknown* object);

// A stream over fixed bytes, with an optional name for Stat, that hands out at most
// `chunk` bytes per read and fails every read from number `failing_read` on (1-based).
struct StreamScript {
  std::optional<std::u16string> name;
  std::string content;
  std::size_t chunk = 1 << 20;
  std::size_t failing_read = 0;  // 0: never
  bool failing_stat = false;
};
struct StreamLog {
  std::vector<ULONG> requested;  // size asked for by each read
  std::size_t delivered = 0;
};
// The stream holds one reference; `log`, when given, must outlive it.
ComPtr<IStream> make_stream(StreamScript script, StreamLog* log = nullptr);
// The system's own memory stream where there is one (it has no name); else make_stream.
ComPtr<IStream> make_system_stream(std::string_view content);

// A bitmap as read back from the system, 4 bytes per pixel, rows top to bottom.
struct Bitmap {
  int width = 0;
  int height = 0;
  bool top_down = false;
  int bits_per_pixel = 0;
  std::vector<std::uint8_t> pixels;  // blue, green, red, fourth byte

  struct Bgr {
    std::uint8_t b, g, r;
    friend bool operator==(const Bgr&, const Bgr&) = default;
  };
  Bgr at(int x, int y) const {
    const std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                     static_cast<std::size_t>(x)) *
                                    4];
    return {p[0], p[1], p[2]};
  }
  std::uint8_t fourth(int x, int y) const {
    return pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)) *
                      4 +
                  3];
  }
};
// Reads the bitmap and deletes it.
Bitmap take_bitmap(HBITMAP bitmap);

struct Thumbnail {
  HRESULT initialize_result = E_FAIL;
  HRESULT result = E_FAIL;
  WTS_ALPHATYPE alpha = WTSAT_UNKNOWN;
  Bitmap bitmap;
};
// A provider's thumbnail of the stream at size cx.
Thumbnail thumbnail_of(StreamScript script, UINT cx);
Thumbnail thumbnail_from(IThumbnailProvider* provider, UINT cx);

}  // namespace qn::testing
