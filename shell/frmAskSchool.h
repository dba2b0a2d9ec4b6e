#pragma once
// The start-up question for the edition, asked while no choice is stored: 学校用 or 一般用.

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

class frmAskSchool : public QDialog {
    Q_OBJECT
public:
    frmAskSchool();

    // Asks modally and sets gfSchoolMode from the button pressed. False when the dialog closed
    // without an answer (gfSchoolMode then stays as it was).
    static bool ask();

    QLabel *lblMessage;
    std::array<QPushButton *, 2> cmdMode{}; // 0 学校用, 1 一般用

protected:
    // Only the two buttons answer: the dialog has no way to be dismissed without a choice.
    void reject() override {}
    void closeEvent(QCloseEvent *event) override;

private slots:
    void cmdMode_Click(int index);

private:
    bool mfAnswered = false;
};
