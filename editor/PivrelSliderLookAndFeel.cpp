#include "editor/PivrelSliderLookAndFeel.h"

#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedImages.h"

PivrelSliderLookAndFeel::PivrelSliderLookAndFeel() = default;

juce::Font PivrelSliderLookAndFeel::getLabelFont (juce::Label&)
{
    return EmbeddedFonts::sliderTextBoxFont();
}

void PivrelSliderLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (juce::Colour (plateColour));

    // An inner shadow along the top edge: the shadow of a one-pixel strip lying on it.
    const juce::DropShadow topShadow (juce::Colour (shadowColour), 3, { 0, 1 });
    topShadow.drawForRectangle (g, { 0, 0, label.getWidth(), 1 });

    const float alpha = label.isEnabled() ? 1.0f : 0.5f;

    // While the user types, the label's text editor draws the text over the plate.
    if (! label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        g.setColour (juce::Colour (textColour).withMultipliedAlpha (alpha));
        g.setFont (font);

        auto textArea = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        textArea.removeFromTop (juce::jmin (2, textArea.getHeight()));

        g.drawFittedText (label.getText(), textArea, label.getJustificationType(),
                          juce::jmax (1, (int) ((float) textArea.getHeight() / font.getHeight())),
                          label.getMinimumHorizontalScale());
    }

    g.setColour (juce::Colour (outlineColour).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds(), 1);
}

void PivrelSliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height,
                                                float sliderPos, float, float,
                                                juce::Slider::SliderStyle, juce::Slider&)
{
    const float cy = (float) y + (float) height * 0.5f;

    juce::Path track;
    track.startNewSubPath ((float) x, cy);
    track.lineTo ((float) (x + width), cy);

    g.setColour (juce::Colour (trackColour));
    g.strokePath (track, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    drawRotatedImage (g, thumbImage, sliderPos, cy, 1.0f, 1.0f, 0.0f);
}

int PivrelSliderLookAndFeel::getSliderThumbRadius (juce::Slider&)
{
    return thumbRadius;
}

juce::Label* PivrelSliderLookAndFeel::createSliderTextBox (juce::Slider& slider)
{
    // The box is a child of the slider and draws through this look-and-feel from there. Its
    // text editor is transparent, so that while the user types, the plate, the shadow and the
    // outline drawn by drawLabel stay visible around the typed text.
    // The editor takes the same font and place as the text it replaces.
    auto* box = juce::LookAndFeel_V4::createSliderTextBox (slider);
    box->setColour (juce::Label::textWhenEditingColourId, juce::Colour (textColour));
    box->setColour (juce::Label::backgroundWhenEditingColourId, juce::Colours::transparentBlack);
    box->setColour (juce::Label::outlineWhenEditingColourId, juce::Colours::transparentBlack);
    box->setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    box->setColour (juce::TextEditor::highlightColourId, juce::Colour (textColour).withAlpha (0.3f));
    box->setColour (juce::TextEditor::highlightedTextColourId, juce::Colour (textColour));
    box->setColour (juce::CaretComponent::caretColourId, juce::Colour (textColour));

    box->onEditorShow = [box]
    {
        if (auto* editor = box->getCurrentTextEditor())
        {
            editor->setJustification (box->getJustificationType());
            editor->setIndents (0, 2);
        }
    };

    return box;
}

juce::Slider::SliderLayout PivrelSliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    const int w = slider.getWidth();
    const int h = slider.getHeight();
    const int boxWidth = slider.getTextBoxWidth();
    const int boxHeight = slider.getTextBoxHeight();
    const int radius = getSliderThumbRadius (slider);

    int boxX = 0;

    if (textBoxAlignment == 1)
        boxX = (int) ((float) (w - boxWidth) * 0.5f);
    else if (textBoxAlignment == 2)
        boxX = w - boxWidth;

    juce::Slider::SliderLayout layout;
    layout.textBoxBounds = { boxX, 0, boxWidth, boxHeight };
    layout.sliderBounds = { radius, h - trackHeight, juce::jmax (0, w - 2 * radius), trackHeight };
    return layout;
}
