// The constraint run's evaluation state: current choices of constraining options (stored value
// first, read once per run, else the PPD's), and the constrained control of a keyword.
#include <algorithm>
#include <cstring>
#include <iterator>

#include "constraints/constraint_engine_state_private.h"
#include "foundation/typed_lookup.h"
#include "platform/log.h"
#include "ppd/job_ticket.h"
#include "ppd/ppd_option_index.h"

namespace constraint_engine {

namespace {

// The stored-value cache copies keyword and value through buffers of this size: 41 bytes of
// UTF-8 (a PPD keyword at most) and the terminator.
constexpr CFIndex kCacheCopySize = 42;
// The keyword whose current choice follows the print settings' duplex mode, not the PPD mark.
constexpr std::string_view kDuplexKeyword = "Duplex";
// Texts up to this size convert on the stack.
constexpr CFIndex kShortTextSize = 256;

// A copy of `string` made through a buffer of kCacheCopySize bytes; a text that does not fit
// leaves the copy empty, as the buffer then is.
CFStringRef copyThroughBuffer(CFStringRef string) {
  char buffer[kCacheCopySize] = "";
  if (!CFStringGetCString(string, buffer, sizeof buffer, kCFStringEncodingUTF8)) buffer[0] = '\0';
  return CFStringCreateWithCString(kCFAllocatorDefault, buffer, kCFStringEncodingUTF8);
}

// Whether PPD keyword bytes decode as UTF-8 (a keyword string is made from them only then).
bool decodesAsUTF8(std::string_view bytes) {
  size_t i = 0;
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

}  // namespace

std::string_view fieldText(const char* field) {
  return std::string_view(field, strnlen(field, kUIConstraintNameSize));
}

bool utf8Text(CFStringRef string, std::string* text) {
  text->clear();
  if (string == nullptr) return false;
  char shortBuffer[kShortTextSize];
  if (CFStringGetCString(string, shortBuffer, sizeof shortBuffer, kCFStringEncodingUTF8)) {
    text->assign(shortBuffer);
    return true;
  }
  const CFIndex size =
      CFStringGetMaximumSizeForEncoding(CFStringGetLength(string), kCFStringEncodingUTF8) + 1;
  std::vector<char> buffer(static_cast<size_t>(size));
  if (!CFStringGetCString(string, buffer.data(), size, kCFStringEncodingUTF8)) return false;
  text->assign(buffer.data());
  return true;
}

EvaluationState::EvaluationState(QVStoredValuePair** cache, SInt32* cacheCount,
                                 PDEControlTableRef table, PDESessionRecord* session,
                                 ppd_file_t* ppd, job_ticket::HeldMarks* held)
    : cache_(cache),
      cacheCount_(cacheCount),
      table_(table),
      session_(session),
      ppd_(ppd),
      held_(held) {
  // A cache handed in may already hold pairs; the newest (first) pair of a keyword counts.
  std::string keyword, value;
  for (const QVStoredValuePair* pair = *cache_; pair != nullptr; pair = pair->next) {
    if (!utf8Text(pair->keyword, &keyword) || !utf8Text(pair->value, &value)) continue;
    OptionFacts& facts = entryOf(keyword);
    if (facts.cached) continue;
    facts.cached = true;
    facts.cachedValue = value;
  }
  const SInt16 count = PDEControlDataTblGetCount(table_);
  tableKeys_.resize(static_cast<size_t>(count));
  tableKeyed_.resize(static_cast<size_t>(count));
  for (SInt16 i = 0; i < count; ++i) {
    const PDEControlData* record = PDEControlDataGetByIndex(table_, i);
    tableKeyed_[i] = record->kind != kPDEControlStaticText && utf8Text(record->key, &tableKeys_[i]);
  }
}

EvaluationState::~EvaluationState() {
  for (auto& [option, facts] : options_) CFRelease(facts.keyword);
}

EvaluationState::OptionFacts& EvaluationState::entryOf(std::string_view option) {
  auto found = options_.find(option);
  if (found == options_.end()) found = options_.try_emplace(std::string(option)).first;
  return found->second;
}

EvaluationState::OptionFacts& EvaluationState::factsOf(std::string_view option) {
  auto found = options_.find(option);
  if (found == options_.end()) found = options_.try_emplace(std::string(option)).first;
  if (!found->second.learnt) learnFromPPD(found->first, &found->second);
  return found->second;
}

// What SetupPPDUIOption would make of the option now, without building the strings of every
// choice; "Duplex" goes through the model itself, since its current choice comes from the print
// settings.
void EvaluationState::learnFromPPD(const std::string& option, OptionFacts* facts) {
  facts->learnt = true;
  facts->choicesKnown = false;
  facts->hasChoice = false;
  facts->choice.clear();
  ppd_option_t* source = findOption(option);
  if (source != nullptr && source->num_choices <= 0) source = nullptr;
  facts->option = source;
  if (source == nullptr) {
    facts->modelBuilt = facts->usable = false;
    return;
  }
  if (option == kDuplexKeyword) {
    // The model reads the PPD's own marks.
    held_->releaseOption(source);
    PPDUIOption model{};
    facts->modelBuilt = SetupPPDUIOption(&model, ppd_, option.c_str());
    facts->usable =
        facts->modelBuilt && SetupPPDUIOption_Duplex(&model, ppd_, option.c_str(), session_);
    if (facts->usable && model.choices != nullptr && model.curIndex >= 0 &&
        model.curIndex < model.numChoices)
      facts->hasChoice = utf8Text(model.choices[model.curIndex].keyword, &facts->choice);
    ClearPPDUIOption(&model);
    return;
  }
  const SInt16 currentIndex = markedIndex(source);
  facts->modelBuilt = facts->usable = currentIndex >= 0;
  if (!facts->usable) return;
  const std::string_view current = source->choices[currentIndex].choice;
  facts->hasChoice = decodesAsUTF8(current);
  if (facts->hasChoice) facts->choice.assign(current);
}

// The PPD's option of that keyword (libcups matches keywords ignoring case, through its sorted
// index); each option is looked up once per run, since its facts are kept.
ppd_option_t* EvaluationState::findOption(const std::string& option) {
  return ppd_ != nullptr ? ppdFindOption(ppd_, option.c_str()) : nullptr;
}

// The option model's current index: the marked choice when it is one of the choices, else the
// last choice whose keyword is a prefix of it; -1 when nothing is marked. The marks are read
// from the choices' own flags, which libcups keeps with its list of marked choices, or from the
// run's hold; an option with several marked choices (PickMany) goes the model's own way.
SInt16 EvaluationState::markedIndex(ppd_option_t* source) {
  const SInt16 count = PPDChoiceCount(source);
  const ppd_choice_t* marked = held_->heldChoice(source);
  for (SInt16 i = 0; marked == nullptr && i < count; ++i) {
    if (!source->choices[i].marked) continue;
    if (marked != nullptr) return PPDFindChoiceIndices(ppd_, source).curIndex;
    marked = &source->choices[i];
  }
  if (marked == nullptr) return -1;
  SInt16 exact = -1;
  SInt16 prefix = -1;
  for (SInt16 i = 0; i < count; ++i) {
    const char* choice = source->choices[i].choice;
    if (exact < 0 && std::strcmp(marked->choice, choice) == 0) exact = i;
    if (std::strncmp(marked->choice, choice, std::strlen(choice)) == 0) prefix = i;
  }
  return exact >= 0 ? exact : prefix;
}

// The keywords of the option's choices as the option model holds them.
void EvaluationState::learnChoices(OptionFacts* facts) {
  facts->choicesKnown = true;
  facts->choices.clear();
  if (!facts->modelBuilt || facts->option == nullptr) return;
  const SInt16 count = PPDChoiceCount(facts->option);
  facts->choices.resize(static_cast<size_t>(count));
  for (SInt16 i = 0; i < count; ++i) {
    const std::string_view keyword = facts->option->choices[i].choice;
    // A keyword that does not decode is a null string, which equals nothing.
    if (decodesAsUTF8(keyword)) {
      facts->choices[i].assign(keyword);
    } else {
      facts->choices[i].assign(1, '\0');
    }
  }
}

std::vector<const ppd_choice_t*> EvaluationState::markedChoices() const {
  std::vector<const ppd_choice_t*> marked;
  for (auto* choice = static_cast<ppd_choice_t*>(cupsArrayFirst(ppd_->marked)); choice != nullptr;
       choice = static_cast<ppd_choice_t*>(cupsArrayNext(ppd_->marked)))
    marked.push_back(choice);
  std::sort(marked.begin(), marked.end());
  return marked;
}

// The model dictionary's keys, so that a keyword it lacks needs no lookup of its own.
void EvaluationState::learnModelKeys() {
  const CFIndex count = CFDictionaryGetCount(model_);
  std::vector<CFTypeRef> keys(static_cast<size_t>(count));
  CFDictionaryGetKeysAndValues(model_, keys.data(), nullptr);
  std::string text;
  for (CFTypeRef key : keys) {
    if (CFGetTypeID(key) == CFStringGetTypeID() && utf8Text(static_cast<CFStringRef>(key), &text))
      modelKeys_.insert(text);
  }
}

void EvaluationState::willStore() {
  if (marksTaken_) return;
  marksTaken_ = true;
  marks_ = markedChoices();
}

void EvaluationState::noteStored(const PDEControlData* record) {
  // The stored keyword may now have a value where none was.
  std::string key;
  if (model_ != nullptr && utf8Text(record->key, &key)) {
    modelKeys_.insert(key);
    auto found = options_.find(key);
    if (found != options_.end()) found->second.inModelKnown = false;
  }
  // Options whose mark moved are learnt afresh: those whose held choice was set, and, when
  // marks were made on the PPD itself, those whose mark there moved.
  std::vector<const ppd_option_t*> options = held_->takeChanged();
  if (!held_->holding() || held_->marksMade() != marksMade_) {
    marksMade_ = held_->marksMade();
    std::vector<const ppd_choice_t*> marks = markedChoices();
    std::vector<const ppd_choice_t*> moved;
    std::set_symmetric_difference(marks_.begin(), marks_.end(), marks.begin(), marks.end(),
                                  std::back_inserter(moved));
    for (const ppd_choice_t* choice : moved) options.push_back(choice->option);
    marks_ = std::move(marks);
  }
  if (!options.empty()) {
    for (auto& [name, facts] : options_) {
      if (facts.option != nullptr &&
          std::find(options.begin(), options.end(), facts.option) != options.end())
        facts.learnt = false;
    }
  }
}

CFStringRef EvaluationState::keywordOf(std::string_view option, OptionFacts* facts) {
  if (!facts->keywordMade) {
    facts->keywordMade = true;
    facts->keyword =
        CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(option.data()),
                                static_cast<CFIndex>(option.size()), kCFStringEncodingUTF8, false);
  }
  return facts->keyword;
}

CFStringRef EvaluationState::readStored(CFStringRef keyword) {
  if (!modelResolved_) {
    // The model dictionary stays the same object for the whole run; when it cannot be had,
    // every read goes through the reader so that each one reports as it would.
    modelResolved_ = true;
    model_ = PDECoreGetModelDictionary(session_);
    if (model_ == nullptr) {
      NSLog(CFSTR("PDECoreGetModelDictionary ERR"));
      return nullptr;
    }
    learnModelKeys();
  } else if (model_ == nullptr) {
    CFStringRef value = nullptr;
    return PDECustomGetJobTicketPPDDict(session_, keyword, &value) == noErr ? value : nullptr;
  }
  return static_cast<CFStringRef>(CFDictionaryGetValueWithType(model_, keyword, kQVTypeString));
}

void EvaluationState::addPair(OptionFacts* facts, CFStringRef keyword, CFStringRef value) {
  auto* pair = new QVStoredValuePair{copyThroughBuffer(keyword), copyThroughBuffer(value), *cache_};
  *cache_ = pair;
  ++*cacheCount_;
  facts->cached = true;
  utf8Text(pair->value, &facts->cachedValue);
}

bool EvaluationState::currentChoice(std::string_view option, std::string_view* choice) {
  *choice = {};
  OptionFacts& facts = factsOf(option);
  if (!facts.usable) return false;
  if (!facts.cached && mayBeStored(option, &facts)) {
    // First read of this keyword in the run that finds a value.
    CFStringRef keyword = keywordOf(option, &facts);
    if (CFStringRef stored = readStored(keyword)) addPair(&facts, keyword, stored);
  }
  if (facts.cached) {
    *choice = facts.cachedValue;
  } else if (facts.hasChoice) {
    *choice = facts.choice;
  }
  return true;
}

// False only when the model dictionary is known to lack the keyword.
bool EvaluationState::mayBeStored(std::string_view option, OptionFacts* facts) const {
  if (!modelResolved_ || model_ == nullptr) return true;
  if (!facts->inModelKnown) {
    facts->inModelKnown = true;
    facts->inModel = modelKeys_.find(option) != modelKeys_.end();
  }
  return facts->inModel;
}

KnownChoice EvaluationState::constrainedChoice(std::string_view option, std::string_view choice) {
  OptionFacts& facts = factsOf(option);
  if (!facts.choicesKnown) learnChoices(&facts);
  KnownChoice known = {facts.modelBuilt, -1};
  for (size_t i = 0; known.usable && i < facts.choices.size(); ++i) {
    if (facts.choices[i] == choice) {
      known.position = static_cast<SInt32>(i);
      break;
    }
  }
  return known;
}

PDEControlData* EvaluationState::constrainedControl(std::string_view option) {
  OptionFacts& facts = entryOf(option);
  if (facts.controlKnown) return facts.control;
  facts.controlKnown = true;
  for (size_t i = 0; i < tableKeys_.size(); ++i) {
    if (tableKeyed_[i] && tableKeys_[i] == option) {
      facts.control = PDEControlDataGetByIndex(table_, static_cast<SInt32>(i));
      break;
    }
  }
  return facts.control;
}

}  // namespace constraint_engine
