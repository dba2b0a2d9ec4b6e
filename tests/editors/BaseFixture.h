#pragma once
// The base schedule editor opened from the annual screen as the clerk opens it, with what its
// rows in tblBase hold.

#include "editors/frmPrgBase.h"
#include "tests/editors/EditorFixture.h"

#include <QPushButton>

class BaseFixture : public EditorFixture {
protected:
    frmPrgBase *openBase(bool school)
    {
        gState().gfSchoolMode = school;
        if (!openYear())
            return nullptr;
        QTest::mouseClick(year->cmdShowPrgTunen[0], Qt::LeftButton);
        base = frmPrgBase::loaded();
        return base;
    }
    QVariantList row(int month, int weekNo, int week)
    {
        Statement found(project,
                        QStringLiteral("SELECT fldPattern, fldComment FROM tblBase WHERE fldMonth = ? AND fldWeekNo = ? "
                                       "AND fldWeek = ?"),
                        {month, weekNo, week});
        if (!found.next())
            return {};
        return {found.value(0), found.value(1)};
    }
    // A special day (42) on the 1st of the annual screen's first month, written behind the
    // screens' backs: it shows only when the calendar is recomputed. Returns the 1st's column.
    int addUnseenSpecialDay()
    {
        SpreadGrid &month = *year->sstMonth[0];
        const QDate first = QDate::fromString(month.Tag() + QStringLiteral("1"), QStringLiteral("yyyy/M/d"));
        int col = 1;
        while (month.GetText(col, 1) != QStringLiteral("1"))
            ++col;
        project.execute(QStringLiteral("INSERT INTO tblYear (fldYear, fldMonth, fldDay, fldPattern) VALUES (?, ?, 1, 42)"),
                        {first.year(), first.month()});
        return col;
    }
    int count(const QString &where)
    {
        return project.scalar(QStringLiteral("SELECT COUNT(*) FROM tblBase WHERE ") + where).toInt();
    }

    QPointer<frmPrgBase> base;
};
