#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QMessageBox;
class QWidget;

namespace lab {

// What could not be done, in a warning box over the window: one box at a
// time, which a later failure updates (a drag over a file that went bad),
// open without blocking, so that the window goes on drawing.
class ErrorBox : public QObject {
    Q_OBJECT

public:
    explicit ErrorBox(QWidget* window);

    // text says what failed, detail why.
    void Show(const QString& text, const QString& detail);

private:
    QWidget* window_;
    QPointer<QMessageBox> box_;
};

}  // namespace lab
