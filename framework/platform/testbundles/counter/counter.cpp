// A counter with one global, linked statically into each test bundle.
#include "counter.h"

namespace {
int gCount = 0;
}

extern "C" int wqTestCounterNext() {
  return ++gCount;
}
extern "C" const int* wqTestCounterAddress() {
  return &gCount;
}
