#pragma once
// A line of text broken at a width: each line takes as many whole characters as fit (at least
// one), so nothing of the text is lost and no line is wider than the width unless a single
// character is; blanks that a break would leave on a line of their own are dropped. A text that
// fits comes back as it is.

#include <QStringList>
#include <functional>

QStringList wrapToWidth(const QString &text, double width, const std::function<double(const QString &)> &widthOf);
