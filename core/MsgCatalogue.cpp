/*
 * Turns a message number into a box request by a linear search of the catalogue, where the first
 * entry with that number wins.
 */
#include "core/MsgCatalogue.h"

#include <algorithm>

MsgBoxRequest gfnCatalogueRequest(std::span<const CatalogueEntry> catalogue, int number,
                                  const std::function<QString(int number)> &composed)
{
    const auto entry = std::find_if(catalogue.begin(), catalogue.end(),
                                    [number](const CatalogueEntry &e) { return e.number == number; });
    if (entry == catalogue.end())
        return {QString(), 0, mbbOk, mbdFirst};
    // Only a null text calls `composed`; an empty literal counts as given text.
    const QString text = entry->text ? QString::fromUtf8(entry->text) : composed(number);
    return {text, entry->icon, entry->buttons, entry->defaultButton};
}
