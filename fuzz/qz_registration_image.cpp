// Drives the readers of the main unit's adapter data with arbitrary bytes: the registration
// image ("QZ-NET.DAT", the 0x82 answer) and the remote-broadcast table (the 0xD2 answer).
// Either is refused with its error or read into rows that name valid numbers.
//
// Input: one byte choosing the reader (bit 0: remote table), then the bytes it reads.

#include "core/QvrError.h"
#include "qztool/adapters/QzRegistrationFile.h"
#include "qztool/adapters/QzRemoteEntryTable.h"

#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    try {
        if (data[0] & 1) {
            const QzRemoteEntryTable table = qzDecodeRemoteEntryTable(bytes);
            int expected = 1;
            for (const QzRemoteEntry &entry : table.entries)
                if (entry.fldRemoteNo != expected++ || entry.fldRemoteNo > QzRemoteLayout::RemoteCount)
                    std::abort();
        } else {
            const QzRegistrationImage image = qzDecodeRegistrationFile(bytes);
            std::set<int> numbers;
            for (const QzAdapterRow &row : image.adapters)
                if (row.fldNum < 1 || row.fldNum > QzRegLayout::AdapterCount || !numbers.insert(row.fldNum).second)
                    std::abort();
        }
    } catch (const QvrError &) {
        // Refused before anything was taken from it.
    }
    return 0;
}
