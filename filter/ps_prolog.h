// PostScript prolog pieces for rectangle drawing and for a classification or page label.
#pragma once

#include <cstdint>
#include <cstdio>

// Printer Job Language strings for printers that need them around a PostScript job.
extern const char PJL_ENTER_POSTSCRIPT[];
extern const char PJL_JOB_NAME[];
extern const char PJL_JOB[];
extern const char UEL_PJL_EOJ[];
extern const char UEL_PJL_JOB[];
extern const char UEL_PJL[];
extern const char UEL[];

// The ESPrc, ESPrf and ESPrs procedures (clip, fill, stroke a rectangle).
void WriteCommon();
void WriteCommon(FILE* out);

// The ESPwl procedure that writes the page label at the bottom and top of the page, from the
// "CLASSIFICATION" environment variable and the label (either may be absent).
void WriteLabelProlog(const char* label, float bottom, float top, float width);
void WriteLabelProlog(FILE* out, const char* label, float bottom, float top, float width);

// The call of ESPwl for a page written in orientation orient.
void WriteLabels(int32_t orient);
void WriteLabels(FILE* out, int32_t orient);
