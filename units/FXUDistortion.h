#pragma once

#include "processor/FXUnit.h"
#include "processor/ParamSmoother.h"
#include "units/dsp/Biquad4.h"

/** A three-stage distortion (unit type 12), 100 % wet: an 80 Hz high-pass, a drive-dependent
    peaking boost at the Tone frequency, an exponential soft clipper, a low-pass at the Tone
    frequency, a cubic clipper, a second exponential clipper, the Output gain and a final low-pass at
    the Tone frequency.

    Parameters: 0 Drive (0..100 %), 1 Tone (1..8 kHz), 2 Output (linear 0..1, shown in dB). Drive and
    Tone are stored raw and reach their ramps inside process, over the call's frame count; Output
    ramps over 256 frames.

    Option 0 (Drive) scales Drive to one tenth of its range, in processing and in the shown value;
    the processor turns it on for the units of the Loop rack, where the signal recirculates.

    The input high-pass is redesigned only when the sample rate changes, the peak and low-pass only
    when the smoothed drive or tone changes (bit-identical to designing them every frame). Threads
    as FXUnit; nothing here allocates after construction.
*/
class FXUDistortion final : public FXUnit
{
public:
    FXUDistortion() noexcept;

    void init() override;
    void reset() override;
    void setSampleRate (float rate) override;

    float getParameter (int index) override;
    void setParameter (int index, float normalized) override;
    float convertFromNormalized (int index, float normalized) override;
    const char* getName() override                  { return "Distortion"; }

    bool getParameterOption (int index) override    { return index == 0 && driveOption; }
    void setParameterOption (int index, bool on) override;

    void prepare() override;
    void process (float* frames, int count) override;

    static constexpr int numParameters = 3;

private:
    float effectiveDrive() const noexcept           { return driveOption ? 0.1f * driveValue : driveValue; }

    void designHighPass() noexcept;
    void designToneFilters (float drive, float toneHz) noexcept;

    Biquad4 highPass, peak, lowPass1, lowPass2;
    float sampleRate = 44100.0f;
    bool driveOption = false;
    float driveValue = 0.0f;
    float toneValue = 0.5f;
    ParamSmoother output, drive, toneFrequency;

    // The inputs the current coefficients were designed from; a rate or drive below 0 means "not yet".
    float highPassRate = -1.0f;
    float designedDrive = -1.0f, designedTone = 0.0f;
};
