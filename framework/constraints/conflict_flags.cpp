// The PPD's conflict flags from an index of its UIConstraints and NonUIConstraints, read as
// libcups reads them: each constraint's two members found once (option and choice looked up as
// ppdFindOption and ppdFindChoice look them up), so that a check reads each distinct member's
// mark once and then two bytes per constraint, instead of comparing keywords again.
#include "constraints/conflict_flags.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "constraints/verified_records.h"

namespace constraint_engine {

namespace {

// libcups compares keywords ignoring ASCII case only, whatever the locale.
unsigned char lowerAscii(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte + ('a' - 'A')) : byte;
}

bool equalIgnoringCase(const char* a, const char* b) {
  for (; *a != '\0' && lowerAscii(*a) == lowerAscii(*b); ++a, ++b) {
  }
  return lowerAscii(*a) == lowerAscii(*b);
}

bool startsIgnoringCase(const char* text, const char* prefix) {
  for (; *prefix != '\0'; ++text, ++prefix) {
    if (lowerAscii(*text) != lowerAscii(*prefix)) return false;
  }
  return true;
}

// A choice that switches a feature off, for a constraint that names no choice.
bool isOff(const char* choice) {
  return equalIgnoringCase(choice, "None") || equalIgnoringCase(choice, "Off") ||
         equalIgnoringCase(choice, "False");
}

// One PPD's constraints as positions, and what they were made from, to tell that the PPD is
// still the one they were made for. A member of a constraint is in force when its choice is
// marked; PageSize and PageRegion when the marked page size is its choice; a member without a
// choice when libcups's list of marks has a choice of the option that switches nothing off.
// Each call finds once whether each distinct member is in force, in `inForce`: first the
// choices, then the page sizes' choices, then the options constrained whole; a constraint is
// two positions there and the positions of its two options among the options.
struct PpdConstraints {
  ppd_file_t* ppd = nullptr;
  bool covered = false;
  const ppd_const_t* constsAt = nullptr;
  std::vector<ppd_const_t> consts;
  ppd_attr_t** attrsAt = nullptr;
  int attrCount = 0;
  struct OptionSeen {
    ppd_option_t* option;
    const ppd_choice_t* choices;
    int choiceCount;
    std::array<char, PPD_MAX_NAME> keyword;
  };
  std::vector<OptionSeen> options;  // libcups's option index, in order
  struct Constraint {
    uint32_t first, second;     // positions in inForce
    uint32_t option1, option2;  // positions in options
  };
  std::vector<Constraint> constraints;
  std::vector<const ppd_choice_t*> choices;
  std::vector<const char*> pageChoices;  // keywords of PageSize and PageRegion choices
  std::vector<ppd_option_t*> wholeOptions;
  std::vector<unsigned char> inForce;     // per call
  std::vector<unsigned char> conflicted;  // per call, per option
  // The copy of a list index (by its number) that `consts` was last found equal to, while a run
  // had verified that copy against the PPD's records; 0 when none.
  unsigned long sameAsCopy = 0;
};

bool hasNewStyleConstraints(const ppd_file_t* ppd) {
  for (int i = 0; i < ppd->num_attrs; ++i) {
    if (equalIgnoringCase(ppd->attrs[i]->name, "cupsUIConstraints")) return true;
  }
  return false;
}

// A member while the constraints are indexed: its kind and its position among those of its
// kind.
enum class Kind : unsigned char { kChoice, kPageSize, kWhole };
struct Member {
  Kind kind;
  uint32_t position;
};

// Positions given while a PPD's constraints are indexed.
struct Positions {
  std::unordered_map<const ppd_option_t*, uint32_t> options;
  std::unordered_map<const void*, uint32_t> choices, pageChoices, wholes;
};

uint32_t positionOf(std::unordered_map<const void*, uint32_t>* positions, const void* key) {
  return positions->emplace(key, static_cast<uint32_t>(positions->size())).first->second;
}

// One member as libcups finds it (with its option's position in *optionAt); false when libcups
// drops the constraint for it.
bool findMember(ppd_file_t* ppd, const char* optionName, const char* choiceName,
                Positions* positions, Member* member, uint32_t* optionAt) {
  ppd_option_t* option = nullptr;
  ppd_choice_t* choice = nullptr;
  if (startsIgnoringCase(optionName, "Custom") && equalIgnoringCase(choiceName, "True")) {
    option = ppdFindOption(ppd, optionName + 6);
    choice = ppdFindChoice(option, "Custom");
  } else {
    option = ppdFindOption(ppd, optionName);
    choice = ppdFindChoice(option, choiceName);
  }
  if (option == nullptr || (choice == nullptr && choiceName[0] != '\0')) return false;
  *optionAt = positions->options.at(option);
  if (choice == nullptr) {
    *member = {Kind::kWhole, positionOf(&positions->wholes, option)};
  } else if (equalIgnoringCase(option->keyword, "PageSize") ||
             equalIgnoringCase(option->keyword, "PageRegion")) {
    *member = {Kind::kPageSize, positionOf(&positions->pageChoices, choice)};
  } else {
    *member = {Kind::kChoice, positionOf(&positions->choices, choice)};
  }
  return true;
}

// The keys of `positions` in the order of their positions.
template <class Key>
std::vector<Key> inOrder(const std::unordered_map<const void*, uint32_t>& positions) {
  std::vector<Key> keys(positions.size());
  for (const auto& [key, position] : positions)
    keys[position] = static_cast<Key>(const_cast<void*>(key));
  return keys;
}

void build(ppd_file_t* ppd, PpdConstraints* out) {
  *out = PpdConstraints{};
  out->ppd = ppd;
  out->constsAt = ppd->consts;
  out->consts.assign(ppd->consts, ppd->consts + (ppd->consts != nullptr ? ppd->num_consts : 0));
  out->attrsAt = ppd->attrs;
  out->attrCount = ppd->num_attrs;
  out->covered = ppd->options != nullptr && !hasNewStyleConstraints(ppd);
  if (!out->covered) return;
  Positions positions;
  cupsArraySave(ppd->options);
  const int optionCount = cupsArrayCount(ppd->options);
  for (int i = 0; i < optionCount; ++i) {
    auto* option = static_cast<ppd_option_t*>(cupsArrayIndex(ppd->options, i));
    PpdConstraints::OptionSeen seen{option, option->choices, option->num_choices, {}};
    std::memcpy(seen.keyword.data(), option->keyword, PPD_MAX_NAME);
    out->options.push_back(seen);
    positions.options.emplace(option, static_cast<uint32_t>(i));
  }
  // Members are found first and given their places in inForce once all are known.
  struct Found {
    Member first, second;
    uint32_t option1, option2;
  };
  std::vector<Found> found;
  const std::vector<ppd_const_t>& consts = out->consts;
  for (size_t i = 0; i < consts.size(); ++i) {
    const ppd_const_t& c = consts[i];
    // A constraint written both ways on consecutive lines counts once (the first is dropped).
    if (i + 1 < consts.size()) {
      const ppd_const_t& next = consts[i + 1];
      if (equalIgnoringCase(c.option1, next.option2) &&
          equalIgnoringCase(c.choice1, next.choice2) &&
          equalIgnoringCase(c.option2, next.option1) && equalIgnoringCase(c.choice2, next.choice1))
        continue;
    }
    Found entry{};
    if (findMember(ppd, c.option1, c.choice1, &positions, &entry.first, &entry.option1) &&
        findMember(ppd, c.option2, c.choice2, &positions, &entry.second, &entry.option2))
      found.push_back(entry);
  }
  cupsArrayRestore(ppd->options);
  out->choices = inOrder<const ppd_choice_t*>(positions.choices);
  for (const ppd_choice_t* choice : inOrder<const ppd_choice_t*>(positions.pageChoices))
    out->pageChoices.push_back(choice->choice);
  out->wholeOptions = inOrder<ppd_option_t*>(positions.wholes);
  const auto pageAt = static_cast<uint32_t>(out->choices.size());
  const auto wholeAt = pageAt + static_cast<uint32_t>(out->pageChoices.size());
  auto place = [&](const Member& member) {
    return member.position + (member.kind == Kind::kChoice     ? 0
                              : member.kind == Kind::kPageSize ? pageAt
                                                               : wholeAt);
  };
  out->constraints.reserve(found.size());
  for (const Found& entry : found)
    out->constraints.push_back(
        {place(entry.first), place(entry.second), entry.option1, entry.option2});
  out->inForce.assign(wholeAt + out->wholeOptions.size(), 0);
  out->conflicted.assign(out->options.size(), 0);
}

// Whether `ppd` is still the PPD the members were made for: the same constraint records byte
// for byte, the same attribute table (address and count) and the same option index (each option
// at its place with the same keyword and choice table), so that libcups would find the same
// members in it.
bool madeFor(ppd_file_t* ppd, PpdConstraints& made) {
  if (made.ppd != ppd || made.constsAt != ppd->consts || made.attrsAt != ppd->attrs ||
      made.attrCount != ppd->num_attrs ||
      made.consts.size() != static_cast<size_t>(ppd->consts != nullptr ? ppd->num_consts : 0))
    return false;
  if (!made.consts.empty()) {
    // Within a run that has found the PPD's records equal to a copy that these were found
    // equal to, they are still equal; else they are compared.
    const VerifiedRecords& verified = verifiedRecords();
    const bool runVerified = verified.at == ppd->consts && verified.count == made.consts.size();
    if (!runVerified || made.sameAsCopy != verified.generation) {
      if (std::memcmp(made.consts.data(), ppd->consts, made.consts.size() * sizeof(ppd_const_t)) !=
          0)
        return false;
      made.sameAsCopy = runVerified ? verified.generation : 0;
    }
  }
  if (!made.covered) return true;
  if (ppd->options == nullptr ||
      cupsArrayCount(ppd->options) != static_cast<int>(made.options.size()))
    return false;
  for (size_t i = 0; i < made.options.size(); ++i) {
    const PpdConstraints::OptionSeen& seen = made.options[i];
    if (cupsArrayIndex(ppd->options, static_cast<int>(i)) != seen.option ||
        seen.option->choices != seen.choices || seen.option->num_choices != seen.choiceCount ||
        std::memcmp(seen.option->keyword, seen.keyword.data(), PPD_MAX_NAME) != 0)
      return false;
  }
  return true;
}

// The members of a few PPDs, newest first (the panes of one dialog share one PPD).
constexpr size_t kKept = 4;
std::vector<std::unique_ptr<PpdConstraints>> gKept;

PpdConstraints* constraintsOf(ppd_file_t* ppd) {
  for (size_t i = 0; i < gKept.size(); ++i) {
    if (gKept[i]->ppd != ppd) continue;
    std::unique_ptr<PpdConstraints> found = std::move(gKept[i]);
    gKept.erase(gKept.begin() + static_cast<std::ptrdiff_t>(i));
    if (!madeFor(ppd, *found)) build(ppd, found.get());
    gKept.insert(gKept.begin(), std::move(found));
    return gKept.front().get();
  }
  if (gKept.size() == kKept) gKept.pop_back();
  auto made = std::make_unique<PpdConstraints>();
  build(ppd, made.get());
  gKept.insert(gKept.begin(), std::move(made));
  return gKept.front().get();
}

}  // namespace

bool setConflictFlags(ppd_file_t* ppd, int* inForceCount) {
  if (ppd == nullptr) return false;
  PpdConstraints& made = *constraintsOf(ppd);
  if (!made.covered) return false;
  unsigned char* inForce = made.inForce.data();
  for (const ppd_choice_t* choice : made.choices) *inForce++ = choice->marked != 0;
  // PageSize and PageRegion are read as the marked page size, a custom one as "Custom".
  const char* pageSize = nullptr;
  for (int i = 0; !made.pageChoices.empty() && i < ppd->num_sizes; ++i) {
    if (!ppd->sizes[i].marked) continue;
    pageSize = startsIgnoringCase(ppd->sizes[i].name, "Custom.") ? "Custom" : ppd->sizes[i].name;
    break;
  }
  for (const char* choice : made.pageChoices)
    *inForce++ = pageSize != nullptr && equalIgnoringCase(pageSize, choice);
  // The option's choice in libcups's list of marks, found as libcups finds it.
  if (!made.wholeOptions.empty()) {
    cupsArraySave(ppd->marked);
    for (ppd_option_t* option : made.wholeOptions) {
      ppd_choice_t key{};
      key.option = option;
      const auto* marked = static_cast<const ppd_choice_t*>(cupsArrayFind(ppd->marked, &key));
      *inForce++ = marked != nullptr && !isOff(marked->choice);
    }
    cupsArrayRestore(ppd->marked);
  }
  inForce = made.inForce.data();
  unsigned char* conflicted = made.conflicted.data();
  std::memset(conflicted, 0, made.conflicted.size());
  int count = 0;
  for (const PpdConstraints::Constraint& constraint : made.constraints) {
    if (!inForce[constraint.first] || !inForce[constraint.second]) continue;
    ++count;
    conflicted[constraint.option1] = 1;
    conflicted[constraint.option2] = 1;
  }
  for (size_t i = 0; i < made.options.size(); ++i)
    made.options[i].option->conflicted = static_cast<char>(conflicted[i]);
  if (inForceCount != nullptr) *inForceCount = count;
  return true;
}

void checkConflicts(ppd_file_t* ppd) {
  if (!setConflictFlags(ppd, nullptr)) ppdConflicts(ppd);
}

}  // namespace constraint_engine
