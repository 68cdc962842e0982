#pragma once
// The "更多设置" dialog of the compress tab: the size by width, height or box, the output's format
// and coding, never larger, metadata and dates. It shows a set of choices and gives back the
// edited set; keeping them is the window's business.

#include <QDialog>

#include "compress/BatchSettings.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace velquo {

class CompressMoreDialog : public QDialog {
    Q_OBJECT
public:
    explicit CompressMoreDialog(QWidget* parent = nullptr);

    void SetChoices(const MoreCompressChoices& choices);
    MoreCompressChoices Choices() const;

private:
    void UpdateEnabled();

    QComboBox* sizeMode_;
    QSpinBox* boxWidth_;
    QSpinBox* boxHeight_;
    QCheckBox* noEnlarge_;
    QComboBox* format_;
    QCheckBox* progressive_;
    QCheckBox* optimize_;
    QCheckBox* neverLarger_;
    QComboBox* strip_;
    QCheckBox* keepDates_;
};

}  // namespace velquo
