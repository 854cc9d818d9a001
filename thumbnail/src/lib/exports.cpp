// The library's two exported functions: the class object for the one class served,
// and the answer that the library stays loaded (its font must outlive every call).
#include <new>

#include "lib/class_factory.h"
#include "lib/guids.h"

STDAPI DllGetClassObject(REFCLSID rclsid, REFIID riid, void** object) {
  using namespace qn;
  if (is_null_id(&rclsid) || is_null_id(&riid) || object == nullptr) return com_result(E_POINTER);
  *object = nullptr;
  if (!(rclsid == CLSID_ThumbnailProvider)) return com_result(CLASS_E_CLASSNOTAVAILABLE);
  try {
    return com_result(hand_out(new ThumbnailClassFactory(), riid, object));
  } catch (...) {
    *object = nullptr;
    return com_result(E_OUTOFMEMORY);
  }
}

STDAPI DllCanUnloadNow() { return S_FALSE; }
