/*
 * Lays out a generic panel's parameters as small knobs on a grid centred in the panel, working out
 * each knob's centre from the panel's current size and the number of parameters.
 */
#include "editor/panels/FXUGenericView.h"

FXUGenericView::FXUGenericView()
    : PivrelInsertView (nullptr)
{
}

int FXUGenericView::getControlKind (int)
{
    return smallKnob;
}

juce::Point<int> FXUGenericView::getControlPosition (int index)
{
    const int n = getNumControls();
    const int columns = n >= 5 ? 3 : 2;
    const int rows = (n - 1) / columns + 1;
    const int rowPitch = 42 + 32;
    // Four parameters give two columns and two rows (148 px), so in a 200 px high panel (200 + 12
    // − 148) / 2 = 32 and the first row's centres sit at y = 53.
    const int top = (int) ((double) (getHeight() + 12 - rowPitch * rows) * 0.5);
    const float columnWidth = (float) (getWidth() - 24) / (float) columns;
    const int row = index / columns, column = index % columns;

    const int x = (int) (21.0f + ((float) (int) ((columnWidth - 42.0f) * 0.5f) + (float) column * columnWidth + 12.0f));
    const int y = row * rowPitch + top + 21;
    return { x, y };
}
