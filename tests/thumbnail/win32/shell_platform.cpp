// The shell stand-in on Windows: LoadLibrary, the shell's own memory stream, and
// bitmaps read back through GetDIBits as a 32-bit top-down copy.
#include <windows.h>
// clang-format off
#include <shlwapi.h>
// clang-format on

#include <cstring>
#include <stdexcept>

#include "shell.h"

namespace qn::testing {

const ThumbsLibrary& thumbs_library() {
  static const ThumbsLibrary library = [] {
    HMODULE module = LoadLibraryA(QN_THUMBS_LIBRARY);
    if (module == nullptr) throw std::runtime_error("LoadLibrary failed");
    ThumbsLibrary loaded;
    loaded.get_class_object = reinterpret_cast<ClassObjectFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllGetClassObject")));
    loaded.can_unload_now = reinterpret_cast<CanUnloadFunction>(
        reinterpret_cast<void*>(GetProcAddress(module, "DllCanUnloadNow")));
    if (loaded.get_class_object == nullptr || loaded.can_unload_now == nullptr) {
      throw std::runtime_error("missing export");
    }
    return loaded;
  }();
  return library;
}

ComPtr<IStream> make_system_stream(std::string_view content) {
  ComPtr<IStream> stream;
  *stream.out_typed() =
      SHCreateMemStream(reinterpret_cast<const BYTE*>(content.data()), static_cast<UINT>(content.size()));
  if (!stream) throw std::runtime_error("SHCreateMemStream failed");
  return stream;
}

Bitmap take_bitmap(HBITMAP bitmap) {
  DIBSECTION dib;
  std::memset(&dib, 0, sizeof dib);
  if (GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib) throw std::runtime_error("not a DIB section");
  Bitmap read;
  read.width = dib.dsBm.bmWidth;
  read.height = dib.dsBm.bmHeight;
  read.bits_per_pixel = dib.dsBm.bmBitsPixel;
  read.pixels.assign(static_cast<std::size_t>(read.width) * static_cast<std::size_t>(read.height) * 4, 0);

  BITMAPINFO info;
  std::memset(&info, 0, sizeof info);
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = read.width;
  info.bmiHeader.biHeight = -read.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC screen = GetDC(nullptr);
  const int rows =
      GetDIBits(screen, bitmap, 0, static_cast<UINT>(read.height), read.pixels.data(), &info, DIB_RGB_COLORS);
  ReleaseDC(nullptr, screen);
  // GetObject reports the height of a section without its sign, so the row order is
  // seen in the memory itself: top-down rows equal the top-down copy. (A page with
  // text at its top never reads the same both ways.)
  read.top_down =
      dib.dsBm.bmBits != nullptr && std::memcmp(dib.dsBm.bmBits, read.pixels.data(), read.pixels.size()) == 0;
  DeleteObject(bitmap);
  if (rows != read.height) throw std::runtime_error("GetDIBits failed");
  return read;
}

}  // namespace qn::testing
