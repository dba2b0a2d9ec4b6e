#pragma once
// Removal of media: the eject of a removable or CD-ROM drive with the operator's messages, its
// drive test, and the quiet safe removal that follows writing device data to a stick. Both
// unmount (retrying while another program still holds files on the medium) and then power the
// device off, so it can be pulled.

#include <QString>

// True when the drive holding the path can be ejected; otherwise False, with the reason in a
// standard error box when showMessage is set.
bool gfnfCanEjectDrive(const QString &drive, bool showMessage);

// Ejects the medium of the drive holding the path. Every failure gives False; with
// showMessages the operator is told why, and in debug mode a second box tells the developer
// which step failed.
bool gfnfEjectMedia(const QString &drive, bool showMessages);

// Makes the removable drive holding the path safe to pull, without any message. False when the
// drive is not removable or the system would not let it go.
bool gfnfShowRemoveDevice(const QString &drive);
