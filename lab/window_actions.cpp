#include "lab/window_actions.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QWhatsThis>

#include "lab/playback_controller.h"
#include "lab/preset_actions.h"
#include "lab/shape_actions.h"

namespace lab {

WindowActions::WindowActions(QMainWindow* window) : QObject(window)
{
    open = new QAction(tr("&Open…"), window);
    open->setShortcut(QKeySequence::Open);

    exportPicture = new QAction(tr("Export &Picture…"), window);
    exportPicture->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportTable = new QAction(tr("Export &Table…"), window);
    exportTable->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    exportSound = new QAction(tr("Save Rebuild as Sou&nd…"), window);

    quit = new QAction(tr("&Quit"), window);
    quit->setShortcut(QKeySequence::Quit);

    loudest = new QAction(tr("&Loudest stretch"), window);
    loudest->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    loudest->setToolTip(tr("Move the stretch to the 640 frames of most energy (Ctrl+L)"));
    loudest->setWhatsThis(
        tr("<p><b>Loudest stretch</b>: moves the stretch to the 640 frames of the channel shown whose "
           "sum of squares is greatest, found over the whole file.</p>"));

    // + and - work anywhere in the window but in a text field, where they are typed.
    moreN = new QAction(tr("&More Sinusoids"), window);
    moreN->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    fewerN = new QAction(tr("&Fewer Sinusoids"), window);
    fewerN->setShortcut(QKeySequence(Qt::Key_Minus));
    window->addAction(moreN);
    window->addAction(fewerN);

    residual = new QAction(tr("Show &Residual"), window);
    residual->setCheckable(true);
    residual->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    fullRange = new QAction(tr("&Full 16-bit Range"), window);
    fullRange->setCheckable(true);
    decibel = new QAction(tr("Spectrum in &dB"), window);
    decibel->setCheckable(true);
    decibel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    shareScale = new QAction(tr("Error as &Share of the Signal"), window);
    shareScale->setCheckable(true);
    shareScale->setToolTip(tr("The error curve in percent of the signal's RMS, as the status line says it"));

    resetLayout = new QAction(tr("Reset &Layout"), window);
    resetLayout->setToolTip(tr("Put the views back where they fit this screen"));

    guide = new QAction(tr("&Guide"), window);
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setToolTip(tr("What the views show and what N, order, entry and harmonic mean (F1)"));
    whatsThis = QWhatsThis::createAction(window);
    whatsThis->setText(tr("What's &This?"));
    // Shift+F1 is the keyboard's way: it explains what has the focus rather than wait for a click.
    whatsThis->setShortcut({});
    explainFocused = new QAction(tr("&Explain the Focused Control"), window);
    explainFocused->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    explainFocused->setToolTip(tr("What the control with the keyboard focus does (Shift+F1)"));
    connect(explainFocused, &QAction::triggered, this, &WindowActions::ExplainFocused);
    shortcuts = new QAction(tr("&Keyboard Shortcuts"), window);
    shortcuts->setToolTip(tr("Every key of the lab, from the commands themselves"));

    // Every text, for a room's back row; Ctrl+= is Ctrl+Plus without Shift.
    zoomIn = new QAction(tr("Zoom &In"), window);
    zoomIn->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut = new QAction(tr("Zoom &Out"), window);
    zoomOut->setShortcut(QKeySequence::ZoomOut);
    actualSize = new QAction(tr("&Actual Size"), window);
    actualSize->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    about = new QAction(tr("&About harmonics-lab"), window);
}

void WindowActions::CreateMenus(QMainWindow* window, const PlaybackController& playback, QWidget* volume,
                                const ShapeActions& shape, const PresetActions& presets)
{
    QMenuBar* bar = window->menuBar();
    QMenu* file = fileMenu = bar->addMenu(tr("&File"));
    file->addAction(open);
    recentMenu = file->addMenu(tr("Open &Recent"));
    file->addSeparator();
    file->addAction(shape.saveSignal);
    file->addAction(exportPicture);
    file->addAction(exportTable);
    file->addSeparator();
    file->addAction(quit);

    // Each menu holds what acts on one thing. Mnemonics are unique across the
    // menu bar and the controls' labels (see ControlPanel), in both languages.
    shape.FillEditMenu(bar->addMenu(tr("&Edit")));
    QMenu* stretch = bar->addMenu(tr("&Stretch"));
    stretch->addAction(loudest);

    QMenu* rebuild = bar->addMenu(tr("&Rebuild"));
    rebuild->addAction(moreN);
    rebuild->addAction(fewerN);

    viewMenu = bar->addMenu(tr("&View"));
    viewMenu->addAction(residual);
    viewMenu->addAction(fullRange);
    viewMenu->addAction(shape.periodicExtension);
    viewMenu->addAction(shareScale);
    viewMenu->addAction(decibel);
    viewMenu->addSeparator();
    viewMenu->addAction(zoomIn);
    viewMenu->addAction(zoomOut);
    viewMenu->addAction(actualSize);
    viewMenu->addSeparator();
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        viewMenu->addAction(dock->toggleViewAction());

    soundMenu = bar->addMenu(tr("S&ound"));
    soundMenu->addAction(playback.PlaySourceAction());
    soundMenu->addAction(playback.PlayRebuildAction());
    soundMenu->addAction(playback.PlayFileAction());
    soundMenu->addAction(playback.StopAction());
    soundMenu->addAction(playback.SwitchAction());
    soundMenu->addSeparator();
    soundMenu->addAction(exportSound);

    QToolBar* sound = window->addToolBar(tr("Sound"));
    sound->setObjectName(QStringLiteral("soundToolBar"));  // the key saveState() files it under
    sound->addAction(playback.PlaySourceAction());
    sound->addAction(playback.PlayRebuildAction());
    sound->addAction(playback.PlayFileAction());
    sound->addAction(playback.StopAction());
    sound->addSeparator();
    sound->addWidget(volume);
    auto* pitch = new QLabel(tr("Pitch:"), window);
    pitch->setBuddy(playback.PitchBox());
    sound->addSeparator();
    sound->addWidget(pitch);
    sound->addWidget(playback.PitchBox());
    viewMenu->addAction(sound->toggleViewAction());
    viewMenu->addSeparator();
    viewMenu->addAction(resetLayout);

    QMenu* presetMenu = new QMenu(tr("&Presets"), window);
    presets.FillMenu(presetMenu);
    bar->insertMenu(viewMenu->menuAction(), presetMenu);
    presets.AddToolBar(window);

    // Drawing is a tool one picks up and puts down: a button that shows it is held.
    QToolBar* drawing = window->addToolBar(tr("Drawing"));
    drawing->setObjectName(QStringLiteral("drawingToolBar"));  // the key saveState() files it under
    drawing->addAction(shape.draw);
    drawing->addAction(shape.clearDrawing);

    QMenu* help = bar->addMenu(tr("&Help"));
    help->addAction(guide);
    help->addAction(whatsThis);
    help->addAction(explainFocused);
    help->addAction(shortcuts);
    help->addSeparator();
    help->addAction(about);
}

void WindowActions::ExplainFocused()
{
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr; widget = widget->parentWidget()) {
        const QString text = widget->whatsThis();
        if (text.isEmpty())
            continue;
        QWhatsThis::showText(widget->mapToGlobal(widget->rect().center()), text, widget);
        // The box has no name of its own: a screen reader reads it from this one.
        if (QWidget* box = QApplication::activePopupWidget())
            box->setAccessibleName(QTextDocumentFragment::fromHtml(text).toPlainText());
        return;
    }
    QWhatsThis::enterWhatsThisMode();
}

void WindowActions::SetFileOpen(bool isOpen)
{
    for (QAction* action : {exportPicture, exportTable, exportSound, loudest})
        action->setEnabled(isOpen);
}

}  // namespace lab
