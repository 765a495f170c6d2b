// The PPD's constraints as IPP collections.
#include "job_constraints.h"

#include <string>

namespace wqapp {

namespace {

// Turns each pair of conflicting PPD choices into two IPP collections that share a name: the
// constraint with both sides, and the resolver with the value that settles it. addJobConstraints
// maps the sides, resolution() picks the way out for the second side, and addValues writes a side
// into a collection. An IppValues with an empty attribute means "cannot be expressed" throughout,
// and such a pair is skipped before anything is allocated or numbered.
void addValues(ipp_t* col, const IppValues& values) {
  if (!values.enums.empty()) {
    ippAddIntegers(col, IPP_TAG_ZERO, IPP_TAG_ENUM, values.attribute.c_str(),
                   static_cast<int>(values.enums.size()), values.enums.data());
    return;
  }
  std::vector<const char*> keywords;
  for (const std::string& keyword : values.keywords) keywords.push_back(keyword.c_str());
  ippAddStrings(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, values.attribute.c_str(),
                static_cast<int>(keywords.size()), nullptr, keywords.data());
}

// What the resolver sets the second side to: its PPD default, when that is not constrained.
IppValues resolution(const PrinterModel& model, const IppValues& constrained) {
  // Returned as it is, with no attribute, it tells the caller to leave the constraint out.
  IppValues none;
  if (constrained.attribute == "finishings") {
    none.attribute = "finishings";
    none.enums = {IPP_FINISHINGS_NONE};
    return none;
  }
  const std::string& attribute = constrained.attribute;
  std::string value;
  if (attribute == "media-type")
    value = model.typeDefault;
  else if (attribute == "media-source")
    value = model.sourceDefault;
  else if (attribute == "sides")
    value = model.sidesDefault;
  else if (attribute == "output-bin")
    value = model.binDefault;
  else if (attribute == "media")
    value = model.mediaDefault;
  else if (const VendorOption* vendor = findVendor(model, attribute); vendor != nullptr)
    value = vendor->defaultValue;
  // With media-type=transparency constrained and stationery as the default, the resolver becomes
  // media-type=stationery. Were stationery itself constrained, setting it would not end the
  // conflict.
  for (const std::string& keyword : constrained.keywords)
    if (keyword == value) return none;  // the default is ruled out too: no resolver
  if (value.empty()) return none;
  none.attribute = attribute;
  none.keywords = {value};
  return none;
}

}  // namespace

void addJobConstraints(ipp_t* attrs, const PrinterModel& model) {
  ipp_attribute_t* constraints = nullptr;
  ipp_attribute_t* resolvers = nullptr;
  int number = 0;
  for (const auto& [first, second] : model.constraints) {
    const IppValues a = ippValuesOf(model, first);
    const IppValues b = ippValuesOf(model, second);
    // Two sides with the same attribute are skipped too, as one collection would then hold that
    // attribute twice.
    if (a.attribute.empty() || b.attribute.empty() || a.attribute == b.attribute) continue;
    const IppValues fix = resolution(model, b);
    if (fix.attribute.empty()) continue;
    // Counted only after the checks above, so the names run wq-1, wq-2 without gaps.
    const std::string name = "wq-" + std::to_string(++number);
    ipp_t* constraint = ippNew();
    ippAddString(constraint, IPP_TAG_ZERO, IPP_TAG_NAME, "resolver-name", nullptr, name.c_str());
    addValues(constraint, a);
    addValues(constraint, b);
    ipp_t* resolver = ippNew();
    ippAddString(resolver, IPP_TAG_ZERO, IPP_TAG_NAME, "resolver-name", nullptr, name.c_str());
    addValues(resolver, fix);
    if (constraints == nullptr) {
      constraints =
          ippAddCollection(attrs, IPP_TAG_PRINTER, "job-constraints-supported", constraint);
      resolvers = ippAddCollection(attrs, IPP_TAG_PRINTER, "job-resolvers-supported", resolver);
    } else {
      // The count is the index just past the last value, so this appends. The attribute may move
      // as it grows, which is why its pointer is passed by address.
      ippSetCollection(attrs, &constraints, ippGetCount(constraints), constraint);
      ippSetCollection(attrs, &resolvers, ippGetCount(resolvers), resolver);
    }
    // The attributes hold their own references to the collections, so this gives up only the local
    // ones.
    ippDelete(constraint);
    ippDelete(resolver);
  }
}

}  // namespace wqapp
