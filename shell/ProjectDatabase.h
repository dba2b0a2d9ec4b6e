#pragma once
// The project database as a file: a new one made from the template tables of "Master.dat",
// and the upgrade of an older project's unit settings to the template's.

#include <QString>

// Creates a new project database at `path` (which must not exist) with every project table
// copied, structure and rows, from the templates in `masterPath`; tblSetting leaves the
// template's hints behind. The school edition starts with no broadcast on national holidays.
// Failures throw DbError.
void createProjectDatabase(const QString &path, const QString &masterPath, bool schoolMode);

// Brings the unit settings (tblSetting) of the project at `projectPath` up to the templates
// in `masterPath`: two renamed items take their new names, items the project lacks are added
// with the template's values, and items whose number or kind differ take the template's and
// keep their values. Items only the project knows stay. Returns whether anything but the
// renames changed. All or nothing: a failure throws DbError and changes no row.
bool upgradeProjectSettings(const QString &projectPath, const QString &masterPath);
