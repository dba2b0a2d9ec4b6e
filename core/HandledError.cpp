#include "core/HandledError.h"

#include "core/QvrError.h"
#include "platform/Database.h"

ErrorInfo errorInfo(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const QvrError &e) {
        return {e.number(), e.description()};
    } catch (const DbError &e) {
        return {e.number(), e.description()};
    } catch (const std::exception &e) {
        return {kUnnumberedError, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return {kUnnumberedError, QString()};
    }
}

ErrorInfo handledError() { return errorInfo(std::current_exception()); }
