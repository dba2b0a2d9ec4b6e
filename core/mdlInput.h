#pragma once
// Helpers that the entry screens call from their key-press, change, focus and load handlers:
// the key and text filters bound to line edits, the numeric clamp of a box, select-all, the
// input-method pair that turns the reading of a typed name into the unit's half-width label,
// the preset-comment pick-lists over "Comment.dat", a focus setter that never fails, and the
// clearing of a block of grid cells.

#include <QString>
#include <cstdint>

class Database;
class QComboBox;
class QLineEdit;
class QListWidget;
class QWidget;
class SpreadGrid;
class clsIME;

// Which key filter a box applies to every typed or committed character.
enum class KeyFilterKind {
    DigitOnly,   // 0-9; full-width digits become single-byte
    AnsiOnly,    // single-byte display characters; full-width forms become half-width
};

// Whether Enter in a filtered box is the screen's (it presses the default button) or goes
// through the key filter like a typed character (refused with a beep, pressing nothing).
enum class EnterKey { Passes, Filtered };

// Filters what the operator types into the box (keys and input-method commits) through the
// key filter: refused characters beep and are dropped, converted ones are inserted converted.
// Editing keys (Backspace, Delete, arrows, shortcuts) pass untouched, and so does Enter unless
// the box filters it.
void gsbBindKeyFilter(QLineEdit *box, KeyFilterKind kind, EnterKey enter = EnterKey::Passes);

// Cleans every change of a unit-label box through the text filter, so pasted text loses its
// refused characters too (one beep per refused character).
void gsbBindTextFilter(QLineEdit *box);

// Clamps the box's number into min..max; only a changed text is written back, selected.
void gsbTextClampNumber(QLineEdit *box, std::int32_t min, std::int32_t max);
void gsbTextSelectAll(QLineEdit *box);
// Selects the box's whole text whenever it gets the focus (also by a click, once the click has
// placed the caret).
void gsbBindSelectAllOnFocus(QLineEdit *box);
// Puts the caret after the box's last character whenever it gets the focus, nothing selected.
void gsbBindCaretToEndOnFocus(QLineEdit *box);
// Cuts the box's text to its first `bytes` bytes in the ANSI code page, with a beep, keeping
// the caret where it was (or at the new end); a text within the limit is left alone.
void gsbTextLimitBytes(QLineEdit *box, int bytes);

// The shared input-method object: created on first use, kept for the life of the program.
clsIME &gclsIME();
// Points the shared input method at the name field that gained the focus.
void gsbImeSetTarget(QWidget *target);
// The reading of the word last committed in the target, in half-width katakana, handed out once:
// empty when it equals gsImeReading (screens clear gsImeReading when the name field empties).
QString gfnsImeReading();

// The first-level comments of a "Comment.dat" table, in fldNo order, a run of equal texts
// listed once.
void gsbFillComment1Combo(Database &gdbComment, QComboBox *combo, const QString &table);
// The non-empty second-level comments of one first-level entry; the list is then shown in
// front, enabled and focused.
void gsbFillComment2List(Database &gdbComment, QListWidget *list, const QString &table,
                         const QString &comment1);

// Focuses the control when it is enabled and visible; otherwise (or without one) does nothing.
void gsbSetFocusSafe(QWidget *control);

// Clears the texts of rows 1..MaxRows from firstCol to the last column (greyed when grey is
// set), keeping cell settings; with redraw set the grid draws nothing meanwhile.
void gsbSpreadSelectBlock(SpreadGrid *grid, int firstCol, bool redraw, bool grey);
