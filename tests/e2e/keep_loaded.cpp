// Preloaded into the window's end-to-end test under the sanitizers: libraries stay loaded until
// the process exits, so that the leak report at exit can name the library a leak comes from
// (Mesa's driver, which libGL unloads at exit, would otherwise show as an unknown module, and
// its memory would look leaked only because the driver holding it is gone).

extern "C" int dlclose(void* handle) {
    static_cast<void>(handle);
    return 0;
}
