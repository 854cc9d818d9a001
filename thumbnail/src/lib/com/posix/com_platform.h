// The COM and GDI shapes the thumbnail library speaks, for a system without COM: the
// same types, interface vtables and calls as the Windows shell uses, so that the
// library's source builds unchanged and tests can act as the shell.
#pragma once

#include <cstddef>
#include <cstdint>

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using BOOL = int;
using WCHAR = char16_t;
using LPOLESTR = WCHAR*;
using BSTR = WCHAR*;
using HANDLE = void*;
using HDC = void*;
using HGDIOBJ = void*;

// Declared but not defined here, so code can pass the handle around without seeing its fields. The
// pointer type also keeps an HBITMAP from being mixed up with an HSTRING.
struct HBITMAP__;
using HBITMAP = HBITMAP__*;

struct HSTRING__;
using HSTRING = HSTRING__*;

// The fields take 4 + 2 + 2 + 8 = 16 bytes without padding.
struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

// Compares field by field and stops at the first difference.
inline bool operator==(const GUID& a, const GUID& b) {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i) {
    if (a.Data4[i] != b.Data4[i]) return false;
  }
  return true;
}
inline bool IsEqualGUID(REFGUID a, REFGUID b) { return a == b; }

struct LARGE_INTEGER {
  std::int64_t QuadPart;
};
struct ULARGE_INTEGER {
  std::uint64_t QuadPart;
};
struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

#define STDMETHODCALLTYPE
// Entry points of a library are visible outside it, like DLL exports.
#define STDAPI extern "C" __attribute__((visibility("default"))) HRESULT

// HRESULT is signed, so a code with its top bit set becomes negative through the cast. 0x80004005
// is a failure, while S_FALSE, being 1, still counts as success; a test against S_OK alone would
// treat it as an error.
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_UNEXPECTED = static_cast<HRESULT>(0x8000FFFFu);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
inline constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110u);
inline constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);
inline constexpr HRESULT STG_E_READFAULT = static_cast<HRESULT>(0x8003001Eu);
inline constexpr HRESULT STG_E_INVALIDFUNCTION = static_cast<HRESULT>(0x80030001u);

inline constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// --- interfaces ------------------------------------------------------------------

struct IUnknown {
  // The order of declaration is the order of the vtable slots. These three come first in every
  // interface, so methods must not be moved or inserted.
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  // Protected and not virtual: deleting through an interface pointer does not compile, so objects
  // end through Release, and no destructor takes up vtable slots between the methods. The other
  // interfaces follow the same pattern.
  ~IUnknown() = default;
};

enum TrustLevel { BaseTrust = 0, PartialTrust = 1, FullTrust = 2 };

// Its methods take the slots right after the three of IUnknown.
struct IInspectable : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) = 0;

 protected:
  ~IInspectable() = default;
};

// A marker without methods of its own. An object that answers for it declares that it may be
// called directly from any thread.
struct IAgileObject : IUnknown {
 protected:
  ~IAgileObject() = default;
};

struct IClassFactory : IUnknown {
  // A non-null `outer` asks for aggregation, which a factory may refuse with
  // CLASS_E_NOAGGREGATION. On success the caller owns the reference in `object`.
  virtual HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) = 0;

 protected:
  ~IClassFactory() = default;
};

inline constexpr DWORD STATFLAG_DEFAULT = 0;
// Tells Stat to leave out the name, which spares the caller from freeing it.
inline constexpr DWORD STATFLAG_NONAME = 1;
inline constexpr DWORD STGTY_STREAM = 2;

// When Stat fills in pwcsName, the string is task memory and the caller frees it with
// CoTaskMemFree.
struct STATSTG {
  LPOLESTR pwcsName;
  DWORD type;
  ULARGE_INTEGER cbSize;
  FILETIME mtime;
  FILETIME ctime;
  FILETIME atime;
  DWORD grfMode;
  DWORD grfLocksSupported;
  CLSID clsid;
  DWORD grfStateBits;
  DWORD reserved;
};

struct ISequentialStream : IUnknown {
  // A stream may deliver fewer bytes than asked for, so callers compare the count in `read` with
  // the size they need and do not rely on the result code alone.
  virtual HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG size, ULONG* read) = 0;
  virtual HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG size, ULONG* written) = 0;

 protected:
  ~ISequentialStream() = default;
};

// Read and Write hold slots 3 and 4, so Seek starts at 5 and Clone ends at 13. A stream
// implemented elsewhere must match this order.
struct IStream : ISequentialStream {
  virtual HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* position) = 0;
  virtual HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER size) = 0;
  virtual HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER size, ULARGE_INTEGER* read,
                                           ULARGE_INTEGER* written) = 0;
  virtual HRESULT STDMETHODCALLTYPE Commit(DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Revert() = 0;
  virtual HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) = 0;
  virtual HRESULT STDMETHODCALLTYPE Stat(STATSTG* stat, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE Clone(IStream** clone) = 0;

 protected:
  ~IStream() = default;
};

// The sending side asks for the class and the size, then calls MarshalInterface. The data written
// must later be ended by either UnmarshalInterface or ReleaseMarshalData, as it may hold a
// reference.
struct IMarshal : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetUnmarshalClass(REFIID riid, void* object, DWORD context,
                                                      void* reserved, DWORD flags, CLSID* clsid) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetMarshalSizeMax(REFIID riid, void* object, DWORD context,
                                                      void* reserved, DWORD flags, DWORD* size) = 0;
  virtual HRESULT STDMETHODCALLTYPE MarshalInterface(IStream* stream, REFIID riid, void* object,
                                                     DWORD context, void* reserved, DWORD flags) = 0;
  virtual HRESULT STDMETHODCALLTYPE UnmarshalInterface(IStream* stream, REFIID riid, void** object) = 0;
  virtual HRESULT STDMETHODCALLTYPE ReleaseMarshalData(IStream* stream) = 0;
  virtual HRESULT STDMETHODCALLTYPE DisconnectObject(DWORD reserved) = 0;

 protected:
  ~IMarshal() = default;
};

struct IWeakReference : IUnknown {
  // Gives a counted reference while the object is alive and null once it is gone, so callers check
  // the pointer as well as the result.
  virtual HRESULT STDMETHODCALLTYPE Resolve(REFIID riid, IInspectable** object) = 0;

 protected:
  ~IWeakReference() = default;
};

struct IWeakReferenceSource : IUnknown {
  // The weak reference is an object with its own count, and it may outlive the object it was taken
  // from.
  virtual HRESULT STDMETHODCALLTYPE GetWeakReference(IWeakReference** reference) = 0;

 protected:
  ~IWeakReferenceSource() = default;
};

// Each BSTR returned here passes to the caller, who has to free it.
struct IErrorInfo : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetGUID(GUID* guid) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSource(BSTR* source) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDescription(BSTR* description) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpFile(BSTR* file) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetHelpContext(DWORD* context) = 0;

 protected:
  ~IErrorInfo() = default;
};

struct IInitializeWithStream : IUnknown {
  // Has to come before GetThumbnail, since the stream is where the provider gets its content.
  virtual HRESULT STDMETHODCALLTYPE Initialize(IStream* stream, DWORD mode) = 0;

 protected:
  ~IInitializeWithStream() = default;
};

// Says whether the fourth byte of each pixel carries alpha (ARGB) or is to be ignored (RGB).
enum WTS_ALPHATYPE { WTSAT_UNKNOWN = 0, WTSAT_RGB = 1, WTSAT_ARGB = 2 };

struct IThumbnailProvider : IUnknown {
  // `cx` is the largest width and height wanted, in pixels. The bitmap passes to the caller, who
  // ends it with DeleteObject.
  virtual HRESULT STDMETHODCALLTYPE GetThumbnail(UINT cx, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) = 0;

 protected:
  ~IThumbnailProvider() = default;
};

// --- task memory, error information, the free-threaded marshaler ------------------

void* CoTaskMemAlloc(std::size_t size);
// Null is allowed and does nothing, as with free.
void CoTaskMemFree(void* memory);

// The calling thread's error object: Get hands it over (S_FALSE and null when there is
// none), Set replaces it.
HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info);
// The slot takes a reference of its own, so the caller keeps and releases its own. Null empties
// the slot.
HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info);

// An IMarshal for `outer` that marshals by passing the pointer itself, aggregated:
// `marshaler` is the inner, non-delegating unknown the outer object keeps.
HRESULT CoCreateFreeThreadedMarshaler(IUnknown* outer, IUnknown** marshaler);

// --- DIB sections ----------------------------------------------------------------

inline constexpr DWORD BI_RGB = 0;
inline constexpr UINT DIB_RGB_COLORS = 0;

// biSize must be set to the size of this structure before use. The sign of biHeight gives the row
// order: positive stores the bottom row first, negative the top row.
struct BITMAPINFOHEADER {
  DWORD biSize;
  LONG biWidth;
  LONG biHeight;
  WORD biPlanes;
  WORD biBitCount;
  DWORD biCompression;
  DWORD biSizeImage;
  LONG biXPelsPerMeter;
  LONG biYPelsPerMeter;
  DWORD biClrUsed;
  DWORD biClrImportant;
};

// The order in memory is blue, green, red, so opaque pure red is the bytes 00 00 FF FF.
struct RGBQUAD {
  BYTE rgbBlue;
  BYTE rgbGreen;
  BYTE rgbRed;
  BYTE rgbReserved;
};

// The array stands for a colour table of variable length. Uncompressed 32-bit pixels hold their
// colours directly and need no table.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // The distance in bytes from one row to the next, which is four times the width for the sections
  // made here.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

// GetObjectW fills the first two members for a section made here and leaves the bit fields,
// section handle and offset zero.
struct DIBSECTION {
  BITMAP dsBm;
  BITMAPINFOHEADER dsBmih;
  DWORD dsBitfields[3];
  HANDLE dshSection;
  DWORD dsOffset;
};

// Only uncompressed 32-bit sections in memory are made; anything else gives null.
HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Returns 0 for a null handle. Otherwise the pixel memory goes too, so the pointer from
// CreateDIBSection must not be used afterwards.
BOOL DeleteObject(HGDIOBJ object);
// Fills a BITMAP or DIBSECTION of a section; returns the bytes written, 0 on failure.
int GetObjectW(HANDLE object, int size, void* out);
