// Under the address sanitizer's leak checker only: SDL_Quit unloads libEGL and the Mesa driver
// behind it (and what they pulled in), whose globals still held their allocations, so the checker
// at exit would report that memory as leaked from an "unknown module" that no suppression can
// name (see cmake/lsan_suppressions.txt for how this was established). In this test program no
// library is ever unloaded: the process ends soon after anyway, and the memory stays reachable.
#if defined(__SANITIZE_ADDRESS__)
#define WM_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define WM_LEAK_CHECKED 1
#endif
#endif

#ifdef WM_LEAK_CHECKED
// Calls to dlclose from the libraries bind to this definition in the executable.
extern "C" int dlclose(void*) { return 0; }
#endif
