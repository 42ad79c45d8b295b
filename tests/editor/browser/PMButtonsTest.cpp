// The browser's push button, its action bar and the header strip.

#include "editor/browser/PMPanel.h"
#include "editor/browser/PMRevealButton.h"
#include "editor/browser/PresetManagerView.h"
#include "tests/editor/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

using namespace browser_test;

namespace
{
    // Stores each clicked button in order, so a test can check both how many clicks arrived and
    // which button sent them.
    struct ClickCounter : public PMSimpleButton::Delegate
    {
        void buttonClicked (PMSimpleButton* b) override   { clicked.push_back (b); }
        std::vector<PMSimpleButton*> clicked;
    };

    /** A 40 x 20 button with three one-colour pictures, drawn at 20 x 10. */
    struct ButtonFixture
    {
        // The pictures are 40 x 20 but are drawn at imageSize 20 x 10, centred in the 40 x 20
        // bounds. That gives the offset (40 - 20) / 2 = 10 and (20 - 10) / 2 = 5, which the last
        // check of the disabled-button test relies on.
        ButtonFixture()
        {
            button.normalImage = solidImage (40, 20, juce::Colours::green);
            button.pressedImage = solidImage (40, 20, juce::Colours::blue);
            button.disabledImage = solidImage (40, 20, juce::Colours::grey);
            button.imageSize = { 20.0f, 10.0f };
            button.delegate = &counter;
            button.setBounds (0, 0, 40, 20);
        }

        // Only the press carries leftButton(). The release is built without it, as a real mouse-up
        // would be.
        void press (float x, float y)    { button.mouseDown (mouseAt (button, { x, y }, leftButton())); }
        void release (float x, float y)  { button.mouseUp (mouseAt (button, { x, y })); }

        /** The colour drawn in the middle of the button. */
        juce::Colour centre()            { return paintToImage (button).getPixelAt (20, 10); }

        ClickCounter counter;
        PMSimpleButton button;
    };

    // Each callback appends one word, so the order of the calls can be read back from a single
    // string.
    struct PanelCalls : public PMPanel::Delegate
    {
        void saveAsClicked() override   { calls += "saveAs "; }
        void saveClicked() override     { calls += "save "; }
        void importClicked() override   { calls += "import "; }
        void exportClicked() override   { calls += "export "; }
        std::string calls;
    };

    // hasNext and hasPrevious always return true, so within these tests setButtonEnabled is the
    // only thing that disables an arrow.
    struct RevealCalls : public PMRevealButton::Delegate
    {
        void open() override            { calls += "open "; }
        void next() override            { calls += "next "; }
        void previous() override        { calls += "previous "; }
        bool hasNext() override         { return true; }
        bool hasPrevious() override     { return true; }
        std::string calls;
    };
}

// The bounds are half-open. A release at 39 or 19 is inside, but a release at exactly the width
// (40) or the height (20) is outside. In every case the press ends, whether or not a click is
// reported.
TEST (PMSimpleButton, AReleaseInsideTheBoundsClicksAndOneOnTheEdgeDoesNot)
{
    struct Case { float x, y; bool clicks; };
    const Case cases[] {
        { 0.0f, 0.0f, true }, { 39.0f, 19.0f, true }, { 40.0f, 5.0f, false }, { 5.0f, 20.0f, false },
        { -1.0f, 5.0f, false }, { 5.0f, -1.0f, false },
    };

    for (const auto& c : cases)
    {
        // Each case uses a fresh fixture, so one case's click never adds to the next case's count.
        ButtonFixture f;
        f.press (10.0f, 10.0f);
        f.release (c.x, c.y);
        EXPECT_EQ (f.counter.clicked.size(), c.clicks ? 1u : 0u) << c.x << ", " << c.y;
        EXPECT_FALSE (f.button.isPressed());
    }
}

// Dragging out does not end the press. The release position alone decides the outcome: (80, 10)
// reports nothing, while dragging out and coming back to release at (12, 10) still clicks.
TEST (PMSimpleButton, DraggingOutCancelsAndDraggingBackInStillClicks)
{
    ButtonFixture f;
    f.press (10.0f, 10.0f);
    f.button.mouseDrag (mouseAt (f.button, { 80.0f, 10.0f }, leftButton()));
    EXPECT_EQ (f.centre(), juce::Colours::blue) << "the pressed picture stays while held outside";
    f.release (80.0f, 10.0f);
    EXPECT_TRUE (f.counter.clicked.empty());
    EXPECT_EQ (f.centre(), juce::Colours::green);

    f.press (10.0f, 10.0f);
    f.button.mouseDrag (mouseAt (f.button, { 80.0f, 10.0f }, leftButton()));
    f.release (12.0f, 10.0f);
    EXPECT_EQ (f.counter.clicked.size(), 1u);
}

// The picture is chosen with disabled ranked above pressed, and pressed ranked above normal.
TEST (PMSimpleButton, ADisabledButtonIgnoresPressesAndThePictureFollowsTheState)
{
    ButtonFixture f;
    EXPECT_EQ (f.centre(), juce::Colours::green);

    f.press (10.0f, 10.0f);
    EXPECT_EQ (f.centre(), juce::Colours::blue);

    // Disabled while held: the release does nothing; re-enabled, it still shows pressed.
    f.button.setButtonEnabled (false);
    EXPECT_EQ (f.centre(), juce::Colours::grey) << "disabled wins over pressed";
    f.release (10.0f, 10.0f);
    EXPECT_TRUE (f.counter.clicked.empty());
    // While the button is disabled, a new press and release pair is ignored as well.
    f.press (10.0f, 10.0f);
    f.release (10.0f, 10.0f);
    EXPECT_TRUE (f.counter.clicked.empty());

    f.button.setButtonEnabled (true);
    // The press from earlier survived both the disable and the ignored release, so the button
    // shows pressed again once it is re-enabled. The next release then clicks.
    EXPECT_EQ (f.centre(), juce::Colours::blue);
    f.release (10.0f, 10.0f);
    EXPECT_EQ (f.counter.clicked.size(), 1u);
    EXPECT_EQ (f.centre(), juce::Colours::green);

    // The picture is drawn at imageSize, centred: nothing outside (10, 5, 20, 10).
    EXPECT_EQ (opaqueBounds (paintToImage (f.button)), juce::Rectangle<int> (10, 5, 20, 10));
}

// Child bounds are relative to the panel, so its x of 23 does not appear in them. The buttons are
// save 0-53, saveAs 61-133, import 189-249 and export 257-325. That leaves gaps of 8, 56 and 8,
// and export ends exactly at the 325 width.
TEST (PMPanel, LaysOutItsButtonsAtWidth325AndReportsOneCallPerButton)
{
    PanelCalls calls;
    PMPanel panel (&calls);
    panel.setBounds (23, 20, 325, 24);

    EXPECT_EQ (panel.saveButton.getBounds(), juce::Rectangle<int> (0, 0, 53, 24));
    EXPECT_EQ (panel.saveAsButton.getBounds(), juce::Rectangle<int> (61, 0, 72, 24));
    EXPECT_EQ (panel.importButton.getBounds(), juce::Rectangle<int> (189, 0, 60, 24));
    EXPECT_EQ (panel.exportButton.getBounds(), juce::Rectangle<int> (257, 0, 68, 24));

    for (auto* b : { &panel.saveAsButton, &panel.saveButton, &panel.importButton, &panel.exportButton })
    {
        EXPECT_TRUE (b->normalImage.isValid());
        EXPECT_EQ (b->normalImage.getWidth(), (int) b->imageSize.width * 2) << "pictures are twice their shown size";
        // 48 is twice the panel's height of 24.
        EXPECT_EQ (b->normalImage.getHeight(), 48);
        // The buttons are clicked in the order saveAs, save, import, export, which is the order
        // the expected string lists.
        clickAt (*b, 5, 5);
    }

    EXPECT_EQ (calls.calls, "saveAs save import export ");

    // Save has its own greyed picture; the others show their normal one when disabled.
    EXPECT_FALSE (panel.saveButton.disabledImage == panel.saveButton.normalImage);
    EXPECT_TRUE (panel.importButton.disabledImage == panel.importButton.normalImage);
}

// On a strip 239 wide, the 25-px arrows sit at 0 and at 239 - 25 = 214. A click at x 120 falls
// between them and opens the strip. The second click on next comes after it is disabled, so only
// one "next" is recorded.
TEST (PMRevealButton, TheStripOpensAndTheArrowsStepUnlessDisabled)
{
    RevealCalls calls;
    PMRevealButton strip (PMRevealButtonStyle::forEditor(), &calls);
    strip.setBounds (0, 0, 239, 25);

    EXPECT_EQ (strip.entry.name, "Unknown");
    EXPECT_EQ (strip.previousButton.getBounds(), juce::Rectangle<int> (0, 0, 25, 25));
    EXPECT_EQ (strip.nextButton.getBounds(), juce::Rectangle<int> (214, 0, 25, 25));

    clickAt (strip, 120, 12);
    clickAt (strip.previousButton, 12, 12);
    clickAt (strip.nextButton, 12, 12);
    strip.nextButton.setButtonEnabled (false);
    clickAt (strip.nextButton, 12, 12);
    EXPECT_EQ (calls.calls, "open previous next ");

    // Without arrows the strip has no children and opens from anywhere.
    PMRevealButton bare (PMRevealButtonStyle(), &calls);
    bare.setBounds (0, 0, 239, 25);
    EXPECT_EQ (bare.getNumChildComponents(), 0);
    clickAt (bare, 2, 2);
    EXPECT_EQ (calls.calls, "open previous next open ");
}

// A 24-px font of full-block characters fills whole pixels with the text colour, so the most
// opaque pixel shows that colour with little blending.
TEST (PMRevealButton, DrawsLibraryPresetsInTealOthersHalfWhiteAndDimsWhileHeld)
{
    RevealCalls calls;
    auto style = PMRevealButtonStyle::forEditor();
    style.font = juce::Font (24.0f);
    style.fontHeight = 24.0f;
    style.showArrows = false;
    PMRevealButton strip (style, &calls);
    strip.setBounds (0, 0, 60, 30);
    strip.entry.name = juce::String::repeatedString (juce::String::charToString (0x2588), 3);   // full blocks

    // Starts from a default Colour, which is transparent black, and keeps the first pixel of
    // strictly higher alpha.
    const auto brightest = [&strip]
    {
        const auto image = paintToImage (strip);
        juce::Colour best;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > best.getAlpha())
                    best = image.getPixelAt (x, y);
        return best;
    };

    strip.entry.isLibraryEntry = true;
    EXPECT_EQ (brightest(), juce::Colour (0xff9bd9c3));

    strip.entry.isLibraryEntry = false;
    const auto other = brightest();
    EXPECT_GE (other.getRed(), 250);
    EXPECT_LT (other.getAlpha(), 0xa0) << "half-transparent white";

    strip.mouseDown (mouseAt (strip, { 5.0f, 5.0f }, leftButton()));
    // Holding the press scales the colour's alpha, so only the ratio to the unpressed alpha is
    // checked, with a tolerance of 0.05.
    EXPECT_NEAR ((float) brightest().getAlpha() / (float) other.getAlpha(), 0.7f, 0.05f) << "70 % of the colour's own alpha";
}

// The plate reports on mouseDown alone, with no release needed. It paints its centre with alpha
// 0x99.
TEST (PresetManagerViewBackground, APressOnThePlateReportsAtOnce)
{
    struct Plate : public BackgroundPlateDelegate
    {
        void backgroundClicked() override   { ++presses; }
        int presses = 0;
    } plate;

    PresetManagerView::Background background (&plate);
    background.setBounds (0, 0, 100, 100);
    background.mouseDown (mouseAt (background, { 50.0f, 50.0f }, leftButton()));
    EXPECT_EQ (plate.presses, 1);
    EXPECT_EQ (paintToImage (background).getPixelAt (50, 50).getAlpha(), 0x99);
}
