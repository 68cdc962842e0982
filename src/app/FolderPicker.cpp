#include "app/FolderPicker.h"

#include <QLineEdit>
#include <string_view>

namespace velquo {

namespace {

constexpr std::string_view FolderPickerTitle = "选择备份文件存放目录";

}  // namespace

void PickFolderInto(QLineEdit& edit, Dialogs& dialogs) {
    if (const auto folder = dialogs.PickFolder(FolderPickerTitle, edit.text().toStdString()))
        edit.setText(QString::fromStdString(*folder));
}

}  // namespace velquo
