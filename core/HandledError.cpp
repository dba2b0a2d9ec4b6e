/*
 * Turns an exception into a number and a text by rethrowing it and letting the first matching
 * catch clause choose both.
 */
#include "core/HandledError.h"

#include "core/QvrError.h"
#include "core/mdlFile.h"
#include "platform/Database.h"

ErrorInfo errorInfo(std::exception_ptr error)
{
    // Rethrowing a null pointer is undefined, and std::current_exception() gives null outside a
    // catch block.
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const QvrError &e) {
        return {e.number(), e.description()};
    } catch (const DbError &e) {
        // SQLite's own text of a held or refused file is English and names no file.
        if (e.heldByAnother())
            return {e.number(), gfnsHeldFileCause() + QStringLiteral(": ") + e.file()};
        // Tried only when no other program holds the file; a system error without a file name
        // falls through to the error's own description.
        if (e.systemError() != 0 && !e.file().isEmpty())
            return {e.number(), gfnFileSystemError(e.systemError()).description + QStringLiteral(": ") + e.file()};
        return {e.number(), e.description()};
    } catch (const std::exception &e) {
        return {kUnnumberedError, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {kUnnumberedError, QString()};
    }
}

QString gfnsHeldFileCause() { return QStringLiteral("他のアプリケーションが使用中です"); }

ErrorInfo handledError() { return errorInfo(std::current_exception()); }
