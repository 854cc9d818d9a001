// What every COM object of the library shares: one atomic reference count that weak
// references can outlive, the identity interface, agility through the free-threaded
// marshaler, and failure results that keep the caller's error object.
#pragma once

#include <atomic>

#include "com_platform.h"

namespace qn {

struct SharedCount;

class ComObject : public IInspectable {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  HRESULT STDMETHODCALLTYPE GetIids(ULONG* count, IID** iids) override;
  HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING* name) override;
  HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel* level) override;

 protected:
  // Starts with one reference; throws std::bad_alloc like any allocation.
  ComObject();
  virtual ~ComObject();

  // The interfaces of the class itself beyond identity, marshaling and weak
  // references; null for one it does not answer. No reference is added.
  virtual IUnknown* find_interface(REFIID riid) = 0;

 private:
  SharedCount* count_;
  std::atomic<IUnknown*> marshaler_{nullptr};
};

// Whether the address of an interface or class id passed by reference is null, as a
// caller across the binary interface may pass. Take the address; never bind it.
bool is_null_id(const GUID* id);

// `hr` as a method's result: a failure goes back with whatever error object the
// calling thread holds.
HRESULT com_result(HRESULT hr);

// Queries a freshly made object (count 1) for `riid` and drops the creation
// reference, so an unanswered query frees it.
HRESULT hand_out(ComObject* created, REFIID riid, void** object);

}  // namespace qn
