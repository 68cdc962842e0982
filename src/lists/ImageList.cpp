#include "lists/ImageList.h"

#include <stdexcept>

namespace velquo {

void ImageList::Append(std::string line) {
    lines_.push_back(std::move(line));
    selected_.push_back(false);
    if (current_ == NoLine) current_ = 0;
    Changed();
}

void ImageList::Replace(int index, std::string line) {
    lines_.at(static_cast<size_t>(index)) = std::move(line);
    Changed();
}

void ImageList::Delete(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("ImageList::Delete");
    lines_.erase(lines_.begin() + index);
    selected_.erase(selected_.begin() + index);
    // The caret stays on the same row as a list control keeps it; it leaves a row that is gone.
    if (current_ > index || current_ >= Count()) --current_;
    if (current_ < 0 || Empty()) current_ = NoLine;
    Changed();
}

void ImageList::DeleteLast() {
    if (!Empty()) Delete(Count() - 1);
}

void ImageList::Clear() {
    lines_.clear();
    selected_.clear();
    current_ = NoLine;
    Changed();
}

void ImageList::SetSelected(int index, bool selected) {
    selected_.at(static_cast<size_t>(index)) = selected;
    Changed();
}

void ImageList::SetCurrentLine(int index) {
    if (index != NoLine && (index < 0 || index >= Count()))
        throw std::out_of_range("ImageList::SetCurrentLine");
    current_ = index;
    Changed();
}

void ImageList::ScrollToEnd() {
    scrollToEnd_ = true;
    Changed();
}

bool ImageList::TakeScrollToEnd() {
    const bool requested = scrollToEnd_;
    scrollToEnd_ = false;
    return requested;
}

void ImageList::SetPopupItemsEnabled(bool enabled) {
    popupEnabled_ = enabled;
    Changed();
}

void ImageList::Changed() {
    if (listener_) listener_();
}

}  // namespace velquo
