// The factory the shell asks for thumbnail providers.
#pragma once

#include "lib/com_object.h"

namespace qn {

// The three IUnknown methods are overridden just to forward to ComObject, so calls through an
// IClassFactory pointer use the base's single reference count.
class ThumbnailClassFactory final : public ComObject, public IClassFactory {
 public:
  ThumbnailClassFactory() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    return ComObject::QueryInterface(riid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ComObject::AddRef(); }
  ULONG STDMETHODCALLTYPE Release() override { return ComObject::Release(); }

  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID riid, void** object) override;
  HRESULT STDMETHODCALLTYPE LockServer(BOOL lock) override;

 protected:
  // Answers with the IClassFactory part of the object, or null for any other id it is asked about.
  IUnknown* find_interface(REFIID riid) override;
};

}  // namespace qn
