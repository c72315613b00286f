// Body-part lists of walls, members, slabs, roof slabs and stairs: adding and filing.
#include "kvdb/KvDbDwgFiler.h"
#include "kvdb/KvDbXrefObjectId.h"
#include "qelarch/QelBuildingComponents.h"
#include "qelbase/QelDbGeo.h"
#include "QelArchInternal.h"

namespace qelarch {

Korv::ErrorStatus addBodyPart(QelBodyPartList& list, int opCode, const Volumod::Body& body) {
    if (opCode < QelBodyModifier::kAdd || opCode > QelBodyModifier::kReplace || body.isNull()) return Korv::eBadInput;
    QelBodyModifier part;
    part.opCode = opCode;
    part.body = body;
    list.push_back(std::move(part));
    return Korv::eOk;
}

void writeBodyParts(KvDbDwgFiler* filer, const QelBodyPartList& list) {
    filer->writeInt32(static_cast<Korv::Int32>(list.size()));
    for (const QelBodyModifier& part : list) {
        filer->writeInt16(static_cast<Korv::Int16>(part.opCode));
        qelbase::writeBody(filer, part.body);
    }
}

Korv::ErrorStatus applyBodyParts(const QelBodyPartList& list, bool joinCodes, int removeCode, Volumod::Body& body,
                                 const std::function<bool(const QelBodyModifier&)>& skip) {
    try {
        for (const QelBodyModifier& part : list) {
            if (joinCodes) {
                if (part.opCode == removeCode) {
                    if (!body.isNull()) body -= part.body;
                } else if (body.isNull()) {
                    body = part.body;
                } else {
                    body += part.body;
                }
            } else if (!part.isSweep() && !(skip && skip(part))) {
                applyBodyModifier(part, body);
            }
        }
    } catch (const Volumod::ErrorCode&) {
        // Half a set of booleans is no body the object has: none rather than a wrong one.
        body.init(true);
        return Korv::eModelerFailed;
    }
    return Korv::eOk;
}

Korv::ErrorStatus readBodyParts(KvDbDwgFiler* filer, QelBodyPartList& list) {
    Korv::Int32 n = 0;
    if (filer->readInt32(&n) != Korv::eOk) return filer->filerStatus();
    if (n < 0) return Korv::eFileCorrupt;
    // Each part takes at least its code and an empty body's marker.
    if (Korv::ErrorStatus es = kvdbCheckCount(filer, static_cast<uint64_t>(n), 6); es != Korv::eOk) return es;
    QelBodyPartList in;
    for (Korv::Int32 i = 0; i < n; ++i) {
        Korv::Int16 op = 0;
        if (filer->readInt16(&op) != Korv::eOk) return filer->filerStatus();
        if (op < QelBodyModifier::kAdd || op > QelBodyModifier::kReplace) return Korv::eFileCorrupt;
        QelBodyModifier part;
        part.opCode = op;
        qelbase::readBody(filer, part.body);
        if (filer->filerStatus() != Korv::eOk) return filer->filerStatus();
        in.push_back(std::move(part));
    }
    list = std::move(in);
    return Korv::eOk;
}

} // namespace qelarch
