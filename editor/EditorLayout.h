#pragma once

#include <juce_graphics/juce_graphics.h>

/** The fixed geometry of the plug-in window's two layouts, as data.

    The large layout (1224 x 720) stacks the three rack rows with the delay section in a column on
    the right; the compact layout (1024 x 460) shows one rack row with the delay section below it.
    Every placed child has literal bounds in each layout, in editor coordinates; a picture-sized
    child takes its picture's logical size (pixel size halved for the 2x variants). The children
    placed relative to others (knob captions, MIX LOCK, the warning label, the connecting line,
    the layout toggle) are computed by the editor from these.
*/
namespace EditorLayout
{
    constexpr int largeWidth = 1224, largeHeight = 720;
    constexpr int compactWidth = 1024, compactHeight = 460;

    /** The children with a place of their own in the table. */
    enum class Child
    {
        backgroundDrawings, productLogo, makerLogo, sectionOverlay, versionLabel,
        rowLabel0, rowLabel1, rowLabel2,
        rackView0, rackView1, rackView2,
        sockets0, sockets1, sockets2,
        rowStepper, presetNameButton, presetBrowser,
        presetLabel, presetPlate,
        delayTimeLabel, timeSlider, syncLabel, syncBox,
        feedbackLabel, feedbackSlider, feedbackModeLabel, feedbackModeBox,
        freezeLabel, freezeBox, freezeModeLabel, freezeModeBox,
        modulationLabel, modMixKnob, depthKnob, freqKnob,
        limiterLabel, masterLabel, thresholdKnob, masterMixKnob,
        zoomButton, zoomMenu,
        numChildren
    };

    /** Where a child goes in one layout. */
    struct Placement
    {
        bool placed = false;          ///< false: the layout does not place it
        int x = 0, y = 0;
        int width = 0, height = 0;    ///< ignored for picture-sized children
        bool pictureSized = false;    ///< true: the child takes its picture's logical size
    };

    /** The placement of a child in the compact or the large layout. */
    Placement placementOf (Child child, bool compact) noexcept;

    /** The window size of a layout. */
    inline juce::Rectangle<int> windowBounds (bool compact) noexcept
    {
        return compact ? juce::Rectangle<int> (compactWidth, compactHeight)
                       : juce::Rectangle<int> (largeWidth, largeHeight);
    }

    /** The caption under a knob of the given size at (kx, ky): 80 x 24, centred under it. */
    inline juce::Rectangle<int> knobCaptionBounds (juce::Point<int> knobPosition, int knobSize) noexcept
    {
        return { (int) ((float) knobPosition.x - (float) (80 - knobSize) * 0.5f), knobPosition.y + knobSize - 2, 80, 24 };
    }

    /** The size the knobs of the delay section are drawn at. */
    constexpr int knobSize = 42;
}
