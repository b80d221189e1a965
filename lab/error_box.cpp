#include "lab/error_box.h"

#include <QMessageBox>
#include <QWidget>

namespace lab {

ErrorBox::ErrorBox(QWidget* window) : QObject(window), window_(window) {}

void ErrorBox::Show(const QString& text, const QString& detail)
{
    if (!box_) {
        // Not exec(): tests can read and close the box too.
        box_ = new QMessageBox(QMessageBox::Warning, tr("harmonics-lab"), text, QMessageBox::Ok, window_);
        box_->setObjectName(QStringLiteral("errorBox"));
        box_->setAttribute(Qt::WA_DeleteOnClose);
    }
    box_->setText(text);
    box_->setInformativeText(detail);
    box_->open();
}

}  // namespace lab
