#include "core/mdlInput.h"

#include "core/ProgramState.h"
#include "core/clsIME.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <memory>

namespace {

constexpr std::uint32_t BlockGrey = 0xE2E2E2;

// Table names come from the screens' own tags, never from the operator; quoting keeps even an
// odd name from reaching the SQL as anything but a name.
QString quotedTable(const QString &table)
{
    return QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Holds a widget's painting while it is refilled, and lets it paint again on every way out.
class PaintPause {
public:
    explicit PaintPause(QWidget *widget) : m_widget(widget) { m_widget->setUpdatesEnabled(false); }
    ~PaintPause() { m_widget->setUpdatesEnabled(true); }
    PaintPause(const PaintPause &) = delete;
    PaintPause &operator=(const PaintPause &) = delete;

private:
    QWidget *m_widget;
};

} // namespace

void gsbTextSelectAll(QLineEdit *box) { box->setSelection(0, static_cast<int>(box->text().size())); }

clsIME &gclsIME()
{
    static const std::unique_ptr<clsIME> shared = std::make_unique<clsIME>();
    return *shared;
}

void gsbImeSetTarget(QWidget *target) { gclsIME().setTarget(target); }

void gsbFillComment1Combo(Database &gdbComment, QComboBox *combo, const QString &table)
{
    Statement query(gdbComment,
                    QStringLiteral("SELECT fldComment1 FROM %1 ORDER BY fldNo ASC").arg(quotedTable(table)));
    PaintPause pause(combo);
    combo->clear();
    QString previous;
    while (query.next()) {
        const QString comment1 = query.value(0).toString();
        if (comment1 != previous)
            combo->addItem(comment1.trimmed());
        previous = comment1;
    }
}

void gsbFillComment2List(Database &gdbComment, QListWidget *list, const QString &table,
                         const QString &comment1)
{
    Statement query(gdbComment,
                    QStringLiteral("SELECT fldComment2 FROM %1 WHERE fldComment1 = ? ORDER BY fldNo ASC")
                        .arg(quotedTable(table)),
                    {comment1});
    {
        PaintPause pause(list);
        list->clear();
        while (query.next()) {
            const QString comment2 = query.value(0).toString();
            if (!comment2.isEmpty())
                list->addItem(comment2.trimmed());
        }
    }
    list->raise();
    list->setVisible(true);
    list->setEnabled(true);
    gsbSetFocusSafe(list);
}

void gsbSetFocusSafe(QWidget *control)
{
    if (control && control->isEnabled() && control->isVisible())
        control->setFocus();
}

void gsbSpreadSelectBlock(SpreadGrid *grid, int firstCol, bool redraw, bool grey)
{
    if (grid->MaxRows() < 1 || firstCol > grid->MaxCols())
        return;   // no cell to clear
    if (redraw)
        grid->setReDraw(false);
    grid->setRow(1);
    grid->setRow2(grid->MaxRows());
    grid->setCol(firstCol);
    grid->setCol2(grid->MaxCols());
    grid->setBlockMode(true);
    if (grey)
        grid->setBackColor(BlockGrey);
    grid->setAction(SpreadGrid::ActionClearText);
    grid->setBlockMode(false);
    if (redraw)
        grid->setReDraw(true);
}
