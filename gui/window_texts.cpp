// The window's texts: the language chosen from the user's languages, its table read once.
#include "window_texts.h"

#include "platform/bundle.h"
#include "platform/languages.h"
#include "platform/owned_ref.h"
#include "window_strings.h"

namespace wqgui {

namespace {

constexpr const char* kDevelopmentLanguage = "en";

const char* tableText(const std::string& language) {
  for (const WindowStringTable& table : windowStringTables())
    if (language == table.language) return table.text;
  return nullptr;
}

const std::map<std::string, std::string>& currentTable() {
  static const std::map<std::string, std::string> table = [] {
    std::map<std::string, std::string> read;
    std::string ignored;  // the tables are checked by the tests; a broken one shows English
    windowTable(windowLanguageFor(WQPreferredLanguages()), &read, &ignored);
    return read;
  }();
  return table;
}

}  // namespace

std::string windowLanguageFor(const std::vector<std::string>& preferred) {
  for (const std::string& language : preferred)
    for (const std::string& name : WQLanguageFolderNames(language)) {
      if (name == kDevelopmentLanguage) return kDevelopmentLanguage;
      if (tableText(name) != nullptr) return name;
    }
  return kDevelopmentLanguage;
}

bool windowTable(const std::string& language, std::map<std::string, std::string>* table,
                 std::string* error) {
  const char* text = tableText(language);
  if (text == nullptr) return true;
  wq::OwnedRef<CFDataRef> data(
      CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(text),
                   static_cast<CFIndex>(std::char_traits<char>::length(text))));
  wq::OwnedRef<CFDictionaryRef> strings(WQStringsCreateFromData(data, error));
  if (!strings) return false;
  const CFIndex count = CFDictionaryGetCount(strings);
  std::vector<CFTypeRef> keys(static_cast<size_t>(count)), values(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(strings, keys.data(), values.data());
  for (size_t i = 0; i < keys.size(); ++i)
    if (CFGetTypeID(keys[i]) == CFStringGetTypeID() &&
        CFGetTypeID(values[i]) == CFStringGetTypeID())
      (*table)[WQStringToUTF8(static_cast<CFStringRef>(keys[i]))] =
          WQStringToUTF8(static_cast<CFStringRef>(values[i]));
  return true;
}

const char* tr(const char* english) {
  const std::map<std::string, std::string>& table = currentTable();
  const auto found = table.find(english);
  return found != table.end() ? found->second.c_str() : english;
}

}  // namespace wqgui
