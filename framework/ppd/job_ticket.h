// Job ticket: single choices into and out of the queue's model dictionary, mirrored into the
// dialog's PPD as marks.
#pragma once

#include "controls/control_table.h"
#include "ppd/session_context.h"

// A user's action: stores the choice the control now shows and marks it in the PPD.
void UpdateTicketWithPDEControl(PDEControlData* record, PDESessionRecord* session);
void UpdateTicketWithPPDOption(PDESessionRecord* session, PPDUIOption* option, SInt32 index);
// A constraint correction: stores the control's choice (marks it for every kind but pop-ups).
void PDECustomSetJobTicketWithArgument(PDEControlData* record, PDESessionRecord* session);
// 0 with the stored choice (lent) in *value; -1 when there is none (then *value is untouched).
OSStatus PDECustomGetJobTicketPPDDict(PDESessionRecord* session, CFStringRef keyword,
                                      CFStringRef* value);

// Also offered.
OSStatus PDECustomSetJobTicketPPDDict(PDESessionRecord* session, CFStringRef keyword,
                                      CFStringRef choice);
OSStatus PDECustomGetJobTicketPPDDictRoot(PDESessionRecord* session, CFStringRef key,
                                          CFStringRef* value);
OSStatus PDECustomGetJobTicketSInt32DictPMPrintSettingsRef(PDESessionRecord* session,
                                                           const char* key, SInt32* value);
OSStatus PDECustomGetJobTicketSInt32DictPMPageFormatRef(PDESessionRecord* session, const char* key,
                                                        SInt32* value);
