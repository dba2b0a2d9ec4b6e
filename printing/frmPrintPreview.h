#pragma once
// The print preview: one page of the running job at its true size (one twip of the page is one
// twip on the screen), with buttons that page through the job. The window draws nothing
// itself: the print dialog's run draws page giPageNo and hands it over; the page buttons change
// giPageNo and run the print again. Both programs' print dialogs use it.

#include <QDialog>

class QImage;
class QLabel;
class QPushButton;
class QScrollBar;
class PrintRunHost;

class frmPrintPreview : public QDialog {
    Q_OBJECT
public:
    // A child of the host's dialog.
    explicit frmPrintPreview(PrintRunHost *host);

    // Shows a freshly drawn page (drawn at 15 twips a pixel).
    void showPage(const QImage &page);
    // The print run's close (nothing to show, or a failure): it shuts the window whatever state
    // the page buttons are in, where the operator's Esc follows 閉じる.
    void closeFromRun();

    QPushButton *cmdPageBack;
    QPushButton *cmdPageNext;
    QPushButton *cmdBack;
    QLabel *lblPage;
    QWidget *picView;
    QLabel *picPaper;
    QScrollBar *vsbPage;
    QScrollBar *hsbPage;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void Form_Activate();
    void cmdPageNext_Click();
    void cmdPageBack_Click();
    void cmdBack_Click();
    void vsbPage_Change(int value);
    void hsbPage_Change(int value);

private:
    void setPageLabel();
    void turnPage(int step);

    PrintRunHost *m_host;
    bool m_vsbEnabled = false;
    bool m_hsbEnabled = false;
};
