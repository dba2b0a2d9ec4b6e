#pragma once
// A filled circle with an outline, the automatic-broadcast lamp of the status strip. Its
// owner sets the fill as the unit's mode changes.

#include <QColor>
#include <QWidget>

class CircleShape : public QWidget {
    Q_OBJECT
public:
    explicit CircleShape(QWidget *parent = nullptr);

    QColor fillColor() const { return m_fill; }
    void setFillColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill = Qt::lightGray;
};
