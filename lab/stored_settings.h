#pragma once

#include <QByteArray>

namespace lab {

// What the window keeps from one run to the next (see settings.h for the keys):
// read as a whole when the window is made, written as a whole when it closes.
struct StoredSettings {
    QByteArray geometry;     // empty on the first run
    QByteArray windowState;  // the docks, at LayoutVersion
    bool showResidual = false;
    bool fullRange = false;
    bool decibel = false;
    int volume = 0;
    int textZoom = 0;  // percent

    static StoredSettings Read();
    void Write() const;
};

}  // namespace lab
