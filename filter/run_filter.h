// The filter program as a function: command line, "PPD" environment variable, streams,
// messages and exit status.
#pragma once

#include <cstdio>

// Runs the filter as the spooler starts it: argv is "program job-id user title copies options
// [file]". Reads the named file, or in_fd when there is none, writes the job to out_fd and
// messages to err. Returns the exit status: 0 when the job was filtered, 1 on every failure.
int RunQVBrellinFilter(int argc, char* argv[], int in_fd, int out_fd, FILE* err);
