#pragma once

#include <QIcon>
#include <QString>

namespace brimvale::appIdentity {

// The application id: the desktop entry's name and the id the running-applications listing
// reports for this process.
inline constexpr const char* id = "io.brimvale.Brimvale";
inline constexpr const char* name = "Brimvale";

// Names the process for Qt and the desktop, and registers it with the running-applications
// listing, so it never offers to quit itself.
void registerThisProcess();

// The application's icon, drawn at any size.
QIcon icon();
QPixmap iconPixmap(int size);

} // namespace brimvale::appIdentity
