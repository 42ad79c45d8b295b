#include "editor/BVWindowZoom.h"

#include "editor/EmbeddedImages.h"
#include "processor/BVGlobalSettings.h"

#include <cmath>

namespace
{
    constexpr const char* zoomItemTexts[BVWindowZoom::numItems] { "75%", "100%", "125%", "150%", "175%", "200%" };
}

//==================================================================================================
void BVWindowZoom::Plate::mouseDown (const juce::MouseEvent&)
{
    if (onClick)
        onClick();
}

void BVWindowZoom::Plate::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0x00000000));
}

//==================================================================================================
void BVWindowZoom::ListItem::mouseDown (const juce::MouseEvent&)
{
    if (selected)
        return;

    pressed = true;
    repaint();
}

void BVWindowZoom::ListItem::mouseUp (const juce::MouseEvent& e)
{
    pressed = false;

    if (! selected && getLocalBounds().contains (e.getPosition()) && onSelect)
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

    if (getLocalBounds().contains (e.getPosition()) && onClick)
        onClick();

    repaint();
}

void BVWindowZoom::ZoomBtn::paint (juce::Graphics& g)
{
    const auto& image = pressed ? pressedImage : normalImage;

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

    const auto shownPercent = (int) std::lround (loadZoomFactor() * 100.0f);
    int shown = 1;

    for (int i = 0; i < numItems; ++i)
        if (percentages[i] == shownPercent)
            shown = i;

    for (int i = 0; i < numItems; ++i)
    {
        items[i].selected = (i == shown);
        items[i].repaint();
    }

    if (parent != nullptr)
        parent->addAndMakeVisible (zoomButton);

    const auto factor = loadZoomFactor();

    if (factor != currentFactor)
    {
        currentFactor = factor;
        juce::Desktop::getInstance().setGlobalScaleFactor (factor);
    }
}

float BVWindowZoom::loadZoomFactor() const
{
    if (settings == nullptr)
        return currentFactor;

    const auto number = settings->getValue (BVGlobalSettings::zoomKey, "100").getFloatValue();

    if (number >= 20.0f && number <= 300.0f)
        return number * 0.01f;

    return currentFactor;
}

void BVWindowZoom::selectZoom (int i)
{
    if (i < 0 || i >= numItems)
        return;

    for (int j = 0; j < numItems; ++j)
    {
        items[j].selected = (j == i);
        items[j].repaint();
    }

    const auto percent = percentages[i];

    if (settings != nullptr)
    {
        settings->setValue (BVGlobalSettings::zoomKey, juce::String (percent));
        settings->save();
    }

    currentFactor = (float) percent * 0.01f;
    juce::Desktop::getInstance().setGlobalScaleFactor (currentFactor);

    hideMenu();

    if (onZoomApplied)
        onZoomApplied();
}

void BVWindowZoom::showMenu()
{
    if (parent == nullptr)
        return;

    plate.setBounds (0, 0, parent->getWidth(), parent->getHeight());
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
    if (parent != nullptr && c.getParentComponent() == parent)
        parent->removeChildComponent (&c);
}

int BVWindowZoom::getSelectedIndex() const noexcept
{
    for (int i = 0; i < numItems; ++i)
        if (items[i].selected)
            return i;

    return -1;
}

void BVWindowZoom::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
}

void BVWindowZoom::resized()
{
    for (int i = 0; i < numItems; ++i)
        items[i].setBounds (0, 20 * i, getWidth(), 20);
}
