// Line reader over a C stream: one line, or one piece of a long line, per call.
#pragma once

#include <cstdio>

// Reads at most *length - 1 bytes into buffer and zero-terminates them; *length becomes the
// number of bytes stored. A line ends after LF, after CR LF, or after a CR followed by anything
// else (that byte is pushed back). When a CR takes the last free place, a following LF is pushed
// back and comes as a piece of its own. Returns null only when the input ended before any byte.
// The pieces, written one after another, reproduce the input exactly.
char* psgets(char* buffer, int* length, FILE* stream);
