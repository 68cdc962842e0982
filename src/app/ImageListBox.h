#pragma once
// ListBox1 and ListBox2: a multi-selection list widget that shows an ImageList. The model is the
// truth; the widget mirrors its lines, selection and current line after every change, and hands
// the user's selection back to it. Keys typed in the list go to the handlers first.

#include <QElapsedTimer>
#include <QListWidget>
#include <functional>

#include "lists/ImageList.h"

class QMenu;

namespace velquo {

class ImageListBox : public QListWidget {
    Q_OBJECT
public:
    explicit ImageListBox(QWidget* parent = nullptr);
    ~ImageListBox() override;

    // Shows list from now on; the list must outlive the binding (Unbind or destruction).
    void Bind(ImageList& list);
    void Unbind();
    // The list's pop-up menu (PopupMenu1, PopupMenu2: menuName), owned by the window, with its two
    // items (delete selected, clear all), which follow the model's enabled state; a right click on
    // the list opens it. The items are the list's own actions too, so that their shortcuts work.
    void BindPopupItems(QAction* deleteSelected, QAction* clearAll, const QString& menuName);

    // KeyPress: the typed character; KeyDown: the key and whether Ctrl is down. A handler returns
    // true when it has used the key, which then does not reach the list's own handling.
    std::function<bool(const QString& typed)> OnKeyPress;
    std::function<bool(int key, bool ctrlDown)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& typed) override;

private:
    void ShowModel();
    void TakeSelection();

    ImageList* list_ = nullptr;
    QAction* deleteItem_ = nullptr;
    QAction* clearItem_ = nullptr;
    QMenu* popupMenu_ = nullptr;
    bool syncing_ = false;
    QString searchText_;
    QElapsedTimer sinceLastKey_;
};

}  // namespace velquo
