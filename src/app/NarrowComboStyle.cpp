#include "app/NarrowComboStyle.h"

#include <QStyleOptionComplex>

namespace velquo {

QRect NarrowComboStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                       SubControl sub, const QWidget* widget) const {
    if (control != CC_ComboBox) return QProxyStyle::subControlRect(control, option, sub, widget);
    const QRect inner = option->rect.adjusted(1, 1, -1, -1);
    switch (sub) {
        case SC_ComboBoxArrow:
            return QRect(inner.right() - ArrowWidth + 1, inner.top(), ArrowWidth, inner.height());
        case SC_ComboBoxEditField:
            return QRect(inner.left() + 1, inner.top(), inner.width() - ArrowWidth - 1, inner.height());
        default: return QProxyStyle::subControlRect(control, option, sub, widget);
    }
}

}  // namespace velquo
