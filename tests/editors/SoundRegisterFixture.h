#pragma once
// A project with the chime rows 0-31 and the message row 0 every project starts with, and the
// chime and message register opened on it as the main menu opens it.

#include "editors/frmSetMessage.h"
#include "tests/editors/EditorScreenFixture.h"

#include <string>

class SoundRegisterFixture : public EditorScreenFixture<frmSetMessage> {
protected:
    void SetUp() override
    {
        EditorScreenFixture::SetUp();
        for (int ch = 0; ch <= 31; ++ch)
            project.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldRepeat, fldComment, fldCommentQVR) "
                                           "VALUES (?, 1, '', '')"),
                            {ch});
        project.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES (0, '', '')"));
    }
    // A stored row as "repeat|name|label" ("name|label" for a message); "" when missing.
    std::string chimeRow(int ch)
    {
        return project
            .scalar(QStringLiteral("SELECT fldRepeat || '|' || fldComment || '|' || fldCommentQVR FROM tblChime "
                                   "WHERE fldCh = ?"),
                    {ch})
            .toString()
            .toStdString();
    }
    std::string messageRow(int ch)
    {
        return project
            .scalar(QStringLiteral("SELECT fldComment || '|' || fldCommentQVR FROM tblMessage WHERE fldCh = ?"), {ch})
            .toString()
            .toStdString();
    }
};
