#pragma once
// The naming controls every screen that names something shares: an editable combo in which a
// name is typed or picked from the presets of a "Comment.dat" table, a list of sub-entries
// that opens below it for a preset ending in "＞", and, where the named thing has one, the
// box of the half-width label the unit displays.
//
// A preset brings its label along; a name typed through the input method appends the reading
// of each converted word to the label in half-width katakana. Names are cut to 30 bytes of
// code page 932 as they are typed. The sub-entry list is hidden except while a choice is
// pending; every way out of it (a click, Enter after a key in it, losing the focus, a click on
// the screen's background) completes the name with the selected sub-entry, or strips the
// entry when none is selected.
//
// The presets are read from the shipped "Comment.dat" where it was installed, opened for each
// read.

#include <QObject>
#include <QPointer>
#include <QString>

class QComboBox;
class QEvent;
class QLineEdit;
class QListWidget;
class QWidget;

class CommentPickList : public QObject {
    Q_OBJECT
public:
    // `label` may be null for a name without a unit label; `background` is the screen whose
    // background clicks close the sub-entry list.
    CommentPickList(QComboBox *combo, QListWidget *list, QLineEdit *label, QWidget *background);

    // Takes the preset table (kept as the combo's "Tag" property) and refills the combo from it.
    void setPresetTable(const QString &table);
    QString presetTable() const;
    // Refills the combo from the preset table in use and empties the name.
    void refill();

    // Puts the sub-entry list below the combo, right-aligned 16 pixels inside its right edge.
    void placeListBelowCombo();
    // Closes a pending choice as its list losing the focus would.
    void closeList();
    bool isChoicePending() const;

    static constexpr int kNameBytes = 30;    // stored names, in code page 932
    static constexpr int kLabelLength = 18;  // characters of a unit label

signals:
    // The name changed, after the 30-byte cut.
    void nameChanged(const QString &name);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void combo_GotFocus();
    void combo_Change();
    void combo_Activated(int index);
    void combo_LostFocus();
    void list_Click();
    QString presetLabel(const QString &entry, const QString &subEntry) const;
    void setLabel(const QString &text);

    QPointer<QComboBox> mCombo;
    QPointer<QListWidget> mList;
    QPointer<QLineEdit> mLabel;
    bool mfChoicePending = false;   // the sub-entry list is open for a choice
    bool mfListKeyDown = false;
    bool mfClosing = false;
};
