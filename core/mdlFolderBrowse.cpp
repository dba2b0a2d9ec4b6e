/*
 * Passes the request to StdDialogs::pickFolder and takes an empty answer as a cancel; a chosen
 * path is returned unchanged.
 */
#include "core/mdlFolderBrowse.h"

#include "platform/StdDialogs.h"

QString gfnsBrowseFolder(QWidget *owner, const QString &initialFolder, const QString &title, bool newFolder,
                         bool emptyOnCancel)
{
    const QString chosen = StdDialogs::pickFolder(owner, title, initialFolder, newFolder);
    if (chosen.isEmpty())
        return emptyOnCancel ? QString() : initialFolder;
    return chosen;
}
