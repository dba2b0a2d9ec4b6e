/*
 * Runs an editable name box together with its sub-entry list and optional label. Text changes pass
 * through combo_Change, which cuts the name, updates the label and emits nameChanged. Picking a
 * marked preset sets mfChoicePending and fills the list; the later ways out of the list meet in
 * closeList, which merges both entries, writes the name back and then looks up the label. The
 * event filter supplies what signals do not: focus changes, key presses and releases in the list,
 * and background clicks. Three flags keep these paths from running into each other.
 */
#include "core/CommentPickList.h"

#include "core/FormKeys.h"
#include "core/ProgramFolder.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/mdlDisplayText.h"
#include "core/mdlErrorReport.h"
#include "core/mdlInput.h"
#include "core/mdlInputText.h"
#include "platform/Database.h"
#include "platform/SystemBeep.h"
#include "platform/Twips.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <algorithm>

namespace {

const char *const kTagProperty = "Tag";

Database openComments()
{
    return Database(shippedFilePath(QStringLiteral("Comment.dat")), Database::Mode::ReadOnly);
}

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

CommentPickList::CommentPickList(QComboBox *combo, QListWidget *list, QLineEdit *label, QWidget *background)
    : QObject(combo), mCombo(combo), mList(list), mLabel(label)
{
    makeEditable(mCombo);
    mCombo->setInsertPolicy(QComboBox::NoInsert);
    // A name is what the operator typed or picked from the list: no completion while typing,
    // and a typed text that equals an entry is not taken as a pick when the box is left.
    mCombo->setCompleter(nullptr);
    QObject::disconnect(mCombo->lineEdit(), SIGNAL(editingFinished()), mCombo, nullptr);
    QObject::disconnect(mCombo->lineEdit(), SIGNAL(returnPressed()), mCombo, nullptr);
    mList->setVisible(false);
    // Enter after a key in the list chooses, on every screen the list serves.
    keepOwnEnterRule(mList);

    connect(mCombo, &QComboBox::editTextChanged, this, [this] { combo_Change(); });
    connect(mCombo, &QComboBox::activated, this, [this](int index) { gsbRunGuarded([&] { combo_Activated(index); }); });
    // A click that also changes the selection arrives through both connections; the first call
    // ends the pending choice, so the second finds nothing to do.
    connect(mList, &QListWidget::itemClicked, this, [this] { list_Click(); });
    connect(mList, &QListWidget::itemSelectionChanged, this, [this] { list_Click(); });
    for (QObject *watched : {static_cast<QObject *>(mCombo), static_cast<QObject *>(mCombo->lineEdit()),
                             static_cast<QObject *>(mList)})
        watched->installEventFilter(this);
    if (background)
        background->installEventFilter(this);

    if (mLabel) {
        mLabel->setMaxLength(kLabelLength);
        gsbBindKeyFilter(mLabel, KeyFilterKind::AnsiOnly);
        gsbBindTextFilter(mLabel);
        gsbBindSelectAllOnFocus(mLabel);
    }
}

void CommentPickList::setPresetTable(const QString &table)
{
    // The property has to be set first, because refill reads the table name back from it.
    mCombo->setProperty(kTagProperty, table);
    refill();
}

QString CommentPickList::presetTable() const { return mCombo->property(kTagProperty).toString(); }

void CommentPickList::refill()
{
    Database comments = openComments();
    gsbFillComment1Combo(comments, mCombo, presetTable());
    // Filling a combo shows its first entry; the name starts empty.
    mCombo->setCurrentIndex(-1);
    mCombo->setEditText(QString());
}

void CommentPickList::placeListBelowCombo()
{
    const QRect combo = mCombo->geometry();
    // With a combo at left 100 and 300 wide and a list 200 wide, the list starts at 100 + 300 -
    // 200 - 16 = 184.
    mList->move(combo.left() + combo.width() - mList->width() - Twips::toPixels(240),
                combo.top() + combo.height() + Twips::toPixels(30));
}

bool CommentPickList::isChoicePending() const { return mfChoicePending; }

void CommentPickList::combo_GotFocus()
{
    if (!mLabel)
        return;
    gsbImeSetTarget(mCombo);
    gState().gsImeReading.clear();
}

void CommentPickList::combo_Change()
{
    QString text = mCombo->currentText();
    // Sixteen double-byte characters make 32 bytes, so the last is cut and fifteen stay.
    if (gfniLenB(text) > kNameBytes) {
        SystemBeep::beep();
        QLineEdit *edit = mCombo->lineEdit();
        const int caret = edit->cursorPosition();
        text = gfnsLeftB(text, kNameBytes);
        // Without the blocker, setText would emit editTextChanged and enter this method again. It
        // also moves the caret to the end, so the old position is put back, limited to the shorter
        // text.
        const QSignalBlocker quiet(mCombo);
        edit->setText(text);
        edit->setCursorPosition(std::min(caret, static_cast<int>(text.size())));
    }
    if (mLabel) {
        if (text.isEmpty()) {
            mLabel->clear();
            gState().gsImeReading.clear();
        } else if (const QString reading = gfnsImeReading(); !reading.isEmpty()) {
            mLabel->setText(mLabel->text() + reading);
        }
    }
    emit nameChanged(text);
}

void CommentPickList::combo_Activated(int index)
{
    const QString entry = mCombo->itemText(index);
    // The choice is marked pending before the list is filled: should the focus move to the list,
    // combo_LostFocus must already see it and leave the entry's mark in place.
    if (gfnfCommentHasMark(entry)) {
        Database comments = openComments();
        mfListKeyDown = false;
        mfChoicePending = true;
        gsbFillComment2List(comments, mList, presetTable(), entry);
        return;
    }
    mList->hide();
    if (mLabel)
        setLabel(presetLabel(entry, QString()));
}

void CommentPickList::combo_LostFocus()
{
    // closeList still needs the unstripped entry for the merge and the label lookup.
    if (mfChoicePending)
        return;
    const QString stripped = gfnsCommentStrip(mCombo->currentText());
    if (stripped != mCombo->currentText())
        mCombo->setEditText(stripped);
}

void CommentPickList::list_Click()
{
    // Arrow keys change the selection too. The filter sees the key press before the list does, so
    // moving through the entries with a key held does not choose one.
    if (!mfListKeyDown)
        closeList();
}

void CommentPickList::closeList()
{
    if (mfClosing || !mfChoicePending)
        return;
    // Hiding the list and moving the focus can send focus events back into the filter; this flag
    // stops a second close and keeps combo_LostFocus from running meanwhile.
    mfClosing = true;
    mfChoicePending = false;
    const QList<QListWidgetItem *> selected = mList->selectedItems();
    const QString subEntry = selected.isEmpty() ? QString() : selected.first()->text();
    mList->hide();
    // The entry is kept before the merge overwrites it, since the label is looked up by the two
    // separate parts. The label is set last, replacing whatever combo_Change did to it on the new
    // text.
    const QString entry = mCombo->currentText();
    mCombo->setEditText(gfnsCommentMerge(entry, subEntry));
    if (mLabel)
        gsbRunGuarded([&] { setLabel(presetLabel(entry, subEntry)); });
    gsbSetFocusSafe(mCombo);
    mfClosing = false;
}

QString CommentPickList::presetLabel(const QString &entry, const QString &subEntry) const
{
    Database comments = openComments();
    return gfnsGetCommentUnit(comments, entry, subEntry, presetTable());
}

void CommentPickList::setLabel(const QString &text) { mLabel->setText(text); }

bool CommentPickList::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == mList) {
        if (type == QEvent::KeyPress) {
            mfListKeyDown = true;
        } else if (type == QEvent::KeyRelease) {
            // Enter counts only if a key went down in the list as well. The release of the Enter
            // that picked the preset in the combo therefore does not close the list at once.
            const bool choose = isEnter(static_cast<QKeyEvent *>(event)->key()) && mfListKeyDown;
            mfListKeyDown = false;
            if (choose)
                closeList();
        } else if (type == QEvent::FocusOut) {
            closeList();
        }
    } else if (watched == mCombo || watched == mCombo->lineEdit()) {
        // Opening the combo's own drop-down takes the focus with the popup reason; that is not
        // leaving the name, so nothing is stripped.
        if (type == QEvent::FocusIn) {
            combo_GotFocus();
        } else if (type == QEvent::FocusOut && !mfClosing &&
                   static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            combo_LostFocus();
        }
    } else if (type == QEvent::MouseButtonPress) {
        // A click on the screen's background.
        closeList();
    }
    // Events are only observed here and still reach their widgets.
    return QObject::eventFilter(watched, event);
}
