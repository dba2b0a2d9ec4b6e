#pragma once
// Fills the links by which the tool's main window and session hub reach the screens and the
// adapter data built above them (QzScreenLinks): the start routine calls it once, and tests
// that run the real pieces together call it in their set-up.

#include "qztool/adapters/QzRegistrationFile.h"

void gsbInstallQzLinks();

// Takes the registration values a registration image carried into the program-wide state.
void gsbApplyRegistrationValues(const QzRegistrationValues &values);

// Keeps `image` as "QZ-NET.DAT" and reads it into tblMonitorQZ and the registration values.
// A failure throws and leaves the old file and table as they were.
void gsbSaveUnitRegImage(const QByteArray &image);
