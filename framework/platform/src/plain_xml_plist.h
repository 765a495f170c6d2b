// A direct reader of plain XML property lists: the common shape of the bundles' nibs and
// Info.plist files and of the settings files, read straight into core-collection values in one
// pass instead of through libplist, its node tree and the check made ahead of it.
#pragma once

#include <string_view>

#include "platform/collections.h"

namespace wq {

// The value of `xml` when it is a plain property list: an optional XML declaration, document
// type and comments, then one <plist> holding dict, array, key, string, integer, true and false
// elements only, written without attributes, character references, CDATA or carriage returns,
// with decimal integers that fit in 64 bits, no key twice in a dictionary, valid UTF-8 text and
// modest nesting. Null for anything else, which the general parser then reads (or refuses) as
// it always has; a document this reader takes gives the same value through either.
CFPropertyListRef readPlainXMLPropertyList(std::string_view xml, bool mutableLeaves);

}  // namespace wq
