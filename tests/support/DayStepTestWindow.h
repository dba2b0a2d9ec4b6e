#pragma once
// A step-editor window for tests: real widgets carrying exactly the controls both editors share,
// under their names, wired to the shared handlers and commands as the editors wire them. The
// live variant adds the time-shift inputs and passes its working copy's number (EditPatternNo)
// to the commands; the offline one passes the number in lblPatternNo.

#include "schedule/DayStepView.h"

#include <QWidget>
#include <memory>

class DayStepTestWindow : public QWidget {
public:
    enum class Editor { Offline, Live };

    explicit DayStepTestWindow(Database &db, Editor editor = Editor::Offline);
    ~DayStepTestWindow() override;

    DayStepView &view() { return *m_view; }
    const DayStepControls &controls() const { return m_view->controls; }
    // Loads a pattern as the editors do and enables the window for input.
    void load(int patternNo, int headerPatternNo = 0);

    int EditPatternNo = 0;   // the live editor's working copy

private:
    std::unique_ptr<DayStepView> m_view;
};
