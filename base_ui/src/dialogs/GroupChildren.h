#pragma once
// What the value-binding groups share: a child of the expected control class
// by id, and the distance limit of their edits.
#include "ZevaBaseUi/QzUiProperty.h"

namespace zeva::ui::groups {

// The child with that id when it is of class C; null for id 0 or another class.
template <class C>
C* child(const QzUiCompositeProperty& group, unsigned int id) {
    return id ? dynamic_cast<C*>(group.getProperty(id)) : nullptr;
}

constexpr double kLimit = 1000000.0;

} // namespace zeva::ui::groups
