// Publishing a printer's installed options, collection defaults and presets.
#include "printer_publication.h"

#include <algorithm>
#include <list>
#include <memory>
#include <mutex>

#include "driver_attributes.h"
#include "job_request.h"
#include "printer_defaults.h"
#include "printer_ppd.h"
#include "printer_strings.h"

namespace wqapp {

namespace {

// Whether `choice` of `key` is ruled out by the installed options alone.
bool ruledOutByInstalled(const PaneForm& form, const std::string& key, const std::string& choice) {
  const FormControl* control = form.find(key);
  // A key the form has no control for is never ruled out.
  if (control == nullptr) return false;
  // A control disabled as a whole still allows the value it stands at; every other choice is ruled
  // out.
  if (!control->enabled && control->byInstalled && control->value != choice) return true;
  for (const FormItem& item : control->items)
    if (item.choice == choice) return !item.enabled && item.byInstalled;
  return false;
}

// One publication at a time: each reads the attributes the one before it set.
std::mutex publishing;

// The models published, kept for the process's life: PAPPL's driver data points into them.
std::mutex keptMutex;
// Every publication adds a model and none is removed, since driver data handed out earlier may
// still point into an older one.
std::list<std::unique_ptr<PrinterModel>> kept;

// Makes a full copy, so the source attributes can be deleted afterwards. A null source leaves the
// attribute already in attrs standing.
void replaceAttribute(ipp_t* attrs, ipp_attribute_t* from) {
  if (from == nullptr) return;
  if (ipp_attribute_t* old = ippFindAttribute(attrs, ippGetName(from), IPP_TAG_ZERO))
    ippDeleteAttribute(attrs, old);
  ippCopyAttribute(attrs, from, 0);
}

// Gives booleans as "true" or "false", the form of the vendor keywords, so both kinds compare
// alike. A missing attribute gives an empty string.
std::string valueText(ipp_attribute_t* attr) {
  if (attr == nullptr) return "";
  if (ippGetValueTag(attr) == IPP_TAG_BOOLEAN) return ippGetBoolean(attr, 0) ? "true" : "false";
  const char* text = ippGetString(attr, 0, nullptr);
  return text != nullptr ? text : "";
}

void deleteAttribute(ipp_t* attrs, const std::string& name) {
  if (ipp_attribute_t* old = ippFindAttribute(attrs, name.c_str(), IPP_TAG_ZERO))
    ippDeleteAttribute(attrs, old);
}

// PAPPL publishes the default type only inside media-col-default; clients that read
// media-type-default (as lp -o media-type does) find it in the driver attributes too.
void setMediaTypeDefault(ipp_t* attrs, const pappl_pr_driver_data_t& data) {
  deleteAttribute(attrs, "media-type-default");
  // A printer with no default type gets no attribute, instead of an empty keyword.
  if (data.media_default.type[0] != '\0')
    ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "media-type-default", nullptr,
                 data.media_default.type);
}

void addPresets(ipp_t* attrs, const PrinterModel& model, const std::vector<Preset>& presets) {
  ipp_attribute_t* list = nullptr;
  for (const Preset& preset : presets) {
    ipp_t* col = ippNew();
    ippAddString(col, IPP_TAG_ZERO, IPP_TAG_NAME, "preset-name", nullptr, preset.name.c_str());
    addJobAttributes(col, model, preset.marks);
    // The first preset creates the attribute and each later one is appended at the index equal to
    // the count. The list goes by address because growing the attribute can move it. With no
    // presets, no attribute is added.
    if (list == nullptr)
      list = ippAddCollection(attrs, IPP_TAG_PRINTER, "job-presets-supported", col);
    else
      ippSetCollection(attrs, &list, ippGetCount(list), col);
    // Drops only this function's reference; the attribute keeps its own to the collection.
    ippDelete(col);
  }
}

}  // namespace

const PrinterModel* printerModel(pappl_printer_t* printer) {
  pappl_pr_driver_data_t data;
  if (papplPrinterGetDriverData(printer, &data) == nullptr) return nullptr;
  return static_cast<const PrinterModel*>(data.extension);
}

// For each installable option this starts from the PPD's default and lets each valid mark in
// chosen override it, so the last valid one wins. Marks with an unknown choice are ignored, and an
// option left without a choice gives no mark.
std::vector<Mark> installedOptions(const PrinterModel& model, const std::vector<Mark>& chosen) {
  std::vector<Mark> marks;
  for (const VendorOption& vendor : model.vendor) {
    if (!vendor.installable) continue;
    std::string choice;
    for (const KeywordChoice& value : vendor.values)
      if (value.keyword == vendor.defaultValue) choice = value.choice;
    for (const Mark& mark : chosen)
      if (mark.first == vendor.key &&
          std::any_of(vendor.values.begin(), vendor.values.end(),
                      [&mark](const KeywordChoice& v) { return v.choice == mark.second; }))
        choice = mark.second;
    if (!choice.empty()) marks.emplace_back(vendor.key, choice);
  }
  return marks;
}

std::vector<Mark> printerInstalled(pappl_printer_t* printer, const PrinterModel& model,
                                   const PrinterExtras& extras) {
  std::vector<Mark> chosen = installedMarks(model, installedValues(printer, model));
  // The store's marks go last because installedOptions lets later marks win: the Accessories page
  // overrides the -default attributes.
  chosen.insert(chosen.end(), extras.installed.begin(), extras.installed.end());
  return installedOptions(model, chosen);
}

PrinterModel supportedModel(const PrinterModel& model, const PaneForm& form) {
  PrinterModel supported = model;
  std::erase_if(supported.finishings, [&form](const Finishing& finishing) {
    return std::any_of(finishing.marks.begin(), finishing.marks.end(), [&form](const Mark& m) {
      return ruledOutByInstalled(form, m.first, m.second);
    });
  });
  for (VendorOption& vendor : supported.vendor) {
    // Installable options keep all their values, as do booleans, whose two values are not a list
    // to shorten.
    if (vendor.installable || vendor.boolean) continue;
    std::erase_if(vendor.values, [&](const KeywordChoice& value) {
      // The default stays even when ruled out, so the value the option falls back to is still in
      // its list.
      return value.keyword != vendor.defaultValue &&
             ruledOutByInstalled(form, vendor.key, value.choice);
    });
  }
  return supported;
}

bool publishPrinter(pappl_printer_t* printer, WebContext& context, std::string* error) {
  // Held from reading the attributes to setting them, so that two publications cannot overwrite
  // each other's changes.
  std::lock_guard<std::mutex> lock(publishing);
  pappl_pr_driver_data_t data;
  if (papplPrinterGetDriverData(printer, &data) == nullptr || data.extension == nullptr) {
    *error = "the printer has no family driver";
    return false;
  }
  const PrinterModel& model = *static_cast<const PrinterModel*>(data.extension);
  const PrinterExtras extras = context.store->get(papplPrinterGetID(printer));
  const std::vector<Mark> installed = printerInstalled(printer, model, extras);

  // The form is made with no picks, so whatever it shows disabled by installed options follows
  // from the accessories alone.
  PaneRequest request{model.ppdPath, papplPrinterGetName(printer), "en", installed, {}, {}};
  const PaneForm form = makePaneForm(*context.checker, request);
  if (!form.error.empty()) {
    *error = form.error;
    return false;
  }
  PrinterModel* published = nullptr;
  {
    std::lock_guard<std::mutex> lock(keptMutex);
    kept.push_back(std::make_unique<PrinterModel>(supportedModel(model, form)));
    // The pointer stays good after the lock is released: the model lives on the heap and is never
    // dropped from the list.
    published = kept.back().get();
  }
  // The reduced model is mapped into scratch data, and only the finishings and vendor names are
  // taken over below. The rest of data, such as the default media, keeps the printer's present
  // settings. Its extension still points to the full model, so values ruled out now return once
  // the accessory is installed.
  pappl_pr_driver_data_t scratch{};
  ipp_t* attrs = fillDriverData(*published, &scratch);
  // The new attributes replace every driver attribute: the resources' URIs go in again.
  addStringsURI(attrs, papplPrinterGetSystem(printer), model.ppdPath);
  addPPDURI(attrs, papplPrinterGetSystem(printer), model.ppdPath);
  data.finishings = scratch.finishings;
  data.num_vendor = scratch.num_vendor;
  std::copy(std::begin(scratch.vendor), std::end(scratch.vendor), std::begin(data.vendor));

  // The defaults set so far stay: the vendor values PAPPL keeps, the installed options, the
  // collections the application keeps.
  ipp_t* current = papplPrinterGetDriverAttributes(printer);
  for (const VendorOption& vendor : published->vendor) {
    const std::string name = vendor.attribute + "-default";
    if (!vendor.installable) {
      ipp_attribute_t* value = ippFindAttribute(current, name.c_str(), IPP_TAG_ZERO);
      // A value the installed options now rule out falls back to the PPD's.
      const std::string text = valueText(value);
      // Only a value still in the reduced list is carried over; otherwise the default that
      // fillDriverData made is left in place.
      if (std::any_of(vendor.values.begin(), vendor.values.end(),
                      [&text](const KeywordChoice& v) { return v.keyword == text; }))
        replaceAttribute(attrs, value);
      continue;
    }
    // Installed options are written anew from the merged marks, not copied from the current
    // attributes, which may lag behind the store.
    deleteAttribute(attrs, name);
    for (const Mark& mark : installed)
      for (const KeywordChoice& value : vendor.values)
        if (mark.first == vendor.key && value.choice == mark.second) {
          if (vendor.boolean)
            ippAddBoolean(attrs, IPP_TAG_PRINTER, name.c_str(), value.keyword == "true");
          else
            ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, name.c_str(), nullptr,
                         value.keyword.c_str());
        }
  }
  replaceAttribute(attrs, ippFindAttribute(current, "sheet-collate-default", IPP_TAG_ZERO));
  // Safe to drop only here, after the last lookup in it; the values carried over are copies.
  ippDelete(current);
  // Clears the collection defaults first, so that those added below stand alone and not beside an
  // older attribute of the same name.
  deleteAttribute(attrs, "finishings-col-default");
  for (const CoverMapping& cover : published->covers)
    deleteAttribute(attrs, cover.attribute + "-default");
  std::vector<Mark> collections;
  // Ruled-out marks are left out of the publication only. They stay in the store and are published
  // again when the accessory returns.
  for (const Mark& mark : extras.defaults)
    if (!ruledOutByInstalled(form, mark.first, mark.second)) collections.push_back(mark);
  addCollectionDefaults(attrs, *published, collections);
  addPresets(attrs, model, extras.presets);
  // Uses data, not scratch, because only data holds the printer's own default media.
  setMediaTypeDefault(attrs, data);

  const bool done = papplPrinterSetDriverData(printer, &data, attrs);
  ippDelete(attrs);
  if (!done) *error = "PAPPL refused the printer's new attributes";
  return done;
}

// Takes the same lock as publishPrinter, as it too reads the attributes, changes them and sets
// them back. A printer without the family driver counts as success.
bool refreshMediaTypeDefault(pappl_printer_t* printer) {
  std::lock_guard<std::mutex> lock(publishing);
  pappl_pr_driver_data_t data;
  if (papplPrinterGetDriverData(printer, &data) == nullptr || data.extension == nullptr)
    return true;
  ipp_t* attrs = papplPrinterGetDriverAttributes(printer);
  bool done = true;
  // Sets the attributes only on a difference. A missing attribute and an empty type both read as
  // empty text, so they count as equal.
  if (valueText(ippFindAttribute(attrs, "media-type-default", IPP_TAG_ZERO)) !=
      data.media_default.type) {
    setMediaTypeDefault(attrs, data);
    done = papplPrinterSetDriverData(printer, &data, attrs);
  }
  ippDelete(attrs);
  return done;
}

}  // namespace wqapp
