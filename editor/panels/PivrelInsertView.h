#pragma once

#include "editor/panels/FXUnitView.h"

#include <memory>
#include <vector>

/** A unit panel that builds one control per unit parameter (a small or big knob, or a two- or
    three-position switch), with its labels, and lays them out from a placement table: each
    control at its centre, a knob's name under it, a switch's texts beside it and an optional
    title above it. It paints the knobs' scale ticks and shadows behind them and formats the
    value texts.

    The panel classes of the unit types differ only in their tables (see UnitPanelLayouts) and
    in the few operations they override. Positions are meant for a 225 x 181 panel; the first
    resized after setUnit places everything.

    Message thread only.
*/
class PivrelInsertView : public FXUnitView
{
public:
    enum ControlKind
    {
        smallKnob = 0,   ///< an OnOffKnob of 42 pixels
        bigKnob,         ///< an OnOffKnob of 65 pixels
        switch2,         ///< a HorizontalSwitch: value 1 with the thumb at the left
        switch3          ///< a HorizontalSwitch3: value 0 with the thumb at the left
    };

    /** One row of a panel's placement table: a unit parameter's control. */
    struct Placement
    {
        int kind;                              ///< a ControlKind
        int x, y;                              ///< the control's centre in the panel
        int labelHeight = 20;                  ///< 40 leaves a knob's name room for two lines
        const char* switchTexts[3] = {};       ///< a switch's texts for states 0, 1, 2; null: "OFF", "ON", ""
        int knobSteps = 0;                     ///< >= 2: the knob snaps to that many positions
    };

    /** A title shown above a switch, appended to the labels of the switch's entry. */
    struct Title
    {
        int entry;
        const char* text;
    };

    /** A panel class's whole table. */
    struct Layout
    {
        std::vector<Placement> controls {};    ///< by unit parameter index
        std::vector<Title> titles {};          ///< in the order they are created
        int syncedParameter = -1;              ///< shown as a note value while ...
        int syncSwitch = -1;                   ///< ... this switch stands at 0.5 or above
    };

    ~PivrelInsertView() override;

    // FXUnitView
    EComponent* getControl (int index) override;
    using FXUnitView::getParameterText;
    juce::String getParameterText (int index, float value) override;
    void setUnit (FXUnit* unit) override;
    void setBypassed (bool shouldBeBypassed) override;
    float getControlValue (int index) override;
    void setControlValue (int index, float value) override;

    virtual int getControlKind (int index);
    /** The control's centre in panel coordinates. */
    virtual juce::Point<int> getControlPosition (int index);
    virtual int getLabelHeight (int index);
    virtual juce::String getSwitchLabel (int index, int state);
    virtual void setTempo (double beatsPerMinute);

    /** The number of controls built by the last setUnit. */
    int getNumControls() const noexcept                     { return (int) controls.size(); }

    /** A control's labels in creation order: a knob's name; a switch's texts (left to right for
        two positions; left, under, right for three), then its title. Null past the end. */
    juce::Label* getLabel (int index, int labelIndex) const;
    int getNumLabels (int index) const;

    /** Loads the knob shadows and every control's pictures again (after a display-scale change). */
    void reloadImages();

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** layout: the panel class's table, kept alive by the caller (static data); null for a panel
        that answers the layout operations itself. */
    explicit PivrelInsertView (const Layout* layout);

    /** Makes an upper-case label of the panel's font and colour, a child of the panel. */
    std::unique_ptr<juce::Label> createLabel (const juce::String& text, juce::Justification justification);

    const Placement* getPlacement (int index) const noexcept;

    struct ControlEntry
    {
        int kind = smallKnob;
        std::unique_ptr<EComponent> control;
        std::vector<std::unique_ptr<juce::Label>> labels;

        /** A big knob's 41 tick marks around its circle, in this view's coordinates; built
            where the knob is placed (resized), empty for every other kind. */
        juce::Path tickMarks;
    };

    void clearControls();

    const Layout* layout;
    std::vector<ControlEntry> controls;
    juce::Image smallKnobShadow, bigKnobShadow;
    juce::Font font;

private:
    void paintKnobDecoration (juce::Graphics&, const ControlEntry&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PivrelInsertView)
};
