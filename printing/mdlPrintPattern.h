#pragma once
// The day-pattern pages: the name list of all patterns 0-99 (two portrait pages), and the
// landscape content page of a pattern with its fixed-time steps, and in the general edition its
// BGM periods and interval broadcast; the content page prints for one pattern, for every
// pattern with content, or for the patterns the operator listed.

#include <QString>

class Database;
struct PrintJob;

// The name list; false when nothing is registered and the operator declined message 28.
bool fnfPrintPatternList(PrintJob &job, Database &project);
// Content pages of every pattern with content; false (message 29) when there is none.
bool fnfPrintAllPatternPages(PrintJob &job, Database &project);
// Content pages of the listed patterns ("3,5,7", as fnsSelectedPatternNumbers gives it) that
// have content; false (message 29) when none has.
bool fnfPrintSelectedPatternPages(PrintJob &job, Database &project, const QString &sNumbers);
// The pattern numbers 1-99 that a typed number list names, once each, ascending, joined by
// ","; "0" when it names none.
QString fnsSelectedPatternNumbers(const QString &sText);
// The content page of one pattern, page 1／1; false when the pattern has no content (or no
// row) and the operator declined message 28.
bool fnfPrintOnePatternPage(PrintJob &job, Database &project, int iPatternNo);
// One whole content page without its page number, which follows in the font the page leaves;
// the body is fitted to the page.
void sbDrawPatternPage(PrintJob &job, Database &project, int iPatternNo, const QString &sName,
                       const QString &sUnitName);
