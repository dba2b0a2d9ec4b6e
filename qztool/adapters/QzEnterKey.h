#pragma once
// The Enter key of the adapter setting's forms: every Enter pressed anywhere in the form is
// consumed (it never presses a default button), and the focus moves to the control the form's
// table names for the control that has the focus (through gsbSetFocusSafe, so a disabled or
// hidden target is skipped and the focus stays).

#include <QObject>
#include <functional>
#include <utility>
#include <vector>

class QWidget;

// Pairs of (control, where Enter goes from it); a target function may give null.
using QzEnterTable = std::vector<std::pair<QWidget *, std::function<QWidget *()>>>;

class QzEnterKey : public QObject {
    Q_OBJECT
public:
    // Watches every control of the form as it is now.
    static void bind(QWidget *form, QzEnterTable table);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QzEnterKey(QWidget *form, QzEnterTable table);
    QzEnterTable mTable;
};
