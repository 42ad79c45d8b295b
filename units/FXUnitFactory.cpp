#include "units/FXUnitFactory.h"

#include "processor/FXUBypass.h"

FXUnit* createFXUnit (int type)
{
    switch (type)
    {
        default: break;
    }

    return new FXUBypass();
}
