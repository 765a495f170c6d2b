// Job ticket: single choices into and out of the queue's model dictionary, mirrored into the
// dialog's PPD as marks.
#pragma once

#include "ppd/session_context.h"

// Stores choice `index` of `option` under its keyword and marks it in the PPD.
void UpdateTicketWithPPDOption(PDESessionRecord* session, PPDUIOption* option, SInt32 index);
// 0 with the stored choice (lent) in *value; -1 when there is none (then *value is untouched).
OSStatus PDECustomGetJobTicketPPDDict(PDESessionRecord* session, CFStringRef keyword,
                                      CFStringRef* value);
