// Taking a file in from the shell's stream and handing the drawn page back as a
// top-down 32-bit DIB section.
#include "lib/thumbnail_provider.h"

#include <cstring>
#include <optional>

#include "lib/guids.h"
#include "render/render_thumbnail.h"
#include "textcodec/utf16.h"

namespace qn {

// Each unit is split low byte first, whatever the size of WCHAR, to suit the decoder. "a.b.txt"
// gives "txt"; "Makefile" and "notes." both give an empty string. The name must be non-null and
// end in a zero unit.
std::string extension_of_stream_name(const WCHAR* name) {
  std::string little_endian;
  for (const WCHAR* unit = name; *unit != 0; ++unit) {
    const auto value = static_cast<std::uint16_t>(*unit);
    little_endian.push_back(static_cast<char>(value & 0xFF));
    little_endian.push_back(static_cast<char>(value >> 8));
  }
  const std::string text = decode_utf16(little_endian, false);
  const std::size_t dot = text.rfind('.');
  return dot == std::string::npos ? std::string() : text.substr(dot + 1);
}

// Each cast picks the base whose method table the caller expects. ComObject::QueryInterface passes
// the pointer on untyped, so returning another base would make calls land in the wrong methods.
IUnknown* ThumbnailProvider::find_interface(REFIID riid) {
  if (riid == iid::INITIALIZE_WITH_STREAM) return static_cast<IInitializeWithStream*>(this);
  if (riid == iid::THUMBNAIL_PROVIDER) return static_cast<IThumbnailProvider*>(this);
  return nullptr;
}

HRESULT ThumbnailProvider::Initialize(IStream* stream, DWORD) {
  if (stream == nullptr) return com_result(E_POINTER);
  // An exception in here, such as a failed allocation, is caught by the guard, and from then on
  // both Initialize and GetThumbnail give E_FAIL on this object.
  return com_result(state_.run([&](ProviderState& state) -> HRESULT {
    state.data.clear();

    STATSTG stat{};
    if (SUCCEEDED(stream->Stat(&stat, STATFLAG_DEFAULT)) && stat.pwcsName != nullptr) {
      // Free the name whatever happens to the conversion.
      struct NameOwner {
        LPOLESTR name;
        ~NameOwner() { CoTaskMemFree(name); }
      } owner{stat.pwcsName};
      state.extension = extension_of_stream_name(stat.pwcsName);
    }

    state.data.resize(THUMBNAIL_DATA_LIMIT);
    std::size_t filled = 0;
    // A stream may deliver less than asked: after 40000 bytes the next request is for 25536. A
    // read error ends the loop like the end of the stream, and what came before it is kept with
    // success.
    while (filled < THUMBNAIL_DATA_LIMIT) {
      const auto wanted = static_cast<ULONG>(THUMBNAIL_DATA_LIMIT - filled);
      ULONG got = 0;
      const HRESULT read = stream->Read(state.data.data() + filled, wanted, &got);
      if (FAILED(read) || got == 0) break;
      // The clamp keeps `filled` within the buffer even if a stream reports more than was asked
      // for.
      filled += std::min<ULONG>(got, wanted);
    }
    state.data.resize(filled);
    return S_OK;
  }));
}

HRESULT ThumbnailProvider::GetThumbnail(UINT cx, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) {
  if (bitmap == nullptr || alpha == nullptr) return com_result(E_POINTER);
  return com_result(state_.run([&](ProviderState& state) -> HRESULT {
    std::optional<ThumbnailImage> image;
    // Caught here rather than by the guard, so a failed drawing does not poison the state and a
    // later call can still succeed.
    try {
      image = render_thumbnail(state.data, state.extension, cx);
    } catch (...) {
      return E_FAIL;
    }
    if (!image) return E_FAIL;

    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = static_cast<LONG>(image->width);
    info.bmiHeader.biHeight = -static_cast<LONG>(image->height);  // rows top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (section == nullptr) return E_FAIL;
    if (bits == nullptr) {
      DeleteObject(section);
      return E_FAIL;
    }
    // At 32 bits a row is a multiple of four bytes, so it has no padding and the whole picture can
    // be copied at once: a width of 3 takes 12 bytes.
    std::memcpy(bits, image->pixels.data(), image->pixels.size());
    *bitmap = section;
    *alpha = WTSAT_RGB;
    // The caller now owns the bitmap. Both outputs are written only on this path.
    return S_OK;
  }));
}

}  // namespace qn
