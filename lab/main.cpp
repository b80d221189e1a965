#include <QApplication>
#include <QCommandLineParser>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "analysis/angle_table.h"
#include "lab/demo_sound.h"
#include "lab/main_window.h"
#include "playback/backend_messages.h"
#include "playback/process_exit.h"

namespace {

int Run(int argc, char* argv[])
{
    // The player says what went wrong in the status bar; Qt's sound backend
    // would add lines of its own on stderr.
    playback::QuietBackendMessages();
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("harmonics"));
    QApplication::setApplicationName(QStringLiteral("harmonics-lab"));
    QApplication::setApplicationVersion(QStringLiteral(HARMONICS_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("harmonics-lab"));

    // The language of the system: the lab's own strings, embedded, and Qt's, where installed.
    QTranslator qtStrings;
    if (qtStrings.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtStrings);
    QTranslator labStrings;
    if (labStrings.load(QLocale(), QStringLiteral("harmonics-lab"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QApplication::installTranslator(&labStrings);

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QApplication::translate("main", "Explore how a sound is made of sinusoids, live."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QApplication::translate("main", "Sound file to open (default: the demo sound)."),
                                 QStringLiteral("[FILE]"));
    parser.process(application);

    // Built now rather than on the first change, so that every change is equally quick.
    analysis::SharedAngleTable();

    lab::MainWindow window;
    window.show();
    const QStringList files = parser.positionalArguments();
    const QString file = files.isEmpty() ? lab::DemoSoundPath() : files.first();
    if (!file.isEmpty())
        window.OpenFile(file);
    return application.exec();
}

}  // namespace

int main(int argc, char* argv[])
{
    // The window, its player and the application are gone by now; Qt's sound
    // backend must not be torn down by static destructors (see ExitProcess).
    playback::ExitProcess(Run(argc, argv));
}
