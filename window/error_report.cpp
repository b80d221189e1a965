/*
 * Turns the exception being handled into a modal error box. ReportCurrentException recovers the
 * message by rethrowing, and ShowErrorReport shows it with a caption and text shaped by the two
 * string functions, which touch no window.
 */
#include "window/error_report.h"

#include <exception>

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QWidget>

namespace window {

QString ApplicationTitle(const QString& executablePath)
{
    const QString fileName = QFileInfo(executablePath).fileName();
    const QString stem = fileName.section(u'.', 0, 0);
    // front() needs a character, and a name such as ".EXE" leaves none before its first dot.
    if (stem.isEmpty())
        return stem;
    return stem.front() + stem.mid(1).toLower();
}

QString ErrorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QChar(u'.'))
        return message + u'.';
    return message;
}

void ShowErrorReport(const QString& message)
{
    // A grab left by the failed handler would swallow every click on the box.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QMessageBox box(QMessageBox::Critical, ApplicationTitle(QCoreApplication::applicationFilePath()),
                    ErrorBoxText(message), QMessageBox::Ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

void ReportCurrentException()
{
    try {
        // Rethrowing with no exception being handled would end the program through std::terminate.
        throw;
    } catch (const std::exception& error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorReport(QStringLiteral("Unknown exception"));
    }
}

}  // namespace window
