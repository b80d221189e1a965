#include "lab/state_presenter.h"

#include <memory>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include "document/harmonic_span.h"
#include "lab/coefficient_model.h"
#include "lab/components_view.h"
#include "lab/control_panel.h"
#include "lab/error_curve_view.h"
#include "lab/overview_view.h"
#include "lab/playback_controller.h"
#include "lab/preset_actions.h"
#include "lab/session_controller.h"
#include "lab/shape_actions.h"
#include "lab/signal_view.h"
#include "lab/source_panel.h"
#include "lab/spectrogram_view.h"
#include "lab/spectrum_view.h"
#include "lab/status_line.h"
#include "lab/summary.h"
#include "lab/window_actions.h"

namespace lab {

StatePresenter::StatePresenter(SessionController* session, const Views& views, QObject* parent)
    : QObject(parent), session_(session), views_(views)
{
    connect(session_, &SessionController::changed, this, &StatePresenter::Show);
    connect(session_, &SessionController::shapingReset, views_.status,
            [this] { views_.status->Say(tr("Another file: no harmonic is muted, soloed or edited.")); });
    connect(session_, &SessionController::readFailed, this,
            [this](const QString& message) { emit failed(tr("The stretch could not be read."), message); });
}

void StatePresenter::ShowFile()
{
    // What was said about the file shown before (a scan that failed) is not said of this one.
    views_.status->Clear();
    const document::Session& state = session_->State();
    views_.window->setWindowTitle(
        tr("%1 — harmonics-lab").arg(QFileInfo(QFile::decodeName(state.Path().c_str())).fileName()));
    const audio::SoundInfo& info = state.Info();
    views_.status->ShowFile(info);
    views_.controls->SetChannels(info.channels, state.Channel());
    views_.controls->SetStartRange(state.LastStart(), info.rate);
    views_.spectrogram->SetFile(info.frames, info.rate);
    views_.overview->SetFile(info.frames, info.rate);
    views_.overview->ClearEnvelope();  // until the scan the exploration has started answers
    views_.model->Clear();             // the table fits its columns to the new file's numbers
    views_.actions->SetFileOpen(true);
}

void StatePresenter::Show(document::Changes changes)
{
    if (changes.Has(document::Change::File))
        ShowFile();
    else if (changes.Has(document::Change::Channel))
        views_.overview->ClearEnvelope();
    const document::Session& state = session_->State();
    const int n = state.N();
    const analysis::Order order = state.Order();
    const int rate = state.Rate();
    views_.controls->SetN(n);
    views_.controls->SetOrder(order);
    // A request still on its way keeps the controls where the user put them.
    if (!session_->Document().Busy()) {
        views_.controls->SetStart(state.Start());
        views_.controls->SetChannel(state.Channel());
    }

    views_.signal->SetBlocks(state.SharedSource(), std::make_shared<const analysis::SampleBlock>(state.Rebuild()),
                             rate);
    views_.spectrum->SetTables(state.SharedTables(), n, rate, state.Shaping().switches);
    // A new wave opens on the harmonics that carry its energy.
    if (changes.Has(document::Change::Samples) && state.Kind() == document::SourceKind::Wave)
        views_.spectrum->OpenOn(document::OpeningSpan(state.Tables()));
    // A preset narrows the view to the harmonics a class looks at.
    if (changes.Has(document::Change::HarmonicView))
        views_.spectrum->SetSpan(state.HarmonicView());
    views_.errorCurve->SetSweep(state.SharedSweep(), n, order);
    views_.errorCurve->SetSignalRms(state.SignalRms());
    views_.components->SetTables(state.Tables(), n, state.Shaping().switches);
    views_.overview->SetStretch(state.Start());
    views_.spectrogram->SetStretch(state.Start());
    if (changes.NewTables())
        views_.model->SetTables(state.Tables(), rate, n, state.Shaping());
    else
        views_.model->SetN(n);
    views_.status->ShowSummary(SummaryLine(n, order, state.Point(), state.Shaping(), state.ErrorShare()));
    views_.source->SetSource(state.Kind(), state.Wave());
    views_.shape->ShowState();
    views_.presets->ShowState();
    views_.actions->SetFileOpen(true);
    // The loudest stretch is a file's: a wave or a drawing shown without one has none.
    views_.actions->Action(WindowActions::Id::Loudest)->setEnabled(state.HasFile());
    views_.playback->Follow(changes);
    emit shown();
}

void StatePresenter::ShowNothing()
{
    views_.window->setWindowTitle(tr("harmonics-lab"));
    views_.signal->Clear();
    views_.spectrum->Clear();
    views_.spectrogram->Clear();
    views_.errorCurve->Clear();
    views_.components->Clear();
    views_.model->Clear();
    views_.status->ShowSummary(tr("No sound open"));
    views_.actions->SetFileOpen(false);
    views_.playback->Stop();
    views_.playback->ShowState();
}

}  // namespace lab
