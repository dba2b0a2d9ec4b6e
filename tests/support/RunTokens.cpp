#include "tests/support/RunTokens.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

// Opened for reading and writing, so that the open never waits for a writer and a slot given
// back never meets a closed pipe.
RunTokens::RunTokens()
{
    if (const char *path = std::getenv("QVR_FAULT_TOKENS"); path && *path)
        mPipe = ::open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
}

RunTokens::~RunTokens()
{
    while (mHeld > 0)
        give();
    if (mPipe >= 0)
        ::close(mPipe);
}

bool RunTokens::take()
{
    if (mPipe < 0)
        return true;
    char token;
    ssize_t got;
    while ((got = ::read(mPipe, &token, 1)) < 0 && errno == EINTR) {
    }
    if (got != 1)
        return false;
    ++mHeld;
    return true;
}

void RunTokens::give()
{
    if (mPipe < 0 || mHeld == 0)
        return;
    const char token = 'x';
    while (::write(mPipe, &token, 1) < 0 && errno == EINTR) {
    }
    --mHeld;
}
