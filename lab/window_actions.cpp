/*
 * Builds the window's commands once and shares them between the menus, the tool bars and whoever
 * connects to them. The constructor makes the actions, CreateMenus then places them together with
 * those of playback, shaping and presets, and SetFileOpen later greys out the ones that work on a
 * file. An action is one object wherever it appears, so its text, checked state and enabled state
 * agree everywhere. Apart from explaining the focused control, the actions made here are only
 * handed out by id, not answered.
 */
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

// The window is the parent of every action and of this object, so the raw pointers kept here own
// nothing and need no deleting.
WindowActions::WindowActions(QMainWindow* window) : QObject(window)
{
    open_ = new QAction(tr("&Open…"), window);
    open_->setShortcut(QKeySequence::Open);

    exportPicture_ = new QAction(tr("Export &Picture…"), window);
    exportPicture_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    exportTable_ = new QAction(tr("Export &Table…"), window);
    exportTable_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    exportSound_ = new QAction(tr("Save Rebuild as Sou&nd…"), window);

    quit_ = new QAction(tr("&Quit"), window);
    quit_->setShortcut(QKeySequence::Quit);

    loudest_ = new QAction(tr("&Loudest stretch"), window);
    loudest_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    // The key is typed into the tip by hand, here and in the tips for F1 and Shift+F1: change a
    // shortcut and its tip together.
    loudest_->setToolTip(tr("Move the stretch to the 640 frames of most energy (Ctrl+L)"));
    loudest_->setWhatsThis(
        tr("<p><b>Loudest stretch</b>: moves the stretch to the 640 frames of the channel shown whose "
           "sum of squares is greatest, found over the whole file.</p>"));

    // + and - work anywhere in the window but in a text field, where they are typed.
    moreN_ = new QAction(tr("&More Sinusoids"), window);
    // The = key is accepted as well, so that + needs no Shift where both share a key.
    moreN_->setShortcuts({QKeySequence(Qt::Key_Plus), QKeySequence(Qt::Key_Equal)});
    fewerN_ = new QAction(tr("&Fewer Sinusoids"), window);
    fewerN_->setShortcut(QKeySequence(Qt::Key_Minus));
    // A shortcut works only once its action belongs to a widget. Adding these two to the window
    // itself makes their keys independent of the menu that also holds them.
    window->addAction(moreN_);
    window->addAction(fewerN_);

    residual_ = new QAction(tr("Show &Residual"), window);
    // Checkable actions start unchecked. The action itself holds the state, so the menu needs no
    // flag beside it.
    residual_->setCheckable(true);
    residual_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    fullRange_ = new QAction(tr("&Full 16-bit Range"), window);
    fullRange_->setCheckable(true);
    decibel_ = new QAction(tr("Spectrum in &dB"), window);
    decibel_->setCheckable(true);
    decibel_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    shareScale_ = new QAction(tr("Error as &Share of the Signal"), window);
    shareScale_->setCheckable(true);
    shareScale_->setToolTip(tr("The error curve in percent of the signal's RMS, as the status line says it"));

    resetLayout_ = new QAction(tr("Reset &Layout"), window);
    resetLayout_->setToolTip(tr("Put the views back where they fit this screen"));

    guide_ = new QAction(tr("&Guide"), window);
    guide_->setShortcut(QKeySequence::HelpContents);
    guide_->setToolTip(tr("What the views show and what N, order, entry and harmonic mean (F1)"));
    // Qt's own action: triggering it starts the mode in which the next click picks what to
    // explain.
    whatsThis_ = QWhatsThis::createAction(window);
    whatsThis_->setText(tr("What's &This?"));
    // Shift+F1 is the keyboard's way: it explains what has the focus rather than wait for a click.
    whatsThis_->setShortcut({});
    explainFocused_ = new QAction(tr("&Explain the Focused Control"), window);
    // This key is free only because it was cleared on the action above. Two enabled actions with
    // the same key in one window are ambiguous, and Qt then triggers neither.
    explainFocused_->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    explainFocused_->setToolTip(tr("What the control with the keyboard focus does (Shift+F1)"));
    // ExplainFocused is static and uses no member; passing this as the context ends the connection
    // when this object goes.
    connect(explainFocused_, &QAction::triggered, this, &WindowActions::ExplainFocused);
    shortcuts_ = new QAction(tr("&Keyboard Shortcuts"), window);
    shortcuts_->setToolTip(tr("Every key of the lab, from the commands themselves"));

    // Every text, for a room's back row; Ctrl+= is Ctrl+Plus without Shift.
    zoomIn_ = new QAction(tr("Zoom &In"), window);
    // A standard key put in a list gives only its primary binding, so the second key has to be
    // spelled out.
    zoomIn_->setShortcuts({QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    zoomOut_ = new QAction(tr("Zoom &Out"), window);
    zoomOut_->setShortcut(QKeySequence::ZoomOut);
    actualSize_ = new QAction(tr("&Actual Size"), window);
    actualSize_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    about_ = new QAction(tr("&About harmonics-lab"), window);
}

QAction* WindowActions::Action(Id id) const
{
    switch (id) {
    case Id::Open:
        return open_;
    case Id::ExportPicture:
        return exportPicture_;
    case Id::ExportTable:
        return exportTable_;
    case Id::ExportSound:
        return exportSound_;
    case Id::Quit:
        return quit_;
    case Id::Loudest:
        return loudest_;
    case Id::MoreN:
        return moreN_;
    case Id::FewerN:
        return fewerN_;
    case Id::Residual:
        return residual_;
    case Id::FullRange:
        return fullRange_;
    case Id::Decibel:
        return decibel_;
    case Id::ShareScale:
        return shareScale_;
    case Id::ResetLayout:
        return resetLayout_;
    case Id::Guide:
        return guide_;
    case Id::WhatsThis:
        return whatsThis_;
    case Id::ExplainFocused:
        return explainFocused_;
    case Id::Shortcuts:
        return shortcuts_;
    case Id::About:
        return about_;
    case Id::ZoomIn:
        return zoomIn_;
    case Id::ZoomOut:
        return zoomOut_;
    case Id::ActualSize:
        return actualSize_;
    }
    // Reached only with a value outside the enum. The switch has no default label, so a compiler
    // that checks for it can report an Id added without a case.
    return nullptr;
}

// To be called once, after the docks are made: a second call would add every menu and tool bar
// again. Until then RecentMenu(), ViewMenu() and SoundMenu() return null.
void WindowActions::CreateMenus(QMainWindow* window, const PlaybackController& playback, QWidget* volume,
                                const ShapeActions& shape, const PresetActions& presets)
{
    QMenuBar* bar = window->menuBar();
    QMenu* file = bar->addMenu(tr("&File"));
    file->addAction(open_);
    // Left empty here; RecentMenu() hands it out for its entries.
    recentMenu_ = file->addMenu(tr("Open &Recent"));
    file->addSeparator();
    file->addAction(shape.Action(ShapeActions::Id::SaveSignal));
    file->addAction(exportPicture_);
    file->addAction(exportTable_);
    file->addSeparator();
    file->addAction(quit_);

    // Each menu holds what acts on one thing. Mnemonics are unique across the
    // menu bar and the controls' labels (see ControlPanel), in both languages.
    shape.FillEditMenu(bar->addMenu(tr("&Edit")));
    QMenu* stretch = bar->addMenu(tr("&Stretch"));
    stretch->addAction(loudest_);

    QMenu* rebuild = bar->addMenu(tr("&Rebuild"));
    rebuild->addAction(moreN_);
    rebuild->addAction(fewerN_);

    viewMenu_ = bar->addMenu(tr("&View"));
    viewMenu_->addAction(residual_);
    viewMenu_->addAction(fullRange_);
    viewMenu_->addAction(shape.Action(ShapeActions::Id::PeriodicExtension));
    viewMenu_->addAction(shareScale_);
    viewMenu_->addAction(decibel_);
    viewMenu_->addSeparator();
    viewMenu_->addAction(zoomIn_);
    viewMenu_->addAction(zoomOut_);
    viewMenu_->addAction(actualSize_);
    viewMenu_->addSeparator();
    // Finds only docks that are already descendants of the window. Each dock's own toggle action
    // is used, so its check mark follows the dock when it is closed by other means.
    for (QDockWidget* dock : window->findChildren<QDockWidget*>())
        viewMenu_->addAction(dock->toggleViewAction());

    soundMenu_ = bar->addMenu(tr("S&ound"));
    soundMenu_->addAction(playback.PlaySourceAction());
    soundMenu_->addAction(playback.PlayRebuildAction());
    soundMenu_->addAction(playback.PlayFileAction());
    soundMenu_->addAction(playback.StopAction());
    soundMenu_->addAction(playback.SwitchAction());
    soundMenu_->addSeparator();
    soundMenu_->addAction(exportSound_);

    QToolBar* sound = window->addToolBar(tr("Sound"));
    sound->setObjectName(QStringLiteral("soundToolBar"));  // the key saveState() files it under
    // The same actions as in the Sound menu, not copies, so enabling or disabling one shows in
    // both places.
    sound->addAction(playback.PlaySourceAction());
    sound->addAction(playback.PlayRebuildAction());
    sound->addAction(playback.PlayFileAction());
    sound->addAction(playback.StopAction());
    sound->addSeparator();
    // The tool bar becomes the parent of the volume slider, and of the pitch box below, and
    // deletes them with itself.
    sound->addWidget(volume);
    auto* pitch = new QLabel(tr("Pitch:"), window);
    // The label has no mnemonic; the buddy link still tells assistive tools which box it names.
    pitch->setBuddy(playback.PitchBox());
    sound->addSeparator();
    sound->addWidget(pitch);
    sound->addWidget(playback.PitchBox());
    // The View menu is finished only here because this toggle does not exist until the tool bar
    // does. Reset Layout follows it, so the menu ends with that command.
    viewMenu_->addAction(sound->toggleViewAction());
    viewMenu_->addSeparator();
    viewMenu_->addAction(resetLayout_);

    // Inserted before View, which must exist by now, so the bar reads File, Edit, Stretch,
    // Rebuild, Presets, View, Sound, Help. insertMenu takes no ownership, hence the window as
    // parent.
    QMenu* presetMenu = new QMenu(tr("&Presets"), window);
    presets.FillMenu(presetMenu);
    bar->insertMenu(viewMenu_->menuAction(), presetMenu);
    presets.AddToolBar(window);

    // Drawing is a tool one picks up and puts down: a button that shows it is held.
    QToolBar* drawing = window->addToolBar(tr("Drawing"));
    drawing->setObjectName(QStringLiteral("drawingToolBar"));  // the key saveState() files it under
    drawing->addAction(shape.Action(ShapeActions::Id::Draw));
    drawing->addAction(shape.Action(ShapeActions::Id::ClearDrawing));

    QMenu* help = bar->addMenu(tr("&Help"));
    help->addAction(guide_);
    help->addAction(whatsThis_);
    help->addAction(explainFocused_);
    help->addAction(shortcuts_);
    help->addSeparator();
    help->addAction(about_);
}

void WindowActions::ExplainFocused()
{
    // Climbs from the focused widget towards its window and stops at the first non-empty text.
    // With no focus in the application the loop does not run at all.
    for (QWidget* widget = QApplication::focusWidget(); widget != nullptr; widget = widget->parentWidget()) {
        const QString text = widget->whatsThis();
        if (text.isEmpty())
            continue;
        // Centred on the widget that supplied the text, which may be a parent of the focused one.
        // showText expects global coordinates.
        QWhatsThis::showText(widget->mapToGlobal(widget->rect().center()), text, widget);
        // The box has no name of its own: a screen reader reads it from this one.
        if (QWidget* box = QApplication::activePopupWidget())
            box->setAccessibleName(QTextDocumentFragment::fromHtml(text).toPlainText());
        return;
    }
    // Nothing on the way up had a text, so the user is asked to click on something instead.
    QWhatsThis::enterWhatsThisMode();
}

// Actions start enabled and the constructor leaves them so: call this with false while no file is
// open. Opening, quitting and the view toggles are not touched.
void WindowActions::SetFileOpen(bool isOpen)
{
    for (QAction* action : {exportPicture_, exportTable_, exportSound_, loudest_})
        action->setEnabled(isOpen);
}

}  // namespace lab
