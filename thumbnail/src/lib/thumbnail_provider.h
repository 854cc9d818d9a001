// The object the shell draws a thumbnail with: it takes the start of a file from a
// stream and hands back the page as a bitmap.
#pragma once

#include <cstddef>
#include <string>

#include "lib/com_object.h"
#include "lib/guarded_state.h"

namespace qn {

// At most this many bytes of a stream are kept.
inline constexpr std::size_t THUMBNAIL_DATA_LIMIT = 65536;

struct ProviderState {
  std::string data;       // the first bytes of the stream
  std::string extension;  // after the last full stop of the stream's name
};

class ThumbnailProvider final : public ComObject, public IInitializeWithStream, public IThumbnailProvider {
 public:
  ThumbnailProvider() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    return ComObject::QueryInterface(riid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ComObject::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return ComObject::Release(); }

  HRESULT STDMETHODCALLTYPE Initialize(IStream* stream, DWORD mode) override;
  HRESULT STDMETHODCALLTYPE GetThumbnail(UINT cx, HBITMAP* bitmap, WTS_ALPHATYPE* alpha) override;

 protected:
  IUnknown* find_interface(REFIID riid) override;

 private:
  GuardedState<ProviderState> state_;
};

// The text after the last full stop of a stream's name, which arrives as UTF-16.
std::string extension_of_stream_name(const WCHAR* name);

}  // namespace qn
