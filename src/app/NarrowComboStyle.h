#pragma once

#include <QProxyStyle>

namespace velquo {

// The window's style: the style it is given (the pinned one) with drop-down boxes as narrow as
// their definition says (45 pixels for "100"): their arrow gets 13 pixels and their text the rest,
// where the style itself would take so much for the arrow and margins that "100" shows as "10(".
class NarrowComboStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;

    static constexpr int ArrowWidth = 13;
};

}  // namespace velquo
