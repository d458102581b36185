#include "CupsClient.h"
#include "Messages.h"

#include "CupsConnection.h"
#include "Failure.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <cups/cups.h>
// The PPD interface is deprecated in CUPS 2.x but still the only way to a queue's resident
// fonts; it is present in libcups2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <sys/mman.h>
#include <unistd.h>

#include <climits>

#include <memory>

namespace {

// A server that let a request go unanswered is not asked again for this long.
constexpr qint64 kQuietMs = 15000;

using Response = CupsConnection::Response;

bool succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

ipp_t *namesRequest(ipp_op_t operation)
{
    ipp_t *request = ippNewRequest(operation);
    static const char *const wanted[] = {"printer-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    return request;
}

// The printer names of an answer, in its order.
QStringList printerNamesOf(ipp_t *response)
{
    QStringList names;
    for (ipp_attribute_t *attr = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); attr;
         attr = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME)) {
        if (const char *name = ippGetString(attr, 0, nullptr))
            names.append(QString::fromUtf8(name));
    }
    return names;
}

// The printer names, or nothing when the server did not answer (the fault is the
// connection's). A server without printers answers "not found".
std::optional<QStringList> askNames(CupsConnection &http)
{
    const Response response = http.ask(namesRequest(IPP_OP_CUPS_GET_PRINTERS));
    if (!response)
        return std::nullopt;
    const ipp_status_t status = ippGetStatusCode(response.get());
    if (!succeeded(status) && status != IPP_STATUS_ERROR_NOT_FOUND)
        return std::nullopt;
    return printerNamesOf(response.get());
}

QByteArray printerUri(const QString &printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.toUtf8().constData());
    return QByteArray(uri);
}

ipp_t *paperRequest(const QString &printer)
{
    static const char *const wanted[] = {"media-default", "media-supported"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    return request;
}

// A media keyword (PWG, legacy or PPD name) as a paper, short side first; nothing for a
// keyword of no known size.
std::optional<PaperSize> paperFor(const char *keyword)
{
    if (!keyword)
        return std::nullopt;
    pwg_media_t *media = pwgMediaForPWG(keyword);
    if (!media)
        media = pwgMediaForLegacy(keyword);
    if (!media)
        media = pwgMediaForPPD(keyword);
    if (!media || media->width <= 0 || media->length <= 0)
        return std::nullopt;
    PaperSize paper;
    paper.name = QString::fromUtf8(keyword);
    paper.displayName = media->ppd ? QString::fromUtf8(media->ppd) : paper.name;
    // PWG sizes are in hundredths of a millimetre.
    const double width = media->width / 2540.0, length = media->length / 2540.0;
    paper.inches = QSizeF(qMin(width, length), qMax(width, length));
    return paper;
}

// The queue's PPD, read from memory (the server's file is never copied to disk), handed to use
// and closed; nothing when the queue has none (a class, a raw queue, a driverless printer).
template<typename Use>
void withPpd(CupsConnection &http, const QString &printer, Use use)
{
    const std::optional<QByteArray> ppdText = http.get("/printers/" + printer.toUtf8() + ".ppd");
    if (!ppdText || ppdText->isEmpty())
        return;
    // libcups reads a PPD from a file descriptor only: one in memory.
    const int fd = memfd_create("typeshelf-ppd", MFD_CLOEXEC);
    if (fd < 0)
        return;
    if (write(fd, ppdText->constData(), size_t(ppdText->size())) != ppdText->size() || lseek(fd, 0, SEEK_SET) != 0) {
        close(fd);
        return;
    }
    // ppdOpenFd closes the descriptor, whether it reads a PPD or not.
    if (ppd_file_t *ppd = ppdOpenFd(fd)) {
        use(ppd);
        ppdClose(ppd);
    }
}

// The *Font entries of the queue's PPD; none when it has no PPD.
QStringList ppdFonts(CupsConnection &http, const QString &printer)
{
    QStringList fonts;
    withPpd(http, printer, [&fonts](ppd_file_t *ppd) {
        for (int i = 0; i < ppd->num_fonts; ++i)
            fonts.append(QString::fromUtf8(ppd->fonts[i]));
    });
    return fonts;
}

// The names the queue's PPD gives its paper sizes ("US Letter", "Architectural A"), in the
// user's language where the PPD has it, with each size in hundredths of a millimetre, to be
// matched with the server's media names (which for a PPD's own sizes are made up of the PPD's
// keyword and the size: "custom_148.52x209.9mm_148.52x209.9mm").
struct PpdPaper
{
    QString text;
    int width = 0, length = 0;
};
QList<PpdPaper> ppdPaperNames(CupsConnection &http, const QString &printer)
{
    QList<PpdPaper> papers;
    withPpd(http, printer, [&papers](ppd_file_t *ppd) {
        ppdLocalize(ppd);
        ppd_option_t *option = ppdFindOption(ppd, "PageSize");
        for (int i = 0; option && i < option->num_choices; ++i) {
            const ppd_choice_t &choice = option->choices[i];
            const ppd_size_t *size = ppdPageSize(ppd, choice.choice);
            if (!size || !choice.text[0])
                continue;
            // Points to hundredths of a millimetre.
            papers.append({QString::fromUtf8(choice.text), qRound(size->width * 2540.0 / 72.0),
                           qRound(size->length * 2540.0 / 72.0)});
        }
    });
    return papers;
}

// The names a person reads for a queue's papers: the PPD's own for its sizes (matched by size,
// to the tenth of a millimetre), not its keywords ("ARCHA", "148.52x209.9mm"); papers of a
// queue without a PPD keep the names libcups knows them by.
void namePapers(CupsConnection &http, const QString &printer, QList<PaperSize> &papers)
{
    if (papers.isEmpty())
        return;
    const QList<PpdPaper> named = ppdPaperNames(http, printer);
    for (PaperSize &paper : papers) {
        const int width = qRound(paper.inches.width() * 2540), length = qRound(paper.inches.height() * 2540);
        for (const PpdPaper &ppdPaper : named) {
            const int w = qMin(ppdPaper.width, ppdPaper.length), l = qMax(ppdPaper.width, ppdPaper.length);
            if (qAbs(w - width) <= 10 && qAbs(l - length) <= 10) {
                paper.displayName = ppdPaper.text;
                break;
            }
        }
    }
}

// A queue's state as a job's note: paused or rejecting, or nothing to say.
QString queueNote(CupsConnection &http, const QString &printer, const QByteArray &uri)
{
    static const char *const wanted[] = {"printer-state", "printer-is-accepting-jobs"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    const Response response = http.ask(request);
    if (!response || !succeeded(ippGetStatusCode(response.get())))
        return {};
    ipp_attribute_t *accepting = ippFindAttribute(response.get(), "printer-is-accepting-jobs", IPP_TAG_BOOLEAN);
    if (accepting && !ippGetBoolean(accepting, 0))
        return Messages::printerRejecting(printer);
    ipp_attribute_t *state = ippFindAttribute(response.get(), "printer-state", IPP_TAG_ENUM);
    if (state && ippGetInteger(state, 0) == IPP_PSTATE_STOPPED)
        return Messages::printerPaused(printer);
    return {};
}

} // namespace

CupsClient::CupsClient(QString server, int timeoutMs)
    : m_server(std::move(server)), m_timeoutMs(timeoutMs)
{
}

bool CupsClient::quiet() const
{
    return QDeadlineTimer::current().deadline() < m_quietUntilMs.load();
}

void CupsClient::noteSilence(const QString &fault)
{
    {
        const std::lock_guard lock(m_faultMutex);
        m_quietFault = fault;
    }
    m_quietUntilMs.store(QDeadlineTimer::current().deadline() + kQuietMs);
}

QString CupsClient::quietFault() const
{
    const std::lock_guard lock(m_faultMutex);
    return m_quietFault.isEmpty() ? QStringLiteral("does not answer") : m_quietFault;
}

Failure CupsClient::quietFailure() const
{
    return Failure(Messages::printServerFault(quietFault()));
}

QString CupsClient::serverName() const
{
    return m_server.isEmpty() ? QString::fromUtf8(cupsServer()) : m_server;
}

std::unique_ptr<CupsConnection> CupsClient::ask()
{
    return std::make_unique<CupsConnection>(m_timeoutMs, exchangeMs(), m_server);
}

Failure CupsClient::faultOf(const CupsConnection &http)
{
    // Both cost the whole bound on every question; a garbled or closed answer costs nothing.
    if (http.timedOut() || http.fault() == CupsConnection::Fault::TooLong)
        noteSilence(http.faultText());
    return Failure(Messages::printServerFault(http.faultText()));
}

Result<QStringList> CupsClient::printerNames()
{
    if (quiet())
        return quietFailure();
    const auto http = ask();
    std::optional<QStringList> names = askNames(*http);
    if (!names)
        return http->fault() == CupsConnection::Fault::None
            ? Failure(Messages::printServerFault(QStringLiteral("refuses to list its printers")))
            : faultOf(*http);
    return *names;
}

QString CupsClient::defaultPrinter()
{
    if (quiet())
        return {};
    const auto http = ask();
    const Response response = http->ask(namesRequest(IPP_OP_CUPS_GET_DEFAULT));
    if (!response)
        faultOf(*http);
    if (!response || !succeeded(ippGetStatusCode(response.get())))
        return {};
    return printerNamesOf(response.get()).value(0);
}

QList<PaperSize> CupsClient::papers(const QString &printer)
{
    QList<PaperSize> papers;
    if (printer.isEmpty() || quiet())
        return papers;
    const auto http = ask();
    const Response response = http->ask(paperRequest(printer));
    if (!response)
        faultOf(*http);
    if (!response || !succeeded(ippGetStatusCode(response.get())))
        return papers;
    ipp_attribute_t *supported = ippFindAttribute(response.get(), "media-supported", IPP_TAG_ZERO);
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        if (auto paper = paperFor(ippGetString(supported, i, nullptr)))
            papers.append(*paper);
    }
    namePapers(*http, printer, papers);
    return papers;
}

std::optional<PaperSize> CupsClient::defaultPaper(const QString &printer)
{
    if (printer.isEmpty() || quiet())
        return std::nullopt;
    const auto http = ask();
    const Response response = http->ask(paperRequest(printer));
    if (!response)
        faultOf(*http);
    if (!response || !succeeded(ippGetStatusCode(response.get())))
        return std::nullopt;
    // For a queue with a PPD the server derives media-default from its DefaultPageSize.
    ipp_attribute_t *media = ippFindAttribute(response.get(), "media-default", IPP_TAG_ZERO);
    const std::optional<PaperSize> paper = media ? paperFor(ippGetString(media, 0, nullptr)) : std::nullopt;
    if (!paper)
        return paper;
    QList<PaperSize> named{*paper};
    namePapers(*http, printer, named);
    return named.first();
}

Result<QStringList> CupsClient::residentFonts(const QString &printer)
{
    if (quiet())
        return quietFailure();
    const auto http = ask();
    // Asked first, because the PPD request cannot tell a queue without a PPD from one that
    // has gone.
    const std::optional<QStringList> names = askNames(*http);
    if (!names && http->fault() != CupsConnection::Fault::None)
        return faultOf(*http);
    if (!names || !names->contains(printer))
        return Failure(Messages::printerNotValid());
    QStringList fonts = ppdFonts(*http, printer);
    if (http->fault() != CupsConnection::Fault::None)
        return faultOf(*http);
    return fonts;
}

Result<QString> CupsClient::printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job)
{
    if (printer.isEmpty())
        return Failure(Messages::noPrinterInstalled(), FailureKind::CannotPrint);
    const auto fail = [&](const QString &reason) {
        return Failure(Messages::cannotPrintTo(printer, reason), FailureKind::CannotPrint);
    };
    const QString silent = QCoreApplication::translate("CupsClient", "the print server does not answer");
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (quiet())
        return fail(QStringLiteral("the print server ") + quietFault());
    const QByteArray uri = printerUri(printer);

    // Whether the queue will print the job now: asked first, so the note says how the queue
    // stood when the job went in.
    QString note;
    {
        const auto http = ask();
        note = queueNote(*http, printer, uri);
        if (http->timedOut() || http->fault() == CupsConnection::Fault::TooLong) {
            noteSilence(http->faultText());
            return fail(QStringLiteral("the print server ") + http->faultText());
        }
    }

    // Each wait is bounded by the timeout, and the whole exchange by the timeout and the time
    // the file takes at a slow network's pace: the upload of a long report may rightly take
    // longer than one timeout, but never without end.
    constexpr qint64 kSlowBytesPerSecond = 256 * 1024;
    const qint64 exchange = m_timeoutMs * 2 + file.size() * 1000 / kSlowBytesPerSecond;
    CupsConnection http(m_timeoutMs, int(qMin<qint64>(exchange, INT_MAX)), m_server);
    if (!http)
        return fail(QStringLiteral("the print server %1").arg(http.faultText()));

    const QByteArray resource = "/printers/" + printer.toUtf8();
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.title.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", qMax(1, job.copies));
    if (!job.paperName.isEmpty())
        ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, job.paperName.toUtf8().constData());
    const Response sent(request, ippDelete);

    // The server takes the request whole before it makes a job of it: a request cut short
    // (a failed read, a silent server, a closed connection) leaves no job behind.
    // The length libcups announces is the whole request's: the attributes, then the file.
    // A server that answers before it has the whole request (a refusal) ends the upload.
    const size_t length = ippLength(request) + size_t(file.size());
    http_status_t sending = cupsSendRequest(http.http(), request, resource.constData(), length);
    QString readError;
    char buffer[64 * 1024];
    while (sending == HTTP_STATUS_CONTINUE) {
        const qint64 read = file.read(buffer, sizeof buffer);
        if (read < 0)
            readError = file.errorString();
        if (read <= 0)
            break;
        sending = cupsWriteRequestData(http.http(), buffer, size_t(read));
    }
    if (!readError.isEmpty())
        return fail(readError);
    const Response response = http.answer(sending);
    if (http.timedOut()) {
        noteSilence();
        return fail(silent);
    }
    if (!response)
        return fail(QStringLiteral("the print server %1").arg(http.faultText()));
    const ipp_status_t status = ippGetStatusCode(response.get());
    if (succeeded(status))
        return note;
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        return Failure(Messages::printerGone(printer), FailureKind::CannotPrint);
    if (status == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS)
        return fail(QStringLiteral("the printer is rejecting jobs"));
    ipp_attribute_t *message = ippFindAttribute(response.get(), "status-message", IPP_TAG_TEXT);
    const QString text = message ? QString::fromUtf8(ippGetString(message, 0, nullptr)).trimmed() : QString();
    return fail(text.isEmpty() ? QString::fromUtf8(ippErrorString(status)) : text);
}

#pragma GCC diagnostic pop
