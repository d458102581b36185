#include "Cli.h"

namespace {

// The message is followed by "; usage: ..." on the same line, where a full stop would break the
// sentence.
QString withoutFullStop(QString message)
{
    if (message.endsWith(QLatin1Char('.')))
        message.chop(1);
    return message;
}

} // namespace

int cliFailure(CliStreams io, const QString &message)
{
    io.err << "typeshelf-cli: " << message << '\n';
    io.err.flush();
    return 1;
}

VerbParser::VerbParser(const QString &verb, const QString &syntax, const QString &description)
    : m_verb(verb), m_syntax(syntax), m_parser(std::make_unique<QCommandLineParser>())
{
    m_parser->setApplicationDescription(description);
    // Qt's own help option would add --help-all for Qt's options, which the verbs do not take.
    m_parser->addOption(QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                                           QCoreApplication::translate("typeshelf-cli", "Shows this help.")));
}

void VerbParser::addOption(const QCommandLineOption &option)
{
    m_parser->addOption(option);
}

void VerbParser::addOptions(const QList<QCommandLineOption> &options)
{
    m_parser->addOptions(options);
}

void VerbParser::addPositional(const QString &name, const QString &description, const QString &syntax)
{
    m_parser->addPositionalArgument(name, description, syntax);
    // Without this mark parse refuses every positional argument.
    m_takesArguments = true;
}

QString VerbParser::usageLine() const
{
    // Both values go into one arg call, so a percent sign in the verb or syntax is not taken for a
    // placeholder. The blank comes with the syntax, so a verb without one leaves none at the end.
    return QStringLiteral("typeshelf-cli %1%2").arg(m_verb, m_syntax.isEmpty() ? QString() : QLatin1Char(' ') + m_syntax);
}

QString VerbParser::help() const
{
    // Qt's first line names the program's path; the verb's own usage line stands there instead.
    QString text = m_parser->helpText();
    const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
    return QCoreApplication::translate("typeshelf-cli", "Usage: ") + usageLine() + (firstLineEnd < 0 ? QString() : text.mid(firstLineEnd));
}

int VerbParser::usageError(CliStreams io, const QString &message) const
{
    io.err << "typeshelf-cli: " << withoutFullStop(message) << "; usage: " << usageLine() << '\n';
    io.err.flush();
    return 2;
}

std::optional<int> VerbParser::parse(const QStringList &args, CliStreams io)
{
    // The parser takes the first argument for the program's name.
    if (!m_parser->parse(QStringList{QStringLiteral("typeshelf-cli")} + args))
        return usageError(io, m_parser->errorText());
    if (m_parser->isSet(QStringLiteral("help"))) {
        io.out << help();
        io.out.flush();
        return 0;
    }
    if (!m_takesArguments && !m_parser->positionalArguments().isEmpty())
        return usageError(io, QCoreApplication::translate("typeshelf-cli", "Unexpected '%1'").arg(m_parser->positionalArguments().first()));
    return std::nullopt;
}
