// The constraint run's evaluation state: current choices of constraining options (stored value
// first, read once per run, else the PPD's), and the constrained control of a keyword.
#include <cstdint>
#include <cstring>

#include "constraints/constraint_engine_state_private.h"
#include "constraints/keyword_text.h"
#include "foundation/typed_lookup.h"
#include "platform/log.h"
#include "ppd/job_ticket.h"
#include "ppd/ppd_option_index.h"

namespace constraint_engine {

namespace {

// The stored-value cache copies keyword and value through buffers of this size: 41 bytes of
// UTF-8 (a PPD keyword at most) and the terminator.
constexpr CFIndex kCacheCopySize = 42;
// Texts shorter than this are read in place.
constexpr CFIndex kShortTextSize = 256;

// A copy of `string` made through a buffer of kCacheCopySize bytes; a text that does not fit
// leaves the copy empty, as the buffer then is.
CFStringRef copyThroughBuffer(CFStringRef string) {
  char buffer[kCacheCopySize] = "";
  if (!CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8)) buffer[0] = '\0';
  return CFStringCreateWithCString(kCFAllocatorDefault, buffer, kCFStringEncodingUTF8);
}

// Whether bytes from position `i` on decode as UTF-8.
bool decodesAsUTF8From(std::string_view bytes, size_t i) {
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    char32_t point = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next >> 6) != 0x2) return false;
      point = (point << 6) | (next & 0x3F);
    }
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (point < smallest[length] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return false;
    i += length;
  }
  return true;
}

// Whether PPD keyword bytes decode as UTF-8 (a keyword string is made from them only then).
inline bool decodesAsUTF8(std::string_view bytes) {
  size_t i = 0;
  // Keywords are ASCII as a rule.
  while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80) ++i;
  return i == bytes.size() || decodesAsUTF8From(bytes, i);
}

}  // namespace

std::string_view fieldText(const char* field) {
  return std::string_view(field, strnlen(field, kUIConstraintNameSize));
}

bool utf8Text(CFStringRef string, std::string* text) {
  text->clear();
  if (string == nullptr) return false;
  // A short text is read where it is held, as a copy through the stack would give it: up to
  // its first NUL.
  const std::string_view held = WQStringUTF8View(string);
  if (held.size() < static_cast<size_t>(kShortTextSize)) {
    text->assign(held.substr(0, held.find('\0')));
    return true;
  }
  const CFIndex size =
      CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
  std::vector<char> buffer(static_cast<size_t>(size));
  if (!CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8)) return false;
  text->assign(buffer.data());
  return true;
}

namespace {

// Numbers of runs and epochs, from one count so that no two are equal.
unsigned long gStamp = 0;

}  // namespace

EvaluationState::EvaluationState(QVStoredValuePair** cache, SInt32* cacheCount,
                                 PDEControlTableRef table, PDESessionRecord* session,
                                 ppd_file_t* ppd, job_ticket::HeldMarks* held, ListIndex* index)
    : cache_(cache),
      cacheCount_(cacheCount),
      table_(table),
      session_(session),
      ppd_(ppd),
      held_(held),
      index_(index),
      run_(++gStamp),
      epoch_(++gStamp) {
  index_->bindTo(ppd_);
  // A cache handed in may already hold pairs; the newest (first) pair of a keyword counts.
  std::string keyword, value;
  for (const QVStoredValuePair* pair = cache_ != nullptr ? *cache_ : nullptr; pair != nullptr;
       pair = pair->next) {
    if (!utf8Text(pair->keyword, &keyword) || !utf8Text(pair->value, &value)) continue;
    OptionRunState& facts = stateOf(index_->add(keyword));
    if (facts.cached) continue;
    facts.cached = true;
    facts.cachedValue = value;
  }
}

OptionRunState& EvaluationState::startState(int option) {
  std::vector<OptionRunState>& states = index_->runStates;
  if (static_cast<size_t>(option) >= states.size()) states.resize(index_->optionCount());
  OptionRunState& state = states[static_cast<size_t>(option)];
  if (state.run != run_) {
    state.run = run_;
    state.learnt = 0;
    state.cached = false;
    state.inModelKnown = false;
    state.prefetched = false;
    state.currentKnown = false;
    // The model's keys read before the option's state began.
    const std::vector<ListIndex::SeenValue>& seen = index_->seenValues;
    if (static_cast<size_t>(option) < seen.size() &&
        seen[static_cast<size_t>(option)].run == run_) {
      state.inModelKnown = true;
      state.inModel = true;
      state.prefetched = true;
      state.value = seen[static_cast<size_t>(option)].value;
    }
  }
  return state;
}

// What SetupPPDUIOption would make of the option now, without building the strings of every
// choice; "Duplex" goes through the model itself, since its current choice comes from the print
// settings.
void EvaluationState::learnFromPPD(int position, OptionRunState* facts) {
  facts->learnt = epoch_;
  facts->currentKnown = false;
  facts->hasChoice = false;
  facts->choice = {};
  facts->choiceIsModels = false;
  // The PPD's option of that keyword (libcups matches keywords ignoring case, through its
  // sorted index), as the index last found it.
  ppd_option_t* source = ppd_ != nullptr ? index_->ppdOption(position) : nullptr;
  if (source != nullptr && source->num_choices <= 0) source = nullptr;
  facts->option = source;
  if (source == nullptr) {
    facts->modelBuilt = facts->usable = false;
    return;
  }
  const IndexedOption& indexed = index_->option(position);
  if (indexed.duplex) {
    const std::string& option = indexed.name;
    // The model reads the PPD's own marks.
    held_->releaseOption(source);
    PPDUIOption model{};
    facts->modelBuilt = SetupPPDUIOption(&model, ppd_, option.c_str());
    facts->usable =
        facts->modelBuilt && SetupPPDUIOption_Duplex(&model, ppd_, option.c_str(), session_);
    if (facts->usable && model.choices != nullptr && model.curIndex >= 0 &&
        model.curIndex < model.numChoices)
      facts->hasChoice = utf8Text(model.choices[model.curIndex].keyword, &facts->modelChoice);
    facts->choiceIsModels = facts->hasChoice;
    ClearPPDUIOption(&model);
    return;
  }
  const SInt16 currentIndex = markedIndex(source);
  facts->modelBuilt = facts->usable = currentIndex >= 0;
  if (!facts->usable) return;
  const std::string_view current = keywordText(source->choices[currentIndex].choice);
  facts->hasChoice = decodesAsUTF8(current);
  if (facts->hasChoice) facts->choice = current;
}

// The option model's current index: the marked choice when it is one of the choices, else the
// last choice whose keyword is a prefix of it; -1 when nothing is marked. The marks are read
// from the choices' own flags, which libcups keeps with its list of marked choices, or from the
// run's hold; an option with several marked choices (PickMany) goes the model's own way.
inline SInt16 EvaluationState::markedIndex(const ppd_option_t* source) {
  const SInt16 count = PPDChoiceCount(source);
  const ppd_choice_t* marked = held_->heldChoice(source);
  for (SInt16 i = 0; marked == nullptr && i < count; ++i) {
    if (!source->choices[i].marked) continue;
    if (marked != nullptr)
      return PPDFindChoiceIndices(ppd_, const_cast<ppd_option_t*>(source)).curIndex;
    marked = &source->choices[i];
  }
  if (marked == nullptr) return -1;
  // The first choice equal to the mark: the marked choice itself unless one before it is equal.
  const auto first = reinterpret_cast<std::uintptr_t>(source->choices);
  const auto at = reinterpret_cast<std::uintptr_t>(marked);
  const SInt16 end = at >= first && (at - first) / sizeof *marked < static_cast<size_t>(count)
                         ? static_cast<SInt16>((at - first) / sizeof *marked)
                         : count;
  for (SInt16 i = 0; i < end; ++i) {
    const char* choice = source->choices[i].choice;
    if (choice[0] == marked->choice[0] && std::strcmp(marked->choice, choice) == 0) return i;
  }
  if (end < count) return end;
  // No choice is equal: the last whose keyword is a prefix of the mark.
  SInt16 prefix = -1;
  for (SInt16 i = 0; i < count; ++i) {
    const char* choice = source->choices[i].choice;
    if (std::strncmp(marked->choice, choice, std::strlen(choice)) == 0) prefix = i;
  }
  return prefix;
}

// The model dictionary's keys settle, for every option the index has now, whether it has a
// value there, so that a keyword it lacks needs no lookup of its own; and the values seen with
// them spare the lookups of those it has (keys are equal exactly when their texts are).
void EvaluationState::learnModelKeys() {
  modelKeysFor_ = index_->optionCount();
  const size_t count = static_cast<size_t>(CFDictionaryGetCount(model_));
  std::vector<CFTypeRef>& keys = index_->scratch.keys;
  std::vector<CFTypeRef>& values = index_->scratch.values;
  keys.resize(count);  // filled below, every one
  values.resize(count);
  CFDictionaryGetKeysAndValues(model_, keys.data(), values.data());
  const std::vector<int>& positions = index_->modelKeyPositions(keys);
  static const CFTypeID kStringType = CFStringGetTypeID();
  std::vector<ListIndex::SeenValue>& seen = index_->seenValues;
  if (seen.size() < index_->optionCount()) seen.resize(index_->optionCount(), {0, nullptr});
  const std::vector<OptionRunState>& states = index_->runStates;
  for (size_t i = 0; i < count; ++i) {
    const int option = positions[i];
    if (option < 0) continue;
    CFTypeRef value =
        values[i] != nullptr && values[i]->typeID() == kStringType ? values[i] : nullptr;
    // Options whose state this run has not begun take it up when it does.
    if (static_cast<size_t>(option) >= states.size() ||
        states[static_cast<size_t>(option)].run != run_) {
      seen[static_cast<size_t>(option)] = {run_, value};
      continue;
    }
    OptionRunState& state = stateOf(option);
    state.inModelKnown = true;
    state.inModel = true;
    state.prefetched = true;
    state.value = value;
  }
}

void EvaluationState::unsettle(int option) {
  if (static_cast<size_t>(option) < index_->settled.size())
    index_->settled[static_cast<size_t>(option)].epoch = 0;
}

void EvaluationState::noteStored(int option) {
  // The stored keyword now has a value.
  if (model_ != nullptr) {
    OptionRunState& state = stateOf(option);
    state.inModelKnown = true;
    state.inModel = true;
    state.prefetched = false;  // the value seen with the keys may be gone
    unsettle(option);
  }
  // Options whose mark moved are learnt afresh: those whose held choice was set, and, when
  // marks were made through libcups (which may move other options' marks too), all of them.
  if (!held_->holding() || held_->marksMade() != marksMade_) {
    marksMade_ = held_->marksMade();
    held_->takeChanged();
    epoch_ = ++gStamp;
    return;
  }
  for (const ppd_option_t* option : held_->takeChanged()) {
    if (const std::vector<int>* positions = index_->positionsOf(option)) {
      for (int position : *positions) {
        stateOf(position).learnt = 0;
        unsettle(position);
      }
    }
  }
}

void EvaluationState::resolveModel() {
  // The model dictionary stays the same object for the whole run; when it cannot be had,
  // every read goes through the reader so that each one reports as it would.
  modelResolved_ = true;
  model_ = PDECoreGetModelDictionary(session_);
  if (model_ == nullptr) {
    NSLog(CFSTR("PDECoreGetModelDictionary ERR"));
    noModelReported_ = true;
    return;
  }
  learnModelKeys();
}

CFStringRef EvaluationState::readStored(CFStringRef keyword) {
  if (model_ == nullptr) {
    // The first read after the failure has reported it already.
    if (noModelReported_) {
      noModelReported_ = false;
      return nullptr;
    }
    CFStringRef value = nullptr;
    return PDECustomGetJobTicketPPDDict(session_, keyword, &value) == noErr ? value : nullptr;
  }
  return static_cast<CFStringRef>(CFDictionaryGetValueWithType(model_, keyword, kQVTypeString));
}

inline void EvaluationState::addPair(OptionRunState* facts, CFStringRef keyword,
                                     CFStringRef value) {
  facts->cached = true;
  facts->currentKnown = false;
  if (cache_ == nullptr) {
    // What the pair's copy would hold, as read through the same buffer: the text up to its
    // first NUL when it fits with its terminator, else nothing.
    std::string_view text = WQStringUTF8View(value);
    if (text.size() >= static_cast<size_t>(kCacheCopySize)) text = {};
    size_t length = 0;
    while (length < text.size() && text[length] != '\0') ++length;
    facts->cachedValue.assign(text.data(), length);
    return;
  }
  auto* pair = new QVStoredValuePair{copyThroughBuffer(keyword), copyThroughBuffer(value), *cache_};
  *cache_ = pair;
  ++*cacheCount_;
  utf8Text(pair->value, &facts->cachedValue);
}

// The first read of a keyword in the run that finds a value goes into the cache.
inline void EvaluationState::readStoredOnce(int option) {
  OptionRunState* facts = &stateOf(option);
  if (facts->cached || !mayBeStored(option, facts)) return;
  if (!modelResolved_) {
    resolveModel();
    // Reading the model's keys may have grown the run states, and settled this keyword.
    facts = &stateOf(option);
    if (!mayBeStored(option, facts)) return;
  }
  CFStringRef keyword = index_->option(option).keyword;
  CFStringRef stored = model_ != nullptr && facts->prefetched
                           ? static_cast<CFStringRef>(facts->value)
                           : readStored(keyword);
  facts = &stateOf(option);
  if (stored != nullptr) {
    addPair(facts, keyword, stored);
  } else if (model_ != nullptr) {
    facts->inModelKnown = true;
    facts->inModel = false;
  }
}

bool EvaluationState::learnCurrentChoice(int option, int* position) {
  std::vector<ListIndex::SettledChoice>& settled = index_->settled;
  if (settled.size() < index_->optionCount()) settled.resize(index_->optionCount(), {0, 0});
  *position = -1;
  if (!factsOf(option).usable) {
    settled[static_cast<size_t>(option)] = {epoch_, ListIndex::kUnusable};
    return false;
  }
  readStoredOnce(option);
  OptionRunState& facts = stateOf(option);
  if (!facts.currentKnown) {
    facts.currentKnown = true;
    facts.current = -1;
    const bool hasCurrent = facts.cached || facts.hasChoice;
    const std::string_view current =
        facts.cached ? std::string_view(facts.cachedValue) : facts.choiceText();
    const std::vector<std::string>& choices = index_->option(option).choices1;
    for (size_t i = 0; hasCurrent && i < choices.size(); ++i) {
      if (sameText(choices[i], current)) {
        facts.current = static_cast<int>(i);
        break;
      }
    }
  }
  *position = facts.current;
  // Settled unless a stored value may still be read (without a model dictionary every read
  // goes through the reader).
  if (facts.cached || (model_ != nullptr && facts.inModelKnown && !facts.inModel))
    index_->settled[static_cast<size_t>(option)] = {epoch_, facts.current};
  return true;
}

bool EvaluationState::currentChoice(std::string_view name, std::string_view* choice) {
  *choice = {};
  const int option = index_->add(name);
  if (!factsOf(option).usable) return false;
  readStoredOnce(option);
  const OptionRunState& facts = stateOf(option);
  if (facts.cached) {
    *choice = facts.cachedValue;
  } else if (facts.hasChoice) {
    *choice = facts.choiceText();
  }
  return true;
}

// False only when the model dictionary is known to lack the keyword.
inline bool EvaluationState::mayBeStored(int option, OptionRunState* facts) {
  if (!modelResolved_ || model_ == nullptr) return true;
  if (!facts->inModelKnown && static_cast<size_t>(option) < modelKeysFor_) {
    // The model's keys named every option that has a value.
    facts->inModelKnown = true;
    facts->inModel = false;
  }
  return !facts->inModelKnown || facts->inModel;
}

KnownChoice EvaluationState::constrainedChoiceAt(int option, std::string_view choice) {
  const OptionRunState& facts = factsOf(option);
  KnownChoice known = {facts.modelBuilt, -1};
  // The option model's choice keywords are the PPD's (a choice keyword holds at most 40 bytes);
  // one that does not decode as UTF-8 is a null string, which equals nothing.
  if (!facts.modelBuilt || facts.option == nullptr || choice.size() >= PPD_MAX_NAME) return known;
  const SInt16 count = PPDChoiceCount(facts.option);
  for (SInt16 i = 0; i < count; ++i) {
    const char* keyword = facts.option->choices[i].choice;
    if (sameText(std::string_view(keyword, choice.size()), choice) &&
        keyword[choice.size()] == '\0' && decodesAsUTF8(choice)) {
      known.position = i;
      break;
    }
  }
  return known;
}

PDEControlData* EvaluationState::constrainedControlAt(int option) {
  if (!tableMapped_) {
    tableMapped_ = true;
    index_->mapControls(table_);
  }
  return index_->controlAt(option);
}

}  // namespace constraint_engine
