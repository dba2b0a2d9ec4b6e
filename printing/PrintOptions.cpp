/*
 * Keeps the print options as name and value rows of tblOption, tied to the struct's fields by one
 * table. Loading goes through a recordset and repairs rows as it reads; saving updates the first
 * five items only and leaves the paper rows alone.
 */
#include "printing/PrintOptions.h"

#include "core/SharedProgramState.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/Recordset.h"
#include "printing/PrintTarget.h"

#include <iterator>

namespace {

struct Item {
    const char *name;
    int PrintOptionValues::*value;
};
// The first five entries must stay in the order left, right, top, bottom, line width:
// gsbSavePrintOptions pairs its arguments with them by position.
constexpr Item kItems[] = {
    {"印刷の左余白", &PrintOptionValues::marginLeft}, {"印刷の右余白", &PrintOptionValues::marginRight},
    {"印刷の上余白", &PrintOptionValues::marginTop},  {"印刷の下余白", &PrintOptionValues::marginBottom},
    {"印刷の罫線幅", &PrintOptionValues::lineWidth},  {"用紙幅", &PrintOptionValues::paperWidth},
    {"用紙高さ", &PrintOptionValues::paperHeight},    {"用紙サイズ", &PrintOptionValues::paperSize},
};

QString masterPath() { return gShared().gsAppPath + QLatin1Char('/') + gProgram().masterDatabase; }

} // namespace

PrintOptionValues gfnLoadPrintOptions()
{
    PrintOptionValues values;
    const PrintOptionValues defaults;
    // A database the storage keeps back is the caller's to tell: it is no fault of the program.
    Database master(masterPath());
    Recordset options(master, QStringLiteral("tblOption"));
    for (const Item &item : kItems) {
        const QString name = QString::fromUtf8(item.name);
        const int fallback = defaults.*item.value;
        // The new row gets the default, which values already holds from its initialisers, so
        // nothing is assigned before going on.
        if (!options.findFirst(QStringLiteral("fldOptionItem"), name)) {
            options.addNew();
            options.setValue(QStringLiteral("fldOptionItem"), name);
            options.setValue(QStringLiteral("fldOptionValue"), QString::number(fallback));
            options.update();
            continue;
        }
        const QVariant stored = options.value(QStringLiteral("fldOptionValue"));
        // Null, blank and non-numeric text all become 0 and so lead to the default; " 12.5 " is
        // read as 12.5 and rounds to 12.
        const double number = stored.isNull() ? 0 : stored.toString().trimmed().toDouble();
        if (number == 0) {
            options.edit();
            options.setValue(QStringLiteral("fldOptionValue"), QString::number(fallback));
            options.update();
        } else {
            values.*item.value = gfniRoundEven(number);
        }
    }
    return values;
}

void gsbSavePrintOptions(int left, int right, int top, int bottom, int lineWidth)
{
    Database master;
    gsbOpenDatabase(master, masterPath());
    // The five updates are committed together, after the last has run.
    Transaction transaction(master);
    const int saved[] = {left, right, top, bottom, lineWidth};
    // An UPDATE does not create a row, so an item missing from the table stays missing until
    // gfnLoadPrintOptions adds it.
    for (std::size_t i = 0; i < std::size(saved); ++i)
        master.execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = ? WHERE fldOptionItem = ?"),
                       {QString::number(saved[i]), QString::fromUtf8(kItems[i].name)});
    transaction.commit();
}
