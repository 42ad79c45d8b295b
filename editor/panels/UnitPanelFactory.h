#pragma once

#include "editor/panels/FXUnitView.h"

#include <memory>

/** A new, empty panel of the class that shows the given FXUnitType; any other number gives the
    generic panel. The caller then hands it its unit (FXUnitView::showUnitOfType). */
std::unique_ptr<FXUnitView> createUnitPanel (int unitType);
