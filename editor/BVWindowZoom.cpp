/*
 * Implements the zoom menu's parts and the process-wide wiring. The button opens the list over a
 * transparent plate as large as the parent; a row's release calls selectZoom, which stores the
 * percentage, sets the desktop scale factor and closes the list. A file-level list holds each menu
 * from init until its destructor, and applyGlobalFactor walks it so that every other menu runs
 * followFactor with the same factor and stored text. init must run first, since it installs every
 * handler and adds the button to the parent.
 */
#include "editor/BVWindowZoom.h"

#include "editor/CutOffPresses.h"
#include "editor/EmbeddedImages.h"
#include "processor/BVGlobalSettings.h"

#include <cmath>

namespace
{
    // Row labels in the same order as percentages; the constructor copies them into itemTexts, and
    // init copies itemTexts into the rows.
    constexpr const char* zoomItemTexts[BVWindowZoom::numItems] { "75%", "100%", "125%", "150%", "175%", "200%" };

    /** Every menu that init has wired up and that is not destroyed yet, in the order they were
        wired: the windows of the process that share the global scale factor. Message thread only. */
    juce::Array<BVWindowZoom*>& wiredMenus()
    {
        // A function-local static, so the list exists before the first menu registers, whatever
        // the static initialisation order.
        static juce::Array<BVWindowZoom*> menus;
        return menus;
    }
}

//==================================================================================================
void BVWindowZoom::Plate::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void BVWindowZoom::Plate::paint (juce::Graphics& g)
{
    // Fully transparent, so the parent stays visible while the plate still takes every press
    // outside the list.
    g.fillAll (juce::Colour (0x00000000));
}

//==================================================================================================
void BVWindowZoom::ListItem::mouseDown (const juce::MouseEvent&)
{
    // The selected row takes no press, so it never shows as pressed and cannot pick the zoom it
    // already shows.
    if (selected)
        return;

    pressed = true;
    repaint();
}

void BVWindowZoom::ListItem::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    // The release must lie inside the row: dragging off a row and letting go there picks nothing.
    if (! selected && getLocalBounds().contains (e.getPosition()) && ! CutOffPresses::isCancelling() && onSelect)
        onSelect (index);

    repaint();
}

void BVWindowZoom::ListItem::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (selected || pressed ? 0xff555555 : 0xff000000));
    g.setColour (juce::Colour (0xffffffff));
    g.drawText (label, getLocalBounds(), juce::Justification::centred, true);
}

//==================================================================================================
void BVWindowZoom::ZoomBtn::mouseDown (const juce::MouseEvent&)
{
    pressed = true;
    repaint();
}

void BVWindowZoom::ZoomBtn::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    if (getLocalBounds().contains (e.getPosition()) && ! CutOffPresses::isCancelling() && onClick)
        onClick();

    repaint();
}

void BVWindowZoom::ZoomBtn::paint (juce::Graphics& g)
{
    const auto& image = pressed ? pressedImage : normalImage;

    // When the chosen picture failed to load, nothing is drawn; there is no fallback to the other
    // picture.
    if (! image.isValid())
        return;

    g.drawImageTransformed (image, juce::AffineTransform::scale ((float) getWidth() / (float) image.getWidth(),
                                                                 (float) getHeight() / (float) image.getHeight()));
}

//==================================================================================================
BVWindowZoom::BVWindowZoom()
{
    for (int i = 0; i < numItems; ++i)
        itemTexts[i] = zoomItemTexts[i];

    zoomButton.pressedImage = loadEmbeddedImage (EmbeddedData::zoomButtonPressed());
    zoomButton.normalImage = loadEmbeddedImage (EmbeddedData::zoomButtonNormal());
}

BVWindowZoom::~BVWindowZoom()
{
    // Leaving the list keeps a later applyGlobalFactor from calling into a destroyed menu.
    wiredMenus().removeAllInstancesOf (this);
}

void BVWindowZoom::init (juce::Component* parentToUse, BVGlobalSettings* settingsToUse)
{
    parent = parentToUse;
    settings = settingsToUse;

    plate.onClick = [this] { hideMenu(); };
    zoomButton.onClick = [this] { showMenu(); };

    for (int i = 0; i < numItems; ++i)
    {
        auto& item = items[i];
        item.label = itemTexts[i];
        item.index = i;
        item.selected = false;
        item.onSelect = [this] (int picked) { selectZoom (picked); };
        addAndMakeVisible (item);
    }

    // Marks the stored zoom even when it equals currentFactor, so a new menu at 100% still shows
    // its row.
    markItemFor (loadZoomFactor());

    if (parent != nullptr)
        parent->addAndMakeVisible (zoomButton);

    // Registers before applying the stored zoom, so applyGlobalFactor below reaches the other
    // menus and skips this one.
    wiredMenus().addIfNotAlreadyThere (this);

    const auto factor = loadZoomFactor();

    // Only a stored zoom that differs from currentFactor (1.0 after construction) is applied: with
    // "150" stored, 1.5 is set and every other wired menu follows; with "100" or no entry nothing
    // is sent.
    if (factor != currentFactor)
    {
        currentFactor = factor;
        applyGlobalFactor (factor, settings != nullptr ? settings->getValue (BVGlobalSettings::zoomKey, "100") : juce::String());
    }
}

void BVWindowZoom::markItemFor (float factor)
{
    // Rounds to whole percent so float error cannot miss a row: 1.25f * 100 gives 125. A factor
    // with no row, such as 1.1 from a stored "110", leaves "100%" marked.
    const auto shownPercent = (int) std::lround (factor * 100.0f);
    int shown = 1;

    for (int i = 0; i < numItems; ++i)
        if (percentages[i] == shownPercent)
            shown = i;

    for (int i = 0; i < numItems; ++i)
    {
        items[i].selected = (i == shown);
        items[i].repaint();
    }
}

void BVWindowZoom::applyGlobalFactor (float factor, const juce::String& storedText)
{
    juce::Desktop::getInstance().setGlobalScaleFactor (factor);

    // A follower's window may close while it answers (its host is free to do anything when told
    // a new size), so each one is looked up again before it is told.
    const auto others = wiredMenus();

    for (auto* menu : others)
        if (menu != this && wiredMenus().contains (menu))
            menu->followFactor (factor, storedText);
}

void BVWindowZoom::followFactor (float factor, const juce::String& storedText)
{
    currentFactor = factor;
    markItemFor (factor);

    // Instances of one process share their settings record, so it normally holds the text already.
    if (settings != nullptr && storedText.isNotEmpty()
        && settings->getValue (BVGlobalSettings::zoomKey, {}) != storedText)
    {
        // Writes only when the text differs, so instances sharing one record do not save the file
        // once per window.
        settings->setValue (BVGlobalSettings::zoomKey, storedText);
        settings->save();
    }

    if (onZoomApplied)
        onZoomApplied();
}

float BVWindowZoom::loadZoomFactor() const
{
    if (settings == nullptr)
        return currentFactor;

    // "150" gives 1.5; text that is not a number reads as 0 and, like anything outside 20..300,
    // falls back to currentFactor.
    const auto number = settings->getValue (BVGlobalSettings::zoomKey, "100").getFloatValue();

    if (number >= 20.0f && number <= 300.0f)
        return number * 0.01f;

    return currentFactor;
}

void BVWindowZoom::selectZoom (int i)
{
    // An index outside the list changes neither the selection nor the settings.
    if (i < 0 || i >= numItems)
        return;

    for (int j = 0; j < numItems; ++j)
    {
        items[j].selected = (j == i);
        items[j].repaint();
    }

    const auto percent = percentages[i];
    const auto storedText = juce::String (percent);

    if (settings != nullptr)
    {
        // Saved before the scale factor changes, so a window opened by the change already reads
        // the new zoom.
        settings->setValue (BVGlobalSettings::zoomKey, storedText);
        settings->save();
    }

    // A percent of 125 gives 1.25; currentFactor is updated before applying, so loadZoomFactor's
    // fallback and init's comparison see the new factor.
    currentFactor = (float) percent * 0.01f;
    applyGlobalFactor (currentFactor, storedText);

    // Closes the list before onZoomApplied, so the owner resizes without the plate and list among
    // its children.
    hideMenu();

    if (onZoomApplied)
        onZoomApplied();
}

void BVWindowZoom::showMenu()
{
    if (parent == nullptr)
        return;

    plate.setBounds (0, 0, parent->getWidth(), parent->getHeight());
    // Adding the plate first puts the list above it, so presses on rows reach the rows rather than
    // the plate.
    parent->addAndMakeVisible (plate);
    parent->addAndMakeVisible (*this);
}

void BVWindowZoom::hideMenu()
{
    removeFromParent (plate);
    removeFromParent (*this);
}

void BVWindowZoom::removeFromParent (juce::Component& c)
{
    // Checks the current parent, so hiding a list that is not open does nothing.
    if (parent != nullptr && c.getParentComponent() == parent)
        parent->removeChildComponent (&c);
}

int BVWindowZoom::getSelectedIndex() const noexcept
{
    for (int i = 0; i < numItems; ++i)
        if (items[i].selected)
            return i;

    // Returned before init, while no row is marked yet.
    return -1;
}

void BVWindowZoom::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void BVWindowZoom::resized()
{
    // Rows are stacked 20 px apart at full width, so six rows need 120 px of height.
    for (int i = 0; i < numItems; ++i)
        items[i].setBounds (0, 20 * i, getWidth(), 20);
}
