#pragma once
// The architecture framework's registry of dynamic properties: it attaches a property to
// the palette for a class by the class's name and takes it off again by the property's
// dispatch identifier.
#include <string>
#include <vector>

#include "qelbase/CQelDynamicProperty.h"

class KV_EXPORT QelDynamicPropertyRegistry {
public:
    // The registry; with `create` it is made on first use, without it null until then.
    static QelDynamicPropertyRegistry* get(bool create);
    // Forgets the registry (at the host's end and between tests).
    static void reset();

    // Attaches the property for the class (see kvopm::addProperty); the flags are kept with
    // the attachment. False for a null property, an empty name or a second attachment of
    // the same property to the class.
    bool addProperty(const wchar_t* className, CQelDynamicProperty* property, long flags);
    // Takes the property with that dispatch identifier off the class; false when none is attached.
    bool removeProperty(const wchar_t* className, DISPID id);
    // The flags of the attachment, -1 when the property is not attached to the class.
    long flagsOf(const wchar_t* className, DISPID id) const;

private:
    struct Attachment {
        std::wstring className;
        CQelDynamicProperty* property;
        long flags;
    };
    std::vector<Attachment> mAttached;
};
