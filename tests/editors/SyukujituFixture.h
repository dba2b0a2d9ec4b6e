#pragma once
// The national holiday editor opened from the annual screen as the clerk opens it, with the
// ways the clerk types into its entry frame and what its rows in tblSyukujitu hold.

#include "editors/frmPrgSyukujitu.h"
#include "tests/editors/EditorFixture.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

class SyukujituFixture : public EditorFixture {
public:
    frmPrgSyukujitu *openEditor()
    {
        if (!openYear())
            return nullptr;
        QTest::mouseClick(year->cmdShowPrgTunen[1], Qt::LeftButton);
        editor = frmPrgSyukujitu::loaded();
        return editor;
    }
    SpreadGrid &grid() { return *editor->sstSyukujitu; }
    QVariantList patterns(int month, int code)
    {
        Statement row(project,
                      QStringLiteral("SELECT fldSyukujitu, fldMonday, fldSunday FROM tblSyukujitu WHERE fldMonth = ? AND "
                                     "fldDay = ?"),
                      {month, code});
        if (!row.next())
            return {};
        return {row.value(0), row.value(1), row.value(2)};
    }
    QString name(int month, int code)
    {
        return project.scalar(QStringLiteral("SELECT fldName FROM tblSyukujitu WHERE fldMonth = ? AND fldDay = ?"),
                              {month, code})
            .toString();
    }
    int holidays() { return project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblSyukujitu")).toInt(); }
    void resetPatterns(int value)
    {
        project.execute(QStringLiteral("UPDATE tblSyukujitu SET fldSyukujitu = ?, fldMonday = ?, fldSunday = ?"),
                        {value, value, value});
    }
    void editMode(bool on)
    {
        if (editor->chkEditSyukujitu->isChecked() != on)
            QTest::mouseClick(editor->chkEditSyukujitu, Qt::LeftButton);
    }
    // Names come through the input method: committed into the box as a whole.
    void typeName(const QString &text)
    {
        editor->txtComment->clear();
        editor->txtComment->insert(text);
    }
    void typeNumber(QLineEdit *box, const QString &digits)
    {
        box->selectAll();
        QTest::keyClicks(box, digits);
    }
    bool frameInside() const { return editor->fmeSet->geometry().right() < editor->width(); }

    QPointer<frmPrgSyukujitu> editor;
};
