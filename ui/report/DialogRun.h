#pragma once

#include "ReportSystem.h"

// The run as the user meets it: the set-up dialog (when the system allows it), generation with
// the status window and its Cancel, then the output to the printer, the preview window or a
// file. The windows belong to the report system's window, when it has one.
class TDialogRun : public ReportRun
{
public:
    void run(TRvSystem &system) override;
};
