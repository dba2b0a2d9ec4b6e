#pragma once
// What the screen tours of both programs check of a screen as the operator meets it: its frame
// shows whole (visible, not minimised, the screen its form size, the program's icon, every
// control inside its parent with its text uncut), the frame stands inside the area it opens
// in (or, larger than that area, keeps its corner inside), centred where it should be; and a
// picture of it for a person to look at.

#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// `frame` is the window that holds `screen` (the screen itself when it is a window of its own);
// `formTwips` its form size in twips.
void expectShownWhole(QWidget *screen, QWidget *frame, const QSize &formTwips);
// The frame inside `area`; one larger than the area keeps its corner inside where the area
// scrolls (`scrolls`).
void expectInside(const QRect &frame, const QRect &area, bool scrolls);
// The frame centred in `area`, or in its corner where it is larger.
void expectCentred(const QRect &frame, const QRect &area);
// Saves the frame's picture as `file` (its folder made).
void saveTourPicture(QWidget *frame, const QString &file);
