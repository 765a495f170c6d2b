// Entry point of the QVBrellinFilter program that the CUPS scheduler runs on PostScript jobs.
#include <unistd.h>

#include <cstdio>

#include "run_filter.h"

int main(int argc, char* argv[]) {
  return RunQVBrellinFilter(argc, argv, STDIN_FILENO, STDOUT_FILENO, stderr);
}
