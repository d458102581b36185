#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

// What kind of failure it is, for code that must tell them apart (a cancelled output is not
// shown; a report with nothing on it is said in an information box); the user reads the text.
enum class FailureKind
{
    Other,            // a failure told by its text alone
    CannotWrite,      // an output file or folder could not be written
    CannotRead,       // an input file (font, names file, program) could not be read
    Cancelled,        // the user stopped the work; nothing to show
    NothingToPrint,   // no font is left for a report
    CannotPrint,      // the printer or the print server refused the job
};

// A failure as the user is told it: its kind and its text, a value that the libraries return
// (see Result). A handler of the window may also throw one: the application shows its text
// in the error box.
class Failure
{
public:
    explicit Failure(const QString &message, FailureKind kind = FailureKind::Other)
        : m_kind(kind), m_message(message) {}

    FailureKind kind() const { return m_kind; }
    QString message() const { return m_message; }
    bool cancelled() const { return m_kind == FailureKind::Cancelled; }

private:
    FailureKind m_kind;
    QString m_message;
};

// The value a library function made, or the failure that kept it from making it.
template<typename T>
class [[nodiscard]] Result
{
public:
    Result(T value) : m_state(std::move(value)) {}
    Result(Failure failure) : m_state(std::move(failure)) {}

    explicit operator bool() const { return m_state.index() == 0; }
    bool cancelled() const { return !*this && failure().cancelled(); }

    const T &value() const & { return std::get<0>(m_state); }
    T &value() & { return std::get<0>(m_state); }
    T &&value() && { return std::get<0>(std::move(m_state)); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }
    const T *operator->() const { return &value(); }
    T *operator->() { return &value(); }

    T valueOr(T fallback) const { return *this ? value() : std::move(fallback); }
    const Failure &failure() const { return std::get<1>(m_state); }

private:
    std::variant<T, Failure> m_state;
};

// Done, or the failure that stopped it.
template<>
class [[nodiscard]] Result<void>
{
public:
    Result() = default;
    Result(Failure failure) : m_failure(std::move(failure)) {}

    explicit operator bool() const { return !m_failure; }
    bool cancelled() const { return m_failure && m_failure->cancelled(); }
    const Failure &failure() const { return *m_failure; }

private:
    std::optional<Failure> m_failure;
};
using Outcome = Result<void>;

// Where a handler of the window ends a library's work: a failure (not a cancel) is thrown on
// to the application, which shows it in the error box.
inline void passOn(const Outcome &outcome)
{
    if (!outcome && !outcome.cancelled())
        throw outcome.failure();
}

// The text an error box shows for a failure's message: a full stop is added when the last
// character's code lies above that of "." (after a letter, digit or "?", not after ".", "!"
// or ")"). Every error box of the program shows its message through this.
inline QString errorBoxText(const QString &message)
{
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + u'.';
    return message;
}
