#include "app/ImageListBox.h"

#include "lists/ListCommands.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace velquo {

ImageListBox::ImageListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemSelectionChanged, this, [this] { TakeSelection(); });
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (syncing_ || !list_ || row < 0 || row >= list_->Count()) return;
        syncing_ = true;
        list_->SetCurrentLine(row);
        syncing_ = false;
    });
}

ImageListBox::~ImageListBox() {
    Unbind();
}

void ImageListBox::Bind(ImageList& list) {
    Unbind();
    list_ = &list;
    list_->SetChangeListener([this] { ShowModel(); });
    ShowModel();
}

void ImageListBox::Unbind() {
    if (list_) list_->SetChangeListener({});
    list_ = nullptr;
}

void ImageListBox::BindPopupItems(QAction* deleteSelected, QAction* clearAll, const QString& menuName) {
    deleteItem_ = deleteSelected;
    clearItem_ = clearAll;
    addActions({deleteSelected, clearAll});
    popupMenu_ = new QMenu(window());
    popupMenu_->setObjectName(menuName);
    popupMenu_->addActions({deleteSelected, clearAll});
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popupMenu_->popup(viewport()->mapToGlobal(at)); });
    ShowModel();
}

// Touches only what differs, so that a job removing one line at a time stays cheap on long lists.
void ImageListBox::ShowModel() {
    if (syncing_ || !list_) return;
    syncing_ = true;
    const QSignalBlocker blocker(this);
    const int lines = list_->Count();
    while (count() > lines) delete takeItem(count() - 1);
    for (int i = 0; i < lines; ++i) {
        const QString text = QString::fromStdString(list_->Line(i));
        if (i >= count())
            addItem(text);
        else if (item(i)->text() != text)
            item(i)->setText(text);
        if (item(i)->isSelected() != list_->IsSelected(i)) item(i)->setSelected(list_->IsSelected(i));
    }
    // The view follows the caret only when it moves, as a list control does; a request to show the
    // end wins.
    const int current = list_->CurrentLine();
    if (current != currentRow()) {
        if (current == ImageList::NoLine) {
            setCurrentIndex(QModelIndex());
        } else {
            selectionModel()->setCurrentIndex(model()->index(current, 0), QItemSelectionModel::NoUpdate);
            scrollToItem(item(current));
        }
    }
    if (list_->TakeScrollToEnd()) scrollToBottom();
    if (deleteItem_) deleteItem_->setEnabled(list_->PopupItemsEnabled());
    if (clearItem_) clearItem_->setEnabled(list_->PopupItemsEnabled());
    syncing_ = false;
    viewport()->update();
}

void ImageListBox::TakeSelection() {
    if (syncing_ || !list_) return;
    syncing_ = true;
    for (int i = 0; i < count() && i < list_->Count(); ++i)
        if (list_->IsSelected(i) != item(i)->isSelected()) list_->SetSelected(i, item(i)->isSelected());
    syncing_ = false;
}

// Type-to-find: the typed text collects until a pause of keyboardInputInterval; the first line that
// begins with it, in any letter case, becomes the current line and the only selected one.
void ImageListBox::keyboardSearch(const QString& typed) {
    if (!list_ || typed.isEmpty()) return;
    if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() >= QApplication::keyboardInputInterval())
        searchText_.clear();
    sinceLastKey_.start();
    searchText_ += typed;
    const int found = FindLineStartingWith(*list_, searchText_.toStdString());
    if (found == ImageList::NoLine) return;
    for (int i = 0; i < list_->Count(); ++i)
        if (list_->IsSelected(i) != (i == found)) list_->SetSelected(i, i == found);
    list_->SetCurrentLine(found);
}

void ImageListBox::keyPressEvent(QKeyEvent* event) {
    const bool ctrlDown = event->modifiers().testFlag(Qt::ControlModifier);
    if (OnKeyDown && OnKeyDown(event->key(), ctrlDown)) {
        event->accept();
        return;
    }
    if (OnKeyPress && !event->text().isEmpty() && OnKeyPress(event->text())) {
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace velquo
