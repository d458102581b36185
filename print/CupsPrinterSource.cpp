/*
 * Remembers the last list read and the selected name, and asks the server again before relying on
 * either.
 */
#include "CupsPrinterSource.h"
#include "Messages.h"

#include "CupsClient.h"
#include "Failure.h"

namespace {
const QString kNotValid = Messages::printerNotValid();
}

CupsPrinterSource::CupsPrinterSource(CupsClient &client)
    : m_client(client)
{
}

QStringList CupsPrinterSource::printerNames()
{
    m_listed = true;
    const std::optional<QStringList> names = m_client.printerNames();
    m_answered = names.has_value();
    m_names = names.value_or(QStringList());
    return m_names;
}

void CupsPrinterSource::selectPrinter(int index)
{
    // A list already read is kept, even an empty one, so positions keep their meaning.
    if (!m_listed)
        printerNames();
    if (index < 0 || index >= m_names.size())
        throw Failure(kNotValid);
    const QString name = m_names.at(index);
    // The list was read at start-up; the printer may have gone since.
    const std::optional<QStringList> current = m_client.printerNames();
    // The fresh list is only checked, not stored in m_names, because that could shift positions
    // the caller still holds. A failure leaves the earlier selection in place.
    if (!current || !current->contains(name))
        throw Failure(kNotValid);
    m_selected = name;
}

QStringList CupsPrinterSource::printerFonts()
{
    if (m_selected.isEmpty())
        return {};
    const std::optional<QStringList> fonts = m_client.residentFonts(m_selected);
    if (!fonts)
        throw Failure(kNotValid);
    return *fonts;
}
