// The folder and preset columns: row click rule, selection, bins, "[EMPTY]" and the list size in
// its scroller.

#include "editor/browser/PMScrollableList.h"
#include "tests/editor/browser/BrowserTestSupport.h"

#include <gtest/gtest.h>

using namespace browser_test;

namespace
{
    // Logs each call with its list id and row index. onSelect runs inside itemSelected, so a test
    // can act while the row's click is still in progress.
    struct ListCalls : public PMList::Delegate
    {
        void itemSelected (int listId, int index) override
        {
            calls.push_back ("select " + std::to_string (listId) + " " + std::to_string (index));

            if (onSelect)
                onSelect();
        }

        void deleteRequested (int listId, int index) override   { calls.push_back ("delete " + std::to_string (listId) + " " + std::to_string (index)); }

        std::vector<std::string> calls;
        std::function<void()> onSelect;
    };

    /** A 176 x 244 scroller (the preset column's size) showing a list with rows named r0, r1, ... */
    struct Column
    {
        // The list is attached before fill, so updateListSize can see it. The scroller gets its
        // bounds last.
        explicit Column (int rows, bool deletable = false)
        {
            scroller.setList (&list);
            fill (rows, deletable);
            scroller.setBounds (0, 0, 176, 244);
        }

        // Each row's index is 10 + i, which keeps it distinct from its position. Row 2 therefore
        // reports index 12.
        void fill (int rows, bool deletable)
        {
            list.clear();
            for (int i = 0; i < rows; ++i)
                list.addItem ("r" + juce::String (i), 10 + i, deletable, false);
            scroller.updateListSize();
            list.resized();
        }

        // No null check is done here, so the caller must pass a position below the row count.
        PMList::Item& row (int i)   { return *list.getItem (i); }

        ListCalls calls;
        // List id 1 is the number that appears in every logged call.
        PMList list { &calls, 1 };
        PMScrollableList scroller;
    };
}

// Rows are 24 px tall and the list is 168 wide in every case. Three rows (72 px) are stretched to
// 239, ten rows give 240 with no scrollbar, and eleven rows give 264, where the vertical scrollbar
// appears.
TEST (PMScrollableList, ListHeightFillsTheVisibleAreaAndOnlyALongListScrolls)
{
    struct Case { int rows, height; bool scrollbar; };
    const Case cases[] { { 0, 239, false }, { 3, 239, false }, { 10, 240, false }, { 11, 264, true } };

    for (const auto& c : cases)
    {
        Column column (c.rows);
        EXPECT_EQ (column.list.getBounds(), juce::Rectangle<int> (0, 0, 168, c.height)) << c.rows << " rows";
        EXPECT_EQ (column.scroller.getVerticalScrollBar().isVisible(), c.scrollbar) << c.rows << " rows";
        EXPECT_FALSE (column.scroller.getHorizontalScrollBar().isVisible());

        for (int i = 0; i < c.rows; ++i)
            EXPECT_EQ (column.row (i).getBounds(), juce::Rectangle<int> (0, 24 * i, 168, 24));
    }

    // A resize scrolls back to the top.
    Column column (20);
    // The view is scrolled down 100 px first, so the check below shows the resize returning it to
    // the top.
    column.scroller.setViewPosition (0, 100);
    column.scroller.setBounds (0, 0, 176, 200);
    EXPECT_EQ (column.scroller.getViewPositionY(), 0);
}

// Scrolling 1 px between press and release still clicks, but 2 px cancels the click. On x, 167 is
// inside the 168-wide row and 168 is outside.
TEST (PMList, ARowClicksUnlessReleasedOutsideOrScrolledTwoPixels)
{
    struct Case { int scrollBy; float releaseX; bool clicks; };
    const Case cases[] { { 0, 0.0f, true }, { 1, 5.0f, true }, { 2, 5.0f, false }, { 0, 168.0f, false }, { 0, 167.0f, true } };

    for (const auto& c : cases)
    {
        Column column (15);
        auto& row = column.row (1);
        row.mouseDown (mouseAt (row, { 5.0f, 5.0f }, leftButton()));
        column.scroller.setViewPosition (0, c.scrollBy);
        row.mouseUp (mouseAt (row, { c.releaseX, 5.0f }));

        EXPECT_EQ (column.calls.calls.size(), c.clicks ? 1u : 0u) << c.scrollBy << " px, x " << c.releaseX;
        EXPECT_EQ (row.selected, c.clicks);
    }
}

// The row is already selected when itemSelected runs. The report gives the row's index (12), not
// its position (2).
TEST (PMList, AClickSelectsBeforeReportingAndTheSelectedRowGetsNoCallback)
{
    Column column (3);
    bool selectedWhenReported = false;
    column.calls.onSelect = [&] { selectedWhenReported = column.row (2).selected; };

    clickAt (column.row (2), 5, 5);
    EXPECT_TRUE (selectedWhenReported);
    EXPECT_EQ (column.calls.calls, std::vector<std::string> { "select 1 12" });

    clickAt (column.row (2), 5, 5);
    EXPECT_EQ (column.calls.calls.size(), 1u) << "a click on the selected row reports nothing";

    clickAt (column.row (0), 5, 5);
    EXPECT_TRUE (column.row (0).selected);
    EXPECT_FALSE (column.row (2).selected);

    // Clearing the selection with -1 deselects every row without a callback, so the log still
    // holds only 2 entries.
    column.list.setSelectedIndex (-1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (column.row (i).selected);
    EXPECT_EQ (column.calls.calls.size(), 2u);
}

// The bin is 20 px wide at the right end of the 168-px row (168 - 20 = 148) and spans the full
// 24-px height. Clicking it reports index 11 and leaves the row unselected.
TEST (PMList, ABinAsksToDeleteWithoutSelecting)
{
    Column column (3, true);
    auto& row = column.row (1);
    ASSERT_EQ (row.deleteButton.getParentComponent(), &row);
    EXPECT_EQ (row.deleteButton.getBounds(), juce::Rectangle<int> (148, 0, 20, 24));

    clickAt (row.deleteButton, 10, 12);
    EXPECT_EQ (column.calls.calls, std::vector<std::string> { "delete 1 11" });
    EXPECT_FALSE (row.selected);

    Column plain (2, false);
    EXPECT_EQ (plain.row (0).getNumChildComponents(), 0) << "no bin on a row that is not deletable";
}

TEST (PMList, ShowsEmptyOnlyWithoutRows)
{
    // Only pixels with alpha above 0x40 count, which ignores faint antialiased edges.
    const auto darkTextPixels = [] (PMList& list)
    {
        return countPixels (paintToImage (list), [] (juce::Colour c) { return c.getAlpha() > 0x40; });
    };

    Column empty (0);
    EXPECT_GT (darkTextPixels (empty.list), 20);
    const auto textArea = opaqueBounds (paintToImage (empty.list), 0x40);
    // The text is centred on the list: 168 / 2 = 84 across, and about 239 / 2 down.
    EXPECT_NEAR (textArea.getCentreX(), 84, 2);
    EXPECT_NEAR (textArea.getCentreY(), 119, 3);
    const auto image = paintToImage (empty.list);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            if (image.getPixelAt (x, y).getAlpha() == 255)
            {
                EXPECT_EQ (image.getPixelAt (x, y), juce::Colour (0xff202020)) << "drawn in the panel's own colour";
            }
        }

    Column one (1);
    // The row's name is blanked so its own text cannot add pixels; any pixel counted would come
    // from the list.
    one.row (0).name = {};
    EXPECT_EQ (darkTextPixels (one.list), 0) << "a list with a row paints nothing of its own";
}

// A list rebuilt from inside onSelect takes its old rows off screen at once. The clicked row
// object is deleted only after the message queue runs, so the click handler still has a live
// object when it returns.
TEST (PMList, ClearingFromInsideARowsClickKeepsThatRowAliveUntilTheClickReturns)
{
    struct Case { const char* how; std::function<void (PMList&)> relist; int rowsAfter; };
    const Case cases[] {
        { "cleared and filled again", [] (PMList& list)
          {
              list.clear();
              for (int i = 0; i < 5; ++i)
                  list.addItem ("r" + juce::String (i), 10 + i, false, false);
          }, 5 },
        { "given fewer rows", [] (PMList& list) { list.setItems ({ { "s0", 10 } }); }, 1 },
    };

    for (const auto& c : cases)
    {
        Column column (3);
        juce::Component::SafePointer<PMList::Item> clicked (&column.row (1));
        column.calls.onSelect = [&] { c.relist (column.list); };

        clickAt (column.row (1), 5, 5);

        EXPECT_EQ (column.list.getNumItems(), c.rowsAfter) << c.how;
        EXPECT_EQ (column.list.getNumChildComponents(), c.rowsAfter) << c.how << ": the old rows left the screen at once";
        EXPECT_NE (clicked.getComponent(), nullptr) << c.how << ": and are destroyed only later";

        // Running the queued messages carries out the delayed deletion, and the SafePointer then
        // reads null.
        deliverPendingMessages();
        EXPECT_EQ (clicked.getComponent(), nullptr) << c.how;
    }
}

// The describe lambda checks three rules: a bin is a child exactly when the row is deletable, the
// child order matches the item order, and the list has no other children.
TEST (PMList, SettingRowsGivesWhatClearingAndAddingGivesAndKeepsTheRowsThere)
{
    using Rows = std::vector<PMList::Row>;

    /** Each row as name:index, with "*" when selected and "+bin" when it has a bin on screen. */
    const auto describe = [] (const PMList& list)
    {
        juce::StringArray rows;

        for (int i = 0; i < list.getNumItems(); ++i)
        {
            const auto* item = list.getItem (i);
            EXPECT_EQ (item->deletable, item->deleteButton.getParentComponent() == item) << item->name;
            EXPECT_EQ (list.getChildComponent (i), item) << item->name;
            rows.add (item->name + ":" + juce::String (item->index) + (item->selected ? "*" : "")
                      + (item->deletable ? "+bin" : ""));
        }

        EXPECT_EQ (list.getNumChildComponents(), list.getNumItems());
        return rows.joinIntoString (" ");
    };

    struct Case { const char* what; Rows before, after; };
    const Case cases[] {
        { "into an empty list", {}, { { "a", 0, true, false }, { "b", 1, true, true } } },
        { "a row taken out of the middle", { { "a", 0 }, { "b", 1, false, true }, { "c", 2 } }, { { "a", 0 }, { "c", 1 } } },
        { "a row put in at the top", { { "b", 0 }, { "c", 1 } }, { { "a", 0, false, true }, { "b", 1 }, { "c", 2 } } },
        { "bins given and taken", { { "a", 0, true }, { "b", 1, false } }, { { "a", 0, false }, { "b", 1, true } } },
        { "the same rows", { { "a", 0, true, true }, { "b", 1 } }, { { "a", 0, true, true }, { "b", 1 } } },
        { "emptied", { { "a", 0 }, { "b", 1 } }, {} },
    };

    for (const auto& c : cases)
    {
        ListCalls calls;
        // The reference is built with addItem and the tested list with two setItems calls. The two
        // must then describe the same rows.
        PMList reference (&calls, 1), list (&calls, 1);

        for (const auto& row : c.after)
            reference.addItem (row.name, row.index, row.deletable, row.selected);

        list.setItems (c.before);
        const auto* firstBefore = list.getItem (0);
        list.setItems (c.after);

        EXPECT_EQ (describe (list), describe (reference)) << c.what;

        // When the list is non-empty before and after, the first Item object is reused by
        // position. This holds even in the case where its name changes from b to a.
        if (firstBefore != nullptr && ! c.after.empty())
        {
            EXPECT_EQ (list.getItem (0), firstBefore) << c.what << ": the row there was kept";
        }
    }

    // A row that shows something else forgets a press begun on what it showed.
    Column column (2, true);
    column.row (1).mouseDown (mouseAt (column.row (1), { 5.0f, 5.0f }, leftButton()));
    column.list.setItems ({ { "r0", 10, true }, { "other", 11, true } });
    column.row (1).mouseUp (mouseAt (column.row (1), { 5.0f, 5.0f }));
    EXPECT_TRUE (column.calls.calls.empty());
}

TEST (ScrollerLookAndFeel, DrawsTrackAndThumbTwoPixelsShort)
{
    PMScrollableList::ScrollerLookAndFeel lookAndFeel;
    juce::ScrollBar bar (true);
    juce::Image image (juce::Image::ARGB, 4, 100, true);
    juce::Graphics g (image);
    // The track is 100 px tall, with a thumb starting at 40 and 20 px long.
    lookAndFeel.drawScrollbar (g, bar, 0, 0, 4, 100, true, 40, 20, false, false);

    EXPECT_EQ (image.getPixelAt (2, 10), juce::Colour (0xff4e4e4e));
    EXPECT_EQ (image.getPixelAt (2, 50), juce::Colour (0xffcccccc));
    // The thumb covers 40 to 58 rather than 40 to 60, so pixel 60 already shows the track colour.
    EXPECT_EQ (image.getPixelAt (2, 60), juce::Colour (0xff4e4e4e)) << "the thumb ends 2 px early";
    // The track likewise stops at 98, leaving the last pixel of the 100-px image transparent.
    EXPECT_EQ (image.getPixelAt (2, 99).getAlpha(), 0) << "the track ends 2 px early";
}
