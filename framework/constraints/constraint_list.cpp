// The pane's copy of the PPD's UIConstraints and the local lists that hold its share of them.
#include "constraints/constraint_list.h"

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "foundation/trace.h"

namespace {

// Number of rows before the first with an empty keyword; a null table has none.
SInt32 CountKeyTableRows(const PPDKeyTableRow* keyTable) {
  SInt32 rows = 0;
  if (keyTable == nullptr) return 0;
  while (keyTable[rows].szKey[0] != '\0') ++rows;
  return rows;
}

// The pane's keywords with their lengths: a constraint's option is matched exactly (same
// length, same bytes, same case) with one length test and, rarely, one memcmp per keyword.
class PaneKeywords {
 public:
  PaneKeywords(const PPDKeyTableRow* keyTable, SInt32 rows) {
    for (SInt32 row = 0; row < rows; ++row)
      keys_.emplace_back(keyTable[row].szKey, strnlen(keyTable[row].szKey, kUIConstraintNameSize));
  }
  bool contains(const char* option) const {
    const size_t length = strnlen(option, kUIConstraintNameSize);
    for (const std::string_view& key : keys_) {
      if (key.size() == length && std::memcmp(key.data(), option, length) == 0) return true;
    }
    return false;
  }

 private:
  std::vector<std::string_view> keys_;
};

// Appends `node` at the end of the list's chain of local lists.
void LinkLocalNode(UIConstraintsList* list, UIConstraintsListLocalCtrl* node) {
  node->pSelf = node;
  node->pNext = nullptr;
  if (list->pTopOfLocalCtrl == nullptr) {
    node->pPrev = nullptr;
    list->pTopOfLocalCtrl = node;
    list->iNumOfLocalAlloc = 1;
    return;
  }
  UIConstraintsListLocalCtrl* last = list->pTopOfLocalCtrl;
  for (SInt32 step = 1; step < list->iNumOfLocalAlloc && last->pNext != nullptr; ++step) {
    last = last->pNext;
  }
  last->pNext = node;
  node->pPrev = last;
  list->iNumOfLocalAlloc += 1;
}

}  // namespace

// Copies every UIConstraints record of the PPD, in order, into the list.
//   ppd   the PPD the pane was given
//   list  the core context's CstList (empty)
// 0, or -50 when an argument is null. Without constraints, or without room, the list stays
// empty.
OSStatus UIConstraintsPPDInitializeArgument(ppd_file_t* ppd, UIConstraintsList* list) {
  QVDebugScope* scope = QVDebugScope::Start(nullptr, CFSTR("UIConstraintsPPDInitializeArgument()"));
  if (ppd == nullptr || list == nullptr) {
    _ErrorLog(scope, CFSTR("Invalid Parameter"));
    _LogEnd(scope);
    return paramErr;
  }
  if (ppd->num_consts > 0 && ppd->consts != nullptr) {
    size_t count = static_cast<size_t>(ppd->num_consts);
    // One byte more than the records, so a later reader running past the end meets a zero.
    // The records are copied over whole, so only that byte needs clearing.
    const size_t bytes = count * sizeof(UIConstraintRecord);
    auto* copy = static_cast<UIConstraintRecord*>(std::malloc(bytes + 1));
    if (copy != nullptr) {
      std::memcpy(copy, ppd->consts, bytes);
      reinterpret_cast<unsigned char*>(copy)[bytes] = 0;
      std::free(list->ppdConstT);  // a repeated initialisation replaces the earlier copy
      list->ppdConstT = copy;
      list->iNumOfUIConstraints = ppd->num_consts;
    }
  }
  _DebugLog(scope, CFSTR("iNumOfUIConstraints = %d"), list->iNumOfUIConstraints);
  _LogEnd(scope);
  return noErr;
}

// Picks out the constraints whose option1 or option2 is one of the pane's keywords, in PPD
// order, into a new local list owned by `list`.
//   keyTable  the pane's key table, ended by a row with an empty keyword
//   count     receives the number of records picked (may be null)
//   list      the list made by UIConstraintsPPDInitializeArgument
// The new list (never null for a valid `list`, even with no records); null when `list` is null
// or memory runs out.
UIConstraintRecord* CreateUIConstrainstPPDListForEveryUserPaneArgument(
    const PPDKeyTableRow* keyTable, SInt32* count, UIConstraintsList* list) {
  QVDebugScope* scope =
      QVDebugScope::Start(nullptr, CFSTR("CreateUIConstrainstPPDListForEveryUserPaneArgument()"));
  if (list == nullptr) {
    _ErrorLog(scope, CFSTR("Invalid Parameter"));
    _LogEnd(scope);
    return nullptr;
  }
  const PaneKeywords keywords(keyTable, CountKeyTableRows(keyTable));
  SInt32 total = list->ppdConstT == nullptr ? 0 : list->iNumOfUIConstraints;
  if (total < 0) total = 0;
  // One flag per constraint, however many the PPD has: every one of them can be the pane's.
  std::vector<bool> selected(static_cast<size_t>(total), false);
  SInt32 selectedCount = 0;
  for (SInt32 i = 0; i < total; ++i) {
    const UIConstraintRecord& record = list->ppdConstT[i];
    if (keywords.contains(record.option1) || keywords.contains(record.option2)) {
      selected[static_cast<size_t>(i)] = true;
      ++selectedCount;
    }
  }
  if (count != nullptr) *count = selectedCount;
  _DebugLog(scope, CFSTR("iCstLocalCounts = %d"), selectedCount);

  auto* node =
      static_cast<UIConstraintsListLocalCtrl*>(std::calloc(1, sizeof(UIConstraintsListLocalCtrl)));
  // At least one record's room, so that an empty share is still a valid, non-null list.
  auto* local = static_cast<UIConstraintRecord*>(std::calloc(
      selectedCount > 0 ? static_cast<size_t>(selectedCount) : 1, sizeof(UIConstraintRecord)));
  if (node == nullptr || local == nullptr) {
    std::free(node);
    std::free(local);
    if (count != nullptr) *count = 0;
    _ErrorLog(scope, CFSTR("Out of memory"));
    _LogEnd(scope);
    return nullptr;
  }
  node->pLocalConstT = local;
  LinkLocalNode(list, node);
  SInt32 next = 0;
  for (SInt32 i = 0; i < total; ++i) {
    if (selected[static_cast<size_t>(i)]) local[next++] = list->ppdConstT[i];
  }
  _LogEnd(scope);
  return local;
}

// Frees every local list made from `list` and their nodes. Always 0.
OSStatus ReleaseUIConstrainstPPDListForEveryUserPaneArgument(UIConstraintsList* list) {
  QVDebugScope* scope =
      QVDebugScope::Start(nullptr, CFSTR("ReleaseUIConstrainstPPDListForEveryUserPaneArgument()"));
  if (list == nullptr) {
    _ErrorLog(scope, CFSTR("Invalid Parameter"));
    _LogEnd(scope);
    return noErr;
  }
  UIConstraintsListLocalCtrl* node = list->pTopOfLocalCtrl;
  for (SInt32 i = 0; node != nullptr && i < list->iNumOfLocalAlloc; ++i) {
    UIConstraintsListLocalCtrl* next = node->pNext;
    std::free(node->pLocalConstT);
    std::free(node);
    node = next;
  }
  list->pTopOfLocalCtrl = nullptr;
  list->iNumOfLocalAlloc = 0;
  _LogEnd(scope);
  return noErr;
}

// Frees the copy of the PPD's constraints. 0, or -50 when the argument is null.
OSStatus UIConstraintsPPDFinalize(UIConstraintsList* list) {
  QVDebugScope* scope = QVDebugScope::Start(nullptr, CFSTR("UIConstraintsPPDFinalize()"));
  if (list == nullptr) {
    _ErrorLog(scope, CFSTR("Invalid Parameter"));
    _LogEnd(scope);
    return paramErr;
  }
  if (list->ppdConstT != nullptr) {
    std::free(list->ppdConstT);
    list->ppdConstT = nullptr;
    list->iNumOfUIConstraints = 0;
  }
  _LogEnd(scope);
  return noErr;
}
