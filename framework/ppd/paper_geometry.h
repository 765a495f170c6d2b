// Paper and document geometry: which PPD "PageSize" choice fits the document about to print.
#pragma once

#include "ppd/session_context.h"

inline constexpr OSStatus kQVNoPaperNameErr = -30892;
#define kQVCustomPapersFileName "com.apple.print.custompapers.plist"

Boolean IsDocumentUseFitToPage(PDESessionRecord* session);
Boolean IsCustomPaperSizeWithinRange(PDESessionRecord* session, const PMRect* rect,
                                     SInt32 orientation);
// The destination paper's name in *name, which the caller releases; nothing below 10.4.
OSStatus GetDestinationPaperName(PDESessionRecord* session, CFStringRef* name);
OSStatus GetCustomPaperNameFromPlist(CFStringRef paperName, CFStringRef* name, UInt8* owned);
OSStatus GetDocumentPaperName(PDESessionRecord* session, CFStringRef* name, UInt8* owned);
OSStatus GetDocumentPaperRect(PDESessionRecord* session, PMRect* rect);
OSStatus GetDocumentOrientation(PDESessionRecord* session, SInt32* orientation);
Boolean PPDPaperSizeFindAdjustedPMRect(const PPDUIOption* pageSize, const PMRect* rect,
                                       SInt32 orientation, CFStringRef* keyword);
