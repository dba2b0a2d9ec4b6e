#pragma once
// A fresh program folder holding a work database "QZTemp.dat" with the empty adapter tables.

#include "platform/Database.h"
#include "qztool/adapters/QzAdapterSchema.h"
#include "tests/support/ProgramFolderTest.h"

class WorkDatabaseTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        work.open(programFile(QStringLiteral("QZTemp.dat")), Database::Mode::Create);
        createAdapterTables(work);
    }

    int rowCount(const QString &table)
    {
        return work.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt();
    }

    Database work;
};
