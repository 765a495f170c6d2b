// The constraint run's index of a constraint list, and the few indexes kept between runs.
#include "constraints/constraint_list_index.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "constraints/constraint_engine_state_private.h"

namespace constraint_engine {

namespace {

// Lists whose index is kept: the three panes' and a spare.
constexpr size_t kKeptIndexes = 4;

// The text of a fixed-size keyword field (it may lack a terminator).
std::string_view fieldOf(const char* field) {
  // strnlen stops at the field's end, so a keyword that fills all kUIConstraintNameSize bytes
  // gives a view of exactly that length. The view borrows the record's bytes and is valid only as
  // long as they are.
  return std::string_view(field, strnlen(field, kUIConstraintNameSize));
}

// The kept indexes, least recently used first; the panes run on one thread. Never destroyed:
// the strings they hold must not outlive the string types at exit.
std::vector<std::unique_ptr<ListIndex>>& keptIndexes() {
  static auto* kept = new std::vector<std::unique_ptr<ListIndex>>();
  return *kept;
}

// The records the run in progress found unchanged, and the numbers of copies.
VerifiedRecords gVerified;
// Raised by each build, so an index rebuilt for other records gets a new number even if its copy
// lands at the same address as before.
unsigned long gCopyGeneration = 0;

// Whether two keyword fields hold the same bytes, compared a word at a time (each run compares
// every option's).
bool sameKeywordField(const char* a, const char* b) {
  // With libcups' PPD_MAX_NAME of 41 this is five 8-byte words, and the last loop takes the one
  // byte left. Bytes after the terminator count too, so equal text with different padding is
  // reported as different, which costs a rebind but never keeps a stale one.
  constexpr size_t kWords = PPD_MAX_NAME / sizeof(std::uint64_t);
  std::uint64_t difference = 0;
  for (size_t i = 0; i < kWords; ++i) {
    std::uint64_t x, y;
    // memcpy because a keyword field need not be aligned for a 64-bit load.
    std::memcpy(&x, a + i * sizeof x, sizeof x);
    std::memcpy(&y, b + i * sizeof y, sizeof y);
    difference |= x ^ y;
  }
  for (size_t i = kWords * sizeof(std::uint64_t); i < PPD_MAX_NAME; ++i)
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  return difference == 0;
}

// FNV-1a: keywords are short.
size_t hashOf(std::string_view text) {
  size_t hash = 1469598103934665603UL;
  for (unsigned char byte : text) hash = (hash ^ byte) * 1099511628211UL;
  return hash;
}

}  // namespace

ListIndex::~ListIndex() {
  clear();
}

// Each choice2 string is released once, through choices2_; the entries of choices2Of_ only borrow
// it. Setting ppd_ to null makes the next bindTo take a fresh snapshot, and a zero controlsMapped_
// makes the controls be mapped again.
void ListIndex::clear() {
  for (IndexedOption& option : options_) CFRelease(option.keyword);
  options_.clear();
  places_.clear();
  for (auto& [text, string] : choices2_) CFRelease(string);
  choices2_.clear();
  records_.clear();
  choices2Of_.clear();
  ppd_ = nullptr;
  found_.clear();
  byOption_.clear();
  controlAt_.clear();
  controlsMapped_ = 0;
  forgetModelKeys();
}

void ListIndex::forgetModelKeys() {
  for (CFTypeRef key : modelKeys_) CFRelease(key);
  modelKeys_.clear();
  modelKeyPositions_.clear();
  modelKeysMapped_ = 0;
}

// Both sides of every constraint go through the same add, so an option has one position whether it
// appears as option1 or option2. records_ and choices2Of_ run parallel to the list: entry i of
// each belongs to record i.
void ListIndex::build(const UIConstraintRecord* list, SInt32 count) {
  clear();
  list_ = list;
  const size_t size = list != nullptr && count > 0 ? static_cast<size_t>(count) : 0;
  copy_.assign(list, list + size);
  copyGeneration_ = ++gCopyGeneration;
  records_.reserve(size);
  choices2Of_.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    const UIConstraintRecord& record = list[i];
    IndexedRecord indexed{add(fieldOf(record.option1)), -1, 0};
    const std::string_view choice1 = fieldOf(record.choice1);
    if (!choice1.empty()) {
      std::vector<std::string>& choices = options_[indexed.option1].choices1;
      // Each distinct choice is kept once per option1. Three records with choice1 A4, A3, A4 under
      // one option leave {A4, A3} and get the indexes 0, 1, 0.
      size_t at = 0;
      while (at < choices.size() && choices[at] != choice1) ++at;
      if (at == choices.size()) choices.emplace_back(choice1);
      indexed.choice1 = static_cast<int>(at);
    }
    indexed.option2 = add(fieldOf(record.option2));
    // The string the apply step would make from the field; only from a terminated one.
    const std::string_view choice2 = fieldOf(record.choice2);
    IndexedChoice2 string{false, nullptr};
    // A length equal to the field size means no zero byte was found. CFStringCreateWithCString
    // reads until a zero, so on such a field it would run on into the memory that follows; the
    // entry keeps its false flag instead.
    if (choice2.size() < kUIConstraintNameSize) {
      auto made = choices2_.find(choice2);
      if (made == choices2_.end())
        made = choices2_
                   .emplace(std::string(choice2),
                            CFStringCreateWithCString(kCFAllocatorDefault, record.choice2,
                                                      kCFStringEncodingUTF8))
                   .first;
      string = {true, made->second};
    }
    records_.push_back(indexed);
    choices2Of_.push_back(string);
  }
}

// The address alone is not enough: records can change in place, or a freed list's memory can be
// reused for another. The bytes are therefore compared with the copy taken by build.
bool ListIndex::holds(const UIConstraintRecord* list, SInt32 count) const {
  const size_t size = list != nullptr && count > 0 ? static_cast<size_t>(count) : 0;
  return list == list_ && size == copy_.size() &&
         (size == 0 || std::memcmp(list, copy_.data(), size * sizeof *list) == 0);
}

// Linear probing: returns the place holding the name, or the first empty one where it belongs. The
// table must not be empty and its size must be a power of two for the mask to work; with 64
// places, a probe starting at 63 goes on to 0. The loop ends because add keeps at least half the
// places empty.
size_t ListIndex::placeOf(std::string_view name, size_t hash) const {
  const size_t mask = places_.size() - 1;
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Place& place = places_[at];
    if (place.position < 0) return at;
    if (place.hash == hash && options_[static_cast<size_t>(place.position)].name == name) return at;
  }
}

// Sizes go 0, 64, 128 and so on. Only the places move, using their stored hashes; positions in
// options_ stay the same, so indexes already held in records_ remain valid.
void ListIndex::grow() {
  std::vector<Place> old;
  old.swap(places_);
  places_.assign(old.empty() ? 64 : old.size() * 2, Place{0, -1});
  for (const Place& place : old) {
    if (place.position >= 0)
      places_[placeOf(options_[static_cast<size_t>(place.position)].name, place.hash)] = place;
  }
}

// An empty place carries position -1, so a name that is not there gives -1 as well.
int ListIndex::find(std::string_view name) const {
  if (places_.empty()) return -1;
  return places_[placeOf(name, hashOf(name))].position;
}

int ListIndex::add(std::string_view name) {
  // At most half the places are taken.
  if (2 * (options_.size() + 1) > places_.size()) grow();
  const size_t hash = hashOf(name);
  // Taken only after grow, which replaces places_ and would leave this reference dangling. With 64
  // places, the 33rd option triggers the growth, since 2 * 33 exceeds 64.
  Place& place = places_[placeOf(name, hash)];
  if (place.position >= 0) return place.position;
  place = Place{hash, static_cast<int>(options_.size())};
  IndexedOption& option = options_.emplace_back();
  option.name.assign(name);
  option.duplex = name == "Duplex";
  // A keyword string is made only from bytes that decode as UTF-8.
  option.keyword =
      CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(name.data()),
                              static_cast<CFIndex>(name.size()), kCFStringEncodingUTF8, false);
  return place.position;
}

// Compares the PPD's option array with the snapshot from bindTo: same count, same pointers in the
// same order, same keywords. It moves the array's current element, so the caller saves and
// restores that.
bool ListIndex::boundAsNow(ppd_file_t* ppd) const {
  if (ppd != ppd_ || ppd->options == nullptr || !indexed_) return false;
  const int count = cupsArrayCount(ppd->options);
  if (count != static_cast<int>(seen_.size())) return false;
  for (int i = 0; i < count; ++i) {
    const auto* option = static_cast<const ppd_option_t*>(cupsArrayIndex(ppd->options, i));
    const SeenOption& seen = seen_[static_cast<size_t>(i)];
    if (option != seen.option) return false;
    // The first 16 bytes settle any keyword of up to 15 characters, terminator included. Longer
    // ones are in seenLong_ and are checked below.
    std::uint64_t head[2];
    std::memcpy(head, option->keyword, sizeof head);
    if (((head[0] ^ seen.head[0]) | (head[1] ^ seen.head[1])) != 0) return false;
  }
  // Longer keywords: the whole field.
  for (const auto& [position, keyword] : seenLong_) {
    // The loop above has shown that each stored pointer is still in the array, so it can be
    // followed here.
    if (!sameKeywordField(seen_[position].option->keyword, keyword.data())) return false;
  }
  return true;
}

void ListIndex::bindTo(ppd_file_t* ppd) {
  if (ppd == nullptr) return;
  // cupsArrayIndex moves the array's current element, both in boundAsNow and in the snapshot loop,
  // so the caller's place is saved first.
  if (ppd->options != nullptr) cupsArraySave(ppd->options);
  const bool same = boundAsNow(ppd);
  if (!same) {
    // libcups finds an option by its sorted option index alone; what it finds can only change
    // with that index.
    ppd_ = ppd;
    indexed_ = ppd->options != nullptr;
    seen_.clear();
    seenLong_.clear();
    const int count = indexed_ ? cupsArrayCount(ppd->options) : 0;
    for (int i = 0; i < count; ++i) {
      const auto* option = static_cast<const ppd_option_t*>(cupsArrayIndex(ppd->options, i));
      SeenOption& seen = seen_.emplace_back();
      seen.option = option;
      std::memcpy(seen.head, option->keyword, sizeof seen.head);
      if (std::memchr(option->keyword, '\0', sizeof seen.head) == nullptr) {
        auto& [position, keyword] = seenLong_.emplace_back();
        position = seen_.size() - 1;
        std::memcpy(keyword.data(), option->keyword, keyword.size());
      }
    }
    // Emptying found_ makes bindFrom start at 0 and look up every name again. When the binding
    // still holds, found_.size() is the first option added since, and only the new ones are looked
    // up.
    found_.clear();
    byOption_.clear();
  }
  if (ppd->options != nullptr) cupsArrayRestore(ppd->options);
  bindFrom(found_.size());
}

// Several positions can share one PPD option: names here differ by exact bytes, while
// ppdFindOption ignores case. Hence byOption_ keeps a list of positions for each.
void ListIndex::bindFrom(size_t first) {
  found_.resize(options_.size());
  for (size_t i = first; i < options_.size(); ++i) {
    found_[i] = ppd_ != nullptr ? ppdFindOption(ppd_, options_[i].name.c_str()) : nullptr;
    if (found_[i] != nullptr) byOption_[found_[i]].push_back(static_cast<int>(i));
  }
}

// The lease clears planBound, so the first call under a kept index checks the table through
// bindTo, and later calls with the same table return at once. A true result from bindTo discards
// the whole mapping.
void ListIndex::mapControls(PDEControlTableRef table) {
  if (planBound && tablePlan.table() == table) return;
  planBound = true;
  if (tablePlan.bindTo(table)) controlsMapped_ = 0;
  if (controlsMapped_ < options_.size()) mapControlsFrom(controlsMapped_);
}

void ListIndex::mapControlsFrom(size_t first) {
  controlAt_.resize(options_.size());
  std::fill(controlAt_.begin() + static_cast<long>(first), controlAt_.end(), -1);
  const std::vector<TablePlan::Entry>& entries = tablePlan.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    if (!entries[i].keyed) continue;
    const int option = find(entries[i].keyText);
    if (option < 0 || static_cast<size_t>(option) < first) continue;
    // The first table entry with a keyword wins: if entries 2 and 5 carry the same one, the option
    // maps to 2.
    if (controlAt_[static_cast<size_t>(option)] < 0)
      controlAt_[static_cast<size_t>(option)] = static_cast<int>(i);
  }
  controlsMapped_ = options_.size();
}

PDEControlData* ListIndex::controlAt(int position) {
  // Options added since the mapping are mapped now.
  if (static_cast<size_t>(position) >= controlsMapped_) mapControlsFrom(controlsMapped_);
  const int entry = controlAt_[static_cast<size_t>(position)];
  return entry >= 0 ? tablePlan.record(static_cast<size_t>(entry)) : nullptr;
}

const std::vector<int>& ListIndex::modelKeyPositions(const std::vector<CFTypeRef>& keys) {
  // Keys are compared by pointer. That is sound because the cached ones are retained, so their
  // addresses cannot pass to other objects. The option count is checked too, as an option added
  // later can turn a -1 into a position.
  if (keys == modelKeys_ && modelKeysMapped_ == options_.size()) return modelKeyPositions_;
  forgetModelKeys();
  // Must follow forgetModelKeys, which sets it to 0.
  modelKeysMapped_ = options_.size();
  modelKeys_.reserve(keys.size());
  modelKeyPositions_.reserve(keys.size());
  for (CFTypeRef key : keys) {
    modelKeys_.push_back(CFRetain(key));
    int position = -1;
    if (CFGetTypeID(key) == CFStringGetTypeID() &&
        utf8Text(static_cast<CFStringRef>(key), &scratch.text))
      position = find(scratch.text);
    modelKeyPositions_.push_back(position);
  }
  return modelKeyPositions_;
}

const std::vector<int>* ListIndex::positionsOf(const ppd_option_t* option) const {
  auto found = byOption_.find(option);
  return found != byOption_.end() ? &found->second : nullptr;
}

// A matching index is taken out and put back at the end, which keeps the order of use. From A, B,
// C, D, leasing B gives A, C, D, B; a new list E then takes over A's index, giving C, D, B, E.
ListIndexLease::ListIndexLease(const UIConstraintRecord* list, SInt32 count) : list_(list) {
  std::vector<std::unique_ptr<ListIndex>>& kept = keptIndexes();
  std::unique_ptr<ListIndex> index;
  for (size_t i = kept.size(); i-- > 0 && index == nullptr;) {
    if (!kept[i]->inUse && kept[i]->holds(list, count)) {
      index = std::move(kept[i]);
      kept.erase(kept.begin() + static_cast<long>(i));
    }
  }
  if (index == nullptr) {
    if (kept.size() < kKeptIndexes) {
      index = std::make_unique<ListIndex>();
    } else {
      // The least recently used index that no run is using makes room.
      for (size_t i = 0; i < kept.size() && index == nullptr; ++i) {
        if (kept[i]->inUse) continue;
        index = std::move(kept[i]);
        kept.erase(kept.begin() + static_cast<long>(i));
      }
    }
    if (index == nullptr) {
      // Every kept index is in use: this one lives for the call only.
      own_ = std::make_unique<ListIndex>();
      own_->build(list, count);
      index_ = own_.get();
      index_->inUse = true;
      verify();
      return;
    }
    index->build(list, count);
  }
  // Most recently used last.
  index_ = kept.emplace_back(std::move(index)).get();
  // Marks the index so that a lease made while this one lives neither shares nor rebuilds it. The
  // raw pointer survives changes to the vector, which moves only the unique_ptrs.
  index_->inUse = true;
  index_->planBound = false;
  verify();
}

void ListIndexLease::verify() {
  // The index holds these very records now, found or made so.
  previous_ = gVerified;
  const std::vector<UIConstraintRecord>& copy = index_->copy();
  gVerified = {copy.empty() ? nullptr : list_, copy.size(), copy.data(), index_->copyGeneration()};
}

ListIndexLease::~ListIndexLease() {
  // A kept index stays built for the next run. An index in own_ is destroyed after this body, by
  // which time gVerified no longer points into its copy.
  if (index_ != nullptr) index_->inUse = false;
  gVerified = previous_;
}

// The reference is to the shared value itself, so what it shows changes whenever a lease begins or
// ends.
const VerifiedRecords& verifiedRecords() {
  return gVerified;
}

}  // namespace constraint_engine
