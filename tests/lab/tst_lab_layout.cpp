// The lab's window on one screen size, given by the offscreen platform's
// configuration (LAB_SCREEN names the size the test expects): the first
// window lies inside the screen, maximised the signal plot keeps its height
// and every view stays reachable, the table shows every column where there is
// room, in English and in Russian; Reset Layout brings the arrangement back,
// and a saved window or layout that no longer fits is brought inside.

#include <memory>

#include <QAction>
#include <QDockWidget>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTranslator>
#include <QtTest>

#include "lab/coefficient_model.h"
#include "lab/coefficient_table.h"
#include "lab/main_window.h"
#include "lab/signal_view.h"
#include "lab/window_actions.h"
#include "lab/window_layout.h"
#include "lab_test_support.h"

using lab::MainWindow;

namespace {

QSettings Settings()
{
    return QSettings(QStringLiteral("harmonics"), QStringLiteral("harmonics-lab"));
}

// Why some dock of the window cannot be reached, or empty.
QString UnreachableDock(MainWindow& window)
{
    for (QDockWidget* dock : window.findChildren<QDockWidget*>()) {
        if (!dock->toggleViewAction()->isChecked())
            return dock->objectName() + QStringLiteral(" is hidden");
        if (!dock->isVisible() && window.tabifiedDockWidgets(dock).isEmpty())
            return dock->objectName() + QStringLiteral(" is neither shown nor a tab");
    }
    return {};
}

// Why not every column of the table shows whole, or empty. The table's dock is brought to the front first.
QString HiddenColumns(MainWindow& window)
{
    lab::CoefficientTable* table = lab_test::Coefficients(window);
    for (QDockWidget* dock : window.findChildren<QDockWidget*>())
        if (dock->isAncestorOf(table))
            dock->raise();
    QCoreApplication::processEvents();
    const int last = lab::CoefficientModel::ColumnCount - 1;
    const int right = table->columnViewportPosition(last) + table->columnWidth(last);
    if (!table->isVisible() || right > table->viewport()->width())
        return QStringLiteral("the columns end at %1 in a table %2 wide").arg(right).arg(table->viewport()->width());
    return {};
}

// A layout as another run may have left it: every view piled under the
// signal, and one hidden where asked. Made on a window of its own (docks are
// moved only in a window that never restored a state, as the lab itself does).
QByteArray PiledLayout(bool hideOne)
{
    MainWindow other;
    QList<QDockWidget*> docks = other.findChildren<QDockWidget*>();
    for (QDockWidget* dock : docks)
        other.addDockWidget(Qt::BottomDockWidgetArea, dock, Qt::Vertical);
    if (hideOne)
        docks.last()->hide();
    return other.saveState(lab::LayoutVersion);
}

}  // namespace

class LabLayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void firstWindowFitsTheScreen_data();
    void firstWindowFitsTheScreen();
    void resetLayoutBringsTheArrangementBack();
    void savedWindowThatNoLongerFitsIsBroughtInside();

private:
    QRect Available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    std::unique_ptr<MainWindow> Shown();

    lab_test::TempDir dir_;
    QString fixture_;
};

void LabLayoutTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    const QString expected = qEnvironmentVariable("LAB_SCREEN");
    QVERIFY2(!expected.isEmpty(), "LAB_SCREEN names the screen size the test runs on");
    const QSize screen = QGuiApplication::primaryScreen()->size();
    QCOMPARE(QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()), expected);
    fixture_ = dir_.filePath(QStringLiteral("fixture.wav"));
    LAB_VERIFY_FINE(lab_test::WriteFixture(fixture_));
}

void LabLayoutTest::init()
{
    Settings().clear();
}

std::unique_ptr<MainWindow> LabLayoutTest::Shown()
{
    auto window = std::make_unique<MainWindow>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()) || !lab_test::Opened(*window, fixture_).isEmpty())
        return nullptr;
    QCoreApplication::processEvents();
    return window;
}

void LabLayoutTest::firstWindowFitsTheScreen_data()
{
    QTest::addColumn<bool>("russian");
    QTest::newRow("English") << false;
    QTest::newRow("Russian") << true;
}

void LabLayoutTest::firstWindowFitsTheScreen()
{
    QFETCH(bool, russian);
    QTranslator translator;
    if (russian) {
        QVERIFY(translator.load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("harmonics-lab"),
                                QStringLiteral("_"), QStringLiteral(":/i18n")));
        QCoreApplication::installTranslator(&translator);
        QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    }
    const auto restore = qScopeGuard([&] {
        QCoreApplication::removeTranslator(&translator);
        QLocale::setDefault(QLocale::c());
    });
    std::unique_ptr<MainWindow> window = Shown();
    QVERIFY(window);
    // The first window, as it opens: inside the screen's available area, status line included.
    QVERIFY2(Available().contains(window->frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                           .arg(window->frameGeometry().x())
                                                                           .arg(window->frameGeometry().y())
                                                                           .arg(window->frameGeometry().width())
                                                                           .arg(window->frameGeometry().height())));
    const QString unreachable = UnreachableDock(*window);
    QVERIFY2(unreachable.isEmpty(), qPrintable(unreachable));
    const QString columns = HiddenColumns(*window);
    QVERIFY2(columns.isEmpty(), qPrintable(columns));

    // Maximised: the signal plot keeps its height, with room for its axes, and every view stays reachable.
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    QTRY_COMPARE(window->frameGeometry().size(), Available().size());
    QVERIFY2(lab_test::Signal(*window)->height() >= lab::MinimumSignalHeight,
             qPrintable(QString::number(lab_test::Signal(*window)->height())));
    QVERIFY(lab_test::Signal(*window)->Mapping().Area().height() >= lab::MinimumSignalHeight / 2);
    QVERIFY2(UnreachableDock(*window).isEmpty(), qPrintable(UnreachableDock(*window)));
    QVERIFY2(HiddenColumns(*window).isEmpty(), qPrintable(HiddenColumns(*window)));
}

void LabLayoutTest::resetLayoutBringsTheArrangementBack()
{
    std::unique_ptr<MainWindow> window = Shown();
    QVERIFY(window);
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    // The arrangement: where each view is docked and which views share its tabs.
    const auto arrangement = [&window] {
        QStringList places;
        for (QDockWidget* dock : window->findChildren<QDockWidget*>())
            places << QStringLiteral("%1:%2:%3")
                          .arg(dock->objectName())
                          .arg(int(window->dockWidgetArea(dock)))
                          .arg(window->tabifiedDockWidgets(dock).size());
        places.sort();  // restoreState reorders the window's children
        return places;
    };
    const QStringList before = arrangement();
    QVERIFY(window->restoreState(PiledLayout(true), lab::LayoutVersion));
    QTRY_VERIFY(arrangement() != before);
    lab_test::Actions(*window)->Action(lab::WindowActions::Id::ResetLayout)->trigger();
    QCoreApplication::processEvents();
    QTRY_COMPARE(arrangement(), before);
    QTRY_VERIFY(lab_test::Signal(*window)->height() >= lab::MinimumSignalHeight);
    QVERIFY2(HiddenColumns(*window).isEmpty(), qPrintable(HiddenColumns(*window)));
    QVERIFY2(UnreachableDock(*window).isEmpty(), qPrintable(UnreachableDock(*window)));
}

void LabLayoutTest::savedWindowThatNoLongerFitsIsBroughtInside()
{
    {
        std::unique_ptr<MainWindow> window = Shown();
        QVERIFY(window);
        // As if it had been left on a larger screen: too large, partly off this one, every view under the signal.
        QVERIFY(window->restoreState(PiledLayout(false), lab::LayoutVersion));
        window->setGeometry(QRect(Available().topLeft() + QPoint(300, 200), Available().size() + QSize(400, 300)));
        QCoreApplication::processEvents();
        window->close();
    }
    std::unique_ptr<MainWindow> window = Shown();
    QVERIFY(window);
    QTRY_VERIFY2(Available().contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 min %5")
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->minimumSizeHint().height())));
    window->showMaximized();
    QTRY_VERIFY(window->isMaximized());
    QTRY_VERIFY2(lab_test::Signal(*window)->height() >= lab::MinimumSignalHeight,
                 qPrintable(QString::number(lab_test::Signal(*window)->height())));
    QVERIFY2(UnreachableDock(*window).isEmpty(), qPrintable(UnreachableDock(*window)));
}

QTEST_MAIN(LabLayoutTest)
#include "tst_lab_layout.moc"
