#pragma once
// Fixture of the adapter tool's tests: a fresh program folder with the shipped databases, the
// tool's program state reset and registered with the core pieces (so "Mastqz.dat", its
// catalogue and its logs are in use), and QVR-PC's defaults given back afterwards.

#include "core/SharedProgramState.h"
#include "qztool/shell/QzProgramState.h"
#include "tests/support/ProgramFolderTest.h"

class QzFixture : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        resetQzProgramState();
        gQz().gsAppPath = programFolder.path();
        gQz().shippedFolder = programFolder.path();
    }
    void TearDown() override
    {
        setSharedProgramState(nullptr);
        setProgramIdentity({});
        ProgramFolderTest::TearDown();
    }
};
