// The page-border option read as libcups reads plain option texts.
#include "page_border_option.h"

#include <cups/cups.h>
#include <dlfcn.h>
#include <strings.h>

#include <cstring>
#include <string_view>

namespace {

constexpr std::string_view kPageBorder = "page-border";

// libcups' white space, whatever the locale.
bool IsSpace(char c) {
  return c == ' ' || c == '\f' || c == '\n' || c == '\r' || c == '\t' || c == '\v';
}

bool IsPageBorder(std::string_view name) {
  return name.size() == kPageBorder.size() &&
         strncasecmp(name.data(), kPageBorder.data(), kPageBorder.size()) == 0;
}

bool ContainsPageBorder(std::string_view text) {
  for (size_t i = 0; i + kPageBorder.size() <= text.size(); ++i)
    if (IsPageBorder(text.substr(i, kPageBorder.size()))) return true;
  return false;
}

}  // namespace

BorderAsk ReadPageBorderAsk(const char* options) {
  if (options == nullptr || !ContainsPageBorder(options)) return BorderAsk::kNo;
  // Quotes, escapes and collections change what a name or value holds: libcups decides.
  if (strpbrk(options, "'\"\\{}") != nullptr) return BorderAsk::kUnknown;
  // Names run to white space or '='; a name followed by '=' takes the value up to the next
  // white space; a bare name is a boolean, "no<name>" false and "<name>" true. The last
  // occurrence of a name wins.
  bool found = false;
  std::string_view value;
  const char* p = options;
  while (IsSpace(*p)) ++p;
  while (*p != '\0') {
    const char* name = p;
    while (*p != '\0' && *p != '=' && !IsSpace(*p)) ++p;
    if (p == name) break;
    std::string_view name_text(name, static_cast<size_t>(p - name));
    while (IsSpace(*p)) ++p;
    if (*p == '=') {
      const char* start = ++p;
      while (*p != '\0' && !IsSpace(*p)) ++p;
      if (IsPageBorder(name_text)) {
        found = true;
        value = std::string_view(start, static_cast<size_t>(p - start));
      }
      while (IsSpace(*p)) ++p;
    } else if (name_text.size() >= 2 && strncasecmp(name, "no", 2) == 0) {
      if (IsPageBorder(name_text.substr(2))) {
        found = true;
        value = "false";
      }
    } else if (IsPageBorder(name_text)) {
      found = true;
      value = "true";
    }
  }
  return found && value != "none" ? BorderAsk::kYes : BorderAsk::kNo;
}

bool AsksForPageBorders(const char* options) {
  const BorderAsk ask = ReadPageBorderAsk(options);
  if (ask != BorderAsk::kUnknown) return ask == BorderAsk::kYes;
  // The few functions needed, from the library the scheduler itself runs on. It stays loaded:
  // libcups keeps state of its own for the rest of the process.
  void* cups = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL);
  if (cups == nullptr) return false;
  using Parse = int (*)(const char*, int, cups_option_t**);
  using Get = const char* (*)(const char*, int, cups_option_t*);
  using Free = void (*)(int, cups_option_t*);
  const auto parse = reinterpret_cast<Parse>(dlsym(cups, "cupsParseOptions"));
  const auto get = reinterpret_cast<Get>(dlsym(cups, "cupsGetOption"));
  const auto free_options = reinterpret_cast<Free>(dlsym(cups, "cupsFreeOptions"));
  bool asks = false;
  if (parse != nullptr && get != nullptr && free_options != nullptr) {
    cups_option_t* parsed = nullptr;
    const int count = parse(options, 0, &parsed);
    const char* border = get("page-border", count, parsed);
    asks = border != nullptr && std::string_view(border) != "none";
    free_options(count, parsed);
  }
  return asks;
}
