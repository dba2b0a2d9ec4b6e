#pragma once
// An annual-calendar window for tests: real widgets carrying every control the annual
// calendars share, under their names, laid out as the calendars lay them out (two rows of three
// months below the navigation), wired to the controller as the offline calendar wires them.
// The editors of the recurring schedules are a recorder.

#include "schedule/YearScreen.h"

#include <QWidget>
#include <memory>
#include <vector>

class Database;

class YearTestWindow : public QWidget {
public:
    // Records which editor the calendar opened.
    struct EditorRecorder : YearBaseEditors {
        void showBaseEditor(int index) override { opened.push_back(index); }
        std::vector<int> opened;
    };

    explicit YearTestWindow(Database &project, bool painting = true);
    ~YearTestWindow() override;

    YearScreen &screen() { return *m_screen; }
    const YearScreenControls &controls() const { return m_screen->controls; }
    EditorRecorder editors;

private:
    YearScreen *m_screen = nullptr;
};
