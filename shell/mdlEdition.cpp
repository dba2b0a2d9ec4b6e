/*
 * Finds the edition from the command line, or reads and writes it as one option row in the master
 * database. gfniStoredEdition adds a missing row, and gsbStoreEdition relies on that row being
 * there.
 */
#include "shell/mdlEdition.h"

#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/Recordset.h"

#include <QDir>
#include <cmath>

namespace {
const QString editionItem = QStringLiteral("学校モード");

QString masterPath() { return QDir(gState().gsAppPath).filePath(QStringLiteral("Master.dat")); }
}

std::optional<bool> gfnEditionSwitch(const QString &commandLine)
{
    // A plain substring search, so the switch is also found inside a longer word.
    if (commandLine.contains(QLatin1String("/school")))
        return true;
    if (commandLine.contains(QLatin1String("/general")))
        return false;
    return std::nullopt;
}

int gfniStoredEdition()
{
    Database master;
    gsbOpenDatabase(master, masterPath());
    Recordset options(master, QStringLiteral("tblOption"));
    if (!options.findFirst(QStringLiteral("fldOptionItem"), editionItem)) {
        options.addNew();
        options.setValue(QStringLiteral("fldOptionItem"), editionItem);
        options.setValue(QStringLiteral("fldOptionValue"), QStringLiteral("0"));
        options.update();
        return 0;
    }
    bool number = false;
    const double value = options.value(QStringLiteral("fldOptionValue")).toString().toDouble(&number);
    if (!number)
        return 0;
    // Rounded half to even, as whole-number conversion of a stored text does; anything beyond
    // the range still counts as a choice other than school.
    const double whole = std::nearbyint(value);
    // "1.5" becomes 2 and "0.5" becomes 0. The limit keeps the conversion to int in range: a
    // stored 1e12 gives 2.
    return std::abs(whole) < 1e9 ? int(whole) : 2;
}

void gsbStoreEdition(bool school)
{
    const bool developer = gState().gfDebugMode && hasDeveloperMarker();
    const QString value = developer ? QStringLiteral("0") : school ? QStringLiteral("1") : QStringLiteral("2");
    Database master;
    gsbOpenDatabase(master, masterPath());
    // An UPDATE changes nothing when no row matches; it never adds the item.
    master.execute(QStringLiteral("UPDATE tblOption SET fldOptionValue = ? WHERE fldOptionItem = ?"), {value, editionItem});
}
