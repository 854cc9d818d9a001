// Identity, reference counting, weak references and agility of the library's objects.
#include "lib/com_object.h"

#include <new>

#include "lib/guids.h"

namespace qn {

// The strong count and the owner, kept alive by the object itself and by every weak
// reference, so that a weak reference can still ask whether the object lives.
struct SharedCount {
  // Once this has fallen to zero it never rises again, as destruction has begun.
  std::atomic<ULONG> strong{1};
  // The first holder is the object itself, and each WeakReference adds one. Whoever lets go last
  // deletes the block.
  std::atomic<ULONG> holders{1};
  // Not cleared when the object dies, so it may be followed only after try_add_strong has
  // succeeded.
  ComObject* object = nullptr;

  // A plain increment could lift the count from 0 to 1 and hand out an object already being
  // destroyed. The loop adds one only to a count it has seen as nonzero; a failed exchange reloads
  // `current`, so zero is checked again on each round.
  bool try_add_strong() {
    ULONG current = strong.load();
    while (current != 0) {
      if (strong.compare_exchange_weak(current, current + 1)) return true;
    }
    return false;
  }
  void release_holder() {
    if (--holders == 0) delete this;
  }
};

namespace {

class WeakReference final : public IWeakReference {
 public:
  explicit WeakReference(SharedCount* count) : count_(count) { ++count_->holders; }
  ~WeakReference() { count_->release_holder(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (is_null_id(&riid) || object == nullptr) return E_POINTER;
    if (riid == iid::UNKNOWN || riid == iid::WEAK_REFERENCE) {
      *object = static_cast<IWeakReference*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Resolve(REFIID riid, IInspectable** object) override {
    if (is_null_id(&riid) || object == nullptr) return E_POINTER;
    *object = nullptr;
    // A gone object resolves to null with success.
    if (!count_->try_add_strong()) return S_OK;
    // The strong reference just taken keeps the target alive during the query. With one other
    // owner the count goes 1, 2, 3 and back to 2; if the query fails, or the other owner has left
    // meanwhile, the Release below may be the last and destroy the target.
    ComObject* target = count_->object;
    HRESULT hr = target->QueryInterface(riid, reinterpret_cast<void**>(object));
    target->Release();
    return hr;
  }

 private:
  SharedCount* count_;
  std::atomic<ULONG> refs_{1};
};

// Made on each query for IWeakReferenceSource; holds its owner alive and answers
// everything but itself with the owner's identity.
class WeakReferenceSource final : public IWeakReferenceSource {
 public:
  // The source is no holder of the count block: its strong reference keeps the owner alive, and
  // the owner keeps the block.
  WeakReferenceSource(ComObject* owner, SharedCount* count) : owner_(owner), count_(count) {
    owner_->AddRef();
  }
  ~WeakReferenceSource() { owner_->Release(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
    if (is_null_id(&riid) || object == nullptr) return E_POINTER;
    if (riid == iid::WEAK_REFERENCE_SOURCE) {
      *object = static_cast<IWeakReferenceSource*>(this);
      AddRef();
      return S_OK;
    }
    return owner_->QueryInterface(riid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
  ULONG STDMETHODCALLTYPE Release() override {
    ULONG left = --refs_;
    if (left == 0) delete this;
    return left;
  }
  // The new reference starts at count 1, which belongs to the caller. It holds the count block but
  // not the object, so it does not prolong the object's life.
  HRESULT STDMETHODCALLTYPE GetWeakReference(IWeakReference** reference) override {
    if (reference == nullptr) return com_result(E_POINTER);
    *reference = new (std::nothrow) WeakReference(count_);
    return *reference == nullptr ? com_result(E_OUTOFMEMORY) : S_OK;
  }

 private:
  ComObject* owner_;
  SharedCount* count_;
  std::atomic<ULONG> refs_{1};
};

}  // namespace

ComObject::ComObject() : count_(new SharedCount) { count_->object = this; }

ComObject::~ComObject() {
  // Only the marshaler's own reference, kept since the first query for it, is dropped here; it is
  // null if nobody asked.
  if (IUnknown* marshaler = marshaler_.load()) marshaler->Release();
  // Weak references may outlive this object; they find the strong count at zero in the block that
  // stays behind.
  count_->release_holder();
}

HRESULT ComObject::QueryInterface(REFIID riid, void** object) {
  if (is_null_id(&riid) || object == nullptr) return com_result(E_POINTER);
  *object = nullptr;
  IUnknown* answer = nullptr;
  if (riid == iid::UNKNOWN || riid == iid::INSPECTABLE || riid == iid::AGILE_OBJECT) {
    // A class with several COM bases contains several IUnknown parts. Going through IInspectable
    // each time gives the same pointer, which COM callers compare to tell whether two interfaces
    // belong to one object.
    answer = static_cast<IInspectable*>(this);
  } else if (riid == iid::MARSHAL) {
    IUnknown* marshaler = marshaler_.load();
    if (marshaler == nullptr) {
      IUnknown* created = nullptr;
      // The object is passed as the outer unknown, and `created` is the marshaler's inner one with
      // a count of its own, so keeping it does not make the object hold itself alive.
      HRESULT hr = CoCreateFreeThreadedMarshaler(static_cast<IInspectable*>(this), &created);
      if (FAILED(hr) || created == nullptr) return com_result(FAILED(hr) ? hr : E_FAIL);
      // If another thread was faster, the failed exchange loads that thread's marshaler into
      // `marshaler`, which the query below then uses.
      if (marshaler_.compare_exchange_strong(marshaler, created)) {
        marshaler = created;
      } else {
        created->Release();  // another thread made one first
      }
    }
    return com_result(marshaler->QueryInterface(iid::MARSHAL, object));
  } else if (riid == iid::WEAK_REFERENCE_SOURCE) {
    auto* source = new (std::nothrow) WeakReferenceSource(this, count_);
    if (source == nullptr) return com_result(E_OUTOFMEMORY);
    *object = static_cast<IWeakReferenceSource*>(source);
    return S_OK;
  } else {
    answer = find_interface(riid);
  }
  if (answer == nullptr) return com_result(E_NOINTERFACE);
  answer->AddRef();
  *object = answer;
  return S_OK;
}

ULONG ComObject::AddRef() { return ++count_->strong; }

ULONG ComObject::Release() {
  // The result is kept in a local because the count may be gone after the delete.
  ULONG left = --count_->strong;
  if (left == 0) delete this;
  return left;
}

HRESULT ComObject::GetIids(ULONG* count, IID** iids) {
  if (count == nullptr || iids == nullptr) return com_result(E_POINTER);
  *count = 0;
  *iids = nullptr;
  return S_OK;
}

HRESULT ComObject::GetRuntimeClassName(HSTRING* name) {
  if (name == nullptr) return com_result(E_POINTER);
  *name = nullptr;  // the empty string
  return S_OK;
}

HRESULT ComObject::GetTrustLevel(TrustLevel* level) {
  if (level == nullptr) return com_result(E_POINTER);
  *level = BaseTrust;
  return S_OK;
}

bool is_null_id(const GUID* id) {
  const GUID* address = id;
  // The reference arrives as a raw pointer from outside; keep the compiler from
  // assuming a reference is never null.
  asm("" : "+r"(address));
  return address == nullptr;
}

HRESULT com_result(HRESULT hr) {
  if (SUCCEEDED(hr)) return hr;
  IErrorInfo* info = nullptr;
  // GetErrorInfo takes the error object away from the thread, so it has to be set again for the
  // caller to find it.
  if (GetErrorInfo(0, &info) == S_OK) {
    SetErrorInfo(0, info);
    info->Release();
  }
  return hr;
}

// An answered query takes the count from 1 to 2 and back to 1, leaving the caller as sole owner.
HRESULT hand_out(ComObject* created, REFIID riid, void** object) {
  HRESULT hr = created->QueryInterface(riid, object);
  created->Release();
  return hr;
}

}  // namespace qn
