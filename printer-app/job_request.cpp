// Reading a job's attributes.
#include "job_request.h"

#include "driver_attributes.h"

namespace wqapp {

namespace {

// Reads the first value only. A missing attribute and one that holds no string both give an empty
// text, which the callers take as "not given".
std::string keywordOf(ipp_attribute_t* attr) {
  const char* value = attr != nullptr ? ippGetString(attr, 0, nullptr) : nullptr;
  return value != nullptr ? value : "";
}

// The sides are bits, so they are tested with a mask. Long edge wins if both two-sided bits are
// set, and no bit at all gives one-sided.
std::string sidesKeyword(pappl_sides_t sides) {
  if (sides & PAPPL_SIDES_TWO_SIDED_LONG_EDGE) return "two-sided-long-edge";
  if (sides & PAPPL_SIDES_TWO_SIDED_SHORT_EDGE) return "two-sided-short-edge";
  return "one-sided";
}

// "1-3,5" from page-ranges.
std::string pageRanges(ipp_attribute_t* attr) {
  std::string text;
  // A null attribute ends the loop at once and gives an empty text, which stands for all pages.
  for (int i = 0; attr != nullptr && i < ippGetCount(attr); ++i) {
    int upper = 0;
    const int lower = ippGetRange(attr, i, &upper);
    // Ranges that start below 1 or run backwards are left out: 0-4, 1-3 and 5-5 together give
    // "1-3,5".
    if (lower < 1 || upper < lower) continue;
    if (!text.empty()) text += ',';
    text += std::to_string(lower);
    if (upper != lower) text.append("-").append(std::to_string(upper));
  }
  return text;
}

// Type and source are recorded independently, so a cover may have one without the other. What is
// missing gets no map entry.
void readCover(ipp_attribute_t* attr, const std::string& name, JobRequest* request) {
  ipp_t* col = attr != nullptr ? ippGetCollection(attr, 0) : nullptr;
  if (col == nullptr) return;
  // Any string tag, as media-source below: libcups' option encoding sends cover-type as a name.
  if (std::string type = keywordOf(ippFindAttribute(col, "cover-type", IPP_TAG_ZERO));
      !type.empty())
    request->covers[name] = type;
  ipp_attribute_t* media = ippFindAttribute(col, "media-col", IPP_TAG_BEGIN_COLLECTION);
  ipp_t* mediaCol = media != nullptr ? ippGetCollection(media, 0) : nullptr;
  if (mediaCol != nullptr) {
    if (std::string source = keywordOf(ippFindAttribute(mediaCol, "media-source", IPP_TAG_ZERO));
        !source.empty())
      request->coverSources[name] = source;
  }
}

}  // namespace

std::map<std::string, std::string> installedValues(pappl_printer_t* printer,
                                                   const PrinterModel& model) {
  std::map<std::string, std::string> values;
  ipp_t* attrs = papplPrinterGetDriverAttributes(printer);
  for (const VendorOption& vendor : model.vendor) {
    if (!vendor.installable) continue;
    ipp_attribute_t* attr =
        ippFindAttribute(attrs, (vendor.attribute + "-default").c_str(), IPP_TAG_ZERO);
    // An option the printer has no default for gets no entry, rather than an empty value.
    if (attr == nullptr) continue;
    // keywordOf would give an empty text for a boolean, so booleans are spelled out here.
    values[vendor.attribute] = ippGetValueTag(attr) == IPP_TAG_BOOLEAN
                                   ? (ippGetBoolean(attr, 0) ? "true" : "false")
                                   : keywordOf(attr);
  }
  // PAPPL hands out a copy of the driver attributes, which the caller must free.
  ippDelete(attrs);
  return values;
}

JobSettings jobSettings(pappl_job_t* job, const PrinterModel& model) {
  JobSettings settings;
  // PAPPL fills these options from the job's attributes and the printer's defaults. They are freed
  // below, after the last value has been taken from them.
  pappl_pr_options_t* options = papplJobCreatePrintOptions(job, 0, model.color);
  JobRequest request;
  request.media = options->media.size_name;
  request.mediaSource = options->media.source;
  request.mediaType = options->media.type;
  // The job's own media-col type (PAPPL leaves out a media-col without a size, as a driverless
  // CUPS queue sends it), else media-type on its own, as lp -o media-type=... sends it.
  ipp_attribute_t* mediaCol = papplJobGetAttribute(job, "media-col");
  ipp_t* col = mediaCol != nullptr ? ippGetCollection(mediaCol, 0) : nullptr;
  // The order is the type inside media-col, then a lone media-type if the job has no media-col,
  // then the type PAPPL chose. Looking in a null collection finds nothing.
  if (std::string type = keywordOf(ippFindAttribute(col, "media-type", IPP_TAG_ZERO));
      !type.empty())
    request.mediaType = type;
  else if (std::string alone = keywordOf(papplJobGetAttribute(job, "media-type"));
           !alone.empty() && mediaCol == nullptr)
    request.mediaType = alone;
  // An "auto" source is kept only where it is the model's own default; elsewhere it is cleared, so
  // that no source is asked for.
  if (request.mediaSource == "auto" && model.sourceDefault != "auto") request.mediaSource.clear();
  request.sides = sidesKeyword(options->sides);
  request.outputBin = options->output_bin;
  // PAPPL picks a resolution from print-quality when the job names none; the PPD's default
  // stands for normal quality.
  if (papplJobGetAttribute(job, "printer-resolution") != nullptr) {
    request.resolutionX = options->printer_resolution[0];
  } else if (!model.resolutions.empty()) {
    // This relies on the model's resolutions running from lowest to highest. Normal quality sets
    // nothing.
    if (options->print_quality == IPP_QUALITY_HIGH)
      request.resolutionX = model.resolutions.back().x;
    if (options->print_quality == IPP_QUALITY_DRAFT)
      request.resolutionX = model.resolutions.front().x;
  }
  // A count of zero or less becomes one copy.
  settings.copies = options->copies > 0 ? options->copies : 1;
  for (int i = 0; i < options->num_vendor; ++i) {
    const std::string name = options->vendor[i].name;
    const std::string value = options->vendor[i].value;
    // Number-up and page border go to the filters as layout options, the others into the request
    // for the PPD marks. A name the model does not know is dropped.
    if (name == kNumberUp)
      settings.layout.numberUp = atoi(value.c_str());
    else if (name == kPageBorder)
      settings.layout.pageBorder = value;
    else if (name == "sheet-collate")
      request.sheetCollate = value;
    else if (findVendor(model, name) != nullptr)
      request.vendor[name] = value;
  }
  papplJobDeletePrintOptions(options);

  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "finishings"); attr != nullptr)
    for (int i = 0; i < ippGetCount(attr); ++i)
      request.finishings.push_back(ippGetInteger(attr, i));
  // The collections' defaults (the Defaults page's finishings and covers) for a job that names
  // none of them.
  ipp_t* printerAttrs = papplPrinterGetDriverAttributes(papplJobGetPrinter(job));
  // The result may point into printerAttrs, so that copy must live until the covers have been
  // read. The job's own attribute wins over the default.
  auto jobOrDefault = [job, printerAttrs](const std::string& name) {
    ipp_attribute_t* attr = papplJobGetAttribute(job, name.c_str());
    return attr != nullptr ? attr
                           : ippFindAttribute(printerAttrs, (name + "-default").c_str(),
                                              IPP_TAG_BEGIN_COLLECTION);
  };
  ipp_attribute_t* templates = papplJobGetAttribute(job, "finishings-col");
  // Any finishings value keeps the default templates out, even a lone 3 (none). Otherwise a job
  // that asks for no finishing would get the printer's.
  if (templates == nullptr && request.finishings.empty())
    templates = jobOrDefault("finishings-col");
  for (int i = 0; templates != nullptr && i < ippGetCount(templates); ++i) {
    ipp_t* col = ippGetCollection(templates, i);
    const std::string name = keywordOf(ippFindAttribute(col, "finishing-template", IPP_TAG_ZERO));
    // A collection without a template name is passed over.
    if (!name.empty()) request.finishingTemplates.push_back(name);
  }
  // Each cover falls back to its default on its own: a job that names one still gets the printer's
  // default for another.
  for (const CoverMapping& cover : model.covers)
    readCover(jobOrDefault(cover.attribute), cover.attribute, &request);
  ippDelete(printerAttrs);

  settings.layout.pageRanges = pageRanges(papplJobGetAttribute(job, "page-ranges"));
  if (ipp_attribute_t* attr = papplJobGetAttribute(job, "orientation-requested"); attr != nullptr)
    settings.layout.orientation = ippGetInteger(attr, 0);
  settings.layout.printScaling = keywordOf(papplJobGetAttribute(job, "print-scaling"));

  // The request must be complete by now, since the marks are worked out from all of it at once.
  JobMarks marks = marksForJob(model, request);
  settings.marks = std::move(marks.marks);
  // An error does not stop the job here; prepareChain refuses it when this text is not empty.
  settings.error = marks.error.empty()
                       ? ""
                       : "The job asks for what the printer cannot do: " + marks.error + ".";
  // These describe the printer, not the job, and stay apart from the job's marks: the constraint
  // check takes both, the filters' option text only the job's.
  settings.installed = installedMarks(model, installedValues(papplJobGetPrinter(job), model));
  return settings;
}

}  // namespace wqapp
