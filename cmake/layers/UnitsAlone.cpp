// Links the effect units with nothing of the processor above them: every unit is made, prepared and
// run once, so that any call a unit makes outside its own layer must resolve here.

#include "processor/SampleFrame.h"
#include "units/FXUnitFactory.h"

#include <memory>

int main()
{
    SampleFrame frame;

    for (int type = 0; type < FXUnitType::numTypes; ++type)
    {
        std::unique_ptr<FXUnit> unit (createFXUnit (type));
        unit->init();
        unit->setSampleRate (48000.0f);
        unit->prepare();
        unit->process (frame.lanes, 1);
    }

    return 0;
}
