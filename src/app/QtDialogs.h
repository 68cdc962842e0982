#pragma once

#include <QString>

#include "app/ErrorBox.h"
#include "services/Dialogs.h"

class QWidget;

namespace velquo {

// Message boxes, the picture-open dialog and the folder picker, modal to the window.
class QtDialogs : public Dialogs, public ErrorBox {
public:
    explicit QtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowInformation(std::string_view text, std::string_view caption) override;
    std::vector<std::string> OpenPictures() override;
    std::optional<std::string> PickFolder(std::string_view title, std::string_view startFolder) override;
    void ShowError(std::string_view text, std::string_view caption) override;

private:
    QWidget* owner_;
    QString lastFilter_;
    QString lastFolder_;
};

}  // namespace velquo
