/*
 * Sends the request through the slot's rack when one is set; otherwise it only publishes the type
 * and the flag.
 */
#include "processor/SlotRequest.h"

#include "processor/FXRack.h"

void SlotRequest::request (int32_t newType, bool shouldActivate)
{
    if (rack != nullptr)
        rack->request (*this, slot, newType, shouldActivate);
    else
        publish (newType, shouldActivate);
}
