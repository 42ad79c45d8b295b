#include "editor/CutOffPresses.h"

#include "platform/PointerButtons.h"

#include <map>

namespace
{
    bool cancelling = false;

    /** The framework counts a press as a click, or as part of a double-click, only while no more
        than this has passed since it began. */
    constexpr juce::int64 longestClickMilliseconds = 300;

    /** For each mouse source (by index), the time of its latest press whose button the window
        system held when the press arrived. */
    std::map<int, juce::int64> pressesHeldBySystem;

    /** The process's mouse sources, copied: delivering an event may add to the framework's list. */
    juce::Array<juce::MouseInputSource> mouseSources()
    {
        return juce::Desktop::getInstance().getMouseSources();
    }

    bool wasHeldBySystem (const juce::MouseInputSource& source)
    {
        const auto noted = pressesHeldBySystem.find (source.getIndex());
        return noted != pressesHeldBySystem.end() && noted->second == source.getLastMouseDownTime().toMilliseconds();
    }

    /** The component itself when it is of that kind, else its nearest parent of that kind. */
    template <typename Kind>
    Kind* itselfOrParentOfKind (juce::Component& c)
    {
        if (auto* k = dynamic_cast<Kind*> (&c))
            return k;

        return c.findParentComponentOfClass<Kind>();
    }
}

CutOffPresses::Watch::Watch (juce::Component& r) : root (r)
{
    root.addMouseListener (this, true);
}

CutOffPresses::Watch::~Watch()
{
    root.removeMouseListener (this);
}

void CutOffPresses::Watch::mouseDown (const juce::MouseEvent& e)
{
    // Only a press that came through a window can be asked about. A release that already waits
    // belongs to this press: it is not lost either way.
    if (e.source.isMouse() && e.eventComponent->getPeer() != nullptr && askPointerButtons() == PointerButtons::held)
        pressesHeldBySystem[e.source.getIndex()] = e.source.getLastMouseDownTime().toMilliseconds();
}

bool CutOffPresses::isCancelling() noexcept
{
    return cancelling;
}

bool CutOffPresses::cancelPressesInside (juce::Component& root, juce::Component* formerWindow)
{
    bool cancelled = false;

    for (const auto& source : mouseSources())
    {
        auto* under = source.getComponentUnderMouse();

        if (source.isDragging() && under != nullptr && (under == &root || root.isParentOf (under)))
        {
            cancel (source, *under, formerWindow);
            cancelled = true;
        }
    }

    return cancelled;
}

void CutOffPresses::cancelPressesWhoseReleaseWasLost()
{
    auto buttons = PointerButtons::unknown;
    bool asked = false;

    for (const auto& source : mouseSources())
    {
        if (! source.isDragging())
            continue;

        auto* under = source.getComponentUnderMouse();

        if (under == nullptr)
            continue;

        if (! under->isShowing() || under->getPeer() == nullptr)
        {
            cancel (source, *under, nullptr);
            continue;
        }

        if (! wasHeldBySystem (source))
            continue;

        if (! asked)
        {
            buttons = askPointerButtons();
            asked = true;
        }

        // A release that waits is handed over below; one that went elsewhere never comes. The
        // press is cancelled before anything that waits is handled, so that no motion over the
        // window reaches the old control as more of its drag.
        if (buttons == PointerButtons::released)
            cancel (source, *under, nullptr);
    }

    if (asked)
        handOverQueuedWindowEvents();
}

void CutOffPresses::cancel (const juce::MouseInputSource& source, juce::Component& under, juce::Component* formerWindow)
{
    // The press came through the window's peer, which the framework still takes it to be in.
    auto* window = under.getPeer() != nullptr ? &under.getPeer()->getComponent() : formerWindow;
    auto* peer = window != nullptr ? window->getPeer() : nullptr;

    if (peer == nullptr)
        return;

    auto point = peer->globalToLocal (source.getRawScreenPosition());

    // Taken out of its window, the control's hierarchy ends at a component whose position reads as
    // relative to the screen: the point goes in as it lay in the window, so that the control
    // receives it where the pointer is.
    if (under.getPeer() != peer)
        point = peer->globalToLocal (point);

    // Stamped as the end of a long press: the framework counts no click of it, so that no
    // double-click it would complete runs and no label opens its editor.
    const auto time = juce::jmax (juce::Time::currentTimeMillis(),
                                  source.getLastMouseDownTime().toMilliseconds() + longestClickMilliseconds + 1);

    const juce::ScopedValueSetter<bool> marker (cancelling, true);
    const juce::Component::SafePointer<juce::Component> control (&under);

    // The framework's buttons click on a release that follows a press: let go first, they do not.
    if (auto* button = itselfOrParentOfKind<juce::Button> (under))
        button->setState (juce::Button::buttonNormal);

    peer->handleMouseEvent (source.getType(), point, juce::ModifierKeys::currentModifiers.withoutMouseButtons(),
                            source.getCurrentPressure(), source.getCurrentOrientation(), time);

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();

    // A combo box opens its menu at the press: the menu goes with the press, picking nothing.
    if (auto* c = control.getComponent())
        if (auto* box = itselfOrParentOfKind<juce::ComboBox> (*c))
            box->hidePopup();
}
