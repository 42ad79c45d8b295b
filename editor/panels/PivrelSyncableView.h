#pragma once

#include "editor/panels/PivrelInsertView.h"

/** The panel of a unit with a tempo-synced parameter (auto-panner, delay, tremolo): while the
    panel's own Sync switch stands at 0.5 or above, the synced parameter's value text names the
    note value the processor plays for it.

    The decision reads the panel's switch, never the display unit, which never receives values.
    The note is picked by the processor's own note-index helper over the display unit's sync
    range, so the panel always names the note that sounds.
*/
class PivrelSyncableView : public PivrelInsertView
{
public:
    using PivrelInsertView::getParameterText;
    juce::String getParameterText (int index, float value) override;

    /** Stores the host tempo; no text of the panel depends on it. */
    void setTempo (double beatsPerMinute) override;
    double getTempo() const noexcept                        { return tempo; }

    /** Whether the parameter is shown as a note value now. */
    virtual bool isParameterSynced (int index);

    /** The note text ("4th ", "8th t", "1 bar .") of a synced parameter's normalised value. */
    juce::String getSyncedText (float value);

protected:
    explicit PivrelSyncableView (const Layout* layout);

private:
    double tempo = 120.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PivrelSyncableView)
};
