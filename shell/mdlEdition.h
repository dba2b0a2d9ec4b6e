#pragma once
// The edition the program runs as, school (学校用) or general (一般用): a command-line switch
// decides for this run alone; otherwise the choice stored in "Master.dat" as the option item
// "学校モード" ("0" not chosen yet, "1" school, "2" general).

#include <optional>

class QString;

// The edition a switch on the command line names: "/school" anywhere in the line wins over
// "/general"; none without either (exact, case-sensitive).
std::optional<bool> gfnEditionSwitch(const QString &commandLine);

// The stored choice: the item's value rounded to a whole number, 0 when the value is empty,
// not a number, or the item is missing (which adds the item as "0").
int gfniStoredEdition();

// Stores the operator's answer: "1" school, "2" general, but "0" while debug mode is on and
// the marker file "frmMain.frm" lies beside the program, so a developer is asked every time.
// Both throw the DbError of a master database the storage keeps back, for the start to tell.
void gsbStoreEdition(bool school);
