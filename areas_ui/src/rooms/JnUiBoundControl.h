#pragma once
// The bound control of a dialog-item id anywhere below a sheet, page or
// palette, as the control class the caller expects; null when it is missing or
// of another class.
#include "ZevaBaseUi/QzUiProperty.h"

namespace zeva::areas {
template <class C>
C* boundControl(const QzUiCompositeProperty& tree, unsigned id) {
    return dynamic_cast<C*>(tree.getProperty(id));
}
} // namespace zeva::areas
