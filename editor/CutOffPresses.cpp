#include "editor/CutOffPresses.h"

#include "platform/ViewableWindow.h"

namespace
{
    bool cancelling = false;

    /** The process's mouse sources, copied: delivering an event may add to the framework's list. */
    juce::Array<juce::MouseInputSource> mouseSources()
    {
        return juce::Desktop::getInstance().getMouseSources();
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

void CutOffPresses::cancelPressesWhoseWindowHasGone()
{
    for (const auto& source : mouseSources())
    {
        if (! source.isDragging())
            continue;

        auto* under = source.getComponentUnderMouse();

        if (under == nullptr)
            continue;

        auto* peer = under->getPeer();

        if (! under->isShowing() || peer == nullptr
             || ! isWindowViewable ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle()))
            cancel (source, *under, nullptr);
    }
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

    const juce::ScopedValueSetter<bool> marker (cancelling, true);
    const juce::Component::SafePointer<juce::Component> control (&under);

    // The framework's buttons click on a release that follows a press: let go first, they do not.
    if (auto* button = itselfOrParentOfKind<juce::Button> (under))
        button->setState (juce::Button::buttonNormal);

    peer->handleMouseEvent (source.getType(), point, juce::ModifierKeys::currentModifiers.withoutMouseButtons(),
                            source.getCurrentPressure(), source.getCurrentOrientation(), juce::Time::currentTimeMillis());

    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();

    // A combo box opens its menu at the press: the menu goes with the press, picking nothing.
    if (auto* c = control.getComponent())
        if (auto* box = itselfOrParentOfKind<juce::ComboBox> (*c))
            box->hidePopup();
}
