// A pane's names and tables as written out in full (per-pane names, outlets in field order,
// layout table, control table entries, key table and related-control tables), and the check
// that those derived from the pane's declaration are exactly these, entry by entry.
#pragma once

#include <cstdint>
#include <vector>

#include "pane/pane_tables.h"

namespace wq::panetest {

// Controls are named by outlet; null where the table holds none.
struct ExpectedLayoutRow {
  const char* control;
  SInt16 kind;
  const char* keyword;
  const char* key;
  intptr_t extra;
};

struct ExpectedControlEntry {
  SInt16 id;
  const char* control;
  const char* kind;  // the four characters, e.g. "popb"
  const char* key;
};

struct ExpectedKeyRow {
  const char* szKey;
  SInt32 iCid;
  const char* pRelated;  // name of the related-control table, or null
};

struct ExpectedRelatedTable {
  const char* name;
  SInt32 iNumOfCid;
  const char* identifierArray;
  std::vector<SInt32> identifiers;
};

struct ExpectedPaneTables {
  WQPaneNames names;
  std::vector<const char*> outlets;
  std::vector<ExpectedLayoutRow> layout;      // end row included
  std::vector<ExpectedControlEntry> entries;  // all-zero entry included
  std::vector<ExpectedKeyRow> keys;           // empty end row included
  std::vector<ExpectedRelatedTable> related;  // in key-table order
};

// Records a test failure for every entry of the derived tables that differs from `expected`.
void expectDerivedTables(const WQPaneParameters& declaration, const ExpectedPaneTables& expected);

}  // namespace wq::panetest
