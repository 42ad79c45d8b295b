#pragma once

#include "editor/BVChangeView.h"
#include "editor/BVImage.h"
#include "editor/BVImageKnob.h"
#include "editor/BVUICallback.h"
#include "editor/BVWindowZoom.h"
#include "editor/BackgroundDrawings.h"
#include "editor/CutOffPresses.h"
#include "editor/EmbeddedImages.h"
#include "editor/ImageToggleButton.h"
#include "editor/MixLockLookAndFeel.h"
#include "editor/PivrelSyncSlider.h"
#include "editor/SharedEditorFonts.h"
#include "editor/Stepper.h"
#include "editor/ToggleValueBox.h"
#include "editor/browser/PresetManagerController.h"
#include "editor/rack/FXRackView.h"
#include "processor/PivrelAudioProcessor.h"

#include <array>
#include <memory>

/** The plug-in's window.

    Two fixed layouts: the large one (1224 x 720) shows the three rack rows stacked with the delay
    section in a column on the right; the compact one (1024 x 460) shows one rack row, chosen with
    a stepper, and the delay section below it. Which layout and row are shown, and the mix lock,
    live in the processor and are saved with the host state.

    The window follows the processor only through its 60 ms poll (timerCallback): automation,
    state and preset reads, tempo, the delay-too-long warning and the layout fields reach the
    controls there, and the poll itself never writes a parameter. Only the user's own actions write
    host parameters, each write inside a begin and end gesture; the editor writes processor fields
    directly only for the slot unit requests, the shown row, the layout and the mix lock.

    A press whose window goes away while the button is held (the editor deleted, taken out of its
    window or hidden, or the host's window hidden, unmapped or reparented behind the editor's back,
    after which the poll finds the release lost) is cancelled (CutOffPresses): a slider or knob ends
    its gesture, nothing else acts or counts as a click, and the next press in any window of the
    process starts afresh.

    Created by the processor's createEditor on the message thread and deleted by the plug-in
    wrapper; it must not outlive the processor. Message thread only.
*/
class PivrelAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public PresetManagerController::PresetDataProvider,
                                   public juce::ChangeListener,
                                   public juce::Timer,
                                   public BVUICallback,
                                   public FXRackView::Listener,
                                   public Stepper::Listener
{
public:
    explicit PivrelAudioProcessorEditor (PivrelAudioProcessor&);
    ~PivrelAudioProcessorEditor() override;

    //==============================================================================================
    void resized() override;

    /** Remembers the window (the top-level component) the editor lies in; taken out of it, or
        hidden with it, the editor cancels the presses held in it, whose releases it will not
        hear. */
    void parentHierarchyChanged() override;

    /** Hidden, the editor cancels the presses held in it. */
    void visibilityChanged() override;

    /** Applies compactLayout and shownRow to the children and sets the window size. */
    void updateLayoutMode();

    /** Makes row (0 Pre, 1 Loop, 2 Post) the shown row; a row outside 0..2 shows row 1. From the
        poll it updates the stepper; from the stepper it stores the row in the processor. */
    void showRackRow (int row, bool fromPoll);

    //==============================================================================================
    std::unique_ptr<juce::MemoryBlock> getState() override;
    void setState (const void* data, int size) override;
    juce::Component* getComponent() override                { return this; }
    juce::Component* getViewParent() override               { return this; }
    void presetLoaded (int, int) override                   {}

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    void valueChanged (EComponent* control, int parameterIndex, float value) override;
    float getDefaultValue (int parameterIndex) override;
    float getValue (int parameterIndex) override;
    void gestureBegin (EComponent* control, int parameterIndex) override;
    void gestureEnd (EComponent* control, int parameterIndex) override;

    void slotUnitChanged (FXRackView* rackView, FXRackSlotView* slot, int activate) override;
    void slotsSwapped (FXRackView* rackView, FXRackSlotView* a, FXRackSlotView* b) override;
    void parameterChanged (int rack, int index, FXUnitView* panel, float value) override;
    void parameterGestureBegin (int rack, int index, FXUnitView* panel) override;
    void parameterGestureEnd (int rack, int index, FXUnitView* panel) override;

    void stepperValueChanged (Stepper*, int newValue) override;

    //==============================================================================================
    /** How many times the named pictures were loaded (once at construction, then once per display
        scale change). */
    int getNumPictureLoads() const noexcept      { return numPictureLoads; }

    bool isCompactLayout() const noexcept        { return compactLayout; }
    int getShownRow() const noexcept             { return shownRow; }

    /** The row prefixes of the picture names, in row order. */
    static constexpr const char* rowPrefixes[PivrelWindowInterface::numRacks] { "pre", "peri", "post" };

    /** The version the window shows, "v" followed by the build's version. */
    static juce::String versionText();

    //==============================================================================================
    // Children and state, in the order they are built. Public so that tests and the host's
    // inspection can read them; the editor alone writes them.

    /** Built first and gone last: while any editor is open, every picture is decoded once for
        the process, so a second editor decodes nothing. The destructor keeps the pictures until
        the message loop has turned once more. */
    EmbeddedImageHold imageHold;

    /** The background, the largest picture, decodes on a thread of its own while the rest of the
        window is built; null once the constructor has taken it. */
    std::unique_ptr<EmbeddedImagePrefetch> backgroundPrefetch;

    BVWindowZoom windowZoom;
    PivrelWindowInterface& audioProcessor;      ///< all the window reaches of the processor
    std::unique_ptr<FXRackView> rackViews[PivrelWindowInterface::numRacks];

    PivrelSyncSlider timeSlider;
    PivrelSlider feedbackSlider;

    ToggleValueBox syncBox, freezeBox, freezeModeBox, feedbackModeBox;
    ValueBox presetPlate;

    juce::Label delayTimeLabel, syncLabel, feedbackLabel, freezeLabel, freezeModeLabel, modulationLabel,
                modMixLabel, depthLabel, freqLabel, masterLabel, masterMixLabel, limiterLabel,
                thresholdLabel, presetLabel, feedbackModeLabel;

    BVImageKnob modMixKnob, depthKnob, freqKnob, thresholdKnob, masterMixKnob;

    /** The delay-section controls by host parameter index 0..9; 0 and 2 (the sliders) stay null. */
    std::array<EComponent*, 10> controls {};

    BVChangeView valueOverlay;

    BVImage backgroundImage, sectionOverlayImage, productLogoImage, makerLogoImage;
    BVImage socketsImages[PivrelWindowInterface::numRacks];
    BVImage rowLabelImages[PivrelWindowInterface::numRacks];
    BackgroundDrawings backgroundDrawings;
    juce::Image knobImage;                       ///< drawn by all five knobs, which point at it

    juce::Font monoFont, labelFont;
    juce::Label versionLabel;
    ImageToggleButton layoutToggle;
    double lastDisplayScale = 1.0;
    juce::Component content;
    MixLockLookAndFeel mixLockLook;
    juce::ToggleButton mixLockToggle;
    bool lastDelayTooLong = false;
    juce::Label tooLongDelayLabel;
    bool compactLayout = false;
    int shownRow = 1;
    Stepper rowStepper;

    /** The preset browser; its header strip is the window's preset name. */
    PresetManagerController presetController;

private:
    /** Builds the three rack rows with their slots, shows the host's on/off values and parents
        them for the layout. */
    void buildRackRows();

    /** Pushes a row's 28 host values to its panels and on/off switches, touching only what
        differs. */
    void pushRackValues (int row);

    /** Builds the delay-section controls, in the order they lie in content. */
    void buildDelaySection();
    void setupSlider (PivrelSlider&, int parameterIndex, const juce::String& unit, double maximum);

    /** The poll's step for a slider: the host's value, unless the user holds the slider. */
    void followParameter (PivrelSlider&, int parameterIndex);

    /** Where a slot parameter's value overlay goes and what it says. */
    juce::Point<int> overlayAnchor (int rack, int index, FXUnitView* panel) const;
    juce::String slotValueText (int rack, int index, FXUnitView* panel, float value) const;
    void setupLabel (juce::Label&, const juce::String& text, float height);
    void addValueBoxRow (juce::Label&, const juce::String& labelText, ValueBox&, const juce::String& boxText);
    void addToggleRow (juce::Label&, const juce::String& labelText, ToggleValueBox&, int parameterIndex,
                       const juce::String& onText, const juce::String& offText);
    void addKnobRow (int parameterIndex, juce::Label&, const juce::String& labelText, BVImageKnob&);

    /** Loads every named picture for the current display scale. */
    void loadPictures();

    /** Places a child from the layout table; picture-sized children take their picture's
        logical size. */
    void place (juce::Component&, int child, const juce::Image* picture = nullptr);

    /** Tells the host the window's size again (after the desktop scale changed). */
    void tellHostTheWindowSize();

    /** Shows the overlay above a control with a delay-section value text. */
    void showDelayValue (EComponent& control, int parameterIndex, float normalised, bool moveOverlay);

    //==============================================================================================
    static bool isParameterIndex (int index) noexcept;
    void beginGesture (int index);
    void setParameterNotifyingHost (int index, float value);
    void endGesture (int index);

    /** Writes one value as a whole gesture of its own: begin, the value, end. */
    void setParameterAsGesture (int index, float value);

    /** Rows of an unchecked stored row index: outside 0..2 reads as 1. */
    static int validRow (int row) noexcept       { return row >= 0 && row < PivrelWindowInterface::numRacks ? row : 1; }

    /** The top-level component the editor last lay in: the plug-in wrapper's window, which
        still exists while the wrapper deletes the editor. */
    juce::Component::SafePointer<juce::Component> enclosingWindow;

    /** The native window of the editor's own that the stand-in last passed through the parent of
        (see passStandInThroughParentOf): once for each window the host embeds. */
    void* standInPassedBy = nullptr;

    SharedEditorFonts::Reference sharedFonts;
    CutOffPresses::Watch pressWatch { *this };
    std::array<int, PivrelWindowInterface::numHostParameters> openGestures {};
    int numPictureLoads = 0;
    double lastTempo = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PivrelAudioProcessorEditor)
};
