/*
 * Keeps a rack row's listener reports as plain strings so tests can compare whole sequences at
 * once. Unit and swap reports add one entry to calls. Each parameter report adds one entry to
 * calls and one to racks.
 */
#pragma once

#include "editor/rack/FXRackView.h"

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

namespace rack_test
{
    /** Records a row's reports as text: "unit 2 2 0" (slot, unit type, activate), "swap 0 1",
        "begin 26", "value 26 0.00", "end 26", and the rack index of every parameter report. */
    class RecordingRackListener : public FXRackView::Listener
    {
    public:
        /* activate is printed as an integer, so "unit 2 2 0" means slot 2, type 2, activate 0. */
        void slotUnitChanged (FXRackView*, FXRackSlotView* slot, int activate) override
        {
            calls.push_back ("unit " + std::to_string (slot->slotIndex) + " " + std::to_string (slot->getUnitType())
                             + " " + std::to_string (activate));
        }

        void slotsSwapped (FXRackView*, FXRackSlotView* a, FXRackSlotView* b) override
        {
            calls.push_back ("swap " + std::to_string (a->slotIndex) + " " + std::to_string (b->slotIndex));
        }

        void parameterChanged (int rack, int index, FXUnitView*, float value) override
        {
            racks.push_back (rack);
            /* Two decimals make values comparable as text, for example "0.00" or "1.00". */
            calls.push_back ("value " + std::to_string (index) + " " + juce::String (value, 2).toStdString());
        }

        void parameterGestureBegin (int rack, int index, FXUnitView*) override
        {
            racks.push_back (rack);
            calls.push_back ("begin " + std::to_string (index));
        }

        void parameterGestureEnd (int rack, int index, FXUnitView*) override
        {
            racks.push_back (rack);
            calls.push_back ("end " + std::to_string (index));
        }

        std::vector<std::string> calls;
        std::vector<int> racks;
    };
}
