#pragma once
/// \file The symbol line's entries of the property palette: turn, adjust and factor, known to
/// the framework's property registry by their dispatch identifiers 67, 68 and 69. Their values
/// come with the symbol-line tools; until then the framework base answers for them.
#include "kvbase/export.h"
#include "qelbase/CQelDynamicProperty.h"

#define ZU_OPM_PROPERTY(CLASS, ID)                           \
    class KV_EXPORT CLASS : public CQelDynamicProperty {     \
    public:                                                  \
        static constexpr DISPID kDispId = ID;                \
        /** A new property holding its creator's reference. */ \
        static CQelDynamicProperty* create();                \
                                                             \
    protected:                                               \
        CLASS();                                             \
        ~CLASS() override;                                   \
    };

ZU_OPM_PROPERTY(JnUIOPMTurn, 67)
ZU_OPM_PROPERTY(JnUIOPMAdjust, 68)
ZU_OPM_PROPERTY(JnUIOPMFactor, 69)

#undef ZU_OPM_PROPERTY
