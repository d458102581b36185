#include "CupsPrinterSource.h"
#include "Messages.h"

#include "CupsClient.h"

CupsPrinterSource::CupsPrinterSource(CupsClient &client)
    : m_client(client)
{
}

Result<QStringList> CupsPrinterSource::printerNames()
{
    m_listed = true;
    Result<QStringList> names = m_client.printerNames();
    m_names = names.valueOr(QStringList());
    return names;
}

Outcome CupsPrinterSource::selectPrinter(int index)
{
    if (!m_listed)
        (void)printerNames();
    if (index < 0 || index >= m_names.size())
        return Failure(Messages::printerNotValid());
    const QString name = m_names.at(index);
    // The list was read at start-up; the printer may have gone since.
    const Result<QStringList> current = m_client.printerNames();
    if (!current)
        return current.failure();
    if (!current->contains(name))
        return Failure(Messages::printerNotValid());
    m_selected = name;
    return {};
}

Result<QStringList> CupsPrinterSource::printerFonts()
{
    if (m_selected.isEmpty())
        return QStringList();
    return m_client.residentFonts(m_selected);
}
