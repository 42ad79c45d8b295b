/*
 * Lays out and runs the rows of a preset or folder column. A row decides on its own press and
 * release whether it was clicked, then reports to the list through PMListItemDelegate, and the
 * list passes the report on to its Delegate along with its listId. A PressNote listener on the
 * list and all its children records each press in lastPress once the pressed component has handled
 * it, and rows check that record through takesPress. While clicksInProgress is above zero, removed
 * rows wait in retired and are destroyed by a later async update.
 */
#include "editor/browser/PMList.h"

#include "editor/CutOffPresses.h"
#include "editor/EmbeddedFonts.h"
#include "editor/browser/BrowserPictures.h"

//==================================================================================================
PMList::Item::Item (const juce::String& n, int i, bool d, bool s, PMListItemDelegate* listDelegate)
    : delegate (listDelegate), name (n), index (i), deletable (d), selected (s)
{
}

PMList::Item::~Item() = default;

// The list's own y in its parent, which changes as the list scrolls; a row without a parent reads
// 0.
int PMList::Item::listY() const
{
    auto* list = getParentComponent();
    return list != nullptr ? list->getY() : 0;
}

void PMList::Item::mouseDown (const juce::MouseEvent& e)
{
    auto* list = dynamic_cast<PMList*> (getParentComponent());
    // A row that is not inside a PMList takes every press.
    pressed = list == nullptr || list->takesPress (e);

    if (! pressed)
        return;

    listYAtPress = listY();
    repaint();
}

void PMList::Item::mouseUp (const juce::MouseEvent& e)
{
    if (! pressed)
        return;

    pressed = false;

    const bool inside = getLocalBounds().contains (e.getPosition()) && ! CutOffPresses::isCancelling();

    // A press with the list at y -100 and a release at -101 still clicks; a release at -102 counts
    // as a scroll and does not. An already selected row never reports.
    if (inside && ! selected && std::abs (listYAtPress - listY()) <= 1 && delegate != nullptr)
        delegate->itemClicked (index);

    repaint();
}

void PMList::Item::paint (juce::Graphics& g)
{
    if (selected)
        g.fillAll (juce::Colour (0xff555555));

    g.setColour (juce::Colour (0xffffffff));
    g.setFont (font);
    g.drawText (name, 5, 0, getWidth() - 5, getHeight(), juce::Justification::centredLeft, true);
}

void PMList::Item::resized()
{
    if (deletable)
        deleteButton.setBounds (getWidth() - 20, 0, 20, getHeight());
}

void PMList::Item::buttonClicked (PMSimpleButton*)
{
    if (delegate != nullptr)
        delegate->deleteClicked (index);
}

void PMList::Item::show (const Row& row)
{
    if (name == row.name && index == row.index && deletable == row.deletable && selected == row.selected)
        return;

    // The row now shows another entry, so a release must not click what the press never landed on.
    if (name != row.name || index != row.index)
        pressed = false;

    name = row.name;
    index = row.index;
    selected = row.selected;
    setDeletable (row.deletable);
    repaint();
}

void PMList::Item::setDeletable (bool shouldBeDeletable)
{
    // The second test also catches a row constructed as deletable whose button was never added as
    // a child.
    if (deletable == shouldBeDeletable && (! deletable || deleteButton.getParentComponent() == this))
        return;

    deletable = shouldBeDeletable;

    if (! deletable)
    {
        removeChildComponent (&deleteButton);
        return;
    }

    // The bin's pictures and delegate are set only the first time the row gets a bin.
    if (! deleteButton.normalImage.isValid())
    {
        deleteButton.normalImage = BrowserPictures::get ("pm_bin");
        deleteButton.pressedImage = BrowserPictures::get ("pm_bin_pressed");
        deleteButton.disabledImage = BrowserPictures::get ("pm_bin_disabled");
        deleteButton.imageSize = { 18.0f, 18.0f };
        deleteButton.delegate = this;
    }

    addAndMakeVisible (deleteButton);
    // Places the newly added button at the right edge, 20 px wide.
    resized();
}

//==================================================================================================
PMList::PMList (Delegate* d, int id)
    : font (EmbeddedFonts::overpassSemiBold()), listId (id), delegate (d)
{
    // true also delivers the presses on rows and bins, so every press in the list is recorded.
    addMouseListener (&pressNote, true);
}

PMList::~PMList()
{
    // The listener goes first, then any pending update, then the rows, and last any retired rows
    // left over from a click.
    removeMouseListener (&pressNote);
    cancelPendingUpdate();
    clear();
    retired.clear();
}

void PMList::addItem (const juce::String& name, int index, bool deletable, bool selected)
{
    // The row is built without a bin so that setDeletable below really adds the button.
    auto item = std::make_unique<Item> (name, index, false, selected, this);

    font.setHeight (13.0f);
    item->font = font;
    item->setDeletable (deletable);

    addAndMakeVisible (*item);
    items.push_back (std::move (item));
}

void PMList::clear()
{
    removeItemsFrom (0);
    items.shrink_to_fit();
}

void PMList::setItems (const std::vector<Row>& rows)
{
    // With 5 rows and 3 new entries, 3 rows are refilled and rows 3 and 4 are removed; with 2 rows
    // and 4 entries, 2 are refilled and 2 added.
    const auto kept = std::min (items.size(), rows.size());

    for (size_t i = 0; i < kept; ++i)
        items[i]->show (rows[i]);

    removeItemsFrom (kept);

    for (size_t i = kept; i < rows.size(); ++i)
        addItem (rows[i].name, rows[i].index, rows[i].deletable, rows[i].selected);
}

void PMList::removeItemsFrom (size_t first)
{
    if (first >= items.size())
        return;

    // From the last row up: the rows are the list's children in their order, so each one taken
    // off is the last child.
    for (auto i = items.size(); i-- > first;)
    {
        // Normally the row is the child at its own index, which makes the cheap removal by index
        // possible.
        if (getChildComponent ((int) i) == items[i].get())
            removeChildComponent ((int) i);
        else
            removeChildComponent (items[i].get());
    }

    if (clicksInProgress > 0)
    {
        // A row is delivering its click right now: keep the rows alive until it has returned.
        for (auto i = first; i < items.size(); ++i)
            retired.push_back (std::move (items[i]));

        triggerAsyncUpdate();
    }

    // Rows moved into retired leave null pointers here, and those are erased as well.
    items.erase (items.begin() + (std::ptrdiff_t) first, items.end());
}

void PMList::handleAsyncUpdate()
{
    // A click still running when the update arrives pushes the destruction on to another update.
    if (clicksInProgress == 0)
        retired.clear();
    else
        triggerAsyncUpdate();
}

void PMList::setSelectedIndex (int index)
{
    for (auto& item : items)
    {
        const bool shouldBeSelected = item->index == index;

        if (item->selected != shouldBeSelected)
        {
            item->selected = shouldBeSelected;
            item->repaint();
        }
    }
}

void PMList::ignoreRestOfClick (const juce::MouseInputSource& source)
{
    // taken false makes the next press that continues this one be ignored.
    lastPress = { source.getIndex(), source.getLastMouseDownTime(), source.getLastMouseDownPosition(), false };
}

bool PMList::continuesLastPress (const juce::MouseEvent& press) const
{
    // The framework's own measure of the next press of a click: from the same pointer, within
    // the double-click time of the press before and a few physical pixels from it (more for touch).
    const auto tolerance = (press.source.isTouch() ? 25.0f : 8.0f) / juce::Desktop::getInstance().getGlobalScaleFactor();
    const auto offset = press.source.getLastMouseDownPosition() - lastPress.position;

    return lastPress.source == press.source.getIndex()
           && press.source.getLastMouseDownTime() - lastPress.time
                  < juce::RelativeTime::milliseconds (juce::MouseEvent::getDoubleClickTimeout())
           && std::abs (offset.x) < tolerance && std::abs (offset.y) < tolerance;
}

bool PMList::takesPress (const juce::MouseEvent& press) const
{
    // A press that starts a click, or continues one begun elsewhere than at the noted press, acts.
    return press.getNumberOfClicks() <= 1 || lastPress.taken || ! continuesLastPress (press);
}

bool PMList::ignoredPress (const juce::MouseEvent& press) const
{
    return ! lastPress.taken && lastPress.source == press.source.getIndex()
           && lastPress.time == press.source.getLastMouseDownTime();
}

void PMList::PressNote::mouseDown (const juce::MouseEvent& e)
{
    // The decision is worked out before lastPress is replaced, so an ignored second press also
    // makes a third press of the same click be ignored.
    const bool taken = owner.takesPress (e);
    owner.lastPress = { e.source.getIndex(), e.source.getLastMouseDownTime(), e.source.getLastMouseDownPosition(), taken };
}

void PMList::itemClicked (int index)
{
    setSelectedIndex (index);

    // While this counter is raised, a delegate that clears or refills the list only retires the
    // rows, and the row running this call stays alive.
    ++clicksInProgress;

    if (delegate != nullptr)
        delegate->itemSelected (listId, index);

    --clicksInProgress;
}

void PMList::deleteClicked (int index)
{
    ++clicksInProgress;

    if (delegate != nullptr)
        delegate->deleteRequested (listId, index);

    --clicksInProgress;
}

void PMList::paint (juce::Graphics& g)
{
    // Only a list with no rows draws the placeholder.
    if (! items.empty())
        return;

    g.setColour (juce::Colour (0xff202020));
    g.setFont (font);
    g.drawText ("[EMPTY]", getLocalBounds(), juce::Justification::centred, true);
}

void PMList::resized()
{
    const int w = getWidth();

    // Row i starts at y i × 24, so row 3 starts at 72.
    for (size_t i = 0; i < items.size(); ++i)
        items[i]->setBounds (0, (int) ((float) i * (float) rowHeight), w, rowHeight);

    repaint();
}
