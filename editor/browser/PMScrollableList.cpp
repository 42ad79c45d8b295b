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
    setWantsKeyboardFocus (false);
    addMouseListener (&pressWatcher, true);
}

PMScrollableList::~PMScrollableList()
{
    removeMouseListener (&pressWatcher);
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

void PMScrollableList::PressWatcher::mouseDown (const juce::MouseEvent& e)
{
    // The rest of a click that closed something over the column reaches nothing in it.
    if (owner.list != nullptr && owner.list->ignoredPress (e))
        return;

    owner.setWantsKeyboardFocus (true);

    if (owner.isShowing())
        owner.grabKeyboardFocus();
}

void PMScrollableList::releaseKeyboardFocus()
{
    setWantsKeyboardFocus (false);

    if (hasKeyboardFocus (true))
        giveAwayKeyboardFocus();
}

void PMScrollableList::focusLost (FocusChangeType cause)
{
    // The window losing the focus is the only loss that leaves nothing focused and gives the
    // cause of a click: then the column keeps wanting the focus, and the window hands it back
    // when it gets the focus again. A click-to-focus window manager takes the focus away around
    // every click, also just after the press that gave the column the focus.
    const bool windowLostTheFocus = getCurrentlyFocusedComponent() == nullptr && cause == focusChangedByMouseClick;

    if (! windowLostTheFocus)
        setWantsKeyboardFocus (false);

    juce::Viewport::focusLost (cause);
}

void PMScrollableList::resized()
{
    juce::Viewport::resized();
    updateListSize();
    setViewPosition (0, 0);
}
