/*
 * Lays out a VerticalValueBox between two StepButtons and turns their clicks into a value from 0
 * to 2. Each click changes the value, updates which arrows are enabled, tells the optional
 * listener and then shows the new name. setValue follows the same path without the listener.
 */
#include "editor/Stepper.h"

#include "editor/EmbeddedFonts.h"

Stepper::Stepper()
    : font (EmbeddedFonts::makeFont (EmbeddedFonts::overpassMonoLight(), 16.0f, 0.05f))
{
    box.colours[0] = juce::Colour (0xff323729);
    box.colours[1] = juce::Colour (0xff31312f);
    box.colours[2] = juce::Colour (0xff9bd9c3);
    box.frameThickness = 1.2f;
    box.font = font;
    box.text = texts[value];
    addAndMakeVisible (box);

    upButton = std::make_unique<StepButton> (*this, 0);
    downButton = std::make_unique<StepButton> (*this, 1);
    addAndMakeVisible (*upButton);
    addAndMakeVisible (*downButton);
}

Stepper::~Stepper() = default;

void Stepper::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    // Each arrow takes 19 pixels at one end; the box fills the height left between them.
    box.setBounds (0, 19, w, h - 38);
    upButton->setBounds (0, 0, w, 19);
    downButton->setBounds (0, h - 19, w, 19);
}

void Stepper::updateButtons()
{
    // The arrow that would leave 0..2 is disabled, so a disabled arrow also draws at 40 %.
    upButton->setEnabled (value > 0);
    upButton->repaint();
    downButton->setEnabled (value < 2);
    downButton->repaint();
}

void Stepper::setValue (int v)
{
    jassert (v >= 0 && v <= 2);

    value = v;
    box.text = texts[v];
    box.repaint();
    updateButtons();
}

void Stepper::stepButtonClicked (StepButton* button)
{
    // A click at a limit returns without touching anything; value <= 1 is the same bound as the
    // down arrow's value < 2.
    if (button == upButton.get() && value > 0)
        --value;
    else if (button == downButton.get() && value <= 1)
        ++value;
    else
        return;

    updateButtons();

    // The listener hears the new value before the box shows its name.
    if (listener != nullptr)
        listener->stepperValueChanged (this, value);

    box.text = texts[value];
    box.repaint();
}
