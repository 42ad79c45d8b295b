#pragma once

#include "tools/host/PluginHost.h"

#include <functional>
#include <memory>

namespace pivrel::hosting
{

/** What a show session does with the plug-in's window once it is open. */
struct ShowOptions
{
    int zoomPercent = 0;             ///< 0: leave the zoom; else one of the zoom menu's steps, picked in the window
    juce::String layout;             ///< "", "large" or "compact": clicks the layout toggle when needed
    int row = -1;                    ///< -1: leave it; 0 Pre, 1 Loop, 2 Post: stepped to in the compact layout
    bool openBrowser = false;        ///< clicks the preset name to open the preset browser
    double waitSeconds = 1.0;        ///< how long the window then sits untouched
    bool playAudio = false;          ///< feed the plug-in audio in real time while the window is open
    juce::File screenshot;           ///< a PNG of the window, taken at the end; none when empty

    /** When set, the window stays open after it has been worked, for someone else to drive it
        (a person, or a test with xdotool), until this file exists. */
    juce::File holdUntil;

    /** Called once when the hold begins, with the X id of the host's top-level window. */
    std::function<void (juce::uint64 hostWindow)> holding;
};

/** What a show session measured. */
struct ShowReport
{
    double openMilliseconds = 0.0;          ///< the host's open call (editor creation and attach)
    double firstContentMilliseconds = -1.0; ///< from the open call until the window's pixels show content
    juce::Rectangle<int> windowSize;        ///< the window's size as the host sees it, at the end
    double idleCpuPercent = 0.0;            ///< the process's CPU time per wall-clock second while idle
    double messageThreadCpuPercent = 0.0;   ///< the same for the message thread alone: the host's
                                            ///< own window work and its calls into the plug-in
    double windowCpuPercent = 0.0;          ///< the message thread's time inside the plug-in's calls:
                                            ///< the window's own work (its poll, timers and paints)
    bool screenshotWritten = false;
};

/**
    The hosted plug-in's editor in a real desktop window, opened as a host does (JUCE's own VST 2
    editor hosting, the same path as the other host commands), optionally with audio running in
    real time on a thread of its own. The session works the window as a user would, by sending
    mouse clicks to the plug-in's own X window, and looks at it from outside, capturing what the X
    server shows.

    Needs an X display (the host interns the window-manager atoms of a bare server itself). Built,
    driven and destroyed on the host's message thread; run() turns JUCE's message loop on that
    thread until the queued steps are done. Closing the session closes the editor.
*/
class EditorSession
{
public:
    /** Opens the editor (the host's open call is timed) and starts watching for its first content. */
    EditorSession (PluginHost& host, bool playAudio);
    ~EditorSession();

    bool isOpen() const noexcept;

    /** How long the host's open call took: the editor made and its window attached. */
    double getOpenMilliseconds() const noexcept   { return openMilliseconds; }

    /** From the open call until the window showed content, or -1 when it did not within 5 s.
        Waits for the watcher to decide. */
    double getFirstContentMilliseconds();

    /** The window's size as the host sees it. */
    juce::Rectangle<int> getWindowSize() const;

    /** The plug-in's layout and scale, read from the window's size. */
    bool isCompactLayout() const;
    float getPluginScale() const;

    /** A left click at a point of the plug-in's window, in the plug-in's own units. */
    void click (float logicalX, float logicalY);

    /** The parts of a left-button drag by the X server's own pointer, as a hand makes it, at
        points of the plug-in's window in the plug-in's own units (a point may lie outside it): the
        press, a pointer motion with the button held, and the release. The server holds the button
        down from the press to the release, and sends the events where a hand's would go: a press
        must always be released. */
    void press (float logicalX, float logicalY);
    void dragTo (float logicalX, float logicalY);
    void release (float logicalX, float logicalY);

    /** A pointer motion with no button held, onto a point of the plug-in's window. */
    void moveTo (float logicalX, float logicalY);

    /** Hides the host's window, and shows it again with the same editor, as hosts such as Ardour
        do when the user closes a plug-in's window and opens it again: the window is unmapped and
        mapped on the X server, and neither the plug-in nor the host's own windowing is told. */
    void hideWindow();
    void showWindow();

    /** Moves the host's window, its top-left corner to a point of the screen. */
    void moveWindowTo (juce::Point<int> topLeft);

    /** A key (an X key symbol, such as XK_Escape) pressed and released in the plug-in's window. */
    void pressKey (unsigned long keySymbol);

    /** Clicks the zoom button, which opens the zoom menu. */
    void clickZoomButton();

    /** Clicks a step of the open zoom menu, given in percent; nothing when it is no step. */
    void clickZoomStep (int percent);

    /** Clicks the layout toggle in the window's bottom-right corner. */
    void clickLayoutToggle();

    /** Clicks the up or down arrow of the row stepper; nothing in the large layout, which has none. */
    void clickRowStepper (bool up);

    /** Clicks the preset name, which opens the preset browser. */
    void clickPresetName();

    /** The window as the X server shows it now (with whatever lies over it); with a part, in the
        window's own pixels, only that part of it. */
    juce::Image capture (juce::Rectangle<int> part = {});

    /** A left click at a point of the shown top-level window of that title (a window of the
        plug-in's own, such as a file dialog), in that window's own pixels; nothing when no such
        window shows. */
    void clickInWindowTitled (const juce::String& title, juce::Point<int> at);

    /** Presses and releases a key for each letter or digit of the text in the shown top-level
        window of that title; nothing when no such window shows. */
    void typeInWindowTitled (const juce::String& title, const juce::String& text);

    /** What the shown top-level window of that title shows now; an invalid image when none shows. */
    juce::Image captureWindowTitled (const juce::String& title);

    /** The X id of the host's top-level window, which holds the plug-in's own; 0 when closed. */
    juce::uint64 getHostWindowId() const noexcept;

    /** Keeps the window open, its events handled, until the file exists; looked for every 50 ms. */
    void holdUntilFileExists (const juce::File& file);

    /** Queues a step to run on the message thread after a delay; run() runs the queue. */
    void then (int delayMilliseconds, std::function<void()> step);
    void run();

    /** Runs the queue, then keeps the window's events handled while it looks at the condition
        every interval, until the condition holds or the time is up; whether it held. */
    bool runUntil (std::function<bool()> condition, int timeoutMilliseconds, int intervalMilliseconds);

private:
    struct Parts;

    /** One pointer event of the left button at a point, in the plug-in's own units. */
    void pointer (float logicalX, float logicalY, int type, unsigned int state);

    /** A point in the plug-in's own units, in the pixels of its window. */
    juce::Point<int> windowPixels (float logicalX, float logicalY) const;

    PluginHost& host;
    std::unique_ptr<Parts> parts;
    double openMilliseconds = 0.0;
};

/** The index of a step of the window's zoom menu, given in percent; -1 when it is none. */
int indexOfZoomStep (int percent) noexcept;

/** Opens the editor, works it as the options say, lets it sit and reports. */
ShowReport showEditor (PluginHost& host, const ShowOptions& options);

} // namespace pivrel::hosting
