/*
 * Builds and lays out an insert panel from an optional static Layout of placements and titles.
 * setUnit creates one control per unit parameter, with its labels, and makes the panel the
 * control's callback; resized places the controls and labels around each control's centre; paint
 * draws the knob shadows and the big knobs' tick marks behind the knobs. Kind, centre, label
 * height and switch texts come from the layout through virtual getters, so a subclass can compute
 * them instead, and bypass turns the controls off.
 */
#include "editor/panels/PivrelInsertView.h"

#include "editor/BackgroundDrawings.h"
#include "editor/EmbeddedFonts.h"
#include "editor/EmbeddedImages.h"
#include "editor/HorizontalSwitch3.h"
#include "editor/OnOffKnob.h"
#include "editor/panels/UnitValueText.h"

#include <cmath>

namespace
{
    const juce::Colour labelColour { 0xff31312f };
    const juce::Colour switchColour { 0xffeeeeee };

    // The diameter in px: 65 for a big knob and 42 for any other kind, the same sizes
    // createControl gives the knob controls.
    int knobSize (int kind) noexcept
    {
        return kind == PivrelInsertView::bigKnob ? 65 : 42;
    }

    bool isKnob (int kind) noexcept
    {
        return kind == PivrelInsertView::smallKnob || kind == PivrelInsertView::bigKnob;
    }

    /** The 41 tick marks of a big knob placed at knobBounds, 0.5 px wide, every fifth one twice
        as long, along its 270-degree travel. */
    juce::Path bigKnobTickMarks (juce::Rectangle<int> knobBounds)
    {
        const float s = (float) knobBounds.getHeight();
        const float cx = (float) knobBounds.getX() + (float) knobBounds.getWidth() / 2.0f;
        const float cy = (float) knobBounds.getY() + s / 2.0f;
        const float r = s / 2.0f;
        juce::Path ticks;

        for (int j = 0; j <= 40; ++j)
        {
            // The angles run from 0.75π to 2.25π in steps of 1.5π / 40, from lower left to lower
            // right; j = 20 gives 1.5π, straight up because screen y grows downward.
            const float a = (float) j * 0.025f * juce::MathConstants<float>::pi * 1.5f + juce::MathConstants<float>::pi * 0.75f;
            // Each tick starts on the knob's rim and reaches 4 px out, or 8 px for j = 0, 5, …,
            // 40.
            const float outer = r + (j % 5 == 0 ? 8.0f : 4.0f);
            const float c = std::cos (a), sn = std::sin (a);
            ticks.addLineSegment ({ cx + r * c, cy + r * sn, cx + outer * c, cy + outer * sn }, 0.5f);
        }

        return ticks;
    }

    std::unique_ptr<EComponent> createControl (int kind)
    {
        switch (kind)
        {
            // Any kind that is neither a big knob nor one of the switches, smallKnob included,
            // becomes a small knob.
            case PivrelInsertView::bigKnob:   return std::make_unique<OnOffKnob> (65, "big_knob_on", "big_knob_off");
            case PivrelInsertView::switch2:   return std::make_unique<HorizontalSwitch>();
            case PivrelInsertView::switch3:   return std::make_unique<HorizontalSwitch3>();
            default:                          return std::make_unique<OnOffKnob> (42, "small_knob_on", "small_knob_off");
        }
    }
}

// The layout pointer is stored, not copied, and may be null, as the generic panel passes; the
// shadows are loaded here and again by reloadImages.
PivrelInsertView::PivrelInsertView (const Layout* panelLayout)
    : layout (panelLayout),
      smallKnobShadow (loadEmbeddedImage ("small_knob_shadow")),
      bigKnobShadow (loadEmbeddedImage ("big_knob_shadow")),
      font (EmbeddedFonts::unitPanelLabelFont())
{
}

PivrelInsertView::~PivrelInsertView()
{
    clearControls();
}

const PivrelInsertView::Placement* PivrelInsertView::getPlacement (int index) const noexcept
{
    // No layout, or an index past its placements, gives null; the getters then fall back to a
    // small knob at (0, 0) with a 20 px label.
    if (layout == nullptr || index < 0 || index >= (int) layout->controls.size())
        return nullptr;

    return &layout->controls[(size_t) index];
}

int PivrelInsertView::getControlKind (int index)
{
    auto* p = getPlacement (index);
    return p != nullptr ? p->kind : smallKnob;
}

juce::Point<int> PivrelInsertView::getControlPosition (int index)
{
    auto* p = getPlacement (index);
    return p != nullptr ? juce::Point<int> (p->x, p->y) : juce::Point<int>();
}

int PivrelInsertView::getLabelHeight (int index)
{
    auto* p = getPlacement (index);
    return p != nullptr ? p->labelHeight : 20;
}

juce::String PivrelInsertView::getSwitchLabel (int index, int state)
{
    // Only states 0 to 2 have texts. A placement whose first switch text is set supplies them all,
    // with a null one read as empty; otherwise state 0 reads OFF, 1 reads ON and 2 is empty.
    if (state < 0 || state > 2)
        return {};

    auto* p = getPlacement (index);

    if (p != nullptr && p->switchTexts[0] != nullptr)
        return p->switchTexts[state] != nullptr ? p->switchTexts[state] : "";

    return state == 0 ? "OFF" : (state == 1 ? "ON" : "");
}

void PivrelInsertView::setTempo (double) {}

EComponent* PivrelInsertView::getControl (int index)
{
    if (index < 0 || index >= (int) controls.size())
        return nullptr;

    return controls[(size_t) index].control.get();
}

juce::Label* PivrelInsertView::getLabel (int index, int labelIndex) const
{
    if (index < 0 || index >= (int) controls.size())
        return nullptr;

    auto& labels = controls[(size_t) index].labels;
    return labelIndex >= 0 && labelIndex < (int) labels.size() ? labels[(size_t) labelIndex].get() : nullptr;
}

int PivrelInsertView::getNumLabels (int index) const
{
    return index >= 0 && index < (int) controls.size() ? (int) controls[(size_t) index].labels.size() : 0;
}

juce::String PivrelInsertView::getParameterText (int index, float value)
{
    // Formatting is handed to getParameterValueText with the slot's unit type and the display
    // unit, which may be null.
    return getParameterValueText (getUnitType(), displayUnit.get(), index, value);
}

void PivrelInsertView::clearControls()
{
    // Labels and controls remove themselves from the panel as they go.
    controls.clear();
}

std::unique_ptr<juce::Label> PivrelInsertView::createLabel (const juce::String& text, juce::Justification justification)
{
    auto label = std::make_unique<juce::Label>();
    // Labels show their text in upper case and let presses through to what lies under them.
    label->setText (text.toUpperCase(), juce::dontSendNotification);
    label->setFont (font);
    label->setColour (juce::Label::textColourId, labelColour);
    label->setJustificationType (justification);
    // A minimum scale of 1 keeps a long name from being squeezed narrower.
    label->setMinimumHorizontalScale (1.0f);
    label->setInterceptsMouseClicks (false, false);
    // The label is a child of the panel from here on, but the ControlEntry that keeps the returned
    // pointer owns it.
    addAndMakeVisible (*label);
    return label;
}

void PivrelInsertView::setUnit (FXUnit* unit)
{
    // Each call rebuilds the controls from scratch, so calling setUnit again replaces every
    // control; a null unit leaves the panel with none.
    clearControls();

    const int n = unit != nullptr ? unit->getNumParameters() : 0;
    controls.reserve ((size_t) juce::jmax (0, n));

    for (int i = 0; i < n; ++i)
    {
        ControlEntry entry;
        entry.kind = getControlKind (i);
        entry.control = createControl (entry.kind);

        // Switch labels are pushed highest state first: resized puts the first label left of the
        // switch and the last, state 0, to its right; a three-state switch's middle state goes
        // under it.
        if (entry.kind == switch2 || entry.kind == switch3)
        {
            auto& s = static_cast<HorizontalSwitch&> (*entry.control);
            s.onColour = s.offColour = s.thumbColour = switchColour;
            s.inset = 2.0f;

            if (entry.kind == switch3)
            {
                entry.labels.push_back (createLabel (getSwitchLabel (i, 2), juce::Justification::centredRight));
                entry.labels.push_back (createLabel (getSwitchLabel (i, 1), juce::Justification::centred));
                entry.labels.push_back (createLabel (getSwitchLabel (i, 0), juce::Justification::centredLeft));
            }
            else
            {
                entry.labels.push_back (createLabel (getSwitchLabel (i, 1), juce::Justification::centredRight));
                entry.labels.push_back (createLabel (getSwitchLabel (i, 0), juce::Justification::centredLeft));
            }
        }
        else
        {
            const char* name = unit->getParameterName (i);
            entry.labels.push_back (createLabel (name != nullptr ? name : "", juce::Justification::centred));

            // Only a knobSteps of 2 or more is applied; smaller values leave the knob's step count
            // as the knob set it.
            if (auto* p = getPlacement (i); p != nullptr && p->knobSteps >= 2)
                static_cast<BVImageKnob&> (*entry.control).numSteps = p->knobSteps;
        }

        auto& control = *entry.control;
        // The control reports its parameter index to the panel through the callback, and it starts
        // at the unit's default value.
        control.setParameterIndex (i);
        control.setCallback (this);
        control.setValue (unit->getDefaultParameter (i));
        control.setVisible (true);
        addChildComponent (control);

        controls.push_back (std::move (entry));
    }

    // A layout title becomes the last label of the entry it names, and a title naming an entry
    // past the unit's parameters is skipped; resized places such a title only for the switches,
    // above them.
    if (layout != nullptr)
        for (auto& title : layout->titles)
            if (title.entry >= 0 && title.entry < n)
                controls[(size_t) title.entry].labels.push_back (createLabel (title.text, juce::Justification::centred));

    // Laying out at once places the new controls when the panel already has its size.
    resized();
}

void PivrelInsertView::setBypassed (bool shouldBeBypassed)
{
    // An unchanged state returns early, so repeated calls cause no repaints.
    if (shouldBeBypassed == bypassed)
        return;

    bypassed = shouldBeBypassed;

    for (auto& entry : controls)
    {
        entry.control->setEnabled (! bypassed);
        entry.control->repaint();
    }
}

float PivrelInsertView::getControlValue (int index)
{
    auto* control = getControl (index);
    return control != nullptr ? control->getValue() : 0.0f;
}

void PivrelInsertView::setControlValue (int index, float value)
{
    if (auto* control = getControl (index))
        control->setValue (value);
}

void PivrelInsertView::reloadImages()
{
    smallKnobShadow = loadEmbeddedImage ("small_knob_shadow");
    bigKnobShadow = loadEmbeddedImage ("big_knob_shadow");

    // The controls reload their own images, and the panel's two shadows are reloaded above.
    for (auto& entry : controls)
        entry.control->reloadImages();
}

void PivrelInsertView::resized()
{
    for (int i = 0; i < (int) controls.size(); ++i)
    {
        auto& entry = controls[(size_t) i];
        auto& labels = entry.labels;
        // The centre comes from the virtual getter, so the generic panel's computed grid and the
        // layouts are handled alike.
        const auto centre = getControlPosition (i);
        const double cx = centre.x, cy = centre.y;
        const auto place = [&labels] (size_t k, int x, int y, int w, int h)
        {
            if (k < labels.size())
                labels[k]->setBounds (x, y, w, h);
        };

        if (isKnob (entry.kind))
        {
            const int s = knobSize (entry.kind);
            // With a centre at (100, 80), a 42 px knob sits at (79, 59) and its 79 px wide name
            // label at (60, 101), as tall as the placement's label height.
            const int w = (int) (1.9 * s);
            entry.control->setBounds ((int) (cx - s / 2.0), (int) (cy - s / 2.0), s, s);

            // The tick marks are rebuilt at each layout so that they follow the knob's bounds;
            // paint only fills the stored path.
            if (entry.kind == bigKnob)
                entry.tickMarks = bigKnobTickMarks (entry.control->getBounds());

            place (0, (int) (cx - w / 2.0), (int) (cy + s / 2.0), w, getLabelHeight (i));
        }
        else if (entry.kind == switch2)
        {
            // A two-state switch is 38 × 20 around its centre, with a 72 px label 4 px to its left
            // and another 4 px to its right.
            const int y = centre.y - 10, x = (int) (cx - 19.0);
            entry.control->setBounds (x, y, 38, 20);
            place (0, x - 76, y, 72, 20);
            place (1, x + 42, y, 72, 20);

            if (labels.size() >= 3)
            {
                // The title spans from the left label's left edge to the right label's right edge
                // (190 px) and is centred over the switch, ending at its top.
                const int w = labels[1]->getRight() - labels[0]->getX();
                const int h = getLabelHeight (i);
                place (2, (int) (cx - w / 2.0), y - h, w, h);
            }
        }
        else
        {
            // A three-state switch is 56 × 20, with the outer labels 2 px beside it and the middle
            // state's label right under it.
            const int y = centre.y - 10, x = (int) (cx - 28.0);
            entry.control->setBounds (x, y, 56, 20);
            place (0, x - 74, y, 72, 20);
            place (1, x, centre.y + 10, 56, 20);
            place (2, x + 58, y, 72, 20);

            if (labels.size() >= 4)
            {
                // Here the title spans 72 + 2 + 56 + 2 + 72 = 204 px and ends 2 px above the
                // switch.
                const int w = labels[2]->getRight() - labels[0]->getX();
                const int h = getLabelHeight (i);
                place (3, (int) (cx - w / 2.0), y - h - 2, w, h);
            }
        }
    }
}

void PivrelInsertView::paint (juce::Graphics& g)
{
    // Only knobs get decorations; the switches and labels draw themselves.
    for (auto& entry : controls)
        if (isKnob (entry.kind))
            paintKnobDecoration (g, entry);
}

void PivrelInsertView::paintKnobDecoration (juce::Graphics& g, const ControlEntry& entry)
{
    // Drawn in the context's initial colour (black), behind the knob that is painted over it.
    const auto& control = *entry.control;

    if (entry.kind == bigKnob)
    {
        g.fillPath (entry.tickMarks);
        // The big knob's shadow is drawn from 36 px left of the knob at its top edge, over the
        // tick marks.
        drawImageAt (g, bigKnobShadow, control.getX() - 36, control.getY(), 1.0f);
    }
    else
    {
        // The small knob's decoration gets the control's bounds cut to the 42 px knob height,
        // together with the small shadow.
        drawSmallKnobDecoration (g, control.getBounds().withHeight (knobSize (entry.kind)), smallKnobShadow);
    }
}
