#pragma once
// The model behind ListBox1 and ListBox2: text lines (an entry's number and path live only in its
// text), which lines are selected, the current (caret) line, and the enabled state of the list's
// two pop-up items (delete selected, clear all), which always change together.
//
// The primitives here change the list unconditionally; they are what a job uses on its own list.
// The user's editing commands (ListCommands.h, PictureIntake.h) go through the same primitives but
// leave a locked list alone: a job that works through the list by position holds a ListLock for
// as long as it runs.

#include <functional>
#include <string>
#include <vector>

#include "lists/ListKind.h"

namespace velquo {

class ImageList {
public:
    static constexpr int NoLine = -1;

    explicit ImageList(ListKind kind) : kind_(kind) {}
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    ListKind Kind() const { return kind_; }

    int Count() const { return static_cast<int>(lines_.size()); }
    bool Empty() const { return lines_.empty(); }
    const std::string& Line(int index) const { return lines_.at(static_cast<size_t>(index)); }
    const std::vector<std::string>& Lines() const { return lines_; }

    // Appends line; a list that had no current line gets its first line as the current one, as a
    // list control keeps its caret on the first line until it is moved.
    void Append(std::string line);
    void Replace(int index, std::string line);
    // Removes line index; the selection and the current line follow the lines that remain.
    void Delete(int index);
    void DeleteLast();
    void Clear();

    bool IsSelected(int index) const { return selected_.at(static_cast<size_t>(index)); }
    void SetSelected(int index, bool selected);
    // The line with the focus mark, or NoLine.
    int CurrentLine() const { return current_; }
    void SetCurrentLine(int index);

    // Asks the view to show the list's end, so that lines just added are in view. The view takes
    // the request (TakeScrollToEnd) when it redraws.
    void ScrollToEnd();
    bool TakeScrollToEnd();

    bool PopupItemsEnabled() const { return popupEnabled_; }
    void SetPopupItemsEnabled(bool enabled);

    // True while a job holds a ListLock on this list.
    bool Locked() const { return locked_; }

    // Called after every change, so that a view can redraw. One listener; empty to remove it.
    void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

private:
    friend class ListLock;
    void Changed();

    ListKind kind_;
    std::vector<std::string> lines_;
    std::vector<bool> selected_;
    int current_ = NoLine;
    bool popupEnabled_ = false;
    bool locked_ = false;
    bool scrollToEnd_ = false;
    std::function<void()> listener_;
};

}  // namespace velquo
