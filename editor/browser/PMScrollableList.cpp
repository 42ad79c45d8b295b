#include "editor/browser/PMScrollableList.h"

void PMScrollableList::ScrollerLookAndFeel::drawScrollbar (juce::Graphics& g, juce::ScrollBar&, int, int, int width,
                                                           int height, bool, int thumbStartPosition, int thumbSize,
                                                           bool, bool)
{
    g.setColour (juce::Colour (0xff4e4e4e));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) (height - 2), 2.0f);
    g.setColour (juce::Colour (0xffcccccc));
    g.fillRoundedRectangle (0.0f, (float) thumbStartPosition, (float) width, (float) (thumbSize - 2), 2.0f);
}

PMScrollableList::PMScrollableList()
    : juce::Viewport (juce::String())
{
    // The lists answer the mouse alone. A viewport holding the keyboard focus would get it back
    // whenever the window regains the focus, and swallow the keys meant for the save-as field.
    setWantsKeyboardFocus (false);
}

PMScrollableList::~PMScrollableList()
{
    getVerticalScrollBar().setLookAndFeel (nullptr);
    setViewedComponent (nullptr, false);
}

void PMScrollableList::setList (PMList* newList)
{
    setScrollBarsShown (true, false, false, false);
    setScrollBarThickness (4);

    list = newList;
    setViewedComponent (newList, false);
    getVerticalScrollBar().setLookAndFeel (&scrollerLookAndFeel);

    auto& inherited = getLookAndFeel();
    inherited.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0x00000000));
    inherited.setColour (juce::ScrollBar::trackColourId, juce::Colour (0xff4e4e4e));
    inherited.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xffcccccc));
}

void PMScrollableList::updateListSize()
{
    if (list == nullptr)
        return;

    const auto* holder = list->getParentComponent();
    const float visible = holder != nullptr ? (float) holder->getHeight() : 0.0f;
    const float height = juce::jmax (visible - 5.0f, (float) (list->getNumItems() * PMList::rowHeight));
    list->setBounds (0, 0, getWidth() - 8, (int) height);
}

void PMScrollableList::resized()
{
    juce::Viewport::resized();
    updateListSize();
    setViewPosition (0, 0);
}
