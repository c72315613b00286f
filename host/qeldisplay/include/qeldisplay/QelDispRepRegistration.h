#pragma once
/// \file Representation classes that drawings hold without showing them in a
/// default set, and bringing the representations of classes registered later
/// into a drawing that has its display system already (modules do this when a
/// drawing opens).
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "qeldisplay/QelDbDispRep.h"

class KvDbDatabase;
class KvRxClass;

namespace qeldisplay {
/// Registers a representation class like registerDispRepClass, whose
/// representation a drawing holds (with its default properties) but whose
/// default set of the view does not show it: configurations name it.
/// Registering the class again with registerDispRepClass makes it an ordinary one.
KV_EXPORT void registerDispRepClassOutsideSets(KvRxClass* repClass, KvRxClass* objectClass, ViewType view);
/// Whether the default sets leave the registered class out.
KV_EXPORT bool isOutsideDefaultSets(const KvRxClass* repClass);
} // namespace qeldisplay

namespace QelDispRepManager {
/// For a drawing that has a display system: the representations (with their
/// default properties) of registered classes it does not hold yet; each new one
/// joins the default sets of its view type that the drawing has ("Plan"; "Model",
/// "Section" and "Model Section" for model ones; the two section sets for section
/// ones) when the class is not kept out of the default sets. Nothing else changes:
/// no sets or configurations are made, representations the drawing holds stay
/// where they are. A drawing without a display system is left as it is (it gets
/// every registered class with it). 124 for a null drawing.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus addRegisteredDispReps(KvDbDatabase* db);
} // namespace QelDispRepManager
