// Leak reports for the GL stack.
//
// SDL, EGL and Mesa keep allocations alive until the process ends and unload their libraries on
// the way out, which leaves LeakSanitizer with stacks in "unknown modules" it cannot attribute.
// Within this test binary libraries are never unloaded (dlclose does nothing), so every report
// names its library, and the reports that belong to the system's GL and windowing libraries are
// suppressed. Leaks in our own code are still reported.
#include <initializer_list>

extern "C" int dlclose(void*) { return 0; }

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL\n"
           "leak:libGLX\n"
           "leak:libGL.so\n"
           "leak:libGLdispatch\n"
           "leak:libglapi\n"
           "leak:swrast_dri\n"
           "leak:libgallium\n"
           "leak:libLLVM\n"
           "leak:libgbm\n"
           "leak:libdrm\n"
           "leak:libSDL2\n"
           "leak:libX11\n"
           "leak:libxcb\n"
           "leak:libwayland\n"
           "leak:libdbus\n"
           "leak:libubsan\n";
}
