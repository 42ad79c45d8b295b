// The plug-in window headless, on a real processor in temporary data folders, with every host
// notification of its parameters logged. The poll is called directly.

#include "editor/DisplayScale.h"
#include "editor/EditorLayout.h"
#include "editor/EmbeddedImages.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/WidgetTestSupport.h"
#include "tests/processor/PresetTestFiles.h"
#include "tests/support/PendingMessages.h"

#include <gtest/gtest.h>

using namespace editor_test;
using namespace widget_test;

namespace
{
    // Tests call open() themselves, so each can set up the processor's state first.
    struct Editor : public ::testing::Test, public EditorFixture {};

    /** Stands in for the plug-in wrapper that holds an editor inside the host's window: the
        editor tells its host a new size by calling the wrapper's parentSizeChanged. */
    struct HostWrapperStandIn : public juce::Component
    {
        // Each call counts as one size report to the host, the number the zoom tests compare.
        void parentSizeChanged() override   { ++sizeReports; }
        int sizeReports = 0;
    };

    /** The zoom menu's item for a percentage. */
    int indexOfZoomPercent (int percent)
    {
        // Looks up a percentage in the zoom menu's steps. An unknown percentage fails the test and
        // falls back to item 0, so the caller can go on.
        for (int i = 0; i < BVWindowZoom::numItems; ++i)
            if (BVWindowZoom::percentages[i] == percent)
                return i;

        ADD_FAILURE() << percent << " % is no zoom step";
        return 0;
    }

    /** Opens a window's zoom menu and picks a step in it, with clicks. */
    void pickZoom (PivrelAudioProcessorEditor& e, int percent)
    {
        // The ASSERT returns only from this helper; a menu that did not open leaves the calling
        // test running, with this failure recorded.
        click (e.windowZoom.zoomButton, { 9.0f, 9.0f });
        ASSERT_TRUE (e.windowZoom.isOpen());
        click (e.windowZoom.items[indexOfZoomPercent (percent)], { 40.0f, 10.0f });
    }

    /** Whether the preset name in the window's header is drawn in the colour of a library
        preset (some of its pixels are exactly that colour). */
    bool headerShowsTheLibraryColour (PivrelAudioProcessorEditor& e)
    {
        // Paints the header's reveal button on its own and scans every pixel. A single pixel of
        // exactly the library colour is enough.
        const auto image = paintToImage (e.presetController.view.revealButton);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y) == juce::Colour (0xff9bd9c3))
                    return true;

        return false;
    }
}

//==================================================================================================
TEST_F (Editor, constructionBuildsTheChildrenInOrderAndWritesNothing)
{
    // The log is attached before the window exists, so writes made during construction are caught
    // too.
    ParameterLog constructionLog (*processor);
    open();

    EXPECT_TRUE (constructionLog.entries.empty()) << constructionLog.joined();

    auto& children = editor->getChildren();
    ASSERT_GE (children.size(), 4);
    // Child order is drawing order: the opaque background at the back, the content on it, and the
    // zoom button, added last, on top of everything.
    EXPECT_EQ (children[0], &editor->backgroundImage);
    EXPECT_EQ (children[1], &editor->content);
    EXPECT_EQ (children[2], &editor->mixLockToggle);
    EXPECT_EQ (children[3], &editor->presetController.view.revealButton);
    EXPECT_EQ (children[4], &editor->windowZoom.zoomButton);
    EXPECT_EQ (children.size(), 5);
    EXPECT_TRUE (editor->backgroundImage.isOpaque());

    // Of the ten control slots only 0 and 2 are empty; 5, 6 and 7 are the three modulation knobs.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ (editor->controls[(size_t) i] != nullptr, i == 1 || i >= 3) << i;

    EXPECT_EQ (editor->controls[5], &editor->modMixKnob);
    EXPECT_EQ (editor->controls[6], &editor->freqKnob);
    EXPECT_EQ (editor->controls[7], &editor->depthKnob);
    EXPECT_EQ (editor->versionLabel.getText(), juce::String ("v") + PIVREL_VERSION);
    // The warning label has no parent until the delay-limited flag is seen.
    EXPECT_EQ (editor->tooLongDelayLabel.getParentComponent(), nullptr);
    EXPECT_FALSE (editor->windowZoom.isOpen());
}

TEST_F (Editor, boxesShowTheHostValuesAndFeedbackModeWaitsForThePoll)
{
    // Only the freeze mode is set, not freeze itself, so the freeze box must still read OFF.
    setHostValue (DelayParameter::sync, 1.0f);
    setHostValue (DelayParameter::freezeMode, 1.0f);
    setHostValue (DelayParameter::feedbackMode, 1.0f);
    processor->setMixLock (1);
    open();

    EXPECT_EQ (editor->syncBox.getText(), "ON");
    EXPECT_EQ (editor->freezeBox.getText(), "OFF");
    // Feedback mode and mix lock are still at their defaults right after construction; only the
    // first poll brings in DIRECT and the lock.
    EXPECT_EQ (editor->feedbackModeBox.getText(), "NORM");
    EXPECT_FALSE (editor->mixLockToggle.getToggleState());

    poll();
    EXPECT_EQ (editor->feedbackModeBox.getText(), "DIRECT");
    EXPECT_TRUE (editor->mixLockToggle.getToggleState());
    EXPECT_TRUE (log->entries.empty()) << log->joined();
}

TEST_F (Editor, freezeModeBoxNamesTheFreezeTheProcessorRuns)
{
    open();

    // The host names 0 "Pre" and 1 "Post"; the box agrees at every value.
    const std::pair<float, const char*> cases[] { { 0.0f, "PRE" }, { 0.49f, "PRE" }, { 0.5f, "POST" }, { 1.0f, "POST" } };

    for (auto [value, shown] : cases)
    {
        setHostValue (DelayParameter::freezeMode, value);
        poll();
        EXPECT_EQ (editor->freezeModeBox.getText(), shown) << value;
    }
}

TEST_F (Editor, twoEditorsShareOneFontRecordThatGoesWithTheLast)
{
    // No editor exists yet, so the shared record must not exist either.
    ASSERT_EQ (SharedEditorFonts::get(), nullptr);

    auto first = openEditor();
    auto* record = SharedEditorFonts::get();
    ASSERT_NE (record, nullptr);

    auto second = openEditor();
    EXPECT_EQ (SharedEditorFonts::get(), record);
    // The second editor reuses the first one's record and adds a reference instead of making a
    // second.
    EXPECT_EQ (SharedEditorFonts::getNumReferences(), 2);

    first.reset();
    // Closing the first leaves the record alive while the second holds it.
    EXPECT_EQ (SharedEditorFonts::get(), record);

    second.reset();
    // The record goes away with the last editor.
    EXPECT_EQ (SharedEditorFonts::get(), nullptr);
}

TEST_F (Editor, editorsShareDecodedPicturesUntilTheMessageLoopTurnsAfterTheLastOneCloses)
{
    auto first = openEditor();
    const auto numStored = EmbeddedImageHold::getNumStoredImages();
    EXPECT_GT (numStored, 0);
    // Holds a reference to the first window's decoded background pixels, so they can be compared
    // with those of a window opened after both have closed.
    const juce::ReferenceCountedObjectPtr<juce::ImagePixelData> decodedBackground (first->backgroundImage.image.getPixelData());

    auto second = openEditor();
    EXPECT_EQ (EmbeddedImageHold::getNumStoredImages(), numStored);   // nothing decoded again
    // Both windows point at the same pixel data; the second decodes nothing of its own.
    EXPECT_EQ (second->backgroundImage.image.getPixelData(), first->backgroundImage.image.getPixelData());

    first.reset();
    EXPECT_EQ (EmbeddedImageHold::getNumStoredImages(), numStored);

    second.reset();
    // With the last window closed, the decoded pictures are still held, ready for a window opened
    // right away.
    EXPECT_EQ (EmbeddedImageHold::getNumStoredImages(), numStored);   // a host may open another at once

    auto third = openEditor();
    EXPECT_EQ (EmbeddedImageHold::getNumStoredImages(), numStored);
    // The third window gets the very same decoded pixels, not a new decode.
    EXPECT_EQ (third->backgroundImage.image.getPixelData(), decodedBackground);
    third.reset();

    // Release is put off until the message loop runs; once the pending messages are delivered,
    // every stored picture is gone.
    test_support::deliverPendingMessages();
    EXPECT_EQ (EmbeddedImageHold::getNumStoredImages(), 0);
}

//==================================================================================================
namespace
{
    /** The placement table of both layouts, as the window's design gives it: (x, y, w, h) with
        picture-sized children at their 1x picture size; w = 0 marks a child a layout does not place. */
    struct PlacementRow
    {
        const char* name;
        juce::Rectangle<int> compact, large;
    };

    // Rows are matched to children by name through childNamed below; the window's own bounds are
    // checked against EditorLayout, not this table.
    const PlacementRow placementTable[] =
    {
        { "backgroundDrawings", { 0, 0, 1024, 460 },     { 0, 0, 1224, 720 } },
        { "productLogo",        { 848, 334, 158, 52 },   { 1019, 17, 158, 52 } },
        { "makerLogo",          {},                      { 1067, 691, 60, 12 } },
        { "sectionOverlay",     { 40, 250, 480, 200 },   { 989, 167, 212, 384 } },
        { "versionLabel",       { 848, 378, 158, 14 },   { 1019, 63, 158, 14 } },
        { "rowLabel0",          { 12, 19, 11, 186 },     { 12, 19, 11, 186 } },
        { "rowLabel1",          { 12, 19, 11, 186 },     { 12, 264, 11, 186 } },
        { "rowLabel2",          { 12, 19, 11, 186 },     { 12, 509, 11, 186 } },
        { "sockets0",           { 35, 19, 932, 186 },    { 35, 19, 932, 186 } },
        { "sockets1",           { 35, 19, 932, 186 },    { 35, 264, 932, 186 } },
        { "sockets2",           { 35, 19, 932, 186 },    { 35, 509, 932, 186 } },
        { "rowStepper",         { 987, 49, 25, 142 },    {} },
        { "presetNameButton",   { 581, 284, 238, 25 },   { 977, 114, 239, 25 } },
        { "presetBrowser",      { 210, 105, 370, 335 },  { 610, 45, 370, 335 } },
        { "presetLabel",        { 604, 261, 192, 24 },   { 1000, 91, 192, 24 } },
        { "presetPlate",        { 604, 284, 192, 25 },   { 1000, 114, 192, 25 } },
        { "delayTimeLabel",     { 70, 262, 104, 24 },    { 1005, 172, 104, 24 } },
        { "syncLabel",          { 179, 262, 70, 24 },    { 1113, 172, 70, 24 } },
        { "syncBox",            { 179, 285, 70, 25 },    { 1113, 195, 70, 25 } },
        { "feedbackLabel",      { 70, 349, 104, 24 },    { 1005, 269, 104, 24 } },
        { "feedbackModeLabel",  { 179, 349, 70, 24 },    { 1113, 269, 70, 24 } },
        { "feedbackModeBox",    { 179, 372, 70, 25 },    { 1113, 292, 70, 25 } },
        { "freezeLabel",        { 289, 262, 72, 24 },    { 1005, 365, 72, 24 } },
        { "freezeBox",          { 289, 285, 72, 25 },    { 1005, 388, 72, 25 } },
        { "freezeModeLabel",    { 396, 262, 72, 24 },    { 1112, 365, 72, 24 } },
        { "freezeModeBox",      { 396, 285, 72, 25 },    { 1112, 388, 72, 25 } },
        { "modulationLabel",    { 272, 324, 216, 24 },   { 1005, 440, 182, 24 } },
        { "modMixKnob",         { 287, 364, 42, 42 },    { 1004, 480, 42, 42 } },
        { "depthKnob",          { 359, 364, 42, 42 },    { 1076, 480, 42, 42 } },
        { "freqKnob",           { 431, 364, 42, 42 },    { 1148, 480, 42, 42 } },
        { "limiterLabel",       { 604, 334, 96, 24 },    { 1002, 569, 96, 24 } },
        { "masterLabel",        { 699, 334, 96, 24 },    { 1097, 569, 96, 24 } },
        { "thresholdKnob",      { 631, 364, 42, 42 },    { 1029, 600, 42, 42 } },
        { "masterMixKnob",      { 726, 364, 42, 42 },    { 1124, 600, 42, 42 } },
        { "modMixLabel",        { 268, 404, 80, 24 },    { 985, 520, 80, 24 } },
        { "depthLabel",         { 340, 404, 80, 24 },    { 1057, 520, 80, 24 } },
        { "freqLabel",          { 412, 404, 80, 24 },    { 1129, 520, 80, 24 } },
        { "thresholdLabel",     { 612, 404, 80, 24 },    { 1010, 640, 80, 24 } },
        { "masterMixLabel",     { 707, 404, 80, 24 },    { 1105, 640, 80, 24 } },
        { "mixLockToggle",      { 744, 261, 60, 20 },    { 1140, 91, 60, 20 } },
        { "tooLongDelayLabel",  { 169, 232, 90, 30 },    { 1103, 142, 90, 30 } },
        { "layoutToggle",       { 982, 418, 30, 30 },    { 1182, 678, 30, 30 } },
        { "zoomButton",         { 11, 11, 18, 18 },      { 11, 11, 18, 18 } },
        { "zoomMenu",           { 11, 33, 80, 120 },     { 11, 33, 80, 120 } },
        { "content",            { 0, 0, 1024, 460 },     { 0, 0, 1224, 720 } },
        { "backgroundImage",    { 0, 0, 1024, 460 },     { 0, 0, 1224, 720 } },
    };

    // Maps a table name to the editor member it denotes and returns nullptr for an unknown name,
    // which the test asserts against.
    juce::Component* childNamed (PivrelAudioProcessorEditor& e, const std::string& name)
    {
        if (name == "backgroundDrawings") return &e.backgroundDrawings;
        if (name == "productLogo")        return &e.productLogoImage;
        if (name == "makerLogo")          return &e.makerLogoImage;
        if (name == "sectionOverlay")     return &e.sectionOverlayImage;
        if (name == "versionLabel")       return &e.versionLabel;
        // The last character gives the array index: "rowLabel2" gives '2' - '0' = 2.
        if (name.rfind ("rowLabel", 0) == 0) return &e.rowLabelImages[name.back() - '0'];
        if (name.rfind ("sockets", 0) == 0)  return &e.socketsImages[name.back() - '0'];
        if (name == "rowStepper")         return &e.rowStepper;
        if (name == "presetNameButton")   return &e.presetController.view.revealButton;
        if (name == "presetBrowser")      return &e.presetController.view;
        if (name == "presetLabel")        return &e.presetLabel;
        if (name == "presetPlate")        return &e.presetPlate;
        if (name == "delayTimeLabel")     return &e.delayTimeLabel;
        if (name == "syncLabel")          return &e.syncLabel;
        if (name == "syncBox")            return &e.syncBox;
        if (name == "feedbackLabel")      return &e.feedbackLabel;
        if (name == "feedbackModeLabel")  return &e.feedbackModeLabel;
        if (name == "feedbackModeBox")    return &e.feedbackModeBox;
        if (name == "freezeLabel")        return &e.freezeLabel;
        if (name == "freezeBox")          return &e.freezeBox;
        if (name == "freezeModeLabel")    return &e.freezeModeLabel;
        if (name == "freezeModeBox")      return &e.freezeModeBox;
        if (name == "modulationLabel")    return &e.modulationLabel;
        if (name == "modMixKnob")         return &e.modMixKnob;
        if (name == "depthKnob")          return &e.depthKnob;
        if (name == "freqKnob")           return &e.freqKnob;
        if (name == "limiterLabel")       return &e.limiterLabel;
        if (name == "masterLabel")        return &e.masterLabel;
        if (name == "thresholdKnob")      return &e.thresholdKnob;
        if (name == "masterMixKnob")      return &e.masterMixKnob;
        if (name == "modMixLabel")        return &e.modMixLabel;
        if (name == "depthLabel")         return &e.depthLabel;
        if (name == "freqLabel")          return &e.freqLabel;
        if (name == "thresholdLabel")     return &e.thresholdLabel;
        if (name == "masterMixLabel")     return &e.masterMixLabel;
        if (name == "mixLockToggle")      return &e.mixLockToggle;
        if (name == "tooLongDelayLabel")  return &e.tooLongDelayLabel;
        if (name == "layoutToggle")       return &e.layoutToggle;
        if (name == "zoomButton")         return &e.windowZoom.zoomButton;
        if (name == "zoomMenu")           return &e.windowZoom;
        if (name == "content")            return &e.content;
        if (name == "backgroundImage")    return &e.backgroundImage;
        return nullptr;
    }
}

TEST_F (Editor, bothLayoutsPlaceEveryChildWhereTheDesignPutsIt)
{
    // At scale 1, picture-sized children keep their 1x picture sizes, as the table gives them.
    const ScopedDisplayScaleOverride oneX (1.0f);

    for (const bool compact : { false, true })
    {
        SCOPED_TRACE (compact ? "compact" : "large");
        // Layout mode 1 is compact and 0 large; it is set before the window opens because the
        // window takes its layout from the processor.
        processor->setLayoutMode (compact ? 1 : 0);
        open();

        EXPECT_EQ (editor->getLocalBounds(), EditorLayout::windowBounds (compact));

        for (const auto& row : placementTable)
        {
            const auto expected = compact ? row.compact : row.large;

            // A zero width (an empty rectangle) marks a child that this layout does not place, so
            // it is skipped.
            if (expected.isEmpty())
                continue;

            auto* child = childNamed (*editor, row.name);
            ASSERT_NE (child, nullptr) << row.name;
            EXPECT_EQ (child->getBounds(), expected) << row.name;
        }

        // The connecting line runs from the FREEZE box to the freeze MODE box at its middle.
        const auto line = editor->backgroundDrawings.line;
        const auto expectedLine = compact ? juce::Line<float> (361, 297, 396, 297) : juce::Line<float> (1077, 400, 1112, 400);
        EXPECT_EQ (line.getStart(), expectedLine.getStart());
        EXPECT_EQ (line.getEnd(), expectedLine.getEnd());
    }
}

TEST_F (Editor, picturesKeepTheirLogicalSizeOnAHighDensityDisplay)
{
    // At 2x, pictures are loaded with twice the pixels, but their components keep the 1x bounds of
    // the large layout.
    const ScopedDisplayScaleOverride twoX (2.0f);
    open();

    // 316 pixels is 2 * 158, drawn into 158 logical pixels.
    EXPECT_EQ (editor->productLogoImage.image.getWidth(), 316);
    EXPECT_EQ (editor->productLogoImage.getBounds(), juce::Rectangle<int> (1019, 17, 158, 52));
    EXPECT_EQ (editor->sectionOverlayImage.getBounds(), juce::Rectangle<int> (989, 167, 212, 384));
    EXPECT_EQ (editor->makerLogoImage.getBounds(), juce::Rectangle<int> (1067, 691, 60, 12));
}

TEST_F (Editor, layoutAndShownRowDecideWhatTheWindowHolds)
{
    const ScopedDisplayScaleOverride oneX (1.0f);

    for (const int layout : { 0, 1 })
        for (const int row : { 0, 1, 2 })
        {
            SCOPED_TRACE ("layout " + std::to_string (layout) + ", row " + std::to_string (row));
            processor->setLayoutMode (layout);
            processor->setShownRackRow (row);
            open();

            const auto compact = layout == 1;
            EXPECT_EQ (editor->getLocalBounds(), EditorLayout::windowBounds (compact));
            EXPECT_EQ (editor->getShownRow(), row);

            for (int r = 0; r < 3; ++r)
            {
                // The large layout shows all three rows; the compact one shows and enables only
                // the stored row. Every row label stays a child of the content either way.
                const auto shown = ! compact || r == row;
                EXPECT_EQ (editor->rowLabelImages[r].isVisible(), shown) << r;
                EXPECT_EQ (editor->rowLabelImages[r].isEnabled(), shown) << r;
                EXPECT_EQ (editor->rowLabelImages[r].getParentComponent(), &editor->content) << r;
            }

            EXPECT_EQ (editor->socketsImages[0].getParentComponent(), &editor->content);

            // Only row 0's socket strip is used in compact; the strips of rows 1 and 2 are taken
            // out of the window there.
            for (int r : { 1, 2 })
                EXPECT_EQ (editor->socketsImages[r].getParentComponent() != nullptr, ! compact) << r;

            EXPECT_EQ (editor->makerLogoImage.getParentComponent() != nullptr, ! compact);
            EXPECT_EQ (editor->rowStepper.getParentComponent() != nullptr, compact);

            if (compact)
            {
                EXPECT_EQ (editor->rowStepper.getValue(), row);
                // The stepper names rows 0, 1 and 2 PRE, LOOP and POST. Up is disabled at row 0
                // and down at row 2.
                EXPECT_EQ (editor->rowStepper.box.text, juce::String (row == 0 ? "PRE" : row == 1 ? "LOOP" : "POST"));
                EXPECT_EQ (editor->rowStepper.upButton->isEnabled(), row > 0);
                EXPECT_EQ (editor->rowStepper.downButton->isEnabled(), row < 2);
                EXPECT_EQ (editor->layoutToggle.state, 1);
            }
        }
}

TEST_F (Editor, aHostStateWithARowOutsideTheRangeShowsTheLoopRow)
{
    for (const int stored : { -1, 3, 1000 })
    {
        SCOPED_TRACE (stored);
        processor->setLayoutMode (1);
        processor->setShownRackRow (0);
        open();

        // The host form's trailer holds the layout at byte 437 and the shown row at 441.
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        ASSERT_GE (state.getSize(), 445u);
        auto* row = static_cast<juce::uint8*> (state.getData()) + 441;
        const auto value = (juce::uint32) stored;

        // Writes the row as four little-endian bytes: -1 becomes ff ff ff ff and 1000 (0x3e8)
        // becomes e8 03 00 00.
        for (int i = 0; i < 4; ++i)
            row[i] = (juce::uint8) (value >> (8 * i));

        processor->setStateInformation (state.getData(), (int) state.getSize());
        poll();
        // Each of -1, 3 and 1000 falls back to row 1, the loop row, once the state is read and
        // polled.
        EXPECT_EQ (editor->getShownRow(), 1);
        EXPECT_EQ (editor->rowStepper.getValue(), 1);
        EXPECT_TRUE (editor->rowLabelImages[1].isVisible());
        EXPECT_FALSE (editor->rowLabelImages[0].isVisible());
    }
}

TEST_F (Editor, theLayoutToggleSwitchesSizesAndStoresTheLayout)
{
    open();
    // A window opened without a stored layout is large: 1224 x 720.
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (1224, 720));

    click (editor->layoutToggle, { 15.0f, 15.0f });
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (1024, 460));
    EXPECT_EQ (processor->getLayoutMode(), 1);
    EXPECT_TRUE (editor->isCompactLayout());
    // After the switch the toggle itself sits at its compact place, bottom right of the 1024 x 460
    // window.
    EXPECT_EQ (editor->layoutToggle.getBounds(), juce::Rectangle<int> (982, 418, 30, 30));

    click (editor->layoutToggle, { 15.0f, 15.0f });
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (1224, 720));
    EXPECT_EQ (processor->getLayoutMode(), 0);

    // Back in the large layout every row strip and the maker logo are in the window again.
    for (int r = 0; r < 3; ++r)
    {
        EXPECT_EQ (editor->socketsImages[r].getParentComponent(), &editor->content) << r;
        EXPECT_TRUE (editor->rowLabelImages[r].isVisible()) << r;
    }

    EXPECT_EQ (editor->makerLogoImage.getParentComponent(), &editor->content);
    EXPECT_EQ (editor->rowStepper.getParentComponent(), nullptr);
    // The layout is processor state, not a host parameter, so switching writes no host
    // notification.
    EXPECT_TRUE (log->entries.empty()) << log->joined();
}

TEST_F (Editor, theStepperStoresTheRowAndThePollOnlyFollowsIt)
{
    processor->setLayoutMode (1);
    processor->setShownRackRow (1);
    open();

    // Down moves from row 1 to row 2; the stepper stores the row in the processor at once.
    editor->rowStepper.stepButtonClicked (editor->rowStepper.downButton.get());
    EXPECT_EQ (processor->getShownRackRow(), 2);
    EXPECT_TRUE (editor->rowLabelImages[2].isVisible());
    EXPECT_FALSE (editor->rowLabelImages[1].isVisible());

    // A row change from a state read: only the row moves, nothing is written back.
    processor->setShownRackRow (0);
    poll();
    EXPECT_EQ (editor->rowStepper.getValue(), 0);
    EXPECT_TRUE (editor->rowLabelImages[0].isVisible());
    // The poll follows the row set from outside and does not write any other row back.
    EXPECT_EQ (processor->getShownRackRow(), 0);
    EXPECT_TRUE (editor->isCompactLayout());

    // A layout change from a state read switches the layout.
    processor->setLayoutMode (0);
    poll();
    EXPECT_FALSE (editor->isCompactLayout());
    // A layout change from a state read also turns the toggle's state and the window size to the
    // large layout.
    EXPECT_EQ (editor->layoutToggle.state, 0);
    EXPECT_EQ (editor->getLocalBounds(), juce::Rectangle<int> (1224, 720));
}

TEST_F (Editor, mixLockWritesTheProcessorAndThePollFollowsWithoutWritingBack)
{
    open();

    // As a click does: the button flips its state, then tells its onClick.
    auto clickMixLock = [this] { editor->mixLockToggle.setToggleState (! editor->mixLockToggle.getToggleState(),
                                                                       juce::sendNotificationSync); };
    // The first simulated click turns the lock from off to on, 0 to 1.
    clickMixLock();
    EXPECT_EQ (processor->getMixLock(), 1);

    clickMixLock();
    EXPECT_EQ (processor->getMixLock(), 0);

    // A lock set from outside reaches the toggle at the next poll.
    processor->setMixLock (1);
    poll();
    EXPECT_TRUE (editor->mixLockToggle.getToggleState());
    processor->setMixLock (0);
    poll();
    EXPECT_FALSE (editor->mixLockToggle.getToggleState());
    // Following the processor does not write back: the lock stays 0, and no host parameter is
    // touched.
    EXPECT_EQ (processor->getMixLock(), 0);
    EXPECT_TRUE (log->entries.empty()) << log->joined();
}

//==================================================================================================
TEST_F (Editor, knobAndBoxActionsReachTheHostInsideGestures)
{
    open();

    // A 10-pixel upward drag on the master mix knob, host parameter 9.
    drag (editor->masterMixKnob, { 21.0f, 20.0f }, { 21.0f, 10.0f });
    ASSERT_GE (log->entries.size(), 3u);
    EXPECT_EQ (log->entries.front(), "begin 9");
    EXPECT_EQ (log->entries.back(), "end 9");
    EXPECT_GT (hostValue (DelayParameter::mix), 0.5f);

    log->entries.clear();
    // A click on the freeze box turns parameter 3 from 0 to 1 in one gesture.
    click (editor->freezeBox, { 10.0f, 10.0f });
    EXPECT_EQ (log->joined(), "begin 3, value 3 1.0000, end 3");

    log->entries.clear();
    click (editor->feedbackModeBox, { 10.0f, 10.0f });
    // The feedback mode box is parameter 94; a click writes 1, and the box shows DIRECT without
    // waiting for a poll.
    EXPECT_EQ (log->joined(), "begin 94, value 94 1.0000, end 94");
    EXPECT_EQ (editor->feedbackModeBox.getText(), "DIRECT");

    // A box disabled between press and release ends the gesture it began.
    log->entries.clear();
    // Disabling the content between press and release cancels the change: the gesture begun on
    // press is still ended, with no value written.
    editor->freezeBox.mouseDown (mouseAt (editor->freezeBox, { 10.0f, 10.0f }, leftButton()));
    editor->content.setEnabled (false);
    editor->freezeBox.mouseUp (mouseAt (editor->freezeBox, { 10.0f, 10.0f }));
    EXPECT_EQ (log->joined(), "begin 3, end 3");
}

TEST_F (Editor, automationReachesTheControlsAtTheNextPollWithoutWriting)
{
    open();
    // Host values are set from behind the window's back and reach it only through the poll.
    setHostValue (DelayParameter::modulationDepth, 0.9f);
    setHostValue (DelayParameter::freeze, 1.0f);

    poll();
    EXPECT_FLOAT_EQ (editor->depthKnob.getValue(), 0.9f);
    EXPECT_EQ (editor->freezeBox.getText(), "ON");
    EXPECT_TRUE (log->entries.empty()) << log->joined();
}

TEST_F (Editor, theValueOverlayFadesInAndOutOverThirteenTicks)
{
    open();

    editor->masterMixKnob.mouseDown (mouseAt (editor->masterMixKnob, { 21.0f, 20.0f }, leftButton()));
    EXPECT_TRUE (editor->valueOverlay.shown);
    // The master mix knob sits at (1124, 600, 42, 42) in the large layout. Its top centre (1145,
    // 600) gives the overlay x 1145 - 32 = 1113 and y 600 - 28 = 572.
    EXPECT_EQ (editor->valueOverlay.getBounds(), juce::Rectangle<int> (1113, 572, 64, 18));

    int ticks = 0;

    // Counts polls until fully opaque. The cap of 50 makes a fade that never finishes fail instead
    // of looping forever.
    for (; editor->valueOverlay.alpha < 1.0f && ticks < 50; ++ticks)
        poll();

    EXPECT_EQ (ticks, 13);

    editor->masterMixKnob.mouseUp (mouseAt (editor->masterMixKnob, { 21.0f, 20.0f }));
    // The overlay stops being shown at release at once, while its alpha fades over the next polls.
    EXPECT_FALSE (editor->valueOverlay.shown);

    for (ticks = 0; editor->valueOverlay.alpha > 0.0f && ticks < 50; ++ticks)
        poll();

    EXPECT_EQ (ticks, 13);
    // At the end of the fade out the component's own alpha is 0 too.
    EXPECT_FLOAT_EQ (editor->valueOverlay.getAlpha(), 0.0f);
}

TEST_F (Editor, theWarningFollowsTheDelayLimitedFlag)
{
    open();
    // A block run with the longest note makes the processor limit the delay time, the flag the
    // window polls.
    runBlockWithLongestNote (true);
    ASSERT_TRUE (processor->isDelayTimeLimited());
    poll();
    // The sync box's second colour turns red while the delay is limited and returns to its normal
    // colour when the limit clears.
    EXPECT_EQ (editor->syncBox.colours[1], juce::Colour (0xffff0000));
    // The warning label is put straight into the editor, not into the content, and taken out again
    // when the limit clears.
    EXPECT_EQ (editor->tooLongDelayLabel.getParentComponent(), editor.get());
    EXPECT_TRUE (editor->tooLongDelayLabel.isVisible());
    EXPECT_EQ (editor->tooLongDelayLabel.findColour (juce::Label::textColourId), juce::Colour (0xffff0000));

    runBlockWithLongestNote (false);
    ASSERT_FALSE (processor->isDelayTimeLimited());
    poll();
    EXPECT_EQ (editor->syncBox.colours[1], juce::Colour (0xff31312f));
    EXPECT_EQ (editor->tooLongDelayLabel.getParentComponent(), nullptr);
}

TEST_F (Editor, aPollInWhichNothingChangedRepaintsNothingAndLoadsNoPicture)
{
    open();
    // The first poll still has work left from construction, so counting starts after it.
    poll();   // the first poll brings in what construction left for it

    editor->setVisible (true);
    auto* recorder = new RepaintRecorder();
    editor->setCachedComponentImage (recorder);
    recorder->count = 0;   // installing it repaints once
    // The picture load count at this point; idle polls must not raise it.
    const auto loads = editor->getNumPictureLoads();

    for (int i = 0; i < 5; ++i)
        poll();

    EXPECT_EQ (recorder->count, 0) << recorder->areas.getBounds().toString();
    EXPECT_EQ (editor->getNumPictureLoads(), loads);

    // A change repaints.
    setHostValue (DelayParameter::mix, 0.1f);
    poll();
    EXPECT_GT (recorder->count, 0);
    editor->setCachedComponentImage (nullptr);
}

TEST_F (Editor, aDisplayScaleChangeReloadsThePicturesOnce)
{
    // Held by a unique_ptr so the 1x override can end before the 2x one begins, since reset() runs
    // before the new one is made.
    auto scale = std::make_unique<ScopedDisplayScaleOverride> (1.0f);
    open();
    const auto loads = editor->getNumPictureLoads();
    EXPECT_EQ (editor->knobImage.getWidth(), 42);

    scale.reset();
    scale = std::make_unique<ScopedDisplayScaleOverride> (2.0f);
    // The first poll sees the new scale and reloads; the second, at an unchanged scale, must load
    // nothing, giving exactly one more load.
    poll();
    poll();

    EXPECT_EQ (editor->getNumPictureLoads(), loads + 1);
    // At 2x the knob picture is 2 * 42 = 84 pixels wide.
    EXPECT_EQ (editor->knobImage.getWidth(), 84);
    // The shadow picture matches what loading the embedded picture gives at the scale now in
    // force.
    EXPECT_EQ (editor->backgroundDrawings.shadowImage.getWidth(), loadEmbeddedImage ("small_knob_shadow").getWidth());
    // Layout bounds do not change with the pixel density.
    EXPECT_EQ (editor->productLogoImage.getBounds(), juce::Rectangle<int> (1019, 17, 158, 52));
}

TEST_F (Editor, theBrowserReadsAndAppliesThePresetFormThroughTheWindow)
{
    open();

    const auto state = editor->getState();
    ASSERT_NE (state, nullptr);
    // The window's preset form is 424 bytes.
    EXPECT_EQ (state->getSize(), 424u);
    EXPECT_EQ (editor->getViewParent(), editor.get());
    EXPECT_EQ (editor->getComponent(), editor.get());

    // A preset whose Feedback (parameter 2) is 0.75: the host hears of the one value it changes
    // as of a user's edit.
    juce::MemoryBlock changed (*state);
    const float feedback = 0.75f;
    // The form starts with one float per parameter in index order, so parameter 2 (feedback) lies
    // at byte 2 * sizeof (float) = 8.
    std::memcpy (static_cast<char*> (changed.getData()) + 2 * sizeof (float), &feedback, sizeof (float));
    editor->setState (changed.getData(), (int) changed.getSize());

    EXPECT_FLOAT_EQ (hostValue (DelayParameter::feedback), 0.75f);
    // Of all the values in the form, only the changed one reaches the host, with its own begin and
    // end.
    EXPECT_EQ (log->joined(), "begin 2, value 2 0.7500, end 2");
    poll();
    // The host value was written at once; the slider shows it only after the poll.
    EXPECT_FLOAT_EQ (editor->feedbackSlider.getNormalisedValue(), 0.75f);

    // The state read's change message refreshes the browser; the reveal button opens it.
    ProcessorInternals::dispatchPendingChangeMessages (*processor);
    editor->presetController.view.open();
    EXPECT_EQ (editor->presetController.view.getParentComponent(), editor.get());
    // Opened, the browser is a child of the editor at its place in the large layout.
    EXPECT_EQ (editor->presetController.view.getBounds(), juce::Rectangle<int> (610, 45, 370, 335));
    editor->presetController.view.close();
}

//==================================================================================================
TEST_F (Editor, aRestoredStateShowsThePresetItNamesOrThatItIsNoLibraryPreset)
{
    using namespace presettest;
    // The files are written first and the processor is built after them, so its library finds
    // these presets.
    writeFile (folders.defaultPresetFile(), presetFile (presetForm (distinctPreset (1))));
    // The folder and file name carry number prefixes, yet the preset is selected below as "Basic"
    // / "5th".
    writeFile (folders.factoryRoot().getChildFile ("01_Basic/04_5th.pivrelpreset"), presetFile (presetForm (distinctPreset (2))));
    writeFile (folders.userRoot().getChildFile ("Mine.pivrelpreset"), presetFile (presetForm (distinctPreset (3))));
    processor = std::make_unique<PivrelAudioProcessor>();
    auto& library = processor->getPresetLibrary();

    const auto hostStateNaming = [&] (const char* folder, const char* preset)
    {
        EXPECT_TRUE (library.selectPresetByName (folder, preset));
        juce::MemoryBlock state;
        processor->getStateInformation (state);
        return state;
    };

    const auto naming5th = hostStateNaming ("Basic", "5th");
    const auto namingMine = hostStateNaming ("User Presets", "Mine");
    // A full state that names a preset is 461 bytes. Cutting it to 453 leaves a state that names
    // none. Cutting it to 437 ends it where the layout trailer begins.
    const juce::MemoryBlock namingNothing (namingMine.getData(), 453);   // stored while no library preset was current
    const juce::MemoryBlock older (namingMine.getData(), 437);          // an older, shorter host state
    ASSERT_EQ (namingMine.getSize(), 461u);

    struct Case
    {
        const char* what;
        const juce::MemoryBlock& state;
        bool asProgramChunk;
        const char* shownName;
        // Only a current user library preset may be saved, so Save stays disabled for the factory
        // preset as well as for anything that is no library preset.
        bool libraryPreset;     // the header's colour, and what the library holds as current
        bool saveEnabled;
    };

    const Case cases[] {
        { "a host state naming a factory preset", naming5th,     false, "5th",  true,  false },
        { "a host state naming a user preset",    namingMine,    false, "Mine", true,  true },
        { "a host state naming no preset",        namingNothing, false, "Mine", false, false },
        { "an older, shorter host state",         older,         false, "Mine", false, false },
        { "a program chunk naming no preset",     namingNothing, true,  "Mine", false, false },
        { "a program chunk naming a preset",      naming5th,     true,  "5th",  true,  false },
    };

    open();
    auto& header = editor->presetController.view.revealButton;
    auto& saveButton = editor->presetController.view.panel.saveButton;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        // Before each restore the user preset "Mine" is current: the header names it and offers Save.
        library.selectPresetByName ("User Presets", "Mine");
        editor->presetController.refreshView();
        ASSERT_EQ (header.entry.name, "Mine");
        ASSERT_TRUE (saveButton.isButtonEnabled());

        // Both the host's full state and a program chunk are read through the processor; the
        // editor follows only through the change message.
        if (c.asProgramChunk)
            processor->setCurrentProgramStateInformation (c.state.getData(), (int) c.state.getSize());
        else
            processor->setStateInformation (c.state.getData(), (int) c.state.getSize());

        // The header is updated from the processor's change messages, so they are delivered before
        // the header is checked.
        ProcessorInternals::dispatchPendingChangeMessages (*processor);

        EXPECT_EQ (header.entry.name, c.shownName);
        EXPECT_EQ (header.entry.isLibraryEntry, c.libraryPreset);
        // The header's colour is checked in painted pixels, apart from the entry's flag.
        EXPECT_EQ (headerShowsTheLibraryColour (*editor), c.libraryPreset);
        EXPECT_EQ (saveButton.isButtonEnabled(), c.saveEnabled);
        EXPECT_EQ (library.getCurrentPreset().isLibraryEntry, c.libraryPreset);
    }
}

TEST_F (Editor, everyOpenWindowFollowsAZoomPickedOrAppliedInAnother)
{
    PivrelAudioProcessor secondProcessor;
    open();
    auto second = std::make_unique<PivrelAudioProcessorEditor> (secondProcessor);

    HostWrapperStandIn firstHost, secondHost;
    firstHost.addAndMakeVisible (*editor);
    secondHost.addAndMakeVisible (*second);

    // Each window shows the step in force and has told its host a size once more since last asked.
    int firstReports = 0, secondReports = 0;

    // Checks the global scale factor, each window's selected step and current factor, and exactly
    // one new size report per window since the last check. It then rebases both counts.
    const auto expectBothFollow = [&] (int percent)
    {
        EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), (float) percent * 0.01f);

        for (auto* e : { editor.get(), second.get() })
        {
            EXPECT_EQ (e->windowZoom.getSelectedIndex(), indexOfZoomPercent (percent));
            EXPECT_FLOAT_EQ (e->windowZoom.currentFactor, (float) percent * 0.01f);
        }

        EXPECT_EQ (firstHost.sizeReports, firstReports + 1);
        EXPECT_EQ (secondHost.sizeReports, secondReports + 1);
        firstReports = firstHost.sizeReports;
        secondReports = secondHost.sizeReports;
    };

    {
        SCOPED_TRACE ("150 % picked in the first window");
        pickZoom (*editor, 150);
        expectBothFollow (150);
    }

    {
        SCOPED_TRACE ("75 % picked in the second window");
        pickZoom (*second, 75);
        expectBothFollow (75);
    }

    {
        SCOPED_TRACE ("a third window opens on an instance whose settings say 175 %");
        {
            // The writer is scoped so the setting is saved and the writer gone before the third
            // processor reads its settings.
            BVGlobalSettings writer ("Pivrel");
            writer.setValue (BVGlobalSettings::zoomKey, "175");
            ASSERT_TRUE (writer.save());
        }

        PivrelAudioProcessor thirdProcessor;
        PivrelAudioProcessorEditor third (thirdProcessor);
        // A window built on the stored 175 % applies it, and both windows already open follow with
        // one size report each.
        EXPECT_EQ (third.windowZoom.getSelectedIndex(), indexOfZoomPercent (175));
        expectBothFollow (175);
    }

    {
        SCOPED_TRACE ("the second window closed and opened again");
        second.reset();
        second = std::make_unique<PivrelAudioProcessorEditor> (secondProcessor);
        // The reopened window goes back into its host wrapper so its size reports are counted
        // again.
        secondHost.addAndMakeVisible (*second);
        EXPECT_EQ (second->windowZoom.getSelectedIndex(), indexOfZoomPercent (175)) << "it opens on the zoom in force";
        EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), 1.75f);

        // Only the first host's count is rebased here, so just the 100 % pick is counted for it.
        firstReports = firstHost.sizeReports;
        pickZoom (*editor, 100);
        expectBothFollow (100);
    }
}

TEST_F (Editor, theLastPickInAnyWindowIsTheZoomOfEveryWindowOpenedAfterItAndTheStoredOne)
{
    // Made before any pick, so before its settings could hold one.
    PivrelAudioProcessor madeEarly;
    PivrelAudioProcessor secondProcessor;
    open();
    auto second = std::make_unique<PivrelAudioProcessorEditor> (secondProcessor);

    // Every open window is drawn at the zoom and marks its step; the file on disk holds it.
    const auto expectEveryWindowAt = [] (std::initializer_list<PivrelAudioProcessorEditor*> windows, int percent)
    {
        // Besides every open window's step and factor, the settings file on disk must hold the
        // same percentage.
        EXPECT_FLOAT_EQ (juce::Desktop::getInstance().getGlobalScaleFactor(), (float) percent * 0.01f);

        for (auto* e : windows)
        {
            EXPECT_EQ (e->windowZoom.getSelectedIndex(), indexOfZoomPercent (percent));
            EXPECT_FLOAT_EQ (e->windowZoom.currentFactor, (float) percent * 0.01f);
        }

        EXPECT_EQ (zoomSavedOnDisk(), juce::String (percent));
    };

    pickZoom (*editor, 125);
    expectEveryWindowAt ({ editor.get(), second.get() }, 125);

    {
        SCOPED_TRACE ("a window closed while the other one picks opens on that pick");
        // The second window is closed before the 150 % pick, so it learns of the pick only when it
        // is built again.
        second.reset();
        pickZoom (*editor, 150);
        second = std::make_unique<PivrelAudioProcessorEditor> (secondProcessor);
        expectEveryWindowAt ({ editor.get(), second.get() }, 150);
    }

    {
        SCOPED_TRACE ("an instance made before the picks opens its first window on the last one");
        second.reset();
        editor.reset();
        // Opened after all other windows have closed, a window on the early instance still opens
        // at the last pick, 150 %, not at what that instance read when it was made.
        PivrelAudioProcessorEditor third (madeEarly);
        expectEveryWindowAt ({ &third }, 150);
    }
}
