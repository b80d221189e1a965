#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace lab {

class GuideDialog;
class ShortcutsDialog;

// Help's windows over the lab's: the guide (made once, kept), the list of
// keys (made anew each time it opens) and About.
class HelpWindows : public QObject {
    Q_OBJECT

public:
    explicit HelpWindows(QWidget* window);

    void ShowGuide();
    void ShowShortcuts();
    void ShowAbout();

private:
    QWidget* window_ = nullptr;
    GuideDialog* guide_ = nullptr;
    QPointer<ShortcutsDialog> shortcuts_;
};

}  // namespace lab
