// Which parts of the window may hold the keyboard focus. A window that loses the focus remembers
// the component that held it and gives the focus back to that component when the window gets it
// again; a click on a place that takes no input focuses the first component that wants the focus.
// Under a click-to-focus window manager the window loses and regains the focus around every click,
// so any control that wants the focus without taking typed input ends up holding it while the
// user types into a text field. Only text fields may want it, the save-as field only once the user
// pressed in it; a browser column wants it from a press in it until the focus leaves it (the
// window tests of the browser's keys follow that through real presses).

#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/SliderTestSupport.h"

#include <gtest/gtest.h>

#include <cxxabi.h>
#include <cstdlib>
#include <functional>
#include <memory>
#include <typeinfo>

namespace
{
    std::string classNameOf (const juce::Component& c)
    {
        int status = 0;
        const std::unique_ptr<char, decltype (&std::free)> name (abi::__cxa_demangle (typeid (c).name(), nullptr, nullptr, &status),
                                                                 &std::free);
        return status == 0 && name != nullptr ? name.get() : typeid (c).name();
    }

    /** Every component of the tree, the root included, that wants the keyboard focus and is not
        a text field, by class name. */
    std::string controlsWantingTheFocus (juce::Component& root)
    {
        std::string found;
        std::function<void (juce::Component&)> visit = [&] (juce::Component& c)
        {
            if (c.getWantsKeyboardFocus() && dynamic_cast<juce::TextEditor*> (&c) == nullptr)
                found += (found.empty() ? "" : ", ") + classNameOf (c);

            for (auto* child : c.getChildren())
                visit (*child);
        };

        visit (root);
        return found;
    }
}

TEST (EditorKeyboardFocus, OnlyTextFieldsWantTheFocusInEveryStateOfTheWindow)
{
    editor_test::EditorFixture host;
    host.open();
    auto& editor = *host.editor;
    auto& view = editor.presetController.view;

    // Each step leaves the window in a state a user can reach.
    const std::pair<const char*, std::function<void()>> states[] {
        { "as opened", [] {} },
        { "with every unit type in the rack", [&]
          {
              for (int type = 1; type < FXUnitType::numTypes; ++type)
              {
                  const auto slot = (type - 1) % (PivrelWindowInterface::numRacks * FXRackView::numSlots);
                  editor.rackViews[slot / FXRackView::numSlots]->getSlot (slot % FXRackView::numSlots)
                      ->getUnitSelector().setSelectedId (type + 1, juce::sendNotificationSync);
              }
          } },
        { "in the compact layout", [&] { host.processor->setLayoutMode (1); host.poll(); } },
        { "with the sliders disabled and enabled again", [&]
          {
              for (auto* slider : { static_cast<PivrelSlider*> (&editor.timeSlider), &editor.feedbackSlider })
              {
                  slider->setEnabled (false);
                  slider->setEnabled (true);
              }
          } },
        { "after a change of look", [&] { editor.sendLookAndFeelChange(); } },
        { "in the large layout again, typing into the delay time", [&]
          {
              host.processor->setLayoutMode (0);
              host.poll();
              slider_test::textBox (editor.timeSlider).showEditor();
          } },
        { "with the browser open", [&] { slider_test::textBox (editor.timeSlider).hideEditor (true); view.open(); } },
        { "with the save-as form open", [&] { view.saveAsClicked(); } },
    };

    for (const auto& [name, reach] : states)
    {
        SCOPED_TRACE (name);
        reach();
        EXPECT_EQ (controlsWantingTheFocus (editor), "");
    }

    // The form takes no focus by itself: its field too waits for the user's press.
    EXPECT_FALSE (view.saveAsOverlay.nameInput.getWantsKeyboardFocus());
}
