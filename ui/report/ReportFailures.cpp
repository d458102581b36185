/*
 * Keeps the one program-wide reporter in a function-local static, built on first use, so either
 * function may be called first.
 */
#include "ReportFailures.h"

#include "MessageBoxes.h"

namespace {

FailureReporter &installed()
{
    static FailureReporter reporter;
    return reporter;
}

} // namespace

void setFailureReporter(FailureReporter reporter)
{
    installed() = std::move(reporter);
}

void reportFailure(const QString &message)
{
    if (installed())
        installed()(message);
    else
        showErrorBox(message);
}
