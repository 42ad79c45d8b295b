// Saving presets from the browser against what lies on disk: names that differ only in letter
// case, files the browser's lists do not hold (another instance's saves among them), names the
// form refuses, and saves that fail, which must say why and change nothing.

#include "tests/editor/EditorTestSupport.h"
#include "tests/editor/browser/BrowserTestSupport.h"
#include "tests/support/FinishesInTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace browser_test;

namespace
{
    // Sets the field's text without a change notification and then calls updateButtons by hand, so
    // the buttons and the hint reflect the new name at once, with no message loop run.
    void typeName (PresetManagerView& view, const juce::String& name)
    {
        view.saveAsOverlay.nameInput.setText (name, false);
        view.saveAsOverlay.updateButtons();
    }

    // The test treats the form as open exactly while the view is its parent component; any other
    // parent or none counts as closed.
    bool formIsOpen (PresetManagerView& view)
    {
        return view.saveAsOverlay.getParentComponent() == &view;
    }

    // Scans the rows in list order and returns the first whose name matches exactly, case
    // included, or -1 when none does; callers that index with the result directly need the name to
    // be listed.
    int rowNamed (PresetManagerView& view, const juce::String& name)
    {
        for (int i = 0; i < view.presetList.getNumItems(); ++i)
            if (view.presetList.getItem (i)->name == name)
                return i;

        return -1;
    }

    // Runs a live state through presetFile to get the bytes a save of that state should leave on
    // disk, so checks compare whole file contents rather than the raw state.
    std::vector<uint8_t> savedBytesOf (const std::vector<uint8_t>& state)
    {
        return presetFile (Bytes { state }).data;
    }

    // stat follows links, so for a link this gives the target's permission and special bits (mask
    // 07777); a missing file or a dangling link gives 0.
    mode_t modeOf (const juce::File& file)
    {
        struct stat info {};
        return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

    // readlink writes no terminator, so one byte is kept free and the zeroed buffer supplies it;
    // the text is returned as stored, unresolved, and is empty when the path is not a link or the
    // call fails.
    juce::String linkTextOf (const juce::File& link)
    {
        char text[4096] {};
        const auto length = ::readlink (link.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
        return length > 0 ? juce::String (juce::CharPointer_UTF8 (text)) : juce::String();
    }
}

TEST (PresetSaving, SaveAndOverwriteReplaceTheFileNamedExactly)
{
    // Two presets whose names differ only in letter case; both files must exist side by side, as
    // the listing check after the loop expects.
    LibraryTree tree ({ "Pad", "pad" });
    const auto root = tree.folders.userRoot();
    Browser browser (tree);
    auto& view = browser.view();
    auto& form = view.saveAsOverlay;
    view.open();

    // Pre-incremented before each use, so every save writes a distinct state and byte equality
    // shows which save produced a file.
    int seed = 90;

    for (const juce::String name : { "pad", "Pad" })
    {
        const auto target = root.getChildFile (name + ".pivrelpreset");
        // The opposite-case twin, e.g. "Pad.pivrelpreset" when name is "pad"; its bytes are kept
        // to prove neither save touches it.
        const auto other = root.getChildFile ((name == "pad" ? "Pad" : "pad") + juce::String (".pivrelpreset"));
        const auto otherBefore = fileBytes (other);

        // Load it, edit, Save.
        view.showFolder (LibraryTree::folderRoot);
        const int row = rowNamed (view, name);
        ASSERT_GE (row, 0);
        clickAt (*view.presetList.getItem (row), 5, 5);
        // Guards that clicking the row loaded this exact file and not its case twin; otherwise the
        // later checks would test the wrong file.
        ASSERT_EQ (tree.library.getCurrentPreset().name, name);

        browser.provider.liveState = presetForm (distinctPreset (++seed)).data;
        clickAt (view.panel.saveButton, 20, 12);
        EXPECT_EQ (fileBytes (target), savedBytesOf (browser.provider.liveState)) << name;
        EXPECT_EQ (fileBytes (other), otherBefore) << name;
        EXPECT_EQ (view.revealButton.entry.name, name);

        // Save As under the same name: Overwrite, with no other file named, replaces it again.
        browser.provider.liveState = presetForm (distinctPreset (++seed)).data;
        clickAt (view.panel.saveAsButton, 10, 10);
        typeName (view, name);
        // With an exact match on disk the hint stays empty; it only names a file when the match
        // differs in case.
        EXPECT_TRUE (form.overwriteButton.isVisible()) << name;
        EXPECT_EQ (form.hint, juce::String()) << name;
        clickAt (form.overwriteButton, 10, 10);
        EXPECT_EQ (fileBytes (target), savedBytesOf (browser.provider.liveState)) << name;
        EXPECT_EQ (fileBytes (other), otherBefore) << name;
        EXPECT_EQ (tree.library.getCurrentPreset().filePath, target.getFullPathName());
        EXPECT_EQ (view.revealButton.entry.name, name);
    }

    // After both rounds the two files still stand apart: no save merged or renamed them.
    EXPECT_EQ (fileNamesIn (root, NameOrder::caseSensitive), juce::StringArray ({ "Pad.pivrelpreset", "pad.pivrelpreset" }));

    // Save over "pad" after its file went: "Pad" is not replaced without asking.
    const auto upperBefore = fileBytes (root.getChildFile ("Pad.pivrelpreset"));
    view.showFolder (LibraryTree::folderRoot);
    clickAt (*view.presetList.getItem (rowNamed (view, "pad")), 5, 5);
    ASSERT_EQ (tree.library.getCurrentPreset().name, "pad");
    // The file is removed behind the library's back, so the current preset still points at the
    // missing "pad" path while only "Pad" remains on disk.
    root.getChildFile ("pad.pivrelpreset").deleteFile();
    clickAt (view.panel.saveButton, 20, 12);
    // Save finds no exact file but finds a case twin, so it opens the form instead of writing, and
    // "Pad" keeps its bytes.
    EXPECT_TRUE (formIsOpen (view));
    EXPECT_TRUE (form.overwriteButton.isVisible());
    EXPECT_EQ (form.hint, "Overwrites \"Pad\"");
    EXPECT_EQ (fileBytes (root.getChildFile ("Pad.pivrelpreset")), upperBefore);
    clickAt (form.cancelButton, 10, 10);

    // Without an exact match a name differing in case replaces that file, and the form says which.
    clickAt (view.panel.saveAsButton, 10, 10);
    // No "PAD" file exists, so the case-insensitive match picks "Pad"; Overwrite writes into
    // "Pad.pivrelpreset" under its existing spelling, which the header then shows.
    typeName (view, "PAD");
    EXPECT_TRUE (form.overwriteButton.isVisible());
    EXPECT_EQ (form.hint, "Overwrites \"Pad\"");
    clickAt (form.overwriteButton, 10, 10);
    // Only "Pad" remains, since "pad" was deleted earlier and no "PAD" file was created.
    EXPECT_EQ (fileNamesIn (root, NameOrder::caseSensitive), juce::StringArray ({ "Pad.pivrelpreset" }));
    EXPECT_EQ (fileBytes (root.getChildFile ("Pad.pivrelpreset")), savedBytesOf (browser.provider.liveState));
    EXPECT_EQ (view.revealButton.entry.name, "Pad");
}

TEST (PresetSaving, SaveAsAsksBeforeReplacingWhateverIsOnDiskUnderThatName)
{
    struct Case
    {
        const char* what;
        // Creates the thing that will occupy the target path; it runs after the name is typed.
        std::function<void (const juce::File&)> put;
    };

    const Case cases[] {
        { "a preset copied in by hand", [] (const juce::File& f) { writeFile (f, presetFile (presetForm (distinctPreset (5)))); } },
        { "a truncated preset", [] (const juce::File& f)
          {
              // A full preset file cut to its first 100 bytes, so the name is taken by a file that
              // is shorter than a whole preset.
              auto bytes = presetFile (presetForm (distinctPreset (5)));
              bytes.data.resize (100);
              writeFile (f, bytes);
          } },
        { "a link that leads nowhere", [] (const juce::File& f)
          {
              // A relative link whose target does not exist; the name is taken in the folder even
              // though nothing lies behind it.
              ASSERT_EQ (::symlink ("nowhere.pivrelpreset", f.getFullPathName().toRawUTF8()), 0);
          } },
    };

    // Each case builds a fresh tree and browser, so no file or form state carries over between
    // cases.
    for (const auto& c : cases)
    {
        LibraryTree tree ({ "Keep" });
        Browser browser (tree);
        auto& view = browser.view();
        auto& form = view.saveAsOverlay;
        const auto target = tree.folders.userRoot().getChildFile ("Lead.pivrelpreset");
        view.open();

        // Typed before the file appears: Save, but the click asks first.
        clickAt (view.panel.saveAsButton, 10, 10);
        typeName (view, "Lead");
        // Before the file appears, the form offers an enabled Save for "Lead".
        ASSERT_TRUE (form.saveButton.isVisible() && form.saveButton.isButtonEnabled()) << c.what;

        // The file appears after typing, so the form's verdict from typing is stale; only a check
        // at the click can notice it.
        c.put (target);
        // Taken after the file is placed, so the comparison below covers only what the Save click
        // did.
        const auto before = snapshot (tree.folders);
        clickAt (form.saveButton, 10, 10);
        EXPECT_TRUE (formIsOpen (view)) << c.what;
        EXPECT_TRUE (form.overwriteButton.isVisible()) << c.what;
        EXPECT_FALSE (form.saveButton.isVisible()) << c.what;
        EXPECT_EQ (snapshot (tree.folders), before) << c.what << ": nothing replaced without asking";

        // Typed again after it is there: Overwrite at once; confirming replaces it with the state.
        typeName (view, "Lea");
        typeName (view, "Lead");
        EXPECT_TRUE (form.overwriteButton.isVisible()) << c.what;
        clickAt (form.overwriteButton, 10, 10);
        EXPECT_FALSE (formIsOpen (view)) << c.what;
        // The result is a regular file, so a link at the name is replaced itself rather than
        // followed.
        EXPECT_TRUE (target.existsAsFile() && ! target.isSymbolicLink()) << c.what;
        EXPECT_EQ (fileBytes (target), savedBytesOf (browser.provider.liveState)) << c.what;
        // The new preset is listed beside "Keep" in the column.
        EXPECT_EQ (browser.presetColumn(), "Keep [Lead]") << c.what;
    }
}

TEST (PresetSaving, TypingAsksTheDiskOnlyAboutTheTypedNameAndSaveLooksAtTheFolderAgain)
{
    LibraryTree tree ({ "Pad", "Keep" });
    const auto root = tree.folders.userRoot();
    Browser browser (tree);
    auto& view = browser.view();
    auto& form = view.saveAsOverlay;
    view.open();
    clickAt (view.panel.saveAsButton, 10, 10);
    deliverPendingMessages();   // the name set on opening is reported to the form later

    // Presets that another instance saves after the form opened.
    writeFile (root.getChildFile ("Lead.pivrelpreset"), presetFile (presetForm (distinctPreset (3))));
    // Written after the form opened, so these two are on disk but absent from the lists the
    // browser took on opening.
    writeFile (root.getChildFile ("Bass.pivrelpreset"), presetFile (presetForm (distinctPreset (4))));

    // overwrite is whether Overwrite (true) or Save (false) should show; hint is the exact text
    // expected under the field.
    struct Typed { const char* name; bool overwrite; const char* hint; };
    const Typed typed[] {
        { "PAD", true, "Overwrites \"Pad\"" },   // differs in case from a preset there when the form opened
        { "Pad", true, "" },
        { "Lead", true, "" },                      // the typed name itself is asked on disk
        { "BASS", false, "" },                     // differs in case from one that came later: see below
        { "New one", false, "" },
    };

    // Baseline of folder listings made so far; the typing loop below must not add any.
    const auto listings = AppFolders::getNumListingsMade();

    for (const auto& t : typed)
    {
        const juce::String name (t.name);

        // Types the name one letter at a time as a user would, e.g. "PAD" is checked as "P", "PA"
        // and "PAD", and only the final state is judged.
        for (int letters = 1; letters <= name.length(); ++letters)
            typeName (view, name.substring (0, letters));

        EXPECT_EQ (form.overwriteButton.isVisible(), t.overwrite) << t.name;
        EXPECT_EQ (form.saveButton.isVisible(), ! t.overwrite) << t.name;
        EXPECT_EQ (form.hint, juce::String (t.hint)) << t.name;
    }

    EXPECT_EQ (AppFolders::getNumListingsMade(), listings) << "typing lists no folder";

    // The click of Save looks at the folder again, finds "Bass" and asks first.
    typeName (view, "BASS");
    const auto before = snapshot (tree.folders);
    // The click lists the folder afresh, so "Bass", written after opening, is now found as the
    // case match for "BASS".
    clickAt (form.saveButton, 10, 10);
    EXPECT_TRUE (formIsOpen (view));
    EXPECT_TRUE (form.overwriteButton.isVisible());
    EXPECT_EQ (form.hint, "Overwrites \"Bass\"");
    EXPECT_EQ (snapshot (tree.folders), before);

    // Overwrite replaces that preset; no second file appears.
    clickAt (form.overwriteButton, 10, 10);
    EXPECT_FALSE (formIsOpen (view));
    // The state went into the existing "Bass" file; the listing confirms no "BASS" file was
    // created beside it.
    EXPECT_EQ (fileBytes (root.getChildFile ("Bass.pivrelpreset")), savedBytesOf (browser.provider.liveState));
    EXPECT_EQ (fileNamesIn (root, NameOrder::caseSensitive),
               juce::StringArray ({ "Bass.pivrelpreset", "Keep.pivrelpreset", "Lead.pivrelpreset", "Pad.pivrelpreset" }));
    EXPECT_EQ (view.revealButton.entry.name, "Bass");
}

TEST (PresetSaving, AnotherInstancesSaveShowsUpAndIsNotReplacedWithoutAsking)
{
    using namespace editor_test;
    widget_test::ScopedGlobalScaleRestore scale;
    // Both instances save into these temporary folders, which is what lets the file checks below
    // see the first instance's save.
    ScopedTemporaryDataFolders folders;

    PivrelAudioProcessor first, second;
    // The differing parameter makes the two instances' saves differ in bytes, so any wrongful
    // write by the second would change the file.
    first.getParameters()[1]->setValue (0.125f);   // the two instances run different sounds
    PivrelAudioProcessorEditor firstEditor (first), secondEditor (second);
    auto& one = firstEditor.presetController.view;
    auto& two = secondEditor.presetController.view;
    const auto file = folders.userRoot().getChildFile ("Lead.pivrelpreset");

    // The second instance has "Lead" typed before the first saves under that name.
    two.open();
    // Opened through the view's method rather than a click; the form must still show Save for
    // "Lead" while no such file exists.
    two.saveAsClicked();
    typeName (two, "Lead");
    ASSERT_TRUE (two.saveAsOverlay.saveButton.isVisible());

    one.open();
    one.saveAsClicked();
    typeName (one, "Lead");
    clickAt (one.saveAsOverlay.saveButton, 10, 10);
    ASSERT_TRUE (file.existsAsFile());
    const auto firstsPreset = fileBytes (file);

    // The second instance's form and lists predate the first's save, yet the click finds the file
    // and asks instead of writing.
    clickAt (two.saveAsOverlay.saveButton, 10, 10);
    EXPECT_TRUE (formIsOpen (two));
    EXPECT_TRUE (two.saveAsOverlay.overwriteButton.isVisible());
    EXPECT_EQ (fileBytes (file), firstsPreset);
    // Closing the form this way must leave the first instance's bytes in place.
    two.cancelled();

    // Opened again, the second instance's browser lists the first's preset.
    two.close();
    // Reopening is what makes the new file show up: the last folder is expected to hold only
    // "Lead".
    two.open();
    // The last folder index is the one the test expects the user presets in; it is reused for the
    // first instance below.
    const auto last = second.getPresetLibrary().getNumFolders() - 1;
    two.showFolder (last);
    EXPECT_EQ (two.presetList.getNumItems(), 1);
    EXPECT_EQ (rowNamed (two, "Lead"), 0);

    // Its own save of a new name shows up in the first instance on opening too.
    one.close();
    // The first instance is closed while the second saves "Second", so only its reopening can pick
    // the file up.
    two.saveAsClicked();
    typeName (two, "Second");
    clickAt (two.saveAsOverlay.saveButton, 10, 10);
    one.open();
    one.showFolder (last);
    EXPECT_GE (rowNamed (one, "Second"), 0);
    // Saving a new name left the first instance's "Lead" untouched.
    EXPECT_EQ (fileBytes (file), firstsPreset);
}

TEST (PresetSaving, RefusedNamesKeepSaveOffAndSayWhyUnderTheField)
{
    LibraryTree tree ({ "Keep" });
    Browser browser (tree);
    auto& view = browser.view();
    auto& form = view.saveAsOverlay;
    view.open();
    clickAt (view.panel.saveAsButton, 10, 10);

    struct Case { juce::String name; const char* hint; };
    // Order of rules shows in the cases: "  " is two characters yet gets the spaces hint, and "."
    // and ".." get the dot hint rather than the length one; only "x" reaches the length rule.
    const Case refused[] {
        { "  ", "A name needs more than spaces" },
        { "      ", "A name needs more than spaces" },
        { ".hidden", "A name cannot start with \".\"" },
        { ".", "A name cannot start with \".\"" },
        { "..", "A name cannot start with \".\"" },
        { "a/b", "A name cannot contain \"/\" or \"\\\"" },
        { "a\\b", "A name cannot contain \"/\" or \"\\\"" },
        { "x", "A name needs two characters or more" },
    };

    for (const auto& c : refused)
    {
        typeName (view, c.name);
        // A refused name keeps Save visible but disabled rather than hiding it or switching to
        // Overwrite.
        EXPECT_TRUE (form.saveButton.isVisible()) << c.name.quoted();
        EXPECT_FALSE (form.saveButton.isButtonEnabled()) << c.name.quoted();
        EXPECT_EQ (form.hint, juce::String (c.hint)) << c.name.quoted();

        // The hint is drawn under the form's plate.
        const auto picture = paintToImage (form);
        bool drawn = false;

        // Scans rows 56 to 73 pixels below the form's middle across the full width; a single pixel
        // with red above 0xa0 counts as the hint being drawn, and the scan stops there.
        for (int y = form.getHeight() / 2 + 56; y < form.getHeight() / 2 + 74; ++y)
            for (int x = 0; x < form.getWidth() && ! drawn; ++x)
                drawn = picture.getPixelAt (x, y).getRed() > 0xa0;

        EXPECT_TRUE (drawn) << c.name.quoted();
    }

    // Return and a click write nothing; a good name clears the hint.
    const auto before = snapshot (tree.folders);
    // A refused name typed again, so neither Return nor the click below may write anything.
    typeName (view, ".hidden");
    form.nameInput.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Runs any messages Return posted, so an asynchronous save would already have happened before
    // the snapshot check.
    deliverPendingMessages();
    clickAt (form.saveButton, 10, 10);
    EXPECT_TRUE (formIsOpen (view));
    EXPECT_EQ (snapshot (tree.folders), before);

    // A good name both enables Save and clears the previous hint.
    typeName (view, "Lead 2");
    EXPECT_TRUE (form.saveButton.isButtonEnabled());
    EXPECT_EQ (form.hint, juce::String());
}

TEST (PresetSaving, AFailedSaveSaysWhyAndLeavesTheCurrentPresetAndTheHeader)
{
    // Ways of failing that hold for a privileged user too.
    struct Fault
    {
        const char* what;
        // Breaks the folders after the browser is set up, so the browser's view of them is stale
        // at the click.
        std::function<void (LibraryTree&)> apply;
        // The text expected after the colon in the message line.
        const char* reason;
    };

    const Fault faults[] {
        { "\"User Presets\" a plain file", [] (LibraryTree& t) { ASSERT_TRUE (replaceWithPlainFile (t.folders.userRoot())); },
          "\"User Presets\" is a file, not a folder" },
        { "a parent a plain file", [] (LibraryTree& t) { ASSERT_TRUE (replaceWithPlainFile (t.folders.userRoot().getParentDirectory())); },
          "\"Pivrel\" is a file, not a folder" },
        { "a folder under the preset's name", [] (LibraryTree& t)
          {
              // Both "Old" and "New" become folders holding a file "inside"; create() makes the
              // parent folder too, so a non-empty folder stands under each preset name.
              for (auto* name : { "Old", "New" })
              {
                  const auto f = t.folders.userRoot().getChildFile (juce::String (name) + ".pivrelpreset");
                  f.deleteFile();
                  f.getChildFile ("inside").create();
              }
          },
          "a folder of that name is in the way" },
    };

    // Save writes the current preset; saveAsNew goes through the form to a new name; overwrite
    // goes through the form onto an existing name.
    enum class Action { save, saveAsNew, overwrite };
    struct Step { Action action; const char* name; };
    const Step steps[] { { Action::save, "Old" }, { Action::saveAsNew, "New" }, { Action::overwrite, "Old" } };

    for (const auto& fault : faults)
    {
        for (const auto& step : steps)
        {
            // A label such as "a parent a plain file, New by Save As", attached to every failure
            // message.
            const auto label = juce::String (fault.what) + ", " + step.name + " by "
                               + (step.action == Action::save ? "Save" : step.action == Action::saveAsNew ? "Save As" : "Overwrite");

            LibraryTree tree ({ "Old" });
            // The original bytes of "Old", to check wherever that file ends up after the fault.
            const auto oldBytes = fileBytes (tree.folders.userRoot().getChildFile ("Old.pivrelpreset"));

            // Save works on the current "Old"; Save As starts from an edited factory preset.
            ASSERT_TRUE (tree.library.setCurrentPreset (step.action == Action::save ? LibraryTree::folderRoot : LibraryTree::folderA, 0));
            Browser browser (tree);
            auto& view = browser.view();
            auto& form = view.saveAsOverlay;
            // Set before opening, so every save in this round would write this state.
            browser.provider.liveState = presetForm (distinctPreset (66)).data;
            view.open();

            if (step.action != Action::save)
            {
                clickAt (view.panel.saveAsButton, 10, 10);
                typeName (view, step.name);
            }

            // What the library, header and Save button show before the fault; a failed save must
            // leave all three as they are.
            const auto current = tree.library.getCurrentPreset();
            const auto header = view.revealButton.entry;
            const bool saveEnabled = view.panel.saveButton.isButtonEnabled();

            // Swallows whatever a failing save prints; the capture is ended and discarded after
            // the click.
            testing::internal::CaptureStdout();
            fault.apply (tree);
            // After a failed save the folders must match this exactly: nothing written, nothing
            // left behind.
            const auto broken = snapshot (tree.folders);

            if (step.action == Action::save)
            {
                clickAt (view.panel.saveButton, 20, 12);
            }
            else
            {
                // Save turns into Overwrite when something already stands under the name.
                for (int clicks = 0; clicks < 2 && formIsOpen (view); ++clicks)
                    clickAt (form.saveButton.isVisible() ? static_cast<juce::Component&> (form.saveButton) : form.overwriteButton, 10, 10);
            }

            testing::internal::GetCapturedStdout();

            EXPECT_FALSE (formIsOpen (view)) << label;
            EXPECT_TRUE (view.messageLine.isVisible()) << label;
            // E.g. "Could not save \"Old\": \"Pivrel\" is a file, not a folder".
            EXPECT_EQ (view.messageLine.getText(), "Could not save \"" + juce::String (step.name) + "\": " + fault.reason) << label;

            const auto after = tree.library.getCurrentPreset();
            EXPECT_EQ (after.isLibraryEntry, current.isLibraryEntry) << label;
            EXPECT_EQ (after.name, current.name) << label;
            EXPECT_EQ (after.filePath, current.filePath) << label;
            EXPECT_EQ (view.revealButton.entry.name, header.name) << label;
            EXPECT_EQ (view.revealButton.entry.isLibraryEntry, header.isLibraryEntry) << label;
            EXPECT_EQ (view.panel.saveButton.isButtonEnabled(), saveEnabled) << label;
            // A failed save applies no state through the provider.
            EXPECT_TRUE (browser.provider.applied.empty()) << label;

            // Nothing lost, nothing left behind: the old preset is where the fault put it.
            EXPECT_EQ (snapshot (tree.folders), broken) << label;
            // Besides the preset's own path, the "aside" siblings of the user folder and of its
            // parent are checked; any of these that holds an "Old" file must keep the original
            // bytes.
            const auto aside = tree.folders.userRoot().getSiblingFile ("User Presets aside").getChildFile ("Old.pivrelpreset");
            const auto asideParent = tree.folders.userRoot().getParentDirectory().getSiblingFile ("Pivrel aside")
                                         .getChildFile ("User Presets/Old.pivrelpreset");

            for (const auto& f : { tree.folders.userRoot().getChildFile ("Old.pivrelpreset"), aside, asideParent })
            {
                if (f.existsAsFile())
                {
                    EXPECT_EQ (fileBytes (f), oldBytes) << label;
                }
            }

            // The line goes with the next action.
            clickAt (view.messageLine, 5, 5);
            // Clicking the message line hides it again.
            EXPECT_FALSE (view.messageLine.isVisible()) << label;
        }
    }
}

TEST (PresetSaving, SaveAndOverwriteKeepWhatTheUserMadeOfThePresetFile)
{
    // How the preset "Old" of the root user folder was set up by hand, and where a save of it must
    // land: the file itself, or the file its link leads to.
    struct Case
    {
        const char* what;
        std::function<juce::File (LibraryTree&)> arrange;   // returns the file that takes the save
        // Permission bits the file that takes the save must have afterwards.
        mode_t mode;
    };

    const Case cases[] {
        { "a preset shared with its group", [] (LibraryTree& t)
          {
              const auto f = t.folders.userRoot().getChildFile ("Old.pivrelpreset");
              // Group-writable; the save must keep this mode, not reset it.
              EXPECT_EQ (::chmod (f.getFullPathName().toRawUTF8(), 0664), 0);
              return f;
          }, 0664 },
        { "a link to a preset kept elsewhere", [] (LibraryTree& t)
          {
              // The real file is moved out under userDataHome and replaced by a relative link; the
              // save must write through to it and keep both the link text and the 0600 mode.
              const auto kept = t.folders.userDataHome().getChildFile ("Kept/Old.pivrelpreset");
              const auto link = t.folders.userRoot().getChildFile ("Old.pivrelpreset");
              EXPECT_TRUE (kept.getParentDirectory().createDirectory().wasOk());
              EXPECT_TRUE (link.moveFileTo (kept));
              EXPECT_EQ (::chmod (kept.getFullPathName().toRawUTF8(), 0600), 0);
              EXPECT_EQ (::symlink ("../../../Kept/Old.pivrelpreset", link.getFullPathName().toRawUTF8()), 0);
              return kept;
          }, 0600 },
        { "a link left under the name an old save used for its temporary file", [] (LibraryTree& t)
          {
              // A dangling link at the name of an old save's temporary file; the save must still
              // succeed and must not follow it.
              EXPECT_EQ (::symlink ("gone", t.folders.userRoot().getChildFile (".pivrel-save.tmp").getFullPathName().toRawUTF8()), 0);
              return t.folders.userRoot().getChildFile ("Old.pivrelpreset");
          }, 0644 },
    };

    for (const auto& c : cases)
    {
        for (const bool overwrite : { false, true })
        {
            const auto label = juce::String (c.what) + (overwrite ? ", by Overwrite" : ", by Save");
            LibraryTree tree ({ "Old" });
            const auto preset = tree.folders.userRoot().getChildFile ("Old.pivrelpreset");
            const auto lands = c.arrange (tree);
            // Empty in every case but the link one; it is compared again after the save.
            const auto linkText = linkTextOf (preset);
            // Rescans so the library lists the preset as arranged, before it is made current.
            tree.library.rescan();
            ASSERT_TRUE (tree.library.setCurrentPreset (LibraryTree::folderRoot, 0)) << label;

            Browser browser (tree);
            auto& view = browser.view();
            browser.provider.liveState = presetForm (distinctPreset (70)).data;
            view.open();

            if (overwrite)
            {
                clickAt (view.panel.saveAsButton, 10, 10);
                typeName (view, "Old");
                clickAt (view.saveAsOverlay.overwriteButton, 10, 10);
            }
            else
            {
                clickAt (view.panel.saveButton, 20, 12);
            }

            EXPECT_FALSE (formIsOpen (view)) << label;
            EXPECT_FALSE (view.messageLine.isVisible()) << label << ": " << view.messageLine.getText();
            EXPECT_EQ (fileBytes (lands), savedBytesOf (browser.provider.liveState)) << label;
            // modeOf follows links, so in the link case this checks the kept file's 0600.
            EXPECT_EQ (modeOf (lands), c.mode) << label;
            // The preset path stays a link exactly when it was one, with the same link text.
            EXPECT_EQ (preset.isSymbolicLink(), linkText.isNotEmpty()) << label;
            EXPECT_EQ (linkTextOf (preset), linkText) << label;
            EXPECT_EQ (tree.library.getCurrentPreset().filePath, preset.getFullPathName()) << label;
            EXPECT_EQ (view.revealButton.entry.name, "Old") << label;
            EXPECT_EQ (browser.presetColumn(), "[Old]") << label;
        }
    }
}

TEST (PresetSaving, SaveWritesTheFileThatWasLoadedWhenTwoAreListedUnderOneName)
{
    // "Pad.PIVRELPRESET" and "Pad.pivrelpreset" are both listed as "Pad".
    LibraryTree tree ({ "Pad" });
    // Same base name with the extension in upper case, so two files are listed under "Pad".
    writeFile (tree.folders.userRoot().getChildFile ("Pad.PIVRELPRESET"), presetFile (presetForm (distinctPreset (60))));
    tree.library.rescan();
    // A copy of the folder, whose preset order matches the rows clicked below.
    const auto root = *tree.library.getFolder (LibraryTree::folderRoot);
    ASSERT_EQ (root.presets.size(), 2);

    Browser browser (tree);
    auto& view = browser.view();
    view.open();
    view.showFolder (LibraryTree::folderRoot);
    int seed = 61;

    for (int row = 0; row < 2; ++row)
    {
        // The file behind this row, taken from the folder copy, so each pass saves a different
        // file.
        const auto loaded = juce::File (root.presets.getReference (row).filePath);
        const auto before = snapshot (tree.folders);

        clickAt (*view.presetList.getItem (row), 5, 5);
        ASSERT_EQ (tree.library.getCurrentPreset().filePath, loaded.getFullPathName());

        browser.provider.liveState = presetForm (distinctPreset (++seed)).data;
        clickAt (view.panel.saveButton, 20, 12);

        // The snapshot is indexed by full path: the expected state is the one before, with only
        // the loaded file's bytes swapped for the new save.
        auto expected = before;
        expected[loaded.getFullPathName()] = savedBytesOf (browser.provider.liveState);
        EXPECT_FALSE (formIsOpen (view)) << loaded.getFileName();
        EXPECT_EQ (snapshot (tree.folders), expected) << loaded.getFileName() << ": only the loaded file changed";
        EXPECT_EQ (tree.library.getCurrentPreset().filePath, loaded.getFullPathName());
        EXPECT_EQ (view.revealButton.entry.name, "Pad");
        // Both "Pad" entries stay listed; the bracketed one moves with the row that was loaded and
        // saved.
        EXPECT_EQ (browser.presetColumn(), row == 0 ? "[Pad] Pad" : "Pad [Pad]");
    }
}

TEST (PresetSaving, OverwritingALinkToAPipeReplacesTheLinkAndLeavesThePipe)
{
    // "PipeLink" in the root user folder is a link to a named pipe kept elsewhere: no preset, so not
    // listed, but a name that is taken.
    LibraryTree tree ({ "Keep" });
    const auto pipe = tree.folders.userDataHome().getChildFile ("Elsewhere/pipe");
    const auto link = tree.folders.userRoot().getChildFile ("PipeLink.pivrelpreset");
    ASSERT_TRUE (pipe.getParentDirectory().createDirectory().wasOk());
    // A named pipe; opening it for writing blocks until a reader appears, which is why the save
    // runs under a time limit.
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    // Relative link from the user folder to the pipe; not listed as a preset, yet the name is
    // taken.
    ASSERT_EQ (::symlink ("../../../Elsewhere/pipe", link.getFullPathName().toRawUTF8()), 0);

    Browser browser (tree);
    auto& view = browser.view();
    auto& form = view.saveAsOverlay;

    // Runs the whole open-and-overwrite sequence under finishesInTime, with the pipe passed as
    // well; the returned flag tells whether it finished.
    const auto saved = test_support::finishesInTime ([&]
    {
        tree.library.rescan();
        view.open();
        view.showFolder (LibraryTree::folderRoot);
        // The link is not listed, so the column shows only "Keep".
        EXPECT_EQ (browser.presetColumn(), "Keep");

        clickAt (view.panel.saveAsButton, 10, 10);
        typeName (view, "PipeLink");
        EXPECT_TRUE (form.overwriteButton.isVisible());
        clickAt (form.overwriteButton, 10, 10);
    }, { pipe });

    ASSERT_TRUE (saved) << "the save waited on the pipe";

    struct stat pipeAfter {}, linkAfter {};
    // lstat does not follow links: the pipe must still be a pipe and the link path must now be a
    // regular file.
    ASSERT_EQ (::lstat (pipe.getFullPathName().toRawUTF8(), &pipeAfter), 0);
    EXPECT_TRUE (S_ISFIFO (pipeAfter.st_mode)) << "the pipe is still a pipe";
    ASSERT_EQ (::lstat (link.getFullPathName().toRawUTF8(), &linkAfter), 0);
    ASSERT_TRUE (S_ISREG (linkAfter.st_mode)) << "the link itself is replaced by the preset";

    EXPECT_FALSE (formIsOpen (view));
    EXPECT_FALSE (view.messageLine.isVisible()) << view.messageLine.getText();
    EXPECT_EQ (fileBytes (link), savedBytesOf (browser.provider.liveState));
    EXPECT_EQ (tree.library.getCurrentPreset().filePath, link.getFullPathName());
    EXPECT_EQ (browser.presetColumn(), "Keep [PipeLink]");
    // Only the pipe remains in its folder: no temporary or preset file was written beside it
    // through the link.
    EXPECT_EQ (fileNamesIn (pipe.getParentDirectory()), juce::StringArray ({ "pipe" })) << "nothing left beside the pipe";
}
