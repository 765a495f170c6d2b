// Bundles: loading a bundle directory (Info.plist, executable through dlopen), finding loaded
// bundles, localised strings and nibs from its resources.
#include <dlfcn.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "bundle_private.h"
#include "platform/languages.h"
#include "platform/log.h"

namespace {

// The development region when Info.plist does not name one.
constexpr const char* kDefaultDevelopmentRegion = "en";

// A single path component chosen by a file (executable, nib, table or language name): it must
// not lead out of the bundle.
bool isPlainName(const std::string& name) {
  // The NUL check matters because paths reach the system through c_str(), which would stop at the
  // NUL and open a different name from the one checked.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Ending every part with a newline keeps different lists apart when the result serves as a cache
// key: "de" and "en" give "de\nen\n", while a single "deen" gives "deen\n".
std::string joined(const std::vector<std::string>& parts) {
  std::string all;
  for (const std::string& part : parts) all += part + "\n";
  return all;
}

// Returns a string borrowed from `info`, valid only as long as the dictionary holds it. A missing
// key, a value of another type and an empty string all come back as null, so callers need just one
// test.
CFStringRef infoString(CFDictionaryRef info, const char* key) {
  CFTypeRef value = CFDictionaryGetValue(info, WQMakeConstantString(key));
  if (value == nullptr || CFGetTypeID(value) != CFStringGetTypeID()) return nullptr;
  auto text = static_cast<CFStringRef>(value);
  return CFStringGetLength(text) > 0 ? text : nullptr;
}

void logLoadFailure(const std::string& path, const std::string& reason) {
  NSLog(CFSTR("Cannot load bundle %s: %s"), path.c_str(), reason.c_str());
}

}  // namespace

// Every loaded bundle, for the whole process.
class WQBundleRegistry {
 public:
  static NSBundle* load(const std::string& path);
  static NSBundle* find(CFStringRef identifier);
  static NSClassFactory principalClass(const NSBundle* bundle);

 private:
  struct Entry {
    NSBundle* bundle;
    // The classes that the executable registered while loading, by name; principalClass looks its
    // factory up here.
    wq::ClassTable classes;
  };
  static std::vector<Entry>& entries() {
    // Allocated once and never freed, so the list stays usable while other statics are being
    // destroyed at exit.
    static auto* const all = new std::vector<Entry>();
    return *all;
  }
  static std::recursive_mutex& mutex() {
    // Recursive because load calls find while it already holds the lock, and code run by dlopen
    // may come back here on the same thread.
    static auto* const lock = new std::recursive_mutex();
    return *lock;
  }
};

NSBundle* WQBundleRegistry::load(const std::string& path) {
  // Held until the bundle is listed, so two threads cannot both find a path or identifier missing
  // and load it twice.
  std::lock_guard lock(mutex());
  char resolved[PATH_MAX];
  struct stat info {};
  // realpath resolves symbolic links and ".." parts, so different spellings of one directory
  // become the same root and match in the search below.
  if (path.empty() || realpath(path.c_str(), resolved) == nullptr || stat(resolved, &info) != 0 ||
      !S_ISDIR(info.st_mode)) {
    logLoadFailure(path, "no such directory");
    return nullptr;
  }
  const std::string root = resolved;
  for (const Entry& entry : entries())
    if (entry.bundle->path_ == root) return entry.bundle;

  std::string error;
  // The parsed list is owned here. Each failure path below has to release it, until the bundle
  // takes it over.
  CFPropertyListRef list =
      WQPropertyListCreateFromFile(root + "/Info.plist", kCFPropertyListImmutable, &error);
  if (list == nullptr) {
    logLoadFailure(root, "Info.plist: " + error);
    return nullptr;
  }
  if (CFGetTypeID(list) != CFDictionaryGetTypeID()) {
    CFRelease(list);
    logLoadFailure(root, "Info.plist is not a dictionary");
    return nullptr;
  }
  auto infoDictionary = static_cast<CFDictionaryRef>(list);
  // These three strings are borrowed from the parsed list, so nothing may use them after it is
  // released. That is why the failure paths further down build their messages first.
  CFStringRef identifier = infoString(infoDictionary, "CFBundleIdentifier");
  CFStringRef principal = infoString(infoDictionary, "NSPrincipalClass");
  CFStringRef executable = infoString(infoDictionary, "CFBundleExecutable");
  std::string reason;
  if (identifier == nullptr)
    reason = "Info.plist has no CFBundleIdentifier string";
  else if (principal == nullptr)
    reason = "Info.plist has no NSPrincipalClass string";
  else if (executable == nullptr)
    reason = "Info.plist has no CFBundleExecutable string";
  else if (!isPlainName(WQStringToUTF8(executable)))
    reason = "CFBundleExecutable must name a file in the bundle directory";
  else if (find(identifier) != nullptr)
    reason = "a bundle with identifier " + WQStringToUTF8(identifier) + " is already loaded";
  // The reason is a std::string with its own copy of any identifier, so it can still be logged
  // after the list is gone.
  if (!reason.empty()) {
    CFRelease(list);
    logLoadFailure(root, reason);
    return nullptr;
  }

  const std::string executablePath = root + "/" + WQStringToUTF8(executable);
  wq::ClassTable classes;
  void* handle = nullptr;
  {
    // The executable's static initialisers register its classes while it loads.
    wq::ClassRegistrationScope scope(&classes);
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call, and RTLD_LOCAL keeps
    // the executable's symbols from being used to resolve those of libraries loaded later.
    handle = isRegularFile(executablePath) ? dlopen(executablePath.c_str(), RTLD_NOW | RTLD_LOCAL)
                                           : nullptr;
  }
  if (handle == nullptr) {
    // dlerror is asked only when the file exists, since otherwise dlopen was probably never
    // reached; it may return null, which the message below allows for.
    const char* why = isRegularFile(executablePath) ? dlerror() : "no such file";
    logLoadFailure(root, "executable " + WQStringToUTF8(executable) + ": " +
                             (why != nullptr ? why : "cannot be loaded"));
    CFRelease(list);
    return nullptr;
  }
  if (classes.find(WQStringToUTF8(principal)) == classes.end()) {
    logLoadFailure(
        root, "its executable does not register the principal class " + WQStringToUTF8(principal));
    // The registrations go before dlclose, because afterwards the code behind these classes may no
    // longer be mapped.
    wq::unregisterClasses(classes);
    dlclose(handle);
    CFRelease(list);
    return nullptr;
  }

  auto* bundle = new NSBundle();
  bundle->makeImmortal();
  bundle->path_ = root;
  bundle->info_ = infoDictionary;  // takes over the parsed list's reference
  // The identifier and the class name get references of their own, which the destructor releases
  // separately from the dictionary's.
  bundle->identifier_ = static_cast<CFStringRef>(CFRetain(identifier));
  bundle->principalClassName_ = static_cast<CFStringRef>(CFRetain(principal));
  CFStringRef region = infoString(infoDictionary, "CFBundleDevelopmentRegion");
  bundle->developmentRegion_ =
      region != nullptr ? WQStringToUTF8(region) : kDefaultDevelopmentRegion;
  bundle->handle_ = handle;
  // Listed last, with all its fields set, so a lookup cannot return a half-built bundle.
  entries().push_back(Entry{bundle, std::move(classes)});
  return bundle;
}

NSBundle* WQBundleRegistry::find(CFStringRef identifier) {
  if (identifier == nullptr) return nullptr;
  std::lock_guard lock(mutex());
  for (const Entry& entry : entries())
    if (CFEqual(entry.bundle->identifier_, identifier)) return entry.bundle;
  return nullptr;
}

// Finds the entry by the bundle's address, then the factory by class name. The result is null for
// a bundle that is not in the list.
NSClassFactory WQBundleRegistry::principalClass(const NSBundle* bundle) {
  std::lock_guard lock(mutex());
  for (const Entry& entry : entries()) {
    if (entry.bundle != bundle) continue;
    auto found = entry.classes.find(WQStringToUTF8(bundle->principalClassName_));
    return found != entry.classes.end() ? found->second : nullptr;
  }
  return nullptr;
}

NSBundle* NSBundle::bundleWithPath(const std::string& path) {
  return WQBundleRegistry::load(path);
}

NSBundle* NSBundle::bundleWithIdentifier(CFStringRef identifier) {
  return WQBundleRegistry::find(identifier);
}

NSBundle::~NSBundle() {
  // Bundles are immortal; this only runs for one that never finished loading.
  if (identifier_ != nullptr) CFRelease(identifier_);
  if (principalClassName_ != nullptr) CFRelease(principalClassName_);
  if (info_ != nullptr) CFRelease(info_);
  if (stringTables_ != nullptr) CFRelease(stringTables_);
}

NSClassFactory NSBundle::principalClass() const {
  return WQBundleRegistry::principalClass(this);
}

const std::vector<std::string>& NSBundle::localizationFolders() {
  const std::vector<std::string> languages = WQPreferredLanguages();
  // The whole preference list is the cache key, so a change of languages leads to a new search
  // instead of the old answer.
  const std::string preference = joined(languages);
  auto cached = localizationFolders_.find(preference);
  if (cached != localizationFolders_.end()) return cached->second;

  // The first preferred language the bundle has a folder for, then the development region
  // (which holds every string), then Base.
  auto firstFolder = [this](const std::string& language) -> std::string {
    for (const std::string& name : WQLanguageFolderNames(language))
      if (isDirectory(path_ + "/Resources/" + name + ".lproj")) return name;
    return std::string();
  };
  std::vector<std::string> folders;
  // Only the first preferred language with a folder counts; later ones are skipped. With
  // preferences fr, de, es, a development region of en and folders de, es, en and Base, the result
  // is de, en, Base.
  for (const std::string& language : languages) {
    std::string folder = firstFolder(language);
    if (!folder.empty()) {
      folders.push_back(folder);
      break;
    }
  }
  for (const std::string& language : {developmentRegion_, std::string("Base")}) {
    std::string folder = firstFolder(language);
    // The chosen language may be the development region itself, and its folder must not be listed
    // twice.
    if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end())
      folders.push_back(folder);
  }
  return localizationFolders_.emplace(preference, std::move(folders)).first->second;
}

std::string NSBundle::preferredLocalization() {
  const std::vector<std::string>& folders = localizationFolders();
  // The front folder is the preferred match when there is one, otherwise the development region's
  // or Base. With no folder at all, the region's name is returned though nothing exists for it.
  return folders.empty() ? developmentRegion_ : folders.front();
}

CFStringRef NSBundle::localizedStringForKey(CFStringRef key, CFStringRef value, CFStringRef table) {
  if (key == nullptr) return value;
  const std::string tableName = table != nullptr ? WQStringToUTF8(table) : "Localizable";
  if (!isPlainName(tableName)) {
    NSLog(CFSTR("Strings table name %s is not a plain file name"), tableName.c_str());
    return value;
  }
  if (stringTables_ == nullptr)
    stringTables_ = CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks,
                                              &kCFTypeDictionaryValueCallBacks);
  const std::vector<std::string>& folders = localizationFolders();
  // Folders and table name together form the key, such as "de\nen\nLocalizable", so each language
  // choice gets its own merged table.
  CFStringRef cacheKey = WQStringCreateWithUTF8(joined(folders) + tableName);
  auto merged = static_cast<CFDictionaryRef>(CFDictionaryGetValue(stringTables_, cacheKey));
  if (merged == nullptr) {
    // The chosen language first, then the fallbacks; a key missing from one folder is looked
    // up in the next.
    CFMutableDictionaryRef entries = CFDictionaryCreateMutable(
        nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
    for (const std::string& folder : folders) {
      const std::string file = path_ + "/Resources/" + folder + ".lproj/" + tableName + ".strings";
      if (!isRegularFile(file)) continue;
      std::ifstream in(file, std::ios::binary);
      std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      CFDataRef data = CFDataCreate(nullptr, reinterpret_cast<const UInt8*>(bytes.data()),
                                    static_cast<CFIndex>(bytes.size()));
      std::string error;
      CFDictionaryRef strings = in.bad() ? nullptr : WQStringsCreateFromData(data, &error);
      CFRelease(data);
      if (strings == nullptr) {
        NSLog(CFSTR("Cannot read strings file %s: %s"), file.c_str(),
              error.empty() ? "read error" : error.c_str());
        // An unreadable file costs only its own strings; the remaining folders are still merged.
        continue;
      }
      CFIndex count = CFDictionaryGetCount(strings);
      std::vector<CFTypeRef> keys(static_cast<size_t>(count));
      std::vector<CFTypeRef> values(static_cast<size_t>(count));
      if (count > 0) CFDictionaryGetKeysAndValues(strings, keys.data(), values.data());
      // Only absent keys are added, so the earlier folder wins: a key in both de and en keeps its
      // de text, and one found only in en is filled in from there.
      for (size_t i = 0; i < keys.size(); ++i)
        if (!CFDictionaryContainsKey(entries, keys[i]))
          CFDictionarySetValue(entries, keys[i], values[i]);
      CFRelease(strings);
    }
    // Stored even when no file was found, so later lookups of a missing table do not search the
    // disk again.
    CFDictionarySetValue(stringTables_, cacheKey, entries);
    // The cache now holds its own reference, which keeps `merged` valid after this release.
    CFRelease(entries);
    merged = entries;
  }
  CFRelease(cacheKey);
  CFTypeRef found = CFDictionaryGetValue(merged, key);
  // The string belongs to the cached table, so the caller gets no reference to release. A key that
  // is not found gives back the caller's `value`, which may be null.
  return found != nullptr ? static_cast<CFStringRef>(found) : value;
}

bool NSBundle::loadNibNamed(CFStringRef name, NSObject* owner) {
  // A null name becomes an empty string, which isPlainName then rejects.
  const std::string nibName = name != nullptr ? WQStringToUTF8(name) : std::string();
  if (!isPlainName(nibName) || owner == nullptr) {
    NSLog(CFSTR("Cannot load nib \"%s\": %s"), nibName.c_str(),
          owner == nullptr ? "no owner" : "not a plain file name");
    return false;
  }
  // A nib localised for the chosen language or a fallback comes before the bundle's own.
  const std::string file = "/" + nibName + ".nib";
  for (const std::string& folder : localizationFolders()) {
    const std::string localised = path_ + "/Resources/" + folder + ".lproj" + file;
    // The first localised file found settles the result: if loading it fails, no other folder is
    // tried.
    if (isRegularFile(localised)) return wq::loadNibFile(localised, nibName, owner);
  }
  // Existence is not checked for this last candidate, so a missing nib is left for loadNibFile to
  // deal with.
  return wq::loadNibFile(path_ + "/Resources" + file, nibName, owner);
}
