// The COM and GDI declarations of the thumbnail library on Windows: the system's own
// headers, plus the two weak-reference interfaces MinGW's headers leave out.
#pragma once

// windows.h comes first: the others build on its declarations.
#include <windows.h>
// clang-format off
#include <objbase.h>
#include <inspectable.h>
#include <thumbcache.h>
// clang-format on

struct IWeakReference : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Resolve(REFIID riid, IInspectable** object) = 0;
};

struct IWeakReferenceSource : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetWeakReference(IWeakReference** reference) = 0;
};
