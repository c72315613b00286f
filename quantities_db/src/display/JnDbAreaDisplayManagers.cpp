/// \file The display managers of area rooms, room groups and floor areas: one
/// implementation over the framework's display-properties manager, bound to an
/// object kind (class, style opener, style dictionary, load steps).
#include "ZevaQuantitiesDb/JnDbAreaDisplayManagers.h"

#include <memory>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupDisplayManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispPropsAreaRoomOther.h"
#include "ZevaQuantitiesDb/ZevaDicts.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "ZevaQuantitiesDb/ZevaQntFiling.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDispPropsOverrides.h"

namespace {

using Source = QzDbDispPropsManager::Source;

/// What binds the common operations to one object kind.
struct AreaKind {
    KvRxClass* (*objectClass)();
    /// The object's style (null when it has none or is of another class).
    KvDbObjectId (*styleOf)(const KvDbObject* object);
    Korv::ErrorStatus (*openStyle)(KvDbObject*& style, const KvDbObjectId& id, KvDb::OpenMode mode);
    std::unique_ptr<QelDict> (*dictionary)(KvDbDatabase* db);
    /// The load operations read twice with a step between them.
    bool readTwice;
    /// The step attaches the area rooms' further display data.
    bool roomData;
    /// attachDispProps makes new display properties when none exist.
    bool attachMakesNew;
};

template <class Style>
Korv::ErrorStatus openStyleAs(KvDbObject*& style, const KvDbObjectId& id, KvDb::OpenMode mode) {
    Style* typed = nullptr;
    const Korv::ErrorStatus es =
        zq::openAs(typed, id, [&](KvDbObject*& obj) { return kvdbOpenObject(obj, id, mode, false); });
    style = typed;
    return es;
}

template <class Object>
KvDbObjectId styleOfAs(const KvDbObject* object) {
    const Object* typed = Object::cast(object);
    return typed != nullptr ? typed->styleId() : KvDbObjectId();
}

template <class Dict>
std::unique_ptr<QelDict> dictionaryAs(KvDbDatabase* db) {
    return std::make_unique<Dict>(db);
}

const AreaKind kRoomKind{&ZevaDbAreaRoom::desc,
                         &styleOfAs<ZevaDbAreaRoom>,
                         &openStyleAs<ZevaDbAreaRoomStyle>,
                         &dictionaryAs<ZevaDictAreaRoomStyle>,
                         true,
                         true,
                         true};
const AreaKind kGroupKind{&ZevaDbRoomGroup::desc,
                          &styleOfAs<ZevaDbRoomGroup>,
                          &openStyleAs<ZevaDbAreaRoomGroupStyle>,
                          &dictionaryAs<ZevaDictAreaRoomGroupStyle>,
                          true,
                          false,
                          true};
const AreaKind kFloorKind{&ZevaDbFloorArea::desc,
                          &styleOfAs<ZevaDbFloorArea>,
                          &openStyleAs<ZevaDbAreaFloorStyle>,
                          &dictionaryAs<ZevaDictAreaFloorStyle>,
                          false,
                          false,
                          false};

bool isRoomRepClass(const KvRxClass* cls) {
    return cls != nullptr && ZevaDbDispRepAreaRoom::desc() != nullptr &&
           cls->isDerivedFrom(ZevaDbDispRepAreaRoom::desc());
}

QzDbPropsData* levelData(QzDbAbstractTree* node) {
    auto* tree = dynamic_cast<QzDbTree*>(node);
    if (tree == nullptr) return nullptr;
    QzDispPropsVisitor visitor;
    tree->accept(visitor);
    return visitor.displayProps();
}

QzDbViewData* viewData(QzDbTree* node) {
    QzDispViewVisitor visitor;
    node->accept(visitor);
    return visitor.view();
}

// Gives every level below the view node that lacks further data a default
// area-room record; the number of level nodes.
int attachRoomData(QzDbTree* view) {
    int levels = 0;
    for (INT_PTR i = 0; i < view->children().GetSize(); ++i) {
        QzDbPropsData* data = levelData(view->children()[i]);
        if (data == nullptr) continue;
        ++levels;
        if (!data->hasOtherData()) data->setOtherData(ZevaDbDispPropsAreaRoomOther());
    }
    return levels;
}

// The representation's own new display properties; null when they cannot be
// made (a constructor without a drawing or without memory throws).
QelDbDispProps* newDispPropsOf(const QelDbDispRep* rep) {
    try {
        return rep->createNewDispProps();
    } catch (...) {
        return nullptr;
    }
}

/// The operations of Part one kind, shared by the three managers.
template <class Interface>
class AreaDisplayManagerImp : public Interface {
public:
    explicit AreaDisplayManagerImp(const AreaKind& kind) : mKind(kind) {}
    ~AreaDisplayManagerImp() override = default;

    Korv::ErrorStatus buildDispPropsTree(QzDbTree*& tree) override {
        QzDbDispPropsManager& base = JnDbAreaDisplayOperations::baseInstance();
        Korv::ErrorStatus es = base.readClassFromDwg(mKind.objectClass(), tree, false);
        if (es != Korv::eOk || !mKind.readTwice) return es;
        if ((es = betweenReads()) != Korv::eOk) return es;
        return base.readClassFromDwg(mKind.objectClass(), tree, false);
    }

    Korv::ErrorStatus loadStyleDispProps(const KvDbObjectId& styleId) override {
        KvDbObject* style = nullptr;
        Korv::ErrorStatus es = mKind.openStyle(style, styleId, KvDb::kForRead);
        if (es != Korv::eOk) return es;
        es = readTwice([style](QzDbDispPropsManager& base) { return base.readStyleOverrides(style, false); });
        style->close();
        return es;
    }

    Korv::ErrorStatus loadStyleDispPropsByName(const CString& name) override {
        std::unique_ptr<QelDict> dict = mKind.dictionary(kvdbHostApplicationServices()->workingDatabase());
        if (!dict->isUsable()) return Korv::eInvalidExtents; // 292: no style dictionary
        KvDbObjectId id;
        if (Korv::ErrorStatus es = dict->getIdExact(name.GetString(), id); es != Korv::eOk) return es;
        return loadStyleDispProps(id);
    }

    Korv::ErrorStatus loadObjectDispProps(KvDbObject* object) override {
        return readTwice([object](QzDbDispPropsManager& base) { return base.readEntityOverrides(object, false); });
    }

    Korv::ErrorStatus loadDispProps(KvDbObject* object) override {
        QzDbTree* tree = nullptr;
        Korv::ErrorStatus es = buildDispPropsTree(tree);
        if (tree == nullptr || object == nullptr) return es;
        std::wstring styleName;
        KvDbObject* style = nullptr;
        const KvDbObjectId styleId = mKind.styleOf(object);
        if (!styleId.isNull() && mKind.openStyle(style, styleId, KvDb::kForRead) == Korv::eOk) {
            std::unique_ptr<QelDict> dict = mKind.dictionary(style->database());
            if (dict->nameOf(styleId, styleName) != Korv::eOk) styleName.clear();
            style->close();
        }
        if (!styleName.empty()) es = loadStyleDispPropsByName(CString(styleName.c_str()));
        return loadObjectDispProps(object);
    }

    Korv::ErrorStatus saveDispProps(KvDbObject* object) override {
        QzDbDispPropsManager& base = JnDbAreaDisplayOperations::baseInstance();
        Korv::ErrorStatus last = Korv::eOk;
        KvDbObject* style = nullptr;
        try {
            last = base.applySystemDefaults(false);
            if (object == nullptr) return last;
            const KvDbObjectId styleId = mKind.styleOf(object);
            if (!styleId.isNull() && mKind.openStyle(style, styleId, KvDb::kForWrite) == Korv::eOk) {
                last = base.applyToStyle(mKind.objectClass(), style, false);
                if (style != nullptr) style->close();
                style = nullptr;
            }
            last = base.applyToEntity(object, false);
        } catch (...) {
            if (style != nullptr) style->close(); // a host failure ends the write-back
        }
        return last;
    }

    Korv::ErrorStatus getPropsData(QelDbDispProps* props, QzDbPropsData* data) override {
        if (props == nullptr || data == nullptr) return Korv::eBadInput;
        data->clear();
        if (mKind.roomData && ZevaDbDispPropsAreaRoom::cast(props) != nullptr)
            data->setOtherData(ZevaDbDispPropsAreaRoomOther());
        return data->getData(props);
    }

    Korv::ErrorStatus applyPropsData(QzDbPropsData* data, QelDbDispProps*& props) override {
        const Korv::ErrorStatus es = JnDbAreaDisplayOperations::baseInstance().applyData(data, props);
        if (!mKind.roomData || ZevaDbDispPropsAreaRoom::cast(props) == nullptr) return es;
        std::unique_ptr<QzDbAbstractOtherData> other(data != nullptr ? data->otherData() : nullptr);
        auto* room = dynamic_cast<ZevaDbDispPropsAreaRoomOther*>(other.get());
        if (room == nullptr) return zq::eNoDispProps;
        room->applyData(props);
        return Korv::eOk;
    }

    Korv::ErrorStatus applyDispProps(KvDbObject* object, QzDbPropsData* data) override {
        if (object == nullptr || data == nullptr) return Korv::eBadInput;
        QelRmCString name;
        KvRxClass* repClass = nullptr;
        if (!JnDbAreaDisplayOperations::baseInstance().getViewOfData(data, name, repClass) || name.IsEmpty())
            return Korv::eBadInput;
        QelDbDispProps* props = nullptr;
        const Korv::ErrorStatus es =
            getLevelDispProps(data->source(), true, object, repClass, CString(name.GetString()), props);
        if (es != Korv::eOk) {
            if (props != nullptr) props->close();
            return es;
        }
        if (props == nullptr) return Korv::eCannotAdd;
        const Korv::ErrorStatus applied = applyPropsData(data, props);
        props->close();
        return applied;
    }

    Korv::ErrorStatus attachDispProps(QzDbPropsData* data, KvDbObject* object) override {
        if (object == nullptr || data == nullptr) return Korv::eBadInput;
        QzDbDispPropsManager& base = JnDbAreaDisplayOperations::baseInstance();
        QelRmCString viewName;
        KvRxClass* repClass = nullptr;
        if (!base.getViewOfData(data, viewName, repClass) || viewName.IsEmpty()) return Korv::eBadInput;
        const CString name(viewName.GetString());
        QelDbDispRep* rep = nullptr;
        if (base.openDispRep(object->database(), mKind.objectClass(), repClass, name, rep, KvDb::kForRead) !=
                Korv::eOk ||
            rep == nullptr)
            return zq::eNoDispProps;
        const KvDbObjectId repId = rep->objectId();
        rep->close();

        QelDbDispProps* props = nullptr;
        const Korv::ErrorStatus found = getLevelDispProps(data->source(), false, object, repClass, name, props);
        const bool foundOk = found == Korv::eOk || found == Korv::eCannotAdd;
        if (props != nullptr) {
            // Existing properties: written and linked to the representation again.
            const Korv::ErrorStatus applied = applyPropsData(data, props);
            if (kvdbOpenObject(rep, repId, KvDb::kForWrite) == Korv::eOk) {
                base.attachDispProps(data->source(), rep, props);
                rep->close();
            }
            props->close();
            return foundOk ? Korv::eNullPointer : applied; // 26: they existed already
        }
        if (!foundOk) return found;
        if (!mKind.attachMakesNew) return zq::eNoDispProps;
        if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return zq::eNoDispProps;
        props = newDispPropsOf(rep);
        rep->close();
        if (props == nullptr) return zq::eNoDispProps;
        (void)applyPropsData(data, props);
        const Korv::ErrorStatus attached =
            base.addDispProps(mKind.styleOf(object), repId, data->source(), props, object);
        if (attached != Korv::eOk) {
            if (props->objectId().isNull()) delete props;
            else props->close();
            return attached;
        }
        if (props != nullptr) props->close();
        return attached;
    }

    Korv::ErrorStatus removeDispProps(const int& level, KvRxClass* repClass, const CString& repName,
                                      KvDbObject* object) override {
        if (object == nullptr || repClass == nullptr) return Korv::eBadInput;
        if (!object->isWriteEnabled()) return zq::eNotOpenForWrite;
        QzDbDispPropsManager& base = JnDbAreaDisplayOperations::baseInstance();
        switch (level) {
        case QzDispPropSourceData::kSysDef: return base.removeDefaultDispProps(repClass, repName, nullptr);
        case QzDispPropSourceData::kStyle: {
            KvDbObject* style = nullptr;
            const KvDbObjectId styleId = mKind.styleOf(object);
            if (styleId.isNull() || mKind.openStyle(style, styleId, KvDb::kForWrite) != Korv::eOk)
                return Korv::eInvalidExtents; // 292: the object's style does not open
            const Korv::ErrorStatus es = base.removeOverride(repClass, repName, style);
            style->close();
            return es;
        }
        case QzDispPropSourceData::kEntity: return base.removeOverride(repClass, repName, object);
        default: return Korv::eBadInput;
        }
    }

    bool addOtherData(QzDbPropsData* data) override {
        if (!mKind.roomData || data == nullptr) return false;
        QelRmCString name;
        KvRxClass* repClass = nullptr;
        if (!JnDbAreaDisplayOperations::baseInstance().getViewOfData(data, name, repClass) || !isRoomRepClass(repClass))
            return false;
        if (!data->hasOtherData()) data->setOtherData(ZevaDbDispPropsAreaRoomOther());
        return true;
    }

    bool addOtherDataToView(const wchar_t* viewName) override {
        if (!mKind.roomData || viewName == nullptr) return false;
        int64_t index = -1;
        QzDbTree* view = JnDbAreaDisplayOperations::baseInstance().findCurrentView(CString(viewName), index);
        if (view == nullptr) return false;
        QzDbViewData* d = viewData(view);
        if (d == nullptr || !isRoomRepClass(d->viewClass())) return false;
        return attachRoomData(view) > 0;
    }

protected:
    const AreaKind& mKind;

private:
    // The step between the two reads: area rooms give every node of their plan
    // representations the further display data; room groups have nothing to do.
    Korv::ErrorStatus betweenReads() {
        if (!mKind.roomData) return Korv::eOk;
        QzArray<QzDbTree*> nodes;
        const int count = JnDbAreaDisplayOperations::baseInstance().getViewNodes(
            ZevaDbAreaRoom::desc(), ZevaDbDispRepAreaRoom::desc(), nodes, true);
        if (count == 0) return Korv::eCannotAdd;
        if (count < 0) return Korv::eDataMissing;
        for (INT_PTR i = 0; i < nodes.GetSize(); ++i)
            if (nodes[i] != nullptr && viewData(nodes[i]) != nullptr) (void)attachRoomData(nodes[i]);
        return Korv::eOk;
    }

    template <class Read>
    Korv::ErrorStatus readTwice(Read read) {
        QzDbDispPropsManager& base = JnDbAreaDisplayOperations::baseInstance();
        Korv::ErrorStatus es = read(base);
        if (es != Korv::eOk || !mKind.readTwice) return es;
        if ((es = betweenReads()) != Korv::eOk) return es;
        return read(base);
    }

    // The display properties of the level for the representation, opened for
    // write; with `create`, missing ones are made by the representation and
    // attached at the level. 137 when there are none (and none made).
    Korv::ErrorStatus getLevelDispProps(Source level, bool create, KvDbObject* object, KvRxClass* repClass,
                                        const CString& name, QelDbDispProps*& props) {
        QzDbDispPropsManager& base = JnDbAreaDisplayOperations::baseInstance();
        const KvDbObjectId styleId = mKind.styleOf(object);
        Korv::ErrorStatus es = base.openDispProps(level, KvDb::kForWrite, styleId, repClass, name, props, object);
        if (es != Korv::eCannotAdd || !create) return es;
        QelDbDispRep* rep = nullptr;
        if (base.openDispRep(object->database(), mKind.objectClass(), repClass, name, rep, KvDb::kForWrite) !=
            Korv::eOk)
            return es;
        QelDbDispProps* made = newDispPropsOf(rep);
        const KvDbObjectId repId = rep->objectId();
        if (made == nullptr) {
            rep->close();
            return es;
        }
        es = base.addDispProps(styleId, repId, level, made, object);
        if (es != Korv::eOk) {
            if (made->objectId().isNull()) delete made;
            else made->close();
            rep->close();
            return es;
        }
        if ((es = made->upgradeOpen()) != Korv::eOk) {
            made->close();
            rep->close();
            return es;
        }
        base.attachDispProps(level, rep, made);
        rep->close();
        props = made;
        return Korv::eOk;
    }
};

class RoomManagerImp : public AreaDisplayManagerImp<JnDbAreaRoomDisplayManager> {
public:
    RoomManagerImp() : AreaDisplayManagerImp(kRoomKind) {}
    ~RoomManagerImp() override = default;
};

class FloorManagerImp : public AreaDisplayManagerImp<JnDbAreaFloorDisplayManager> {
public:
    FloorManagerImp() : AreaDisplayManagerImp(kFloorKind) {}
    ~FloorManagerImp() override = default;
};

class GroupManagerImp : public AreaDisplayManagerImp<JnDbAreaRoomGroupDisplayManager> {
public:
    GroupManagerImp() : AreaDisplayManagerImp(kGroupKind) {}
    ~GroupManagerImp() override = default;

    Korv::ErrorStatus removeOverrides(KvDbObject* object) override {
        if (object == nullptr) return Korv::eBadInput;
        QzDbDispPropsManager& base = JnDbAreaDisplayOperations::baseInstance();
        for (int i = qeldisplay::numDispPropsOverrides(object) - 1; i >= 0; --i) {
            const auto record = qeldisplay::dispPropsOverrideAt(object, i);
            CString name;
            KvRxClass* repClass = nullptr;
            KvRxClass* objectClass = nullptr;
            Korv::ErrorStatus es = record != nullptr
                                       ? base.getDispRepInfo(record->dispRepId(), name, repClass, objectClass)
                                       : Korv::eNothingThere;
            if (es == Korv::eOk) es = removeDispProps(QzDispPropSourceData::kEntity, repClass, name, object);
            if (es != Korv::eOk) {
                // A record whose representation is gone goes on its own.
                QelDbDispPropsOverride* removed = nullptr;
                es = qeldisplay::removeDispPropsOverrideAt(object, i, removed);
                delete removed;
                if (es != Korv::eOk) return es;
            }
        }
        return Korv::eOk;
    }

    Korv::ErrorStatus getObjectStyleDispProps(KvDbObject* object) override {
        if (object == nullptr) return Korv::eBadInput;
        QzDbTree* tree = nullptr;
        const Korv::ErrorStatus es = buildDispPropsTree(tree);
        const KvDbObjectId styleId = mKind.styleOf(object);
        if (tree == nullptr || styleId.isNull()) return es;
        return loadStyleDispProps(styleId);
    }
};

} // namespace

JnDbAreaDisplayOperations::~JnDbAreaDisplayOperations() = default;
JnDbAreaRoomDisplayManager::~JnDbAreaRoomDisplayManager() = default;
JnDbAreaFloorDisplayManager::~JnDbAreaFloorDisplayManager() = default;
JnDbAreaRoomGroupDisplayManager::~JnDbAreaRoomGroupDisplayManager() = default;

QzDbDispPropsManager& JnDbAreaDisplayOperations::baseInstance() { return QzDbDispPropsManager::instance(); }

JnDbAreaRoomDisplayManager& JnDbAreaRoomDisplayManager::instance() {
    static std::unique_ptr<JnDbAreaRoomDisplayManager> holder(new RoomManagerImp);
    return *holder;
}

JnDbAreaFloorDisplayManager& JnDbAreaFloorDisplayManager::instance() {
    static std::unique_ptr<JnDbAreaFloorDisplayManager> holder(new FloorManagerImp);
    return *holder;
}

JnDbAreaRoomGroupDisplayManager& JnDbAreaRoomGroupDisplayManager::instance() {
    static std::unique_ptr<JnDbAreaRoomGroupDisplayManager> holder(new GroupManagerImp);
    return *holder;
}
