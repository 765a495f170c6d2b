// Leak reports to ignore in sanitizer builds: libcups 2.4 leaks a few strings while it builds
// its PPD cache for cupsMarkOptions with the scheduler's job options; that is not ours to free.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:_ppdCacheCreateWithPPD\n";
}
