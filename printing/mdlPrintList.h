#pragma once
// The chime list (channels 1-31, one page) and the message list (channels 1-99, two pages):
// every channel a row, registered or not, with its number, a chime's repeat count, its name
// and its unit display text. Both return false only when nothing is registered and the
// operator declined to print anyway (message 28).

class Database;
struct PrintJob;

bool fnfPrintChimeList(PrintJob &job, Database &project);
bool fnfPrintMessageList(PrintJob &job, Database &project);
