#pragma once

// Helpers for tests against the private CUPS server (CUPS_SERVER set by the test's fixture).
#include "AdminTools.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cups/cups.h>

inline QString socketPath()
{
    return QString::fromLocal8Bit(qgetenv("CUPS_SERVER"));
}

inline bool admin(const QString &program, const QStringList &args)
{
    return runAdminTool(program, socketPath(), args);
}

struct QueuedJob
{
    int id = 0;
    QString name;
    int copies = 0;
};

// The jobs not yet completed on a queue, as the server reports them.
inline QList<QueuedJob> queuedJobs(const QString &printer)
{
    QList<QueuedJob> jobs;
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER,
                                1, 5000, nullptr);
    if (!http)
        return jobs;
    static const char *const wanted[] = {"job-id", "job-name", "copies"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOBS);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "not-completed");
    // The job's name is private to its owner.
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    // The count must match the entries in wanted.
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 3, nullptr, wanted);
    // Frees the request, so only the response is deleted below. A null response skips the loop and
    // gives an empty list.
    ipp_t *response = cupsDoRequest(http, request, "/");
    QueuedJob job;
    for (ipp_attribute_t *a = response ? ippFirstAttribute(response) : nullptr; a; a = ippNextAttribute(response)) {
        if (!ippGetName(a)) {   // group separator: one job ends
            if (job.id)
                jobs.append(job);
            job = {};
            continue;
        }
        const QByteArray name = ippGetName(a);
        if (name == "job-id")
            job.id = ippGetInteger(a, 0);
        else if (name == "job-name")
            job.name = QString::fromUtf8(ippGetString(a, 0, nullptr));
        else if (name == "copies")
            job.copies = ippGetInteger(a, 0);
    }
    // No separator follows the last group, so its job is added here. Job ids start at 1; 0 marks a
    // group without a job, such as the operation attributes opening the response.
    if (job.id)
        jobs.append(job);
    ippDelete(response);
    httpClose(http);
    return jobs;
}
