#pragma once
// The folder picker: the chosen folder, or when the operator cancels, an empty text
// (emptyOnCancel) or the initial folder unchanged.

#include <QString>

class QWidget;

QString gfnsBrowseFolder(QWidget *owner, const QString &initialFolder, const QString &title, bool newFolder,
                         bool emptyOnCancel);
