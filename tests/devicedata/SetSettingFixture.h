/*
 * Prepares a project database in the program folder, opens the settings form on it and drives the
 * form through simulated mouse and key events. Tests reach the data by two routes: through the
 * widgets, found by object name, and through short-lived Database objects that bypass the form.
 * The widget helpers use the form pointer that open() fills in, so open() has to come first.
 */
#pragma once
// The unit-settings screen opened as the menu opens it, on a project made from the shipped
// templates, with helpers that choose rows, click editors and read the stored rows.
#include "core/ProjectSchema.h"
#include "devicedata/frmSetSetting.h"
#include "platform/Database.h"
#include "platform/PromptSeam.h"
#include "platform/SpreadGrid.h"
#include "tests/support/ProgramFolderTest.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class SetSettingFixture : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        Database project(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::Create);
        createProjectTables(project);
        project.attach(programFile(QStringLiteral("Master.dat")), QStringLiteral("master"));
        // The columns are named here, whereas the two SELECT * copies below depend on both
        // databases having the same columns in the same order.
        project.execute(QStringLiteral("INSERT INTO tblSetting (fldItem, fldSettingNo, fldValue1, fldValue2, fldValue3, "
                                       "fldValue4, fldMode) SELECT fldItem, fldSettingNo, fldValue1, fldValue2, "
                                       "fldValue3, fldValue4, fldMode FROM master.tblSetting"));
        project.execute(QStringLiteral("INSERT INTO tblChime SELECT * FROM master.tblChime"));
        project.execute(QStringLiteral("INSERT INTO tblMessage SELECT * FROM master.tblMessage"));
        // Adds channels 1 to 3 with the comments メッセージ1 to メッセージ3, giving tests known message
        // names to look for.
        for (int ch = 1; ch <= 3; ++ch)
            project.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES (?, ?, '')"),
                            {ch, QStringLiteral("メッセージ%1").arg(ch)});
    }
    void TearDown() override
    {
        // The form goes before the base class tears down the program folder it was opened on.
        frmSetSetting::unload();
        ProgramFolderTest::TearDown();
    }

    // Writes behind the form's back. A number without a row changes nothing and raises no error,
    // as UPDATE simply matches no rows.
    void setStored(int settingNo, SettingValues values)
    {
        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        project.execute(QStringLiteral("UPDATE tblSetting SET fldValue1 = ?, fldValue2 = ?, fldValue3 = ?, fldValue4 = ? "
                                       "WHERE fldSettingNo = ?"),
                        {values[0], values[1], values[2], values[3], settingNo});
    }
    // Reads what is in the database rather than what the form displays, so it shows whether a
    // change was really saved.
    SettingValues stored(int settingNo) const
    {
        Database project(programFile(QStringLiteral("QVR-PC.dat")), Database::Mode::ReadOnly);
        Statement row(project, QStringLiteral("SELECT fldValue1, fldValue2, fldValue3, fldValue4 FROM tblSetting "
                                              "WHERE fldSettingNo = ?"),
                      {settingNo});
        EXPECT_TRUE(row.next()) << settingNo;
        SettingValues values{};
        for (int i = 0; i < 4; ++i)
            values[i] = static_cast<std::uint8_t>(row.value(i).toInt());
        return values;
    }
    // A column name cannot be bound as a parameter, so it is spliced into the statement; field
    // must be a column of tblBroadcast. The row is a step of pattern 1 at hour 8 with 1 in that
    // column.
    void addStep(const QString &field)
    {
        Database project(programFile(QStringLiteral("QVR-PC.dat")));
        project.execute(QStringLiteral("INSERT INTO tblBroadcast (fldPatternNo, fldHour, %1) VALUES (1, 8, 1)").arg(field));
    }

    frmSetSetting *open()
    {
        form = frmSetSetting::openFromMenu();
        EXPECT_NE(form, nullptr);
        // Without an active window Qt reports no focus widget, and typeAddress() sends its keys to
        // that widget.
        QApplication::setActiveWindow(form);
        return form;
    }
    // The widget must match both the type and the object name; a missing one is reported by name.
    template <class Widget = QWidget>
    Widget *control(const QString &name) const
    {
        auto *found = form->findChild<Widget *>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QAbstractButton *button(const QString &name) const { return control<QAbstractButton>(name); }
    // Clicks a choice on its round mark, where it takes the click whatever its caption.
    void choose(int index) const
    {
        QAbstractButton *choice = button(QStringLiteral("optMode_%1").arg(index));
        QTest::mouseClick(choice, Qt::LeftButton, {}, QPoint(6, choice->height() / 2));
    }
    SpreadGrid *grid(const char *name = "sstSetting") const { return control<SpreadGrid>(QLatin1String(name)); }
    // Rows and columns count from 1 as in the grid's own calls, while the model counts from 0: row
    // 3, column 1 is index (2, 0). Scrolling comes first because the rectangle of a cell out of
    // view lies outside the viewport, where the click would miss.
    static void clickCell(SpreadGrid *grid, int row, int col = 1)
    {
        const QModelIndex cell = grid->model()->index(row - 1, col - 1);
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    }
    // Relies on setting n standing in row n, as do the other helpers that take a setting number.
    void chooseRow(int settingNo) { clickCell(grid(), settingNo); }
    int shownRow() const { return control<QLabel>(QStringLiteral("lblSettingNo"))->text().toInt(); }
    // GetText takes the column first, the reverse of clickCell().
    QString content(int settingNo) const { return grid()->GetText(3, settingNo); }
    QString item(int settingNo) const { return grid()->GetText(2, settingNo); }
    // ForeColor() takes no cell and answers for the current one, so this moves the grid's current
    // cell and leaves it there.
    std::uint32_t itemColour(int settingNo) const
    {
        grid()->setRow(settingNo);
        grid()->setCol(2);
        return grid()->ForeColor();
    }
    bool rowShown(int settingNo) const { return !grid()->RowHidden(settingNo); }
    // The old text is selected so that the first key replaces it; an empty text sends no key and
    // leaves the box as it was.
    void type(const char *boxName, const QString &text)
    {
        auto *box = control<QLineEdit>(QLatin1String(boxName));
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    QLineEdit *octetBox(int i) const { return control<QLineEdit>(QStringLiteral("txtIpAddress_%1").arg(i)); }
    // Types into the address box from its first octet on, key by key where the focus is, as
    // the operator does: a dot or a third digit moves on to the next octet.
    void typeAddress(const char *keys) const
    {
        // A line edit that gains focus by Tab selects its content, so the first key overwrites the
        // old octet.
        octetBox(0)->setFocus(Qt::TabFocusReason);
        // The focus widget is looked up again for each key because it changes on the way: with
        // "10.1" the dot moves on, and the last 1 goes into the second box.
        for (const char *key = keys; *key; ++key)
            QTest::keyClick(QApplication::focusWidget(), *key);
    }
    QStringList shownMessages() const
    {
        QStringList texts;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            texts << prompt.text;
        return texts;
    }

    // Null until open() is called.
    frmSetSetting *form = nullptr;
};
