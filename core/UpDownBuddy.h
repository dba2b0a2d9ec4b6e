#pragma once
// An up-down control beside its text box: the arrows step the number in the box within the
// control's range, and typing in the box moves the control along without stepping back into it.

class QLineEdit;
class QSpinBox;

// Makes `upDown` (shown as arrows only) step the number in `box`.
void gsbBindUpDown(QSpinBox *upDown, QLineEdit *box);
