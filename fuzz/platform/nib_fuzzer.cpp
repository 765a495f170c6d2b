// libFuzzer target: the nib reader, through NSBundle::loadNibNamed as the panes call it. Each
// input becomes the nib "Fuzz" of a bundle copied once into a temporary folder; the bundle's
// owner class has outlets of every control class and an action.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/bundle.h"
#include "platform/log.h"

namespace {

// The temporary folder of the bundle copy; removed when the run ends.
std::string& fuzzFolder() {
  static std::string folder;
  return folder;
}

void removeFuzzFolder() {
  std::filesystem::remove_all(fuzzFolder());
}

NSBundle* fuzzBundle() {
  static NSBundle* bundle = [] {
    namespace fs = std::filesystem;
    char folder[] = "/tmp/wq-nib-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    fuzzFolder() = folder;
    std::atexit(removeFuzzFolder);
    fs::path target = fs::path(folder) / "NibFuzz.bundle";
    fs::copy(WQ_NIB_FUZZ_BUNDLE, target, fs::copy_options::recursive);
    fs::create_directories(target / "Resources");
    NSBundle* loaded = NSBundle::bundleWithPath(target.string());
    if (loaded == nullptr) std::abort();
    return loaded;
  }();
  return bundle;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NSBundle* bundle = fuzzBundle();
  std::string path = bundle->bundlePath() + "/Resources/Fuzz.nib";
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  wq::LogCapture quiet;
  NSObject* owner = bundle->principalClass()();
  if (bundle->loadNibNamed(CFSTR("Fuzz"), owner)) owner->performSelector("exercise:", nullptr);
  owner->release();
  return 0;
}
