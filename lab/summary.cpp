/*
 * Turns the numbers of a rebuild into one translated line of text. SummaryLine first extends the
 * order's name with the switches and edits in force, then sets it into the main sentence and adds
 * the error share, worded by PercentOnScreen, if there is one.
 */
#include "lab/summary.h"

#include <algorithm>

#include <QCoreApplication>

#include "analysis/constants.h"
#include "drawing/figure.h"
#include "lab/screen_number.h"
#include "report/number_text.h"

namespace lab {

QString PercentOnScreen(double share)
{
    const report::Percent percent = report::PercentOf(share);
    const QString number = ScreenNumber(percent.value, percent.decimals);
    return percent.below ? QCoreApplication::translate("lab::Summary", "< %1 %").arg(number) :
                           QCoreApplication::translate("lab::Summary", "%1 %").arg(number);
}

QString SummaryLine(int n, analysis::Order order, const analysis::SweepPoint& point, const analysis::Shaping& shaping,
                    std::optional<double> errorShare)
{
    const analysis::Switches& switches = shaping.switches;
    constexpr int rmsDecimals = 1;
    QString orderText = drawing::OrderName(order);
    const int muted = static_cast<int>(switches.muted.count());
    const int soloed = static_cast<int>(switches.soloed.count());
    // Each count is added only when above zero, in a fixed order: 2 muted and 1 edited give ", 2
    // muted, 1 edited" after the order's name.
    if (muted > 0)
        orderText += QCoreApplication::translate("lab::Summary", ", %n muted", nullptr, muted);
    if (soloed > 0)
        orderText += QCoreApplication::translate("lab::Summary", ", %n soloed", nullptr, soloed);
    // An edit counts when its optional holds a value, whatever that value is.
    const auto edited = static_cast<int>(
        std::count_if(shaping.edits.begin(), shaping.edits.end(), [](const auto& edit) { return edit.has_value(); }));
    if (edited > 0)
        orderText += QCoreApplication::translate("lab::Summary", ", %n edited", nullptr, edited);
    // Each arg fills the lowest marker left, so the calls must follow the numbering, and orderText
    // must hold no marker of its own.
    QString line = QCoreApplication::translate("lab::Summary", "N = %1 of %2, %3: RMS error %4, largest error %5")
                       .arg(ScreenNumber(static_cast<long long>(n)))
                       .arg(ScreenNumber(static_cast<long long>(analysis::HighestHarmonic)))
                       .arg(orderText)
                       .arg(ScreenNumber(point.rms, rmsDecimals))
                       .arg(ScreenNumber(static_cast<long long>(point.maxError)));
    // This tests whether a share was given, not its size, so a share of 0 is still shown.
    if (errorShare)
        line += QCoreApplication::translate("lab::Summary", "; %1 of the signal").arg(PercentOnScreen(*errorShare));
    return line;
}

}  // namespace lab
