#include "editor/PivrelAudioProcessorEditor.h"

#include "editor/CutOffPresses.h"
#include "editor/DisplayScale.h"
#include "editor/EditorLayout.h"
#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedImages.h"
#include "editor/DelayParameterText.h"
#include "editor/panels/PivrelInsertView.h"

using EditorLayout::Child;

namespace
{
    constexpr juce::uint32 captionColour = 0xffeeeeee;
    constexpr juce::uint32 darkInk = 0xff31312f;
    constexpr juce::uint32 warningRed = 0xffff0000;

    /** Adds a child at the top of a parent's z-order; a child already there stays where it is. */
    void addTo (juce::Component& parent, juce::Component& child)
    {
        child.setVisible (true);

        if (child.getParentComponent() != &parent)
            parent.addChildComponent (child);
    }

    /** Removes a child from a parent; nothing happens when it is not there. */
    void removeFrom (juce::Component& parent, juce::Component& child)
    {
        const auto index = parent.getIndexOfChildComponent (&child);

        if (index >= 0)
            parent.removeChildComponent (index);
    }

    void showAndEnable (juce::Component& c, bool shown)
    {
        c.setVisible (shown);
        c.setEnabled (shown);
    }
}

juce::String PivrelAudioProcessorEditor::versionText()
{
    return juce::String ("v") + PIVREL_VERSION;
}

//==================================================================================================
PivrelAudioProcessorEditor::PivrelAudioProcessorEditor (PivrelAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      backgroundPrefetch (std::make_unique<EmbeddedImagePrefetch> ("background")),
      audioProcessor (p),
      presetController (this, &p.getPresetLibrary(), PMRevealButtonStyle::forEditor())
{
    audioProcessor.addChangeListener (this);
    compactLayout = audioProcessor.getLayoutMode() == 1;
    lastDisplayScale = primaryDisplayScale();

    monoFont = EmbeddedFonts::monoValueFont();
    labelFont = EmbeddedFonts::makeFont (EmbeddedFonts::overpassLight(), 17.0f, 0.1f);

    shownRow = validRow (audioProcessor.getShownRackRow());

    loadPictures();

    backgroundImage.setOpaque (true);
    addTo (*this, backgroundImage);
    addTo (*this, content);

    addTo (content, sectionOverlayImage);
    addTo (content, productLogoImage);
    addTo (content, makerLogoImage);

    for (int r = 0; r < PivrelWindowInterface::numRacks; ++r)
    {
        addTo (content, socketsImages[r]);
        addTo (content, rowLabelImages[r]);
    }

    versionLabel.setText (versionText(), juce::dontSendNotification);
    versionLabel.setFont (monoFont.withHeight (11.0f));
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (captionColour));
    versionLabel.setJustificationType (juce::Justification::centred);
    addTo (content, versionLabel);

    backgroundDrawings.lineColour = juce::Colour (darkInk);
    backgroundDrawings.tickColour = juce::Colour (0xffededed);
    // The layer covers the whole window but draws only a line and five knobs' ticks and shadows:
    // buffering it would clear and blend a window-sized transparent image on every full paint
    // (a quarter of opening the window at 2x), far more than drawing those few shapes.
    backgroundDrawings.setBufferedToImage (false);
    addTo (content, backgroundDrawings);

    controls.fill (nullptr);

    buildRackRows();

    rowStepper.listener = this;
    rowStepper.setAlwaysOnTop (true);

    if (compactLayout)
        addTo (content, rowStepper);

    buildDelaySection();
    addTo (content, valueOverlay);

    mixLockLook.font = labelFont.withHeight (11.0f).withExtraKerningFactor (0.05f);
    mixLockToggle.setLookAndFeel (&mixLockLook);
    mixLockToggle.setButtonText ("MIX LOCK");
    mixLockToggle.onClick = [this] { audioProcessor.setMixLock (mixLockToggle.getToggleState() ? 1 : 0); };
    // A click toggles it; it takes no keys, so it never holds the focus that typing needs (a
    // focused button would also take the Return meant to commit a typed value).
    mixLockToggle.setWantsKeyboardFocus (false);
    addTo (*this, mixLockToggle);

    tooLongDelayLabel.setText ("Too long delay", juce::dontSendNotification);
    tooLongDelayLabel.setColour (juce::Label::textColourId, juce::Colour (warningRed));
    tooLongDelayLabel.setFont (labelFont.withHeight (15.0f));
    tooLongDelayLabel.setJustificationType (juce::Justification::centred);

    layoutToggle.state = compactLayout ? 1 : 0;
    layoutToggle.onClick = [this]
    {
        compactLayout = layoutToggle.state != 0;
        audioProcessor.setLayoutMode (compactLayout ? 1 : 0);
        updateLayoutMode();
    };
    addTo (content, layoutToggle);

    updateLayoutMode();

    presetController.refreshView();

    backgroundImage.image = backgroundPrefetch->get();
    backgroundPrefetch.reset();
    addTo (*this, presetController.view.revealButton);

    windowZoom.onZoomApplied = [this] { tellHostTheWindowSize(); };
    windowZoom.init (this, &audioProcessor.getGlobalSettings());

    startTimer (60);
}

PivrelAudioProcessorEditor::~PivrelAudioProcessorEditor()
{
    // The plug-in wrapper has taken the editor out of its window by now (parentHierarchyChanged
    // has cancelled what was held then); a host that deletes the editor still in it is answered here.
    CutOffPresses::cancelPressesInside (*this, enclosingWindow);
    stopTimer();
    audioProcessor.removeChangeListener (this);

    for (auto& row : rackViews)
    {
        row->removeListener (this);
        row.reset();
    }

    mixLockToggle.setLookAndFeel (nullptr);

    // A window closed in the middle of a drag still ends the host's gesture (the sliders end
    // their own).
    for (int i = 0; i < (int) openGestures.size(); ++i)
        while (openGestures[(size_t) i] > 0)
            endGesture (i);

    // Hosts often close a window and open a new one at once (JUCE's VST 2 wrapper builds one
    // editor to answer the size query and another for the open call): the decoded pictures are
    // kept until the message loop turns once more, so that the next editor decodes nothing.
    juce::MessageManager::callAsync ([keptPictures = std::make_shared<EmbeddedImageHold>()] {});
}

void PivrelAudioProcessorEditor::parentHierarchyChanged()
{
    juce::AudioProcessorEditor::parentHierarchyChanged();

    // Taken out of its window (the plug-in wrapper does so before deleting the editor, a host may
    // move it elsewhere) or hidden with it, the editor hears nothing more of the presses that
    // window took. This runs before the children hear of the change (a combo box then replaces
    // its text label, which may be what a press is held on).
    auto* top = getTopLevelComponent();

    if (top != enclosingWindow.getComponent() || ! isShowing())
        CutOffPresses::cancelPressesInside (*this, enclosingWindow);

    if (top != this)
        enclosingWindow = top;
}

void PivrelAudioProcessorEditor::visibilityChanged()
{
    juce::AudioProcessorEditor::visibilityChanged();

    // A hidden editor hears no more of the presses held in it.
    if (! isVisible())
        CutOffPresses::cancelPressesInside (*this);
}

//==================================================================================================
void PivrelAudioProcessorEditor::loadPictures()
{
    ++numPictureLoads;

    if (backgroundPrefetch == nullptr)
        backgroundImage.image = loadEmbeddedImage ("background");

    sectionOverlayImage.image = loadEmbeddedImage ("section_overlay");
    productLogoImage.image = loadEmbeddedImage ("pivrel_logo");
    makerLogoImage.image = loadEmbeddedImage ("brisva_logo");

    for (int r = 0; r < PivrelWindowInterface::numRacks; ++r)
    {
        socketsImages[r].image = loadEmbeddedImage ("sockets");
        rowLabelImages[r].image = loadEmbeddedImage ((juce::String (rowPrefixes[r]) + "_insert_label").toRawUTF8());
    }

    backgroundDrawings.shadowImage = loadEmbeddedImage ("small_knob_shadow");
    knobImage = loadEmbeddedImage ("small_knob_white");
    layoutToggle.images[0] = loadEmbeddedImage ("zoom_out");
    layoutToggle.images[1] = loadEmbeddedImage ("zoom_in");

    for (auto* slider : { static_cast<PivrelSlider*> (&timeSlider), static_cast<PivrelSlider*> (&feedbackSlider) })
    {
        slider->lookAndFeel.thumbImage = loadEmbeddedImage ("slider_thumb");
        slider->repaint();
    }

    for (int r = 0; r < PivrelWindowInterface::numRacks; ++r)
        if (rackViews[r] != nullptr)
            rackViews[r]->reloadImages (loadEmbeddedImage ((juce::String (rowPrefixes[r]) + "_insert_background").toRawUTF8()));
}

void PivrelAudioProcessorEditor::buildRackRows()
{
    for (int r = 0; r < PivrelWindowInterface::numRacks; ++r)
    {
        const auto background = loadEmbeddedImage ((juce::String (rowPrefixes[r]) + "_insert_background").toRawUTF8());
        rackViews[r] = std::make_unique<FXRackView> (r, background);
        auto& row = *rackViews[r];

        // Every slot starts empty and switched off; the host's on/off values come in now, the
        // requested unit types with the first poll.
        pushRackValues (r);
        row.addListener (this);

        const auto shown = ! compactLayout || r == shownRow;
        row.setEnabled (shown);
        row.setVisible (shown);
        content.addChildComponent (row);
    }
}

void PivrelAudioProcessorEditor::pushRackValues (int r)
{
    auto& row = *rackViews[r];
    constexpr int numSlots = PivrelWindowInterface::numSlotsPerRack;

    for (int s = 0; s < numSlots; ++s)
    {
        auto* slot = row.getSlot (s);

        if (auto* panel = slot->getPanel())
            for (int p = 0; p < 6; ++p)
            {
                const auto v = getValue (PivrelWindowInterface::slotParameterIndex (r, s, p));

                if (panel->getControlValue (p) != v)
                    panel->setControlValue (p, v);
            }

        // At 0.5 and above the slot shows as off (the processor bypasses only above 0.5).
        const auto bypassed = getValue (PivrelWindowInterface::slotParameterIndex (r, s, 6)) >= 0.5f;

        if (bypassed != slot->isBypassed())
            slot->setBypassed (bypassed);
    }
}

void PivrelAudioProcessorEditor::setupLabel (juce::Label& label, const juce::String& text, float height)
{
    label.setFont (labelFont.withHeight (height));
    label.setColour (juce::Label::textColourId, juce::Colour (captionColour));
    label.setJustificationType (juce::Justification::centred);
    label.setText (text, juce::dontSendNotification);
}

void PivrelAudioProcessorEditor::addValueBoxRow (juce::Label& label, const juce::String& labelText,
                                                 ValueBox& box, const juce::String& boxText)
{
    setupLabel (label, labelText, 18.0f);
    addTo (content, label);

    box.font = monoFont;
    box.colours[0] = juce::Colour (0xff323729);
    box.colours[1] = juce::Colour (darkInk);
    box.colours[2] = juce::Colour (0xff9bd9c3);
    box.frameThickness = 1.2f;
    box.text = boxText;
    box.repaint();
    addTo (content, box);
}

void PivrelAudioProcessorEditor::addToggleRow (juce::Label& label, const juce::String& labelText, ToggleValueBox& box,
                                               int parameterIndex, const juce::String& onText, const juce::String& offText)
{
    addValueBoxRow (label, labelText, box, offText);
    box.onText = onText;
    box.offText = offText;
    box.setParameterIndex (parameterIndex);
    box.setCallback (this);
}

void PivrelAudioProcessorEditor::addKnobRow (int parameterIndex, juce::Label& label, const juce::String& labelText,
                                             BVImageKnob& knob)
{
    knob.image = &knobImage;
    knob.setParameterIndex (parameterIndex);
    knob.setCallback (this);
    knob.setValue (getValue (parameterIndex));
    knob.size = EditorLayout::knobSize;
    addTo (content, knob);

    setupLabel (label, labelText, 13.2f);
    addTo (content, label);

    backgroundDrawings.knobs.push_back (&knob);
    controls[(size_t) parameterIndex] = &knob;
}

void PivrelAudioProcessorEditor::setupSlider (PivrelSlider& slider, int parameterIndex, const juce::String& unit,
                                              double maximum)
{
    slider.setSliderStyle (juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::TextBoxAbove, false, 104, 25);
    slider.setRange (0.0, maximum, 1.0);
    slider.setTextValueSuffix (" " + unit);
    slider.parameter = processor.getParameters()[parameterIndex];
    slider.setNormalisedValue (getValue (parameterIndex));
    slider.setDoubleClickToDefault();
    addTo (content, slider);
}

void PivrelAudioProcessorEditor::buildDelaySection()
{
    setupSlider (timeSlider, DelayParameter::time, "ms", 4000.0);
    timeSlider.setSyncMode (getValue (DelayParameter::sync) >= 0.5f, false);
    setupLabel (delayTimeLabel, "DELAY TIME", 18.0f);
    addTo (content, delayTimeLabel);
    setupSlider (feedbackSlider, DelayParameter::feedback, "%", 200.0);
    setupLabel (feedbackLabel, "FEEDBACK", 18.0f);
    addTo (content, feedbackLabel);

    // Feedback Mode lies outside the controls table; the first poll sets its value.
    addToggleRow (feedbackModeLabel, "MODE", feedbackModeBox, DelayParameter::feedbackMode, "DIRECT", "NORM");

    addToggleRow (syncLabel, "SYNC", syncBox, DelayParameter::sync, "ON", "OFF");
    syncBox.setValue (getValue (DelayParameter::sync));
    controls[DelayParameter::sync] = &syncBox;

    addToggleRow (freezeLabel, "FREEZE", freezeBox, DelayParameter::freeze, "ON", "OFF");
    freezeBox.setValue (getValue (DelayParameter::freeze));
    controls[DelayParameter::freeze] = &freezeBox;

    // The processor runs the Post freeze at 0.5 and above, and the host names it "Post" there.
    addToggleRow (freezeModeLabel, "MODE", freezeModeBox, DelayParameter::freezeMode, "POST", "PRE");
    freezeModeBox.setValue (getValue (DelayParameter::freezeMode));
    controls[DelayParameter::freezeMode] = &freezeModeBox;

    addValueBoxRow (presetLabel, "PRESET", presetPlate, {});

    setupLabel (modulationLabel, "MODULATION", 18.0f);
    addTo (content, modulationLabel);
    addKnobRow (DelayParameter::modulationMix, modMixLabel, "MIX", modMixKnob);
    addKnobRow (DelayParameter::modulationDepth, depthLabel, "DEPTH", depthKnob);
    addKnobRow (DelayParameter::modulationFreq, freqLabel, "FREQ", freqKnob);

    setupLabel (limiterLabel, "LIMITER", 18.0f);
    addTo (content, limiterLabel);
    setupLabel (masterLabel, "MASTER", 18.0f);
    addTo (content, masterLabel);
    addKnobRow (DelayParameter::limiterThreshold, thresholdLabel, "THRESHOLD", thresholdKnob);
    addKnobRow (DelayParameter::mix, masterMixLabel, "MIX", masterMixKnob);
}

//==================================================================================================
void PivrelAudioProcessorEditor::place (juce::Component& c, int child, const juce::Image* picture)
{
    const auto p = EditorLayout::placementOf ((Child) child, compactLayout);

    if (! p.placed)
        return;

    if (p.pictureSized)
    {
        const int divisor = isHighDensityDisplay() ? 2 : 1;
        const auto w = picture != nullptr ? picture->getWidth() / divisor : 0;
        const auto h = picture != nullptr ? picture->getHeight() / divisor : 0;
        c.setBounds (p.x, p.y, w, h);
    }
    else
    {
        c.setBounds (p.x, p.y, p.width, p.height);
    }
}

void PivrelAudioProcessorEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    backgroundImage.setBounds (0, 0, w, h);
    content.setBounds (0, 0, w, h);

    auto placeImage = [this] (BVImage& image, Child child) { place (image, (int) child, &image.image); };

    place (backgroundDrawings, (int) Child::backgroundDrawings);
    placeImage (productLogoImage, Child::productLogo);
    placeImage (makerLogoImage, Child::makerLogo);

    placeImage (sectionOverlayImage, Child::sectionOverlay);

    place (versionLabel, (int) Child::versionLabel);

    for (int r = 0; r < PivrelWindowInterface::numRacks; ++r)
    {
        placeImage (rowLabelImages[r], (Child) ((int) Child::rowLabel0 + r));
        placeImage (socketsImages[r], (Child) ((int) Child::sockets0 + r));
    }

    for (int r = 0; r < PivrelWindowInterface::numRacks; ++r)
        place (*rackViews[r], (int) Child::rackView0 + r);

    place (rowStepper, (int) Child::rowStepper);
    place (timeSlider, (int) Child::timeSlider);
    place (feedbackSlider, (int) Child::feedbackSlider);
    place (presetController.view.revealButton, (int) Child::presetNameButton);
    place (presetController.view, (int) Child::presetBrowser);
    place (presetLabel, (int) Child::presetLabel);
    place (presetPlate, (int) Child::presetPlate);
    place (delayTimeLabel, (int) Child::delayTimeLabel);
    place (syncLabel, (int) Child::syncLabel);
    place (syncBox, (int) Child::syncBox);
    place (feedbackLabel, (int) Child::feedbackLabel);
    place (feedbackModeLabel, (int) Child::feedbackModeLabel);
    place (feedbackModeBox, (int) Child::feedbackModeBox);
    place (freezeLabel, (int) Child::freezeLabel);
    place (freezeBox, (int) Child::freezeBox);
    place (freezeModeLabel, (int) Child::freezeModeLabel);
    place (freezeModeBox, (int) Child::freezeModeBox);
    place (modulationLabel, (int) Child::modulationLabel);
    place (modMixKnob, (int) Child::modMixKnob);
    place (depthKnob, (int) Child::depthKnob);
    place (freqKnob, (int) Child::freqKnob);
    place (limiterLabel, (int) Child::limiterLabel);
    place (masterLabel, (int) Child::masterLabel);
    place (thresholdKnob, (int) Child::thresholdKnob);
    place (masterMixKnob, (int) Child::masterMixKnob);
    layoutToggle.setBounds (w - 42, h - 42, 30, 30);
    place (windowZoom.zoomButton, (int) Child::zoomButton);
    place (windowZoom, (int) Child::zoomMenu);

    const std::pair<BVImageKnob*, juce::Label*> knobCaptions[] {
        { &modMixKnob, &modMixLabel }, { &depthKnob, &depthLabel }, { &freqKnob, &freqLabel },
        { &thresholdKnob, &thresholdLabel }, { &masterMixKnob, &masterMixLabel }
    };

    for (auto [knob, caption] : knobCaptions)
        caption->setBounds (EditorLayout::knobCaptionBounds (knob->getPosition(), EditorLayout::knobSize));

    mixLockToggle.setBounds (presetPlate.getX() + presetPlate.getWidth() / 2 + 44, presetLabel.getY(), 60, 20);
    tooLongDelayLabel.setBounds (syncBox.getX() - 10, syncLabel.getY() - 30, syncBox.getWidth() + 20, 30);

    const auto lineY = (float) (freezeModeBox.getY() + freezeModeBox.getHeight() / 2);
    backgroundDrawings.line = { (float) freezeBox.getRight(), lineY, (float) freezeModeBox.getX(), lineY };
    backgroundDrawings.repaint();
}

//==================================================================================================
void PivrelAudioProcessorEditor::updateLayoutMode()
{
    constexpr int numRows = PivrelWindowInterface::numRacks;

    if (! compactLayout)
    {
        for (int r = 0; r < numRows; ++r)
        {
            showAndEnable (rowLabelImages[r], true);
            addTo (content, socketsImages[r]);
            showAndEnable (*rackViews[r], true);
            rackViews[r]->toFront (false);
        }

        removeFrom (content, rowStepper);
        addTo (content, makerLogoImage);
        setSize (EditorLayout::largeWidth, EditorLayout::largeHeight);
        return;
    }

    const auto s = validRow (shownRow);

    for (int r = 0; r < numRows; ++r)
    {
        if (r != s)
        {
            showAndEnable (*rackViews[r], false);
            showAndEnable (rowLabelImages[r], false);
        }

        if (r > 0)
            removeFrom (content, socketsImages[r]);
    }

    addTo (content, rowStepper);
    rowStepper.setValue (s);
    removeFrom (content, makerLogoImage);
    setSize (EditorLayout::compactWidth, EditorLayout::compactHeight);
}

void PivrelAudioProcessorEditor::showRackRow (int row, bool fromPoll)
{
    row = validRow (row);
    const auto old = validRow (shownRow);
    shownRow = row;

    if (fromPoll)
        rowStepper.setValue (row);
    else
        audioProcessor.setShownRackRow (row);

    if (! compactLayout)
        return;

    showAndEnable (rowLabelImages[old], false);
    showAndEnable (*rackViews[old], false);
    showAndEnable (rowLabelImages[row], true);
    showAndEnable (*rackViews[row], true);
}

void PivrelAudioProcessorEditor::stepperValueChanged (Stepper*, int newValue)
{
    showRackRow (newValue, false);
}

void PivrelAudioProcessorEditor::tellHostTheWindowSize()
{
    // The size stays the same in the window's own units, so nothing would tell the host; the
    // plug-in wrapper answers a parent-size change by resizing the host's window for the new scale.
    if (auto* wrapper = getParentComponent())
        wrapper->parentSizeChanged();
}
