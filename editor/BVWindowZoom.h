#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class BVGlobalSettings;

/** The window zoom menu: an 18 x 18 button in the editor's top-left corner that opens a list of
    six zoom steps, "75%" to "200%". Picking a step stores its percentage under "Zoom" in the
    settings file (saved at once), applies it as the desktop's global scale factor and closes the
    list; a press anywhere else closes the list without a change.

    This component is the list itself. The owner places the button (zoomButton) and the list,
    then calls init, which adds the button to the parent. While open, a transparent plate covering
    the parent and then the list lie on top of the parent's children; while closed neither is a
    child of anything.

    The global scale factor is process-wide: a change rescales every window of the process. So
    every menu that init has wired up hears of each factor another menu applies (a pick, or a
    stored zoom applied by a new window): it takes the factor as its currentFactor, marks the
    matching item, stores the zoom in its settings as the other menu stored it when they do not
    hold it already, and calls its onZoomApplied, so that its window tells its own host the new
    size. A menu leaves that circle when it is destroyed. A window opened later reads the zoom from
    its settings, which every instance of the process shares (BVGlobalSettings), so it opens on
    the last zoom picked in any window of the process. Message thread only.
*/
class BVWindowZoom : public juce::Component
{
public:
    static constexpr int numItems = 6;

    /** The zoom of each item, in percent. */
    static constexpr int percentages[numItems] { 75, 100, 125, 150, 175, 200 };

    /** A transparent component that calls onClick when pressed (it catches every press outside
        the open list). */
    class Plate : public juce::Component
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        std::function<void()> onClick;
    };

    /** One row of the list. A row that is not selected calls onSelect with its index when the
        mouse is released inside it (a cancelled press, see CutOffPresses, is no release); the
        selected row ignores the mouse. */
    class ListItem : public juce::Component
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        std::function<void (int)> onSelect;
        bool pressed = false;
        bool selected = false;
        juce::String label;
        int index = 0;
    };

    /** The button that opens the list: draws pressedImage while held, normalImage otherwise,
        scaled to its bounds, and calls onClick when released inside (not for a cancelled press). */
    class ZoomBtn : public juce::Component
    {
    public:
        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;

        std::function<void()> onClick;
        bool pressed = false;
        juce::Image pressedImage, normalImage;
    };

    BVWindowZoom();
    ~BVWindowZoom() override;

    /** Wires the menu up: remembers the parent (which must outlive the menu's use of it) and the
        settings (may be null: nothing is read or stored then), installs the handlers, marks the
        item of the stored zoom, adds the button to the parent and applies the stored zoom when it
        differs from currentFactor. From then on the menu follows the factors other menus apply. */
    void init (juce::Component* parentToUse, BVGlobalSettings* settingsToUse);

    /** The stored zoom as a factor: the "Zoom" value (default "100") read as a number, times
        0.01 when it lies from 20 to 300, else currentFactor. */
    float loadZoomFactor() const;

    /** Picks item i: marks it selected, stores and saves its percentage, applies its factor,
        calls onZoomApplied and closes the menu. */
    void selectZoom (int i);

    /** Opens the list over a plate covering the parent. */
    void showMenu();

    /** Closes the list; nothing happens when it is not open. */
    void hideMenu();

    bool isOpen() const noexcept { return parent != nullptr && getParentComponent() == parent; }

    /** The index of the selected item. */
    int getSelectedIndex() const noexcept;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Called after a pick applied its scale factor, and after another menu applied one (the
        editor tells its host the new size). */
    std::function<void()> onZoomApplied;

    const char* itemTexts[numItems];
    Plate plate;
    ListItem items[numItems];
    float currentFactor = 1.0f;
    juce::Component* parent = nullptr;      ///< not owned
    BVGlobalSettings* settings = nullptr;   ///< not owned
    ZoomBtn zoomButton;

private:
    void removeFromParent (juce::Component& c);

    /** Marks the item whose percentage is the factor's, rounded; "100%" when none is. */
    void markItemFor (float factor);

    /** Sets the global scale factor and has every other wired-up menu follow it; storedText is
        the "Zoom" text the factor was read from or written as. */
    void applyGlobalFactor (float factor, const juce::String& storedText);

    /** Takes a factor another menu applied: currentFactor, the marked item, the stored zoom (saved
        at once, when the settings do not hold it already), onZoomApplied. */
    void followFactor (float factor, const juce::String& storedText);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BVWindowZoom)
};
