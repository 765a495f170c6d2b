// Byte-wise line reader over a C stream; the reference the block reader must agree with.
#include "psgets.h"

char* psgets(char* buffer, int* length, FILE* stream) {
  const int capacity = *length;
  int stored = 0;
  bool ended_by_input = false;
  while (stored < capacity - 1) {
    const int ch = getc(stream);
    if (ch == EOF) {
      ended_by_input = true;
      break;
    }
    buffer[stored++] = static_cast<char>(ch);
    if (ch == '\n') break;
    if (ch == '\r') {
      const int next = getc(stream);
      if (next == '\n' && stored < capacity - 1) {
        buffer[stored++] = '\n';
      } else if (next != EOF) {
        ungetc(next, stream);
      }
      break;
    }
  }
  if (capacity > 0) buffer[stored] = '\0';
  *length = stored;
  if (stored == 0 && ended_by_input) return nullptr;
  return buffer;
}
