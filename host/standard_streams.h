// wqprint's standard streams as the caller left them. A descriptor 0, 1 or 2 that is closed
// would be taken by the next file or socket the program opens (libcups's connection to the
// scheduler, the settings file), and a request id, a refusal or a job would go there or come
// from there; so each closed one is opened on /dev/null before anything else, and a run that
// needs a closed stream fails before it reads settings or submits anything.
#pragma once

#include <string>

#include "options.h"

namespace wqhost {

struct ClosedStreams {
  bool input = false;
  bool output = false;
  bool error = false;
};

// Opens /dev/null on every closed descriptor 0, 1 and 2, lowest first, and says which were
// closed.
ClosedStreams takeStandardStreams();

// Why the run `options` asks for cannot go on with the streams that were closed, or empty when
// it can: every run writes its output, view or request id on standard output except
// --delete-preset alone; the terminal session (-i) reads its commands on standard input. A job
// read from a closed standard input is an empty job, refused as such when it is printed.
std::string closedStreamProblem(const HostOptions& options, const ClosedStreams& closed);

}  // namespace wqhost
