#pragma once
// The main menu's widgets and menu items as MenuControl, so the menu hands its own controls to
// the rules of MainMenuSetting.h. A widget keeps its tag as the dynamic property "tag".

#include "shell/MainMenuSetting.h"

#include <QPointer>

class QAction;
class QWidget;

class WidgetMenuControl : public MenuControl {
public:
    explicit WidgetMenuControl(QWidget *widget) : m_widget(widget) {}
    void setEnabled(bool enabled) override;
    void setVisible(bool visible) override;
    QRect geometry() const override;
    void setGeometry(const QRect &geometry) override;
    QString tag() const override;
    void setTag(const QString &tag) override;
    void setFocusSafe() override;
    void select() override;

private:
    QPointer<QWidget> m_widget;
};

// A menu item: enabled and shown; it has no place, tag or focus of its own.
class ActionMenuControl : public MenuControl {
public:
    explicit ActionMenuControl(QAction *action) : m_action(action) {}
    void setEnabled(bool enabled) override;
    void setVisible(bool visible) override;
    QRect geometry() const override { return {}; }
    void setGeometry(const QRect &) override {}
    QString tag() const override { return {}; }
    void setTag(const QString &) override {}
    void setFocusSafe() override {}
    void select() override {}

private:
    QPointer<QAction> m_action;
};
