// dest_conflicts: what libcups' cupsCopyDestConflicts makes of a printer's published job
// constraints, as a print dialog asks it when the user picks a value.
//
// Usage: dest_conflicts PRINTER-URI NEW-OPTION=VALUE [OPTION=VALUE...]
//
// It asks each question twice, as a dialog would: for the conflicts alone, then for a
// resolution too (libcups 2.4 answers the second with status 0 and no conflicts once it finds a
// resolution, where its documentation says 1 for a conflict). It prints both answers:
// - "alone:" the call as any client makes it. libcups 2.4 matches every member of a constraint
//   against the job's options and the printer's defaults, its "resolver-name" member too (which
//   names the constraint's resolver and is no job attribute), so a constraint published as
//   IPP requires never matches: no conflict, no resolution.
// - "constraint NAME:" the same call once for each published constraint, with
//   resolver-name=NAME among the options, which gets that constraint past the fault: its
//   conflict and the resolution libcups finds from job-resolvers-supported (the resolver-name
//   libcups adds to both lists is left out).
// Exits 0 when some constraint reports a conflict and a resolution, 1 when none does, 2 when
// the printer cannot be asked.
#include <cups/cups.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string optionsText(int count, const cups_option_t* options) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    if (strcmp(options[i].name, "resolver-name") == 0) continue;
    if (!text.empty()) text += ' ';
    text += std::string(options[i].name) + "=" + options[i].value;
  }
  return text.empty() ? "none" : text;
}

struct Answer {
  int status = 0, resolvingStatus = 0;
  std::string conflicts, resolved;
};

Answer ask(http_t* http, cups_dest_t* dest, cups_dinfo_t* info, int count, cups_option_t* options,
           const std::string& name, const std::string& value) {
  int conflictCount = 0, resolvedCount = 0, unused = 0;
  cups_option_t *conflicts = nullptr, *resolved = nullptr, *none = nullptr;
  Answer answer;
  answer.status =
      cupsCopyDestConflicts(http, dest, info, count, options, name.c_str(), value.c_str(),
                            &conflictCount, &conflicts, nullptr, nullptr);
  answer.resolvingStatus =
      cupsCopyDestConflicts(http, dest, info, count, options, name.c_str(), value.c_str(), &unused,
                            &none, &resolvedCount, &resolved);
  answer.conflicts = optionsText(conflictCount, conflicts);
  answer.resolved = optionsText(resolvedCount, resolved);
  cupsFreeOptions(conflictCount, conflicts);
  cupsFreeOptions(unused, none);
  cupsFreeOptions(resolvedCount, resolved);
  return answer;
}

void print(const std::string& label, const Answer& answer) {
  printf("%s status %d, conflicts: %s; resolving: status %d, resolved: %s\n", label.c_str(),
         answer.status, answer.conflicts.c_str(), answer.resolvingStatus, answer.resolved.c_str());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 3 || strchr(argv[2], '=') == nullptr) {
    fprintf(stderr, "Usage: dest_conflicts PRINTER-URI NEW-OPTION=VALUE [OPTION=VALUE...]\n");
    return 2;
  }
  const std::string change = argv[2];
  const std::string name = change.substr(0, change.find('='));
  const std::string value = change.substr(change.find('=') + 1);
  cups_dest_t* dest = cupsGetDestWithURI(nullptr, argv[1]);
  char resource[1024];
  http_t* http = dest == nullptr ? nullptr
                                 : cupsConnectDest(dest, CUPS_DEST_FLAGS_DEVICE, 10000, nullptr,
                                                   resource, sizeof(resource), nullptr, nullptr);
  cups_dinfo_t* info = http != nullptr ? cupsCopyDestInfo(http, dest) : nullptr;
  if (info == nullptr) {
    fprintf(stderr, "dest_conflicts: cannot ask %s: %s\n", argv[1], cupsLastErrorString());
    if (http != nullptr) httpClose(http);
    cupsFreeDests(dest != nullptr ? 1 : 0, dest);
    return 2;
  }
  int count = 0;
  cups_option_t* options = nullptr;
  for (int i = 3; i < argc; ++i) count = cupsParseOptions(argv[i], count, &options);

  print("alone:", ask(http, dest, info, count, options, name, value));
  bool resolvedOne = false;
  ipp_attribute_t* constraints = cupsFindDestSupported(http, dest, info, "job-constraints");
  for (int i = 0; i < ippGetCount(constraints); ++i) {
    ipp_attribute_t* resolver =
        ippFindAttribute(ippGetCollection(constraints, i), "resolver-name", IPP_TAG_NAME);
    const char* resolverName = ippGetString(resolver, 0, nullptr);
    if (resolverName == nullptr) continue;
    cups_option_t* named = nullptr;
    int namedCount = 0;
    for (int j = 0; j < count; ++j)
      namedCount = cupsAddOption(options[j].name, options[j].value, namedCount, &named);
    namedCount = cupsAddOption("resolver-name", resolverName, namedCount, &named);
    const Answer answer = ask(http, dest, info, namedCount, named, name, value);
    cupsFreeOptions(namedCount, named);
    if (answer.conflicts == "none" && answer.resolved == "none") continue;
    print(std::string("constraint ") + resolverName + ":", answer);
    if (answer.conflicts != "none" && answer.resolved != "none") resolvedOne = true;
  }
  cupsFreeOptions(count, options);
  cupsFreeDestInfo(info);
  httpClose(http);
  cupsFreeDests(1, dest);
  return resolvedOne ? 0 : 1;
}
