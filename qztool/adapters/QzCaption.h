#pragma once
// The caption above an entry box of the adapter forms: it stands on its place's bottom line,
// as high as a box (270 twips), which its text needs, short of its frame's caption.

#include <QRect>
#include <QString>

class QLabel;
class QWidget;

QLabel *qzCaption(QWidget *parent, const QString &name, const QString &text, QRect place);
