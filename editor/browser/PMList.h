#pragma once

#include "editor/browser/PMSimpleButton.h"

#include <memory>
#include <vector>

/** What a list row reports to its list. */
class PMListItemDelegate
{
public:
    virtual ~PMListItemDelegate() = default;
    virtual void itemClicked (int index) = 0;
    virtual void deleteClicked (int index) = 0;
};

/** A column of 24-px rows, one per entry (a folder or a preset), shown in a PMScrollableList.

    A row reports a click (press and release on it, not selected, the list scrolled by less than
    2 px in between; not a press its window cut off, see CutOffPresses) and marks itself selected
    before the delegate hears of it; a row's bin button asks to delete without selecting. A list
    without rows shows "[EMPTY]".

    The rest of a click that closed something over the list (ignoreRestOfClick) reaches no row:
    a row ignores a press that continues a click, as the framework counts the presses of a
    double click, when the press before it was that closing press or one the list ignored. Every
    other press acts, the second press of a double click begun in the list too. (A bin keeps its
    own click rule: no overlay's button lies within a click's reach of one.)

    Rows are removed only all together. A row that is delivering a click is never destroyed
    during it: clear() called from inside a click takes the rows off the screen at once and
    destroys them once the click has returned. Message thread only.
*/
class PMList : public juce::Component,
               public PMListItemDelegate,
               private juce::AsyncUpdater
{
public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void itemSelected (int listId, int index) = 0;
        virtual void deleteRequested (int listId, int index) = 0;
    };

    /** What one row shows: its text, the caller's index, a bin or not, the selected mark. */
    struct Row
    {
        juce::String name;
        int index = 0;
        bool deletable = false;
        bool selected = false;
    };

    /** One row: a name, the caller's index, an optional bin button and a selected mark. */
    class Item : public juce::Component,
                 public PMSimpleButton::Delegate
    {
    public:
        Item (const juce::String& name, int index, bool deletable, bool selected, PMListItemDelegate* delegate);
        ~Item() override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paint (juce::Graphics&) override;
        void resized() override;
        void buttonClicked (PMSimpleButton* button) override;

        /** Shows another content; see PMList::setItems. */
        void show (const Row& row);

        /** Gives the row its bin, or takes it away. */
        void setDeletable (bool shouldBeDeletable);

        juce::Font font;
        int listYAtPress = 0;
        bool pressed = false;
        PMListItemDelegate* delegate;
        PMSimpleButton deleteButton;   ///< a child only of a deletable row
        juce::String name;
        int index;
        bool deletable;
        bool selected;

    private:
        int listY() const;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
    };

    PMList (Delegate* delegate, int listId);
    ~PMList() override;

    /** Appends a row; it gets its bounds from the next resized(). */
    void addItem (const juce::String& name, int index, bool deletable, bool selected);

    /** Removes every row (neither lays out nor repaints). */
    void clear();

    /** Makes the list show these rows, as clear() and an addItem() for each would, but keeps the
        rows it has: the first ones take the new contents (a row repaints when its content changes,
        and one that shows another text or index forgets a press begun on what it showed), and rows
        are added or removed at the end only, removed ones as clear() removes them. So listing a long
        column again that changed little costs little. New rows get their bounds from the next
        resized(). */
    void setItems (const std::vector<Row>& rows);

    /** Selects exactly the rows with this index (none for an index no row has); reports nothing. */
    void setSelectedIndex (int index);

    /** Makes the presses that continue the last press of this pointer (the rest of a double
        click) reach no row. Called when that press has just closed something that covered the
        list, so that the rest of its click does not land on a row that was under it. */
    void ignoreRestOfClick (const juce::MouseInputSource& source);

    /** True when the rows act on this press. False for a press that continues a click whose
        press before was one the list ignored or the press given to ignoreRestOfClick. A row asks
        from its mouseDown, before the list has noted the press. */
    bool takesPress (const juce::MouseEvent& press) const;

    /** True when this press, which the list has already noted, is one that its rows ignored. */
    bool ignoredPress (const juce::MouseEvent& press) const;

    int getNumItems() const noexcept            { return (int) items.size(); }
    Item* getItem (int position) const noexcept { return juce::isPositiveAndBelow (position, getNumItems()) ? items[(size_t) position].get() : nullptr; }

    void itemClicked (int index) override;
    void deleteClicked (int index) override;

    void paint (juce::Graphics&) override;
    void resized() override;

    static constexpr int rowHeight = 24;

    juce::Font font;
    const int listId;
    Delegate* delegate;

private:
    void handleAsyncUpdate() override;
    void removeItemsFrom (size_t first);

    /** The last press anywhere in the list (a row, a bin, the empty part), or the press given to
        ignoreRestOfClick, whichever came later. */
    struct LastPress
    {
        int source = -1;
        juce::Time time;
        juce::Point<float> position;   ///< on the desktop
        bool taken = true;
    };

    /** Notes every press in the list once the pressed component has had it. */
    struct PressNote : public juce::MouseListener
    {
        explicit PressNote (PMList& o) : owner (o) {}
        void mouseDown (const juce::MouseEvent&) override;

        PMList& owner;
    };

    bool continuesLastPress (const juce::MouseEvent& press) const;

    LastPress lastPress;
    PressNote pressNote { *this };

    std::vector<std::unique_ptr<Item>> items;
    std::vector<std::unique_ptr<Item>> retired;   ///< cleared during a click; destroyed after it
    int clicksInProgress = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PMList)
};
