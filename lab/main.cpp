#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

#include "analysis/angle_table.h"
#include "lab/demo_sound.h"
#include "lab/main_window.h"
#include "playback/backend_messages.h"
#include "playback/process_exit.h"

namespace {

constexpr int UsageError = 2;

void Identify()
{
    QCoreApplication::setOrganizationName(QStringLiteral("harmonics"));
    QCoreApplication::setApplicationName(QStringLiteral("harmonics-lab"));
    QCoreApplication::setApplicationVersion(QStringLiteral(HARMONICS_VERSION));
}

// The language of the system: the lab's own strings, embedded, and Qt's, where
// installed; installed on the application alive while this is.
class Translations {
public:
    Translations()
    {
        if (qt_.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(&qt_);
        if (lab_.load(QLocale(), QStringLiteral("harmonics-lab"), QStringLiteral("_"), QStringLiteral(":/i18n")))
            QCoreApplication::installTranslator(&lab_);
    }
    Translations(const Translations&) = delete;
    Translations& operator=(const Translations&) = delete;

private:
    QTranslator qt_;
    QTranslator lab_;
};

int Run(int argc, char* argv[])
{
    // The player says what went wrong in the status bar; Qt's sound backend
    // would add lines of its own on stderr.
    playback::QuietBackendMessages();
    // --help and --version are answered before the window system is reached,
    // so they work without a display.
    QStringList files;
    {
        QCoreApplication commandLine(argc, argv);
        Identify();
        Translations translations;
        QCommandLineParser parser;
        parser.setApplicationDescription(
            QCoreApplication::translate("main", "Explore how a sound is made of sinusoids, live."));
        parser.addHelpOption();
        parser.addVersionOption();
        parser.addPositionalArgument(
            QStringLiteral("file"),
            QCoreApplication::translate("main", "Sound file to open (default: the demo sound)."),
            QStringLiteral("[FILE]"));
        parser.process(commandLine);
        files = parser.positionalArguments();
        if (files.size() > 1) {
            // One window shows one file: the others would be dropped unseen.
            std::fprintf(stderr, "%s\n",
                         qPrintable(QCoreApplication::translate("main",
                                                                "harmonics-lab: one file at a time, not %1 "
                                                                "(open the others from the window)")
                                        .arg(files.size())));
            return UsageError;
        }
    }

    QApplication application(argc, argv);
    Identify();
    QApplication::setDesktopFileName(QStringLiteral("harmonics-lab"));
    Translations translations;

    // Built now rather than on the first change, so that every change is equally quick.
    analysis::SharedAngleTable();

    lab::MainWindow window;
    window.show();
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
