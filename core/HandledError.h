#pragma once
// The error being handled: inside a catch block, the number and description of the caught
// exception, as the error reporter and the error message of the catalogue show them.

#include <QString>
#include <exception>

struct ErrorInfo {
    int number = 0;
    QString description;
};

// Number given to exceptions of the language or a library that carry no number of ours.
constexpr int kUnnumberedError = 51;

ErrorInfo errorInfo(std::exception_ptr error);
// The cause told for a database file that another program held locked past the wait, where a
// refused write tells the system's text for its cause.
QString gfnsHeldFileCause();
// The exception currently being handled; empty (number 0) outside a catch block.
ErrorInfo handledError();
