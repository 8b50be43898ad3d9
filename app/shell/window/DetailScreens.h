#pragma once

#include "models/Module.h"

class QWidget;

namespace brimvale {

class AppModel;

// The screen of a module for the main window's detail column, made afresh each time.
QWidget* makeDetailScreen(Module module, AppModel& model, QWidget* parent);

} // namespace brimvale
