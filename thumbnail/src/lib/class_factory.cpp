// Making providers: no aggregation, and the new object lives only if the asked
// interface is answered.
#include "lib/class_factory.h"

#include <new>

#include "lib/guids.h"
#include "lib/thumbnail_provider.h"

namespace qn {

IUnknown* ThumbnailClassFactory::find_interface(REFIID riid) {
  if (riid == iid::CLASS_FACTORY) return static_cast<IClassFactory*>(this);
  return nullptr;
}

HRESULT ThumbnailClassFactory::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (outer != nullptr) {
    if (object != nullptr) *object = nullptr;
    return com_result(CLASS_E_NOAGGREGATION);
  }
  try {
    return com_result(hand_out(new ThumbnailProvider(), riid, object));
  } catch (...) {
    if (object != nullptr) *object = nullptr;
    return com_result(E_OUTOFMEMORY);
  }
}

HRESULT ThumbnailClassFactory::LockServer(BOOL) { return S_OK; }

}  // namespace qn
