#pragma once

#include <QString>

// Where the lab keeps what outlives a run, each key named once.
namespace lab::settings {

inline const QString Organization = QStringLiteral("harmonics");
inline const QString Application = QStringLiteral("harmonics-lab");

inline const QString Geometry = QStringLiteral("geometry");
inline const QString WindowState = QStringLiteral("windowState");
inline const QString RecentFiles = QStringLiteral("recentFiles");
inline const QString LastFolder = QStringLiteral("lastFolder");
inline const QString ShowResidual = QStringLiteral("view/residual");
inline const QString FullRange = QStringLiteral("view/fullRange");
inline const QString Decibel = QStringLiteral("view/decibel");
inline const QString Volume = QStringLiteral("sound/volume");
inline const QString TextZoom = QStringLiteral("view/textZoom");  // percent of the system's text size

}  // namespace lab::settings
