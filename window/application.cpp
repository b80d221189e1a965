#include "window/application.h"

#include <QFont>

#include "window/error_report.h"

namespace window {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // The form asks for "MS Sans Serif"; where it is missing, faces with Cyrillic
    // glyphs, closest in width first so the captions fit their fixed sizes.
    QFont::insertSubstitutions(
        QStringLiteral("MS Sans Serif"),
        {QStringLiteral("Nimbus Sans"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentException();
    }
    return false;
}

}  // namespace window
