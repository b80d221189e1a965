/*
 * Builds the preset and harmonic-step actions once and lends the same objects to a menu and a
 * toolbar, so enabling or disabling one shows in both. A triggered action only passes the request
 * to the controller, which holds the rules; when a step is refused, said() carries the reason to
 * the status line. ShowState has to be called again whenever the session may have opened or
 * closed.
 */
#include "lab/preset_actions.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include "lab/session_controller.h"

namespace lab {

PresetActions::PresetActions(SessionController* controller, QMainWindow* window)
    : QObject(window), controller_(controller)
{
    const struct {
        Preset preset;
        QString text;
        QString tip;
    } presets[] = {
        {Preset::Sine, tr("S&ine"), tr("A sine wave of one cycle: harmonic 1 alone")},
        {Preset::Square, tr("S&quare"), tr("A square wave of one cycle, rebuilt from harmonic 1: its odd harmonics")},
        {Preset::Triangle, tr("&Triangle"), tr("A triangle wave of one cycle, rebuilt from harmonic 1")},
        {Preset::Sawtooth, tr("Sa&wtooth"),
         tr("A sawtooth wave of one cycle, rebuilt from harmonic 1: every harmonic")},
        {Preset::BuildItUp, tr("&Build It Up"),
         tr("What is shown (a square when nothing is) rebuilt again from harmonic 1; then add one harmonic at a time")},
    };
    for (const auto& p : presets) {
        auto* action = new QAction(p.text, window);
        action->setToolTip(p.tip);
        // The menu's & marks are taken out for the help text: "S&quare" is shown as "Square".
        action->setWhatsThis(tr("<p><b>%1</b>: %2. N goes to 1 and the spectrum shows harmonics 1 to 16.</p>")
                                 .arg(QString(p.text).remove(QLatin1Char('&')), p.tip));
        // The lambda outlives this loop and its local table, so it captures a copy of the value
        // rather than p. With the controller as context object, the connection ends when the
        // controller is destroyed.
        const Preset preset = p.preset;
        connect(action, &QAction::triggered, controller, [controller, preset] { controller->ApplyPreset(preset); });
        // Filed by enum value, not by table order, since PresetAction looks it up that way. The
        // values must stay within 0 to PresetCount - 1, and a preset without a table row would
        // leave a null pointer for FillMenu and AddToolBar.
        presets_[static_cast<std::size_t>(preset)] = action;
    }

    // ] and [ work anywhere in the window but in a text field, as + and - do.
    addHarmonic_ = new QAction(tr("&Add a Harmonic"), window);
    addHarmonic_->setShortcut(QKeySequence(Qt::Key_BracketRight));
    addHarmonic_->setToolTip(tr("N to the next harmonic the signal has (])"));
    addHarmonic_->setWhatsThis(
        tr("<p><b>Add a harmonic</b>: N steps to the next entry whose harmonic the signal has and "
           "the switches let in, so a square wave goes 1, 3, 5… (])</p>"));
    removeHarmonic_ = new QAction(tr("&Remove a Harmonic"), window);
    removeHarmonic_->setShortcut(QKeySequence(Qt::Key_BracketLeft));
    removeHarmonic_->setToolTip(tr("N back to the harmonic before ([)"));
    removeHarmonic_->setWhatsThis(
        tr("<p><b>Remove a harmonic</b>: N steps back to the harmonic before, down to 1 ([)</p>"));
    // On the window itself, the shortcuts work even before a menu or toolbar has taken the
    // actions.
    window->addAction(addHarmonic_);
    window->addAction(removeHarmonic_);
    connect(addHarmonic_, &QAction::triggered, this, [this] {
        if (!controller_->AddHarmonic())
            emit said(tr("No other harmonic of this signal to add."));
    });
    connect(removeHarmonic_, &QAction::triggered, this, [this] {
        if (!controller_->RemoveHarmonic())
            emit said(tr("N is 1: no harmonic to remove."));
    });
    ShowState();
}

void PresetActions::FillMenu(QMenu* menu) const
{
    for (QAction* action : presets_)
        menu->addAction(action);
    menu->addSeparator();
    menu->addAction(addHarmonic_);
    menu->addAction(removeHarmonic_);
}

QToolBar* PresetActions::AddToolBar(QMainWindow* window) const
{
    QToolBar* bar = window->addToolBar(tr("Presets"));
    bar->setObjectName(QStringLiteral("presetsToolBar"));  // the key saveState() files it under
    for (QAction* action : presets_)
        bar->addAction(action);
    bar->addSeparator();
    bar->addAction(addHarmonic_);
    bar->addAction(removeHarmonic_);
    return bar;
}

void PresetActions::ShowState()
{
    // Only the two steps depend on an open session; the presets stay enabled without one, as Build
    // It Up then starts from a square.
    const bool open = controller_->State().IsOpen();
    addHarmonic_->setEnabled(open);
    removeHarmonic_->setEnabled(open);
}

}  // namespace lab
