#include "lab/text_zoom.h"

#include <algorithm>
#include <iterator>

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace lab {

TextZoom::TextZoom(QObject* parent) : QObject(parent), actual_(QApplication::font()) {}

TextZoom::~TextZoom()
{
    if (percent_ != ActualSize)
        SetPercent(ActualSize);
}

void TextZoom::SetPercent(int percent)
{
    percent = std::clamp(percent, Steps.front(), Steps.back());
    if (percent == percent_)
        return;
    percent_ = percent;
    QFont font = actual_;
    // A system font given in pixels (some platforms' themes) scales in pixels.
    if (actual_.pointSizeF() > 0)
        font.setPointSizeF(actual_.pointSizeF() * Factor());
    else
        font.setPixelSize(std::max(1, static_cast<int>(actual_.pixelSize() * Factor() + 0.5)));
    // The widgets without a font of their own, menus and tool tips among them, follow:
    // told now rather than from the event loop, so that what is laid out next has the new size.
    QApplication::setFont(font);
    QEvent fontChange(QEvent::ApplicationFontChange);
    for (QWidget* widget : QApplication::allWidgets())
        QCoreApplication::sendEvent(widget, &fontChange);
    emit changed(Factor());
}

void TextZoom::ZoomIn()
{
    const auto next = std::upper_bound(Steps.begin(), Steps.end(), percent_);
    if (next != Steps.end())
        SetPercent(*next);
}

void TextZoom::ZoomOut()
{
    const auto below = std::lower_bound(Steps.begin(), Steps.end(), percent_);
    if (below != Steps.begin())
        SetPercent(*std::prev(below));
}

}  // namespace lab
