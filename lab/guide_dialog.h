#pragma once

#include <QDialog>
#include <QImage>

class QTextBrowser;

namespace lab {

// Help → Guide: a short illustrated page on what the lab shows and what its
// words mean, in the language of the window. The pictures are drawn by the
// plots' own code from a small made-up stretch, so they look like the views.
class GuideDialog : public QDialog {
    Q_OBJECT

public:
    explicit GuideDialog(QWidget* parent = nullptr);

    QTextBrowser* Browser() const { return browser_; }
    // The resource the page is read from, for the window's language.
    static QString PagePath();

private:
    QTextBrowser* browser_;
};

// The guide's pictures: a stretch with its rebuild, and its spectrum.
QImage GuideSignalPicture();
QImage GuideSpectrumPicture();

}  // namespace lab
