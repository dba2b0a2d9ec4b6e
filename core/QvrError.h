#pragma once
// Error types of the program. A procedure that meets a failure it knows throws one of these
// with the error number its caller maps to a catalogue message; command handlers catch them at
// their boundary, so no exception ever crosses the event loop.

#include <QString>
#include <stdexcept>

namespace ErrNo {
constexpr int Overflow = 6;           // a value does not fit its encoding
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int DeviceIO = 57;
constexpr int DeviceUnavailable = 68;  // the path lies on no drive, or the drive cannot be asked
constexpr int InvalidPropertyValue = 380;
constexpr int WrongArguments = 450;
constexpr int PrinterError = 482;
constexpr int PrinterPropertyUnsupported = 483;
constexpr int PrinterInfoUnavailable = 484; // also: no printer installed
constexpr int InternalCancel = 32755; // unwinds silently to the command that started the work
}

class QvrError : public std::runtime_error {
public:
    QvrError(int number, const QString &description)
        : std::runtime_error(description.toStdString()), m_number(number) {}
    // A file the file system refused (full, read-only, no permission): `systemError` is the
    // system's error number for it, `file` the file the program was writing.
    QvrError(int number, const QString &description, const QString &file, int systemError)
        : std::runtime_error(description.toStdString()), m_number(number), m_file(file), m_systemError(systemError) {}
    int number() const { return m_number; }
    QString description() const { return QString::fromUtf8(what()); }
    // 0 when the file system is not the cause.
    int systemError() const { return m_systemError; }
    QString file() const { return m_file; }

private:
    int m_number;
    QString m_file;
    int m_systemError = 0;
};

// The internal cancel: the command that started the work ends it without a message (the text,
// if any, is shown only in debug mode by whoever catches it).
class InternalCancel : public QvrError {
public:
    explicit InternalCancel(const QString &text = {}) : QvrError(ErrNo::InternalCancel, text) {}
};
