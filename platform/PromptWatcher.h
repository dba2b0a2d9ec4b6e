#pragma once
// A test that watches every prompt in scripted mode (platform/PromptSeam.h): called with the
// prompt and the reply the queue gives (the fallback when none is queued), before that answer is
// taken. It may change the reply; when it returns true it has answered the prompt itself, and
// the queued answer stays for the next prompt. An empty watcher removes it.

#include "platform/PromptSeam.h"

namespace PromptSeam {
using Watcher = std::function<bool(const Prompt &prompt, Reply &reply)>;
void setWatcher(Watcher watcher);
} // namespace PromptSeam
