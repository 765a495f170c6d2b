// A counter with one global, linked statically into each test bundle.
#pragma once

extern "C" {
// Counts up and answers the new value.
int wqTestCounterNext();
// Address of the counter, to tell copies apart.
const int* wqTestCounterAddress();
}
