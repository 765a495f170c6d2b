// Driver data and attributes from the printer mapping.
#include "driver_attributes.h"

#include <algorithm>
#include <cstring>

#include "job_constraints.h"

namespace wqapp {

namespace {

constexpr int kNumberUpValues[] = {1, 2, 4, 6, 9, 16};
constexpr const char* kPageBorders[] = {"none", "single", "single-thick", "double", "double-thick"};

// strncpy writes no terminator when the text fills the space, so the last byte is set by hand. A
// size of 4 turns "abcdef" into "abc". The size must be at least 1.
void copyText(char* to, size_t size, const std::string& text) {
  strncpy(to, text.c_str(), size - 1);
  to[size - 1] = '\0';
}

// An empty list adds no attribute at all, since an IPP keyword attribute needs a value. CUPS
// copies the strings under this tag, so the pointers need to last only for the call.
void addKeywords(ipp_t* attrs, const std::string& name, const std::vector<const char*>& values) {
  if (values.empty()) return;
  ippAddStrings(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, name.c_str(),
                static_cast<int>(values.size()), nullptr, values.data());
}

// A -supported list and a -default of keywords or booleans for a vendor option.
void addVendor(ipp_t* attrs, const VendorOption& vendor) {
  const std::string supported = vendor.attribute + "-supported";
  const std::string byDefault = vendor.attribute + "-default";
  // A boolean option is announced by a single true under -supported, not by a list of values. Its
  // default is true only for the exact text "true"; anything else gives false.
  if (vendor.boolean) {
    ippAddBoolean(attrs, IPP_TAG_PRINTER, supported.c_str(), 1);
    ippAddBoolean(attrs, IPP_TAG_PRINTER, byDefault.c_str(), vendor.defaultValue == "true");
    return;
  }
  std::vector<const char*> values;
  for (const KeywordChoice& value : vendor.values) values.push_back(value.keyword.c_str());
  addKeywords(attrs, supported, values);
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, byDefault.c_str(), nullptr,
               vendor.defaultValue.c_str());
}

// PAPPL 1.3.1 publishes finishings-supported, finishings-default and finishing-template-supported
// itself, from its own field, which holds only staple, punch and trim: the driver sets that field
// (fillDriverData) and publishes the family's templates, each finishing by the keyword of its
// PWG 5100.1 value, as finishings-col-database, which PAPPL does not publish.
void addFinishings(ipp_t* attrs, const PrinterModel& model) {
  // "none" is put first by hand and the model's own entry for it is skipped below, so it appears
  // once, and the database has an entry even for a printer without finishings.
  std::vector<const char*> templates = {"none"};
  for (const Finishing& finishing : model.finishings)
    if (finishing.value != IPP_FINISHINGS_NONE) templates.push_back(finishing.keyword.c_str());
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "finishings-col-supported", nullptr,
               "finishing-template");
  ipp_attribute_t* database = nullptr;
  // The first template creates the attribute; each later one is set at the index equal to the
  // current count, which appends it. With "none" and two others, the second goes to index 1 and
  // the third to index 2. The attribute's address is passed because CUPS may move it as it grows.
  for (const char* name : templates) {
    ipp_t* col = ippNew();
    ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "finishing-template", nullptr, name);
    if (database == nullptr)
      database = ippAddCollection(attrs, IPP_TAG_PRINTER, "finishings-col-database", col);
    else
      ippSetCollection(attrs, &database, ippGetCount(database), col);
    // Collections are counted by reference: the attribute keeps its own, and this gives up only
    // the local one.
    ippDelete(col);
  }
  ipp_t* none = ippNew();
  ippAddString(none, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "finishing-template", nullptr, "none");
  ippAddCollection(attrs, IPP_TAG_PRINTER, "finishings-col-default", none);
  ippDelete(none);
}

// PAPPL's own finishings: staple and punch when the family's table has any of them.
pappl_finishings_t papplFinishings(const PrinterModel& model) {
  pappl_finishings_t bits = PAPPL_FINISHINGS_NONE;
  for (const Finishing& finishing : model.finishings) {
    // Only the start of the keyword counts, so "staple" and "staple-top-left" set the same bit,
    // and repeats change nothing. A keyword shorter than the prefix simply does not match.
    if (finishing.keyword.compare(0, 6, "staple") == 0) bits |= PAPPL_FINISHINGS_STAPLE;
    if (finishing.keyword.compare(0, 5, "punch") == 0) bits |= PAPPL_FINISHINGS_PUNCH;
  }
  return bits;
}

void addCovers(ipp_t* attrs, const PrinterModel& model) {
  if (model.covers.empty()) return;
  std::vector<const char*> types;
  // Gathers the types of all covers into one list, in the order they first appear. The comparison
  // is by text, not by pointer, so a type that two covers share is listed once.
  for (const CoverMapping& cover : model.covers)
    for (const KeywordChoice& type : cover.types)
      if (std::none_of(types.begin(), types.end(),
                       [&type](const char* t) { return type.keyword == t; }))
        types.push_back(type.keyword.c_str());
  addKeywords(attrs, "cover-type-supported", types);
  for (const CoverMapping& cover : model.covers) {
    std::vector<const char*> members = {"cover-type"};
    // A cover offers its own media only where the model names a source option for it; otherwise
    // cover-type is its single member.
    if (!cover.sourceKey.empty()) members.push_back("media-col");
    addKeywords(attrs, cover.attribute + "-supported", members);
    // The default is always no cover, whatever types the model offers, so a job gets one only by
    // asking.
    ipp_t* col = ippNew();
    ippAddString(col, IPP_TAG_ZERO, IPP_TAG_KEYWORD, "cover-type", nullptr, "no-cover");
    ippAddCollection(attrs, IPP_TAG_PRINTER, (cover.attribute + "-default").c_str(), col);
    ippDelete(col);
  }
}

void addLayout(ipp_t* attrs) {
  ippAddIntegers(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "number-up-supported",
                 static_cast<int>(std::size(kNumberUpValues)), kNumberUpValues);
  ippAddInteger(attrs, IPP_TAG_PRINTER, IPP_TAG_INTEGER, "number-up-default", 1);
  addKeywords(attrs, "page-border-supported",
              std::vector<const char*>(std::begin(kPageBorders), std::end(kPageBorders)));
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "page-border-default", nullptr, "none");
}

void addCollate(ipp_t* attrs, const PrinterModel& model) {
  if (model.collate.empty()) return;
  std::vector<const char*> values;
  std::string byDefault = "uncollated";
  for (const KeywordChoice& value : model.collate) values.push_back(value.keyword.c_str());
  addKeywords(attrs, "sheet-collate-supported", values);
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "sheet-collate-default", nullptr,
               byDefault.c_str());
}

// The lists in data keep pointers into the model's strings, so the model must outlive data and its
// strings must not change meanwhile. Entries past PAPPL's limits are left out, in the model's
// order. The default media is copied instead, into arrays of its own.
void fillMedia(const PrinterModel& model, pappl_pr_driver_data_t* data) {
  data->num_media = 0;
  for (const MediaSize& size : model.media) {
    if (data->num_media == PAPPL_MAX_MEDIA) break;
    data->media[data->num_media++] = size.pwg.c_str();
  }
  data->left_right = model.marginLeftRight;
  data->bottom_top = model.marginBottomTop;
  data->num_source = 0;
  for (const KeywordChoice& source : model.sources) {
    if (data->num_source == PAPPL_MAX_SOURCE) break;
    data->source[data->num_source++] = source.keyword.c_str();
  }
  data->num_type = 0;
  for (const KeywordChoice& type : model.types) {
    if (data->num_type == PAPPL_MAX_TYPE) break;
    data->type[data->num_type++] = type.keyword.c_str();
  }
  pappl_media_col_t media{};
  for (const MediaSize& size : model.media) {
    // Only the size whose PWG name equals the default is copied. The structure starts zeroed, so
    // without a match the name stays empty and both dimensions stay 0.
    if (size.pwg != model.mediaDefault) continue;
    copyText(media.size_name, sizeof(media.size_name), size.pwg);
    media.size_width = size.width;
    media.size_length = size.length;
  }
  media.left_margin = media.right_margin = model.marginLeftRight;
  media.bottom_margin = media.top_margin = model.marginBottomTop;
  copyText(media.source, sizeof(media.source),
           model.sourceDefault.empty() ? "auto" : model.sourceDefault);
  copyText(media.type, sizeof(media.type), model.typeDefault.empty() ? "auto" : model.typeDefault);
  data->media_default = media;
  // Every source is reported as loaded with the default size and type; only the source name
  // differs. This runs after the sources have been counted, and copies media once it is complete.
  for (int i = 0; i < data->num_source; ++i) {
    data->media_ready[i] = media;
    copyText(data->media_ready[i].source, sizeof(media.source), data->source[i]);
  }
}

}  // namespace

// Fills data from the model and returns the attributes that data has no field for. The caller
// takes over the returned ipp_t, which is not deleted here. Both must be given a model that stays
// in place, as data and the vendor names point into it.
ipp_t* fillDriverData(const PrinterModel& model, pappl_pr_driver_data_t* data) {
  data->format = kDriverFormat;
  copyText(data->make_and_model, sizeof(data->make_and_model), model.nickname);
  // An unknown speed, 0 or less in the model, is published as 1 page per minute.
  data->ppm = model.pagesPerMinute > 0 ? model.pagesPerMinute : 1;
  data->kind = PAPPL_KIND_DOCUMENT | PAPPL_KIND_ENVELOPE | PAPPL_KIND_LABEL;
  data->color_supported =
      model.color ? PAPPL_COLOR_MODE_AUTO | PAPPL_COLOR_MODE_COLOR | PAPPL_COLOR_MODE_MONOCHROME
                  : PAPPL_COLOR_MODE_MONOCHROME;
  data->color_default = PAPPL_COLOR_MODE_MONOCHROME;
  data->content_default = PAPPL_CONTENT_AUTO;
  data->quality_default = IPP_QUALITY_NORMAL;
  data->scaling_default = PAPPL_SCALING_AUTO;
  data->orient_default = IPP_ORIENT_PORTRAIT;
  data->has_supplies = true;  // the toner, as printer_status.h reports it
  // Identify-Printer shows its message in the log: the family has no panel PAPPL can reach.
  data->identify_supported = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
  data->identify_default = PAPPL_IDENTIFY_ACTIONS_DISPLAY;
  data->raster_types = PAPPL_PWG_RASTER_TYPE_BLACK_1 | PAPPL_PWG_RASTER_TYPE_SGRAY_8;
  // The two grey and black types are offered on every model; colour raster is added only for a
  // colour one.
  if (model.color) data->raster_types |= PAPPL_PWG_RASTER_TYPE_SRGB_8;
  data->finishings = papplFinishings(model);

  // One-sided printing is always offered, and the model's sides only add to it. If either
  // two-sided keyword is present, the mask differs from its starting value, and that is what sets
  // duplex below.
  data->sides_supported = PAPPL_SIDES_ONE_SIDED;
  for (const KeywordChoice& side : model.sides) {
    if (side.keyword == "two-sided-long-edge")
      data->sides_supported |= PAPPL_SIDES_TWO_SIDED_LONG_EDGE;
    if (side.keyword == "two-sided-short-edge")
      data->sides_supported |= PAPPL_SIDES_TWO_SIDED_SHORT_EDGE;
  }
  data->duplex =
      data->sides_supported != PAPPL_SIDES_ONE_SIDED ? PAPPL_DUPLEX_NORMAL : PAPPL_DUPLEX_NONE;
  // A missing or unfamiliar default falls to one-sided, which is always among the supported sides.
  data->sides_default =
      model.sidesDefault == "two-sided-long-edge"    ? PAPPL_SIDES_TWO_SIDED_LONG_EDGE
      : model.sidesDefault == "two-sided-short-edge" ? PAPPL_SIDES_TWO_SIDED_SHORT_EDGE
                                                     : PAPPL_SIDES_ONE_SIDED;

  data->num_resolution = 0;
  for (const Resolution& resolution : model.resolutions) {
    if (data->num_resolution == PAPPL_MAX_RESOLUTION) break;
    data->x_resolution[data->num_resolution] = resolution.x;
    data->y_resolution[data->num_resolution] = resolution.y;
    // The default is recognised by the PPD choice, not by its numbers, so two entries with equal
    // resolutions stay distinct.
    if (resolution.choice == model.resolutionDefault) {
      data->x_default = resolution.x;
      data->y_default = resolution.y;
    }
    ++data->num_resolution;
  }
  // Steps in when no listed resolution was the default, or when it lay past the limit and was not
  // reached, and takes the first. The test for 0 relies on the caller handing in data with
  // x_default at 0.
  if (data->x_default == 0 && data->num_resolution > 0) {
    data->x_default = data->x_resolution[0];
    data->y_default = data->y_resolution[0];
  }

  fillMedia(model, data);
  data->num_bin = 0;
  for (const OutputBinValue& bin : model.bins) {
    if (data->num_bin == PAPPL_MAX_BIN) break;
    // The default is an index, so it is taken before num_bin is raised: if the third bin matches,
    // bin_default is 2. Without a match, the value already in data stays.
    if (bin.keyword == model.binDefault) data->bin_default = data->num_bin;
    data->bin[data->num_bin++] = bin.keyword.c_str();
  }

  ipp_t* attrs = ippNew();
  data->num_vendor = 0;
  // Stores the pointer and not a copy, so each name must last as long as data; the names passed
  // are literals, constants or strings of the model. Once the list is full, further names are
  // dropped, though their attributes are still published.
  auto vendorName = [data](const char* name) {
    if (data->num_vendor < PAPPL_MAX_VENDOR) data->vendor[data->num_vendor++] = name;
  };
  addFinishings(attrs, model);
  vendorName("finishings-col");
  addCovers(attrs, model);
  for (const CoverMapping& cover : model.covers) vendorName(cover.attribute.c_str());
  addCollate(attrs, model);
  // The same test as in addCollate, so the name is registered only when its attributes have been
  // added.
  if (!model.collate.empty()) vendorName("sheet-collate");
  addLayout(attrs);
  vendorName(kNumberUp);
  vendorName(kPageBorder);
  for (const VendorOption& vendor : model.vendor) {
    addVendor(attrs, vendor);
    vendorName(vendor.attribute.c_str());
  }
  addJobConstraints(attrs, model);
  // The filters render as the PPD's set-up asks; no rendering intent is chosen for them.
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-supported", nullptr,
               "auto");
  ippAddString(attrs, IPP_TAG_PRINTER, IPP_TAG_KEYWORD, "print-rendering-intent-default", nullptr,
               "auto");
  ippAddBoolean(attrs, IPP_TAG_PRINTER, "preferred-attributes-supported", 0);
  return attrs;
}

}  // namespace wqapp
