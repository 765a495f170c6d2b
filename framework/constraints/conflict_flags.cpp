// The PPD's conflict flags from an index of its UIConstraints and NonUIConstraints, read as
// libcups reads them: each constraint's two members found once (option and choice looked up as
// ppdFindOption and ppdFindChoice look them up), so that a check reads one flag per member
// instead of comparing keywords again.
#include "constraints/conflict_flags.h"

#include <array>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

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

// How a member of a constraint is in force.
enum class MemberKind : unsigned char {
  kChoice,    // its choice is marked
  kPageSize,  // PageSize or PageRegion: the marked page size is its choice
  kWhole,     // no choice: the option's mark is there and switches nothing off
};

struct Member {
  ppd_option_t* option;
  const ppd_choice_t* choice;  // null for kWhole
  int whole;                   // kWhole: position among the options constrained whole
  MemberKind kind;
};

struct Constraint {
  Member first, second;
};

// One PPD's constraints as members, and what they were made from, to tell that the PPD is
// still the one they were made for.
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
  std::vector<Constraint> constraints;
  std::vector<ppd_option_t*> wholeOptions;
  bool readsPageSize = false;
  std::vector<unsigned char> wholeInForce;  // per call, one per whole option
};

bool hasNewStyleConstraints(const ppd_file_t* ppd) {
  for (int i = 0; i < ppd->num_attrs; ++i) {
    if (equalIgnoringCase(ppd->attrs[i]->name, "cupsUIConstraints")) return true;
  }
  return false;
}

// One member as libcups finds it; false when libcups drops the constraint for it.
bool findMember(ppd_file_t* ppd, const char* optionName, const char* choiceName, Member* member,
                std::unordered_map<const ppd_option_t*, int>* wholes, PpdConstraints* constraints) {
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
  member->option = option;
  member->choice = choice;
  member->whole = -1;
  if (choice != nullptr) {
    const bool pageSize = equalIgnoringCase(option->keyword, "PageSize") ||
                          equalIgnoringCase(option->keyword, "PageRegion");
    member->kind = pageSize ? MemberKind::kPageSize : MemberKind::kChoice;
    constraints->readsPageSize = constraints->readsPageSize || pageSize;
    return true;
  }
  member->kind = MemberKind::kWhole;
  const auto [at, added] = wholes->emplace(option, static_cast<int>(wholes->size()));
  if (added) constraints->wholeOptions.push_back(option);
  member->whole = at->second;
  return true;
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
  cupsArraySave(ppd->options);
  const int optionCount = cupsArrayCount(ppd->options);
  for (int i = 0; i < optionCount; ++i) {
    auto* option = static_cast<ppd_option_t*>(cupsArrayIndex(ppd->options, i));
    PpdConstraints::OptionSeen seen{option, option->choices, option->num_choices, {}};
    std::memcpy(seen.keyword.data(), option->keyword, PPD_MAX_NAME);
    out->options.push_back(seen);
  }
  std::unordered_map<const ppd_option_t*, int> wholes;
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
    Constraint constraint{};
    if (!findMember(ppd, c.option1, c.choice1, &constraint.first, &wholes, out) ||
        !findMember(ppd, c.option2, c.choice2, &constraint.second, &wholes, out))
      continue;
    out->constraints.push_back(constraint);
  }
  cupsArrayRestore(ppd->options);
  out->wholeInForce.assign(out->wholeOptions.size(), 0);
}

// Whether `ppd` is still the PPD the members were made for: the same constraints, attributes
// and option index, each option with the same keyword and choices.
bool madeFor(ppd_file_t* ppd, const PpdConstraints& made) {
  if (made.ppd != ppd || made.constsAt != ppd->consts || made.attrsAt != ppd->attrs ||
      made.attrCount != ppd->num_attrs ||
      made.consts.size() != static_cast<size_t>(ppd->consts != nullptr ? ppd->num_consts : 0))
    return false;
  if (!made.consts.empty() &&
      std::memcmp(made.consts.data(), ppd->consts, made.consts.size() * sizeof(ppd_const_t)) != 0)
    return false;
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

bool inForce(const Member& member, const PpdConstraints& made, const char* pageSize) {
  switch (member.kind) {
    case MemberKind::kChoice:
      return member.choice->marked != 0;
    case MemberKind::kPageSize:
      return pageSize != nullptr && equalIgnoringCase(pageSize, member.choice->choice);
    case MemberKind::kWhole:
      return made.wholeInForce[static_cast<size_t>(member.whole)] != 0;
  }
  return false;
}

}  // namespace

bool setConflictFlags(ppd_file_t* ppd, int* inForceCount) {
  if (ppd == nullptr) return false;
  PpdConstraints& made = *constraintsOf(ppd);
  if (!made.covered) return false;
  for (const PpdConstraints::OptionSeen& seen : made.options) seen.option->conflicted = 0;
  // An option constrained whole is in force when libcups's list of marks has a choice of it
  // (found as libcups finds it) that switches nothing off.
  if (!made.wholeOptions.empty()) {
    cupsArraySave(ppd->marked);
    for (size_t i = 0; i < made.wholeOptions.size(); ++i) {
      ppd_choice_t key{};
      key.option = made.wholeOptions[i];
      const auto* marked = static_cast<const ppd_choice_t*>(cupsArrayFind(ppd->marked, &key));
      made.wholeInForce[i] = marked != nullptr && !isOff(marked->choice);
    }
    cupsArrayRestore(ppd->marked);
  }
  // PageSize and PageRegion are read as the marked page size, a custom one as "Custom".
  const char* pageSize = nullptr;
  for (int i = 0; made.readsPageSize && i < ppd->num_sizes; ++i) {
    if (!ppd->sizes[i].marked) continue;
    pageSize = startsIgnoringCase(ppd->sizes[i].name, "Custom.") ? "Custom" : ppd->sizes[i].name;
    break;
  }
  int count = 0;
  for (const Constraint& constraint : made.constraints) {
    if (!inForce(constraint.first, made, pageSize) || !inForce(constraint.second, made, pageSize))
      continue;
    ++count;
    constraint.first.option->conflicted = 1;
    constraint.second.option->conflicted = 1;
  }
  if (inForceCount != nullptr) *inForceCount = count;
  return true;
}

void checkConflicts(ppd_file_t* ppd) {
  if (!setConflictFlags(ppd, nullptr)) ppdConflicts(ppd);
}

}  // namespace constraint_engine
