// The COM and GDI services of the thumbnail library on a system without them: task
// memory, the per-thread error object, an in-process free-threaded marshaler and
// 32-bit DIB sections in plain memory.
#include "com_platform.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

// malloc may return null for a size of zero, which a caller would take for lack of memory, so an
// empty request still gets one byte.
void* CoTaskMemAlloc(std::size_t size) { return std::malloc(size == 0 ? 1 : size); }

void CoTaskMemFree(void* memory) { std::free(memory); }

namespace {

// The slot owns one reference to the object it holds.
thread_local IErrorInfo* thread_error_info = nullptr;

}  // namespace

// The slot's reference moves to the caller, so there is no AddRef here and the caller must release
// the object. A second call in a row finds the slot empty and returns S_FALSE.
HRESULT GetErrorInfo(DWORD, IErrorInfo** info) {
  if (info == nullptr) return E_POINTER;
  *info = thread_error_info;
  thread_error_info = nullptr;
  return *info == nullptr ? S_FALSE : S_OK;
}

HRESULT SetErrorInfo(DWORD, IErrorInfo* info) {
  // The new object is counted before the old one is released. If both are the same object with a
  // count of 1, it goes to 2 and back to 1; the other order would destroy it while the slot still
  // points at it.
  if (info != nullptr) info->AddRef();
  IErrorInfo* old = thread_error_info;
  thread_error_info = info;
  if (old != nullptr) old->Release();
  return S_OK;
}

namespace {

// {0000033A-0000-0000-C000-000000000046}, the class that unmarshals raw pointers.
constexpr CLSID CLSID_InProcFreeMarshaler = {0x0000033A, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IUnknown_ = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr IID IID_IMarshal_ = {0x00000003, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Aggregated marshaler: its own unknown controls its life, its IMarshal speaks for
// the outer object. Within one process every thread may use the object directly, so
// marshalling writes the interface pointer and unmarshalling reads it back.
class FreeThreadedMarshaler final : public IMarshal {
 public:
  explicit FreeThreadedMarshaler(IUnknown* outer) : outer_(outer) {}

  // The non-delegating unknown handed to the outer object.
  struct Inner final : IUnknown {
    // The back pointer is not counted: this object is a member of the marshaler it points to and
    // lives exactly as long.
    explicit Inner(FreeThreadedMarshaler* owner) : self(owner) {}
    FreeThreadedMarshaler* self;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
      if (object == nullptr) return E_POINTER;
      if (riid == IID_IUnknown_) {
        *object = static_cast<IUnknown*>(this);
      } else if (riid == IID_IMarshal_) {
        *object = static_cast<IMarshal*>(self);
      } else {
        *object = nullptr;
        return E_NOINTERFACE;
      }
      // Counting through the returned pointer charges the right object: for IUnknown that is the
      // marshaler's own count, for IMarshal the outer object's, since that AddRef delegates.
      static_cast<IUnknown*>(*object)->AddRef();
      return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++self->count_; }
    ULONG STDMETHODCALLTYPE Release() override {
      // The count is kept in a local because deleting the marshaler also destroys this member
      // object, after which nothing in it may be read.
      ULONG left = --self->count_;
      if (left == 0) delete self;
      return left;
    }
  };
  Inner inner_{this};

  // A caller holding the IMarshal must see the outer object's identity, so all three IUnknown
  // methods go to it. Answering here would split one COM object into two.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    return outer_->QueryInterface(riid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return outer_->AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return outer_->Release(); }

  HRESULT STDMETHODCALLTYPE GetUnmarshalClass(REFIID, void*, DWORD, void*, DWORD, CLSID* clsid) override {
    if (clsid == nullptr) return E_POINTER;
    *clsid = CLSID_InProcFreeMarshaler;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetMarshalSizeMax(REFIID, void*, DWORD, void*, DWORD, DWORD* size) override {
    if (size == nullptr) return E_POINTER;
    *size = sizeof(void*);
    return S_OK;
  }
  // The object argument is ignored and the outer object is asked for the interface instead. The
  // reference gained by that query is not released on success: it belongs to the written bytes
  // until UnmarshalInterface or ReleaseMarshalData takes it over.
  HRESULT STDMETHODCALLTYPE MarshalInterface(IStream* stream, REFIID riid, void*, DWORD, void*,
                                             DWORD) override {
    if (stream == nullptr) return E_POINTER;
    void* pointer = nullptr;
    HRESULT hr = outer_->QueryInterface(riid, &pointer);
    if (FAILED(hr)) return hr;
    ULONG written = 0;
    hr = stream->Write(&pointer, sizeof pointer, &written);
    if (FAILED(hr) || written != sizeof pointer) {
      // No reader will pick up an incomplete pointer, so the reference meant for it is dropped
      // here.
      static_cast<IUnknown*>(pointer)->Release();
      return FAILED(hr) ? hr : STG_E_READFAULT;
    }
    return S_OK;
  }
  // Uses up the data: one marshalled pointer carries one reference, so it can be unmarshalled or
  // released once, not both. The stream must stand at the start of the pointer.
  HRESULT STDMETHODCALLTYPE UnmarshalInterface(IStream* stream, REFIID riid, void** object) override {
    if (stream == nullptr || object == nullptr) return E_POINTER;
    *object = nullptr;
    void* pointer = nullptr;
    ULONG read = 0;
    HRESULT hr = stream->Read(&pointer, sizeof pointer, &read);
    if (FAILED(hr) || read != sizeof pointer || pointer == nullptr) return FAILED(hr) ? hr : STG_E_READFAULT;
    auto* unknown = static_cast<IUnknown*>(pointer);
    // The query comes before the release, because the marshalled reference may be the last one
    // keeping the object alive. The release also happens when the query fails.
    hr = unknown->QueryInterface(riid, object);
    unknown->Release();  // the reference the marshalled data held
    return hr;
  }
  // The other way to end marshalled data, for a pointer that will never be unmarshalled: it reads
  // the pointer and drops its reference.
  HRESULT STDMETHODCALLTYPE ReleaseMarshalData(IStream* stream) override {
    if (stream == nullptr) return E_POINTER;
    void* pointer = nullptr;
    ULONG read = 0;
    HRESULT hr = stream->Read(&pointer, sizeof pointer, &read);
    if (FAILED(hr) || read != sizeof pointer || pointer == nullptr) return FAILED(hr) ? hr : STG_E_READFAULT;
    static_cast<IUnknown*>(pointer)->Release();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DisconnectObject(DWORD) override { return S_OK; }

 private:
  // Not counted: the outer object holds this marshaler, and a counted pointer back would keep both
  // alive forever.
  IUnknown* outer_;
  // Starts at 1 for the reference that CoCreateFreeThreadedMarshaler hands to its caller.
  std::atomic<ULONG> count_{1};
};

}  // namespace

HRESULT CoCreateFreeThreadedMarshaler(IUnknown* outer, IUnknown** marshaler) {
  if (marshaler == nullptr) return E_POINTER;
  *marshaler = nullptr;
  // The marshaler delegates to the outer object without checking it, so null has to be refused
  // here.
  if (outer == nullptr) return E_INVALIDARG;
  auto* created = new (std::nothrow) FreeThreadedMarshaler(outer);
  if (created == nullptr) return E_OUTOFMEMORY;
  *marshaler = &created->inner_;
  return S_OK;
}

// A DIB section is its header followed by its pixel memory; the handle points at it.
struct HBITMAP__ {
  BITMAPINFOHEADER header;
  // Four bytes per pixel always end on the 4-byte boundary DIB rows need, so no padding is added:
  // a width of 3 gives 12.
  std::size_t row_bytes;
  unsigned char* bits;
};

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
  // Cleared first, so that every failure below leaves the caller with a null pixel pointer.
  if (bits != nullptr) *bits = nullptr;
  if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr) return nullptr;
  const BITMAPINFOHEADER& header = info->bmiHeader;
  // A negative height means top-down rows and is accepted. The smallest LONG is not, because it
  // has no positive counterpart and negating it below would overflow.
  if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biPlanes != 1 || header.biBitCount != 32 ||
      header.biCompression != BI_RGB || header.biWidth <= 0 || header.biHeight == 0 ||
      header.biHeight == std::numeric_limits<LONG>::min()) {
    return nullptr;
  }
  const std::size_t width = static_cast<std::size_t>(header.biWidth);
  const std::size_t height =
      static_cast<std::size_t>(header.biHeight < 0 ? -header.biHeight : header.biHeight);
  // Each side may be at most 32768 pixels, which caps the pixel memory at 32768 * 131072 bytes, or
  // 4 GiB.
  if (width > (std::size_t{1} << 15) || height > (std::size_t{1} << 15)) return nullptr;
  const std::size_t row_bytes = width * 4;
  auto* bitmap = new (std::nothrow) HBITMAP__{header, row_bytes, nullptr};
  if (bitmap == nullptr) return nullptr;
  // calloc makes every pixel start as zero. The memory belongs to the handle, and the pointer
  // given to the caller is valid until DeleteObject.
  bitmap->bits = static_cast<unsigned char*>(std::calloc(height, row_bytes));
  if (bitmap->bits == nullptr) {
    delete bitmap;
    return nullptr;
  }
  if (bits != nullptr) *bits = bitmap->bits;
  return bitmap;
}

// Treats every handle as a bitmap made by CreateDIBSection. The pixel pointer handed out there
// dies with it.
BOOL DeleteObject(HGDIOBJ object) {
  if (object == nullptr) return 0;
  auto* bitmap = static_cast<HBITMAP__*>(object);
  std::free(bitmap->bits);
  delete bitmap;
  return 1;
}

int GetObjectW(HANDLE object, int size, void* out) {
  if (object == nullptr || out == nullptr) return 0;
  const auto* bitmap = static_cast<const HBITMAP__*>(object);
  BITMAP plain{};
  plain.bmWidth = bitmap->header.biWidth;
  // The plain height loses its sign, while the header copied for a DIBSECTION keeps it: a section
  // made with -100 reports 100 here and -100 in dsBmih.
  plain.bmHeight = bitmap->header.biHeight < 0 ? -bitmap->header.biHeight : bitmap->header.biHeight;
  plain.bmWidthBytes = static_cast<LONG>(bitmap->row_bytes);
  plain.bmPlanes = 1;
  plain.bmBitsPixel = bitmap->header.biBitCount;
  plain.bmBits = bitmap->bits;
  // The larger structure is tried first, since a buffer that can hold it would also pass the test
  // for a BITMAP.
  if (size >= static_cast<int>(sizeof(DIBSECTION))) {
    DIBSECTION dib{};
    dib.dsBm = plain;
    dib.dsBmih = bitmap->header;
    std::memcpy(out, &dib, sizeof dib);
    return sizeof dib;
  }
  if (size >= static_cast<int>(sizeof(BITMAP))) {
    std::memcpy(out, &plain, sizeof plain);
    return sizeof plain;
  }
  return 0;
}
