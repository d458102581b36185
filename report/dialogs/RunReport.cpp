#include "ReportSystem.h"

// Set-up dialog, generation with the status window, and output: not built yet.
void TRvSystem::RunReport()
{
}
