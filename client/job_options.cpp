// Job options taken from the print settings.
#include "job_options.h"

#include <cups/cups.h>

#include <algorithm>
#include <map>

namespace wqclient {

// Builds a print job's option list from the print settings and the user's own options.
// jobOptionsFor gathers everything in a map, so a name appears once: the settings' string entries
// go in first, the duplex mode and destination paper fill in sides and PageSize if those are still
// absent, and the user's texts and then pairs overwrite whatever is there. parseJobOptionText
// splits and checks one -o text, and formatJobOptions writes a finished list as lines.
std::vector<JobOption> topLevelStringEntries(PMPrintSettings settings) {
  std::vector<JobOption> options;
  CFDictionaryRef dictionary = WQPrintSettingsGetDictionary(settings);
  if (dictionary == nullptr) return options;
  const CFIndex count = CFDictionaryGetCount(dictionary);
  // CFDictionaryGetKeysAndValues fills plain C arrays without checking their length, so both must
  // have room for every entry beforehand.
  std::vector<CFTypeRef> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(dictionary, keys.data(), values.data());
  for (size_t i = 0; i < keys.size(); ++i) {
    if (CFGetTypeID(keys[i]) != CFStringGetTypeID()) continue;
    // Numbers, nested dictionaries and other non-string values are left out, which is why the
    // numeric duplex mode is read separately by duplexMode.
    if (CFGetTypeID(values[i]) != CFStringGetTypeID()) continue;
    options.emplace_back(WQStringToUTF8(static_cast<CFStringRef>(keys[i])),
                         WQStringToUTF8(static_cast<CFStringRef>(values[i])));
  }
  // A CFDictionary has no defined order; sorting makes the result the same from run to run.
  std::sort(options.begin(), options.end());
  return options;
}

namespace {

// The IPP "sides" values of the duplex modes 1, 2 and 3.
constexpr const char* kSidesForDuplex[] = {"one-sided", "two-sided-long-edge",
                                           "two-sided-short-edge"};

// Gives 0 when the entry is missing or is not a number; 0 lies outside the modes 1 to 3, so the
// caller then adds no sides option.
SInt32 duplexMode(PMPrintSettings settings) {
  CFTypeRef value = nullptr;
  SInt32 mode = 0;
  if (PMPrintSettingsGetValue(settings, CFSTR(kPMDuplexingKey), &value) == kPMNoError &&
      CFGetTypeID(value) == CFNumberGetTypeID())
    CFNumberGetValue(static_cast<CFNumberRef>(value), kCFNumberSInt32Type, &mode);
  return mode;
}

}  // namespace

bool parseJobOptionText(const std::string& text, std::vector<JobOption>* parsed,
                        std::string* error) {
  cups_option_t* options = nullptr;
  const int count = cupsParseOptions(text.c_str(), 0, &options);
  // Text that yields no option at all, such as an empty string, is an error and not an empty
  // success.
  bool valid = count > 0;
  if (!valid) *error = "-o \"" + text + "\" names no option (expects KEY[=VALUE], as lp takes it)";
  for (int i = 0; valid && i < count; ++i) {
    // These are copies, so what goes into the result outlives the CUPS array freed below.
    const std::string name = options[i].name, value = options[i].value;
    if (name.empty() || name.find_first_of(" \t=") != std::string::npos) {
      *error = "-o \"" + text + "\" has an option without a name";
      // Clearing the flag ends the loop without returning, so the array is still freed. Options
      // accepted before the bad one stay in the output list.
      valid = false;
    } else if (value.size() > kMaxJobOptionValue) {
      *error = "-o " + name + ": the value is " + std::to_string(value.size()) +
               " bytes long; the scheduler takes at most " + std::to_string(kMaxJobOptionValue);
      valid = false;
    } else {
      parsed->emplace_back(name, value);
    }
  }
  cupsFreeOptions(count, options);
  return valid;
}

std::vector<JobOption> jobOptionsFor(PMPrintSettings settings,
                                     const std::vector<std::string>& userOptions,
                                     const std::vector<JobOption>& userPairs) {
  std::map<std::string, std::string> options;
  for (JobOption& option : topLevelStringEntries(settings)) options.insert(std::move(option));
  const SInt32 duplex = duplexMode(settings);
  // Mode 2, for instance, reads index 1, "two-sided-long-edge"; the range test keeps the index
  // inside the table. emplace leaves a sides entry from the settings as it is.
  if (duplex >= 1 && duplex <= 3) options.emplace("sides", kSidesForDuplex[duplex - 1]);
  // The destination paper is the dialog's own entry: the job gets it as the PPD's PageSize,
  // never under the internal name.
  if (auto paper = options.find(kPMDestinationPaperNameKey); paper != options.end()) {
    // The name must be copied before the erase destroys it; adding to a map does not invalidate
    // the iterator. An existing PageSize entry is kept.
    options.emplace("PageSize", paper->second);
    options.erase(paper);
  }
  for (const std::string& text : userOptions) {
    std::vector<JobOption> parsed;
    std::string ignored;  // the command line was checked when it was read
    parseJobOptionText(text, &parsed, &ignored);
    // Assignment replaces, unlike the emplace calls above, so a user's option beats the settings
    // and a later text beats an earlier one.
    for (JobOption& option : parsed) options[option.first] = std::move(option.second);
  }
  // The pairs come last and so win over the texts too.
  for (const JobOption& option : userPairs) options[option.first] = option.second;
  // The map hands the options out sorted by name, whatever order they were added in.
  return {options.begin(), options.end()};
}

// Each option ends with a newline, the last one included, and an empty list gives an empty string.
std::string formatJobOptions(const std::vector<JobOption>& options) {
  std::string out;
  for (const JobOption& option : options) out += option.first + "=" + option.second + "\n";
  return out;
}

}  // namespace wqclient
