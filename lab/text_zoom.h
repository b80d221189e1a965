#pragma once

#include <array>

#include <QFont>
#include <QObject>

namespace lab {

// The size of every text of the lab as a share of the system's, for a room's
// back row (View → Zoom In): the application's font, which menus, controls and
// the status line follow, and a factor the window hands the plots' labels.
class TextZoom : public QObject {
    Q_OBJECT

public:
    static constexpr int ActualSize = 100;
    // The sizes Zoom In and Zoom Out step through, in percent.
    static constexpr std::array<int, 10> Steps{50, 67, 80, 90, 100, 125, 150, 175, 200, 300};

    // Takes the application's font as it stands for 100 %.
    explicit TextZoom(QObject* parent = nullptr);
    // Gives the application its font at 100 % back: every widget hears of it, so
    // the zoom goes before the widgets that follow it.
    ~TextZoom() override;
    TextZoom(const TextZoom&) = delete;
    TextZoom& operator=(const TextZoom&) = delete;

    int Percent() const { return percent_; }
    double Factor() const { return percent_ / double(ActualSize); }

    // Any size from the smallest step to the largest (one read from the settings, say).
    void SetPercent(int percent);
    void ZoomIn();
    void ZoomOut();
    void Reset() { SetPercent(ActualSize); }

signals:
    void changed(double factor);

private:
    QFont actual_;
    int percent_ = ActualSize;
};

}  // namespace lab
