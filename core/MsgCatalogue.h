#pragma once
// The shape of a program's message catalogue: each entry the fixed part of one numbered
// message, its text given or composed at run time. Both programs keep their own catalogue of
// these and look numbers up alike.

#include "platform/MsgBoxCodes.h"

#include <QString>
#include <functional>
#include <span>

struct CatalogueEntry {
    int number;
    int icon;
    int buttons;
    int defaultButton;
    const char *text; // nullptr: composed at run time
};

// The request of message `number`: the entry's text, or what `composed` makes of the number
// for an entry without one. A number the catalogue lacks gives an empty text, icon 0 (the
// star) and OK.
MsgBoxRequest gfnCatalogueRequest(std::span<const CatalogueEntry> catalogue, int number,
                                  const std::function<QString(int number)> &composed);
