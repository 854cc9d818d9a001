// What the tests need to know about the system they run on.
#pragma once

namespace qn::testing {

// Whether the Windows build runs under Wine rather than on Windows itself; a few
// tests meet Wine's known gaps and say so instead of failing.
bool running_under_wine();

}  // namespace qn::testing
