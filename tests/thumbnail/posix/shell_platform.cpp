// The shell stand-in on Linux: dlopen, our own memory streams, DIB sections read
// through GetObjectW.
#include <dlfcn.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "shell.h"

namespace qn::testing {

const ThumbsLibrary& thumbs_library() {
  // Loaded on the first call and shared afterwards. If the lambda throws, the static stays
  // uninitialized and the next call tries again.
  static const ThumbsLibrary library = [] {
    // RTLD_NOW makes an unresolved symbol fail here and not in the middle of a test. The handle is
    // never closed, so both function pointers stay valid.
    void* handle = dlopen(QN_THUMBS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) throw std::runtime_error(std::string("dlopen: ") + dlerror());
    ThumbsLibrary loaded;
    loaded.get_class_object = reinterpret_cast<ClassObjectFunction>(dlsym(handle, "DllGetClassObject"));
    loaded.can_unload_now = reinterpret_cast<CanUnloadFunction>(dlsym(handle, "DllCanUnloadNow"));
    if (loaded.get_class_object == nullptr || loaded.can_unload_now == nullptr) {
      throw std::runtime_error("missing export");
    }
    return loaded;
  }();
  return library;
}

ComPtr<IStream> make_system_stream(std::string_view content) {
  return make_stream(StreamScript{std::nullopt, std::string(content)});
}

// Takes over the handle: the bitmap is deleted after reading, so the caller must not use it again.
Bitmap take_bitmap(HBITMAP bitmap) {
  DIBSECTION dib;
  std::memset(&dib, 0, sizeof dib);
  // Only a DIB section fills the whole structure; a plain bitmap returns the smaller size of
  // BITMAP.
  if (GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib) throw std::runtime_error("not a DIB section");
  Bitmap read;
  read.width = dib.dsBmih.biWidth;
  // A negative height marks rows stored from the top: -256 is read as height 256 with top_down
  // set.
  read.height = dib.dsBmih.biHeight < 0 ? -dib.dsBmih.biHeight : dib.dsBmih.biHeight;
  read.top_down = dib.dsBmih.biHeight < 0;
  read.bits_per_pixel = dib.dsBmih.biBitCount;
  const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
  // The pixels are copied before DeleteObject, which frees the memory behind bits.
  read.pixels.assign(bits,
                     bits + static_cast<std::size_t>(read.width) * static_cast<std::size_t>(read.height) * 4);
  DeleteObject(bitmap);
  return read;
}

}  // namespace qn::testing
