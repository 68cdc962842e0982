#include "app/QtDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include "app/OpenPictureFilter.h"
#include "files/NearestFolder.h"

namespace velquo {

namespace {

QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

void QtDialogs::ShowInformation(std::string_view text, std::string_view caption) {
    QMessageBox box(QMessageBox::Information, Text(caption), Text(text), QMessageBox::Ok, owner_);
    box.exec();
}

void QtDialogs::ShowError(std::string_view text, std::string_view caption) {
    QMessageBox box(QMessageBox::Critical, Text(caption), Text(text), QMessageBox::Ok, owner_);
    box.exec();
}

// The browse buttons and the watermark field share one dialog: the filter the user last chose
// and the folder last visited stay for the next opening.
std::vector<std::string> QtDialogs::OpenPictures() {
    QFileDialog dialog(owner_);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setOptions(QFileDialog::ReadOnly | QFileDialog::HideNameFilterDetails);
    dialog.setNameFilters(QtNameFilters(OpenPictureFilter));
    dialog.setSizeGripEnabled(true);
    if (!lastFilter_.isEmpty()) dialog.selectNameFilter(lastFilter_);
    if (!lastFolder_.isEmpty()) dialog.setDirectory(lastFolder_);

    std::vector<std::string> files;
    if (dialog.exec() != QDialog::Accepted) return files;
    lastFilter_ = dialog.selectedNameFilter();
    lastFolder_ = dialog.directory().absolutePath();
    for (const QString& file : dialog.selectedFiles())
        files.push_back(QDir::toNativeSeparators(file).toStdString());
    return files;
}

std::optional<std::string> QtDialogs::PickFolder(std::string_view title, std::string_view startFolder) {
    const std::string nearest = NearestExistingFolder(startFolder);
    const QString start = nearest.empty() ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                          : QString::fromStdString(nearest);
    const QString folder =
        QFileDialog::getExistingDirectory(owner_, Text(title), start, QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) return std::nullopt;
    return QDir::toNativeSeparators(folder).toStdString();
}

}  // namespace velquo
