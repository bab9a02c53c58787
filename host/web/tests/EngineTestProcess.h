// Included by every test program that makes a web view (one of its files is enough), so that the
// program runs whole however it is started: under CTest or by hand, as root or as a user.
// - Before the test main makes the application object, the process gets the browser engine's
//   flags as the program gets them in its main() (BrowserEngine::prepareProcess: the sandbox off
//   as root, which Chromium refuses to start with).
// - In a sanitizer build, the two AddressSanitizer checks that the engine's own code trips are
//   off unless ASAN_OPTIONS names them (its leaks at the end are in scripts/lsan.supp).
// CTest's environment for these programs (QUORVEX_WEBENGINE_TEST_ENV) also turns the GPU and the
// leak check off.
#pragma once

#include "host/web/BrowserEngine.h"

namespace WebTest {

inline const bool kEngineProcessPrepared = [] {
    BrowserEngine::prepareProcess();
    return true;
}();

} // namespace WebTest

#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((used, visibility("default"))) inline const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0:alloc_dealloc_mismatch=0";
}
#endif
