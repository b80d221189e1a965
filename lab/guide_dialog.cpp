/*
 * Fills a text browser with an embedded HTML page and two pictures painted at run time. Each
 * picture is drawn into an image by the plots' code from the same synthetic stretch, which is
 * computed and decomposed anew for each call. The constructor registers the pictures under guide:
 * names before it sets the HTML, so that a page using those names finds them.
 */
#include "lab/guide_dialog.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <utility>

#include <QDialogButtonBox>
#include <QFile>
#include <QPainter>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "analysis/decomposition.h"
#include "drawing/signal_plot.h"
#include "drawing/spectrum_plot.h"

namespace lab {

namespace {

constexpr QSize PictureSize{560, 220};
constexpr QSize DialogSize{720, 640};
// Shared by both pictures, so that the rebuild and the spectrum describe the same approximation.
constexpr int PictureN = 2;
// With the 640 samples of the formula below, the stretch lasts 640 / 8000 = 0.08 s and its
// fundamental is 12.5 Hz.
constexpr int PictureRate = 8000;

// x_j = 6000 sin(2π j/640) + 2500 sin(2π 3j/640) + 1200 cos(2π 7j/640), rounded:
// three harmonics of unlike strength, so that N = 2 leaves a visible error.
std::shared_ptr<const analysis::Decomposition> PictureStretch()
{
    analysis::SampleBlock block;
    // The block is indexed from 1 to SampleCount, not from 0.
    for (int j = 1; j <= analysis::SampleCount; ++j) {
        const double angle = 2.0 * std::numbers::pi * j / analysis::SampleCount;
        // The amplitudes add up to 9700 at most, well inside 16 bits, so the cast cannot overflow.
        block[j] = static_cast<std::int16_t>(
            std::lround(6000.0 * std::sin(angle) + 2500.0 * std::sin(3 * angle) + 1200.0 * std::cos(7 * angle)));
    }
    auto decomposition = std::make_shared<analysis::Decomposition>();
    analysis::Decompose(block, *decomposition);
    return std::shared_ptr<const analysis::Decomposition>(std::move(decomposition));
}

QImage Blank()
{
    QImage image(PictureSize, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill, whatever the plot leaves unpainted
    // would be noise.
    image.fill(Qt::white);
    return image;
}

}  // namespace

QImage GuideSignalPicture()
{
    const auto stretch = PictureStretch();
    auto rebuilt = std::make_shared<analysis::SampleBlock>();
    stretch->sweep.Rebuilt(analysis::Order::ByAmplitude, PictureN, *rebuilt);
    drawing::SignalPlot plot;
    // The stretch goes along with the pointer into it, because the pointer is good only while the
    // stretch lives.
    plot.source = {stretch, &stretch->source};
    plot.rebuilt = std::move(rebuilt);
    plot.rate = PictureRate;
    QImage image = Blank();
    QPainter painter(&image);
    drawing::PaintSignal(painter, QRectF(QPointF(0, 0), QSizeF(PictureSize)), plot);
    return image;
}

QImage GuideSpectrumPicture()
{
    const auto stretch = PictureStretch();
    drawing::SpectrumPlot plot;
    plot.tables = {stretch, &stretch->byAmplitude};
    plot.n = PictureN;
    plot.rate = PictureRate;
    QImage image = Blank();
    QPainter painter(&image);
    drawing::PaintSpectrum(painter, QRectF(QPointF(0, 0), QSizeF(PictureSize)), plot);
    return image;
}

// The language code is itself a translated string, so the installed translation picks the page;
// with none installed the result is guide_en.html.
QString GuideDialog::PagePath()
{
    //: The language of the guide's page: a file :/guide/guide_<this>.html must exist (en, ru).
    return QStringLiteral(":/guide/guide_%1.html").arg(tr("en"));
}

GuideDialog::GuideDialog(QWidget* parent) : QDialog(parent), browser_(new QTextBrowser(this))
{
    setWindowTitle(tr("harmonics-lab Guide"));
    browser_->setAccessibleName(tr("Guide"));
    browser_->setOpenExternalLinks(false);
    browser_->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("guide:signal")),
                                      GuideSignalPicture());
    browser_->document()->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("guide:spectrum")),
                                      GuideSpectrumPicture());
    QFile page(PagePath());
    // Covers a translation that names a page not embedded in the program. If the English page
    // cannot be opened either, the browser stays empty.
    if (!page.exists())
        page.setFileName(QStringLiteral(":/guide/guide_en.html"));
    if (page.open(QIODevice::ReadOnly))
        browser_->setHtml(QString::fromUtf8(page.readAll()));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so the box emits rejected() for it, not accepted().
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(browser_);
    layout->addWidget(buttons);
    resize(DialogSize);
}

}  // namespace lab
