#pragma once
// A read run on a second connection to the same file, on a thread of its own, while this thread
// goes on with a read of its own. It goes there only while the second connection is sure to
// read the state this one reads (`Database::sharesReadState`); otherwise, or when it fails there
// (the file held by a writer waiting for our lock, say), `take()` runs it on this connection, so
// its result and its errors are those of a plain read.

#include "platform/Database.h"

#include <functional>
#include <future>
#include <system_error>

template <typename Result>
class SideRead {
public:
    // read must not touch anything the calling thread uses meanwhile.
    SideRead(Database &db, std::function<Result(Database &)> read) : m_db(db), m_read(std::move(read))
    {
        if (!m_db.sharesReadState())
            return;
        try {
            m_side = std::async(std::launch::async, [path = m_db.path(), read = m_read] {
                Database side(path, Database::Mode::ReadOnly);
                return read(side);
            });
        } catch (const std::system_error &) {
            // No thread to spare: take() reads here.
        }
    }

    // Waits for the side read; a destroyed SideRead waits for it as well.
    Result take()
    {
        if (m_side.valid()) {
            try {
                return m_side.get();
            } catch (const DbError &) {
                // Read again below, where an error is reported as a plain read reports it.
            }
        }
        return m_read(m_db);
    }

private:
    Database &m_db;
    std::function<Result(Database &)> m_read;
    std::future<Result> m_side;
};
