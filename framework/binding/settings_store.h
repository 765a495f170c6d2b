// The per-queue settings store: the user's choices kept in the print settings under
// "WQSeries" -> queue identifier -> PPD main keyword -> value, copied to the top level when the
// user prints.
#pragma once

#include "binding/layout_table.h"
#include "platform/printing.h"

// The queue identifier of the session's current printer (lent), or null.
CFStringRef ticketGetPrintQueueName(PMPrintSession session);
// The current queue's model dictionary, made on demand (owned by the print settings), or null.
CFMutableDictionaryRef ticketGetModelDictionary(PMPrintSettings settings, PMPrintSession session);
void ticketCFDictionaryMapToTicket(PMPrintSettings settings, CFDictionaryRef dictionary);
void ticketCopyToRoot(PMPrintSettings settings, PMPrintSession session);
void ticketGetPrintSettings(LayoutTableRow* table, PMPrintSettings settings,
                            PMPrintSession session);
void ticketWritePrintSettings(LayoutTableRow* table, PMPrintSettings settings,
                              PMPrintSession session);
