#pragma once

#include "processor/FXUnit.h"

/** The empty unit (type 0, and whatever type number lies outside 0..18): no parameters, frames pass
    unchanged. */
class FXUBypass final : public FXUnit
{
public:
    void init() override {}
    void reset() override {}
    void setSampleRate (float) override {}
    float getParameter (int) override               { return 0.0f; }
    void setParameter (int, float) override {}
    const char* getName() override                  { return "EMPTY"; }
    void prepare() override {}
    void process (float*, int) override {}
};
