// The provider's lock: work runs under it, and a fault escaping the work closes it
// for good, since the state may be half changed.
#include "lib/guarded_state.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace qn {
namespace {

TEST(GuardedState, FaultPoisonsTheLock) {
  GuardedState<int> guarded;
  EXPECT_EQ(guarded.run([](int& value) {
    value = 41;
    return S_OK;
  }),
            S_OK);
  EXPECT_EQ(guarded.run([](int& value) { return ++value == 42 ? S_FALSE : E_UNEXPECTED; }), S_FALSE);

  EXPECT_EQ(guarded.run([](int&) -> HRESULT { throw std::bad_alloc(); }), E_FAIL);
  bool ran = false;
  EXPECT_EQ(guarded.run([&](int&) {
    ran = true;
    return S_OK;
  }),
            E_FAIL);
  EXPECT_FALSE(ran);
}

TEST(GuardedState, AFailureResultIsNoFault) {
  GuardedState<int> guarded;
  EXPECT_EQ(guarded.run([](int&) { return E_FAIL; }), E_FAIL);
  EXPECT_EQ(guarded.run([](int&) { return S_OK; }), S_OK);
}

}  // namespace
}  // namespace qn
