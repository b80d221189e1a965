/*
 * Builds a new TForm1 in each test and compares what Qt reports about it with fixed values, from
 * geometry and captions to focus and accessible names. init() runs before every test, and before
 * every table row too, so each form starts from reset program state and a sound file that is in
 * place. Tests of the keyboard focus first wait until the window is active, because no widget has
 * the focus in an inactive one.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "window/plot.h"
#include "window/tspinedit.h"
#include "window/unit1.h"
#include "window_test_support.h"

class FormTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void controlsSitWhereTheyBelong_data();
    void controlsSitWhereTheyBelong();
    void windowStartsMaximizedAsForm1();
    void controlsStartInTheirInitialState();
    void focusStartsInSpinEditWithTextSelected();
    void tabOrderRunsSpinEditButtonCheckBox();
    void focusableControlsHaveAccessibleNames();

private:
    testing_support::WorkingFolder folder_;
};

void FormTest::init()
{
    testing_support::ResetProgramState();
    // An empty string is the expected result of a successful write. Without the sound file the
    // form's constructor would stop at an error box that no test here answers.
    QCOMPARE(testing_support::WriteSound(folder_.FilePath(QStringLiteral("1.wav")), testing_support::MixedWaveWords()),
             QString());
}

void FormTest::controlsSitWhereTheyBelong_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Label1") << "Label1"
                            << "QLabel" << QRect(89, 12, 57, 13) << QStringLiteral("функцию в ");
    QTest::newRow("Label2") << "Label2"
                            << "QLabel" << QRect(211, 13, 64, 13) << QStringLiteral("синусоид(ы).");
    QTest::newRow("SpinEdit1") << "SpinEdit1"
                               << "TSpinEdit" << QRect(151, 9, 52, 22) << QStringLiteral("1");
    // The lowest of the controls with a fixed size: 7 + 25 - 1 puts its last row at 31, so the
    // strip has to be at least 32 high.
    QTest::newRow("Button1") << "Button1"
                             << "QPushButton" << QRect(8, 7, 75, 25) << QStringLiteral("Разложить");
    QTest::newRow("CheckBox1") << "CheckBox1"
                               << "QCheckBox" << QRect(296, 11, 231, 17)
                               << QStringLiteral("Сортировать синусоиды по амплитуде.");
}

void FormTest::controlsSitWhereTheyBelong()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QRect, geometry);
    QFETCH(QString, caption);

    TForm1 form;
    // findChild also searches nested children, so the direct parent is checked separately.
    auto* control = form.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), &form);
    QCOMPARE(QString::fromLatin1(control->metaObject()->className()), className);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // A label keeps its corner and grows, never shrinks, to show its whole caption.
        QCOMPARE(label->pos(), geometry.topLeft());
        // expandedTo takes the larger value of each dimension: with a size hint of 70 by 12,
        // Label1 at 57 by 13 would become 70 by 13.
        QCOMPARE(label->size(), geometry.size().expandedTo(label->sizeHint()));
        QVERIFY(label->width() >= QFontMetrics(label->font()).horizontalAdvance(label->text()));
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    // Inside the strip that restoring the plot never touches.
    QVERIFY(control->geometry().bottom() < window::ControlStripHeight);
    // A font sized in points would report -1 here, so this also shows that the size is set in
    // pixels.
    QCOMPARE(control->font().pixelSize(), 11);

    QString text;
    if (auto* label = qobject_cast<QLabel*>(control))
        text = label->text();
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        text = button->text();
    else if (auto* spin = qobject_cast<TSpinEdit*>(control))
        text = spin->Text();
    QCOMPARE(text, caption);
}

void FormTest::windowStartsMaximizedAsForm1()
{
    TForm1 form;
    QCOMPARE(Form1, &form);
    QCOMPARE(form.windowTitle(), QStringLiteral("Form1"));
    // Read before show(), so the form itself must have asked for the maximized state.
    QVERIFY(form.windowState() & Qt::WindowMaximized);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.isMaximized());
    QVERIFY(form.width() >= window::PlotWidth && form.height() >= window::PlotHeight);

    // Restored, the outer bounds are the form's. This platform draws no frame;
    // the end-to-end test checks the same under a window manager that does.
    form.showNormal();
    // The window system may finish restoring after showNormal() returns, so the comparison is
    // repeated until it holds or times out.
    QTRY_COMPARE(form.frameGeometry(), QRect(2, 108, 640, 289));
}

void FormTest::controlsStartInTheirInitialState()
{
    TForm1 form;
    QVERIFY(!form.CheckBox1->isChecked());
    QVERIFY(!form.CheckBox1->isTristate());
    QCOMPARE(form.SpinEdit1->MinValue(), 1);
    QCOMPARE(form.SpinEdit1->MaxValue(), 320);
    QCOMPARE(form.SpinEdit1->Increment(), 1);
    QCOMPARE(form.SpinEdit1->Value(), 1);
    QVERIFY(!form.SpinEdit1->Editor()->isReadOnly());
    QVERIFY(!form.Button1->isDefault());
    // An ampersand in a caption would make Qt assign a shortcut, so these two checks also guard
    // the captions.
    QVERIFY(form.Button1->shortcut().isEmpty());
    QVERIFY(form.CheckBox1->shortcut().isEmpty());
}

void FormTest::focusStartsInSpinEditWithTextSelected()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QVERIFY(form.SpinEdit1->Editor()->hasFocus());
    QCOMPARE(form.SpinEdit1->Editor()->selectedText(), QStringLiteral("1"));
}

void FormTest::tabOrderRunsSpinEditButtonCheckBox()
{
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // Focus starts in the spin edit, so the first Tab lands on the button. The fourth shows that
    // the cycle closes and that the spin edit is a single stop, with its arrow buttons left out.
    const QList<QWidget*> expected{form.Button1, form.CheckBox1, form.SpinEdit1->Editor(), form.Button1};
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
    }
}

// What a screen reader says on reaching each control by Tab.
void FormTest::focusableControlsHaveAccessibleNames()
{
    TForm1 form;
    // The spin edit is represented by its inner editor, since that is the widget which takes the
    // focus and so needs the name.
    const std::pair<QWidget*, QString> controls[] = {
        {form.SpinEdit1->Editor(), QStringLiteral("Число синусоид N")},
        {form.Button1, QStringLiteral("Разложить")},
        {form.CheckBox1, QStringLiteral("Сортировать синусоиды по амплитуде.")},
    };
    for (const auto& [control, name] : controls) {
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY(accessible != nullptr);
        QCOMPARE(accessible->text(QAccessible::Name), name);
    }
}

WINDOW_TEST_MAIN(FormTest)
#include "tst_form.moc"
