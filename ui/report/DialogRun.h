#pragma once

#include "ReportSystem.h"

#include <memory>

class DialogRunStages;

// The run as the user meets it: the set-up dialog (when the system allows it), generation on a
// producer thread with the status window and its Cancel, then the output to the printer, the
// preview window or a file (written on a worker thread). Each stage is shown and goes on from
// the event loop when it ends: the set-up dialog and the preview are modal, and nothing of the
// run waits beneath them. The windows belong to the report system's window, when it has one. A
// failure is shown in the error box once the run is over.
class TDialogRun : public ReportRun
{
public:
    TDialogRun();
    ~TDialogRun() override;
    void run(TRvSystem &system, std::function<void(const Outcome &)> ended) override;
    void stop() override;

private:
    std::unique_ptr<DialogRunStages> m_stages;
};
