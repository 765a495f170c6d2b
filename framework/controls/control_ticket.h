// Job-ticket writes from a control: what a control now shows, stored in the queue's model
// dictionary and marked in the dialog's PPD through the job ticket.
#pragma once

#include "controls/control_table.h"
#include "ppd/session_context.h"

// A user's action: stores the choice the control now shows and marks it in the PPD.
void UpdateTicketWithPDEControl(PDEControlData* record, PDESessionRecord* session);
// A constraint correction: stores the control's choice (marks it for every kind but pop-ups).
void PDECustomSetJobTicketWithArgument(PDEControlData* record, PDESessionRecord* session);
// The same for a caller that holds the session's PPD and model dictionary already (the
// constraint run): `ppd` as GetPPDReference gives it, and `model` as PDECoreGetModelDictionary
// does, or null to have it looked up.
void PDECustomSetJobTicketInContext(PDEControlData* record, PDESessionRecord* session,
                                    ppd_file_t* ppd, CFMutableDictionaryRef model);
