#pragma once
// The widget a host places as its picTimeChart: it shows the engine's time-chart picture.

#include "schedule/TimeChartPicture.h"

#include <QWidget>

class TimeChartView : public QWidget {
    Q_OBJECT
public:
    explicit TimeChartView(QWidget *parent = nullptr, int widthTwips = TimeChartPicture::WidthTwips,
                           int heightTwips = TimeChartPicture::HeightTwips);
    TimeChartPicture &picture() { return m_picture; }
    QSize sizeHint() const override { return m_picture.image().size(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TimeChartPicture m_picture;
};
