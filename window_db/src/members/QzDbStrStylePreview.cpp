/// \file The member style preview: a temporary member under the temporary style "Sfbmo383",
/// drawn into a device context and removed again.
#include <cmath>
#include <memory>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaWindowDb/QzDbDispPropsMemberOther.h"
#include "ZevaWindowDb/QzDbStrData.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "ZevaWindowDb/QzDbStructuralMemberDisplayManager.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGeTol.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"

namespace {

constexpr const wchar_t* kPreviewStyle = L"Sfbmo383";
// The preview's cut plane: the single-precision 1.4 the sheet has always used.
constexpr double kPreviewCutPlane = static_cast<double>(1.4f);

QelDict previewStyles(KvDbDatabase* db) {
    return QelDict(qelarch::styleDictionaryName(QelsDbMemberStyle::desc()), QelsDbMemberStyle::desc(), db);
}

// Takes the style out of its dictionary and erases it.
void previewDropStyle(const KvDbObjectId& id) {
    KvDbObject* style = nullptr;
    if (id.isNull() || kvdbOpenObject(style, id, KvDb::kForWrite) != Korv::eOk || style == nullptr) return;
    zeva::eraseOpened(style);
    style->close();
}

// Removes a member made for the preview: erased when it is in a drawing, deleted otherwise.
void previewDropMember(QelsDbMember*& member) {
    if (member == nullptr) return;
    if (member->objectId().isNull()) {
        delete member;
    } else {
        if (member->isWriteEnabled() || member->upgradeOpen() == Korv::eOk) zeva::eraseOpened(member);
        member->close();
    }
    member = nullptr;
}

} // namespace

KvDbObject* QzDbStrStyleManagerImp::createPreviewMember(const QzDbStrData& memberData,
                                                        const QzDbStrStyleData& styleData,
                                                        const QzDbMaterialData& materials, QzDbPropsData* node,
                                                        KvDbObjectId& styleId, const QzDbDispRepReference& rep) {
    if (node == nullptr) return nullptr;
    KvDbDatabase* db = kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
    QzDbStrData member(memberData);
    QzDbStrStyleData style(styleData);
    style.name = kPreviewStyle;
    QelDict styles = previewStyles(db);
    if (!styles.isUsable()) return nullptr;
    styleId = styles.getAt(kPreviewStyle);
    if (styleId.isNull()) {
        auto* made = new (std::nothrow) QelsDbMemberStyle;
        if (made == nullptr) return nullptr;
        if (styles.addNewRecord(kPreviewStyle, made, styleId) != Korv::eOk) {
            delete made;
            styleId = KvDbObjectId();
            return nullptr;
        }
    }
    QelsDbMemberStyle* open = nullptr;
    if (kvdbOpenObject(open, styleId, KvDb::kForWrite) != Korv::eOk || open == nullptr) {
        previewDropStyle(styleId);
        styleId = KvDbObjectId();
        return nullptr;
    }
    member.setStyleId(styleId);
    const Korv::ErrorStatus written = applyStyleData(open, style);
    open->close();
    if (written != Korv::eOk) {
        previewDropStyle(styleId);
        (void)purgeStyleNodeShapes(kPreviewStyle);
        styleId = KvDbObjectId();
        return nullptr;
    }

    QelsDbMember* preview = nullptr;
    bool failed = false;
    try {
        preview = new (std::nothrow) QelsDbMember;
        failed = preview == nullptr;
        if (!failed) {
            preview->setDatabaseDefaults(db);
            KvDbBlockTableRecord* space = nullptr;
            KvDbObjectId id;
            failed = kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForWrite) != Korv::eOk;
            if (!failed) {
                failed = space->appendKvDbEntity(id, preview) != Korv::eOk;
                space->close();
            }
        }
        if (!failed) {
            KvDbObject* object = preview;
            (void)applyData(object, &member);
            // Every member but a column is previewed turned over.
            if (member.type() != QelsDbMember::kColumn) (void)preview->setRoll(KvGe::kPi);
            const KvDbObjectId id = preview->objectId();
            preview->close();
            preview = nullptr;
            failed = kvdbOpenObject(preview, id, KvDb::kForWrite) != Korv::eOk;
        }
        if (!failed) {
            const std::unique_ptr<QzDbAbstractNodeData> copy(node->clone());
            auto* clone = dynamic_cast<QzDbPropsData*>(copy.get());
            if (clone != nullptr) {
                clone->setSource(QzDispPropSourceData::kEntity);
                const std::unique_ptr<QzDbAbstractOtherData> other(node->otherData());
                // The record keeps its kind: cut down to its plan part, a sketch record is
                // refused by sketch display properties and the preview loses its sketch settings.
                if (auto* plan = dynamic_cast<QzDbDispPropsMemberPlanOther*>(other.get())) {
                    plan->setOverrideConfigCutPlane(true);
                    plan->setCutPlaneElevation(kPreviewCutPlane);
                    clone->setOtherData(*plan);
                }
                (void)QzDbStructuralMemberDisplayManager::instance().applyMemberDisplayProps(preview, clone, rep, true);
            }
        }
    } catch (...) {
        failed = true;
    }
    if (failed) {
        if (preview == nullptr || !preview->objectId().isNull()) previewDropMember(preview);
        else delete preview, preview = nullptr;
        previewDropStyle(styleId);
        if (styleData.memberType != QzDbStructureStyleData::kFreeComponents) (void)purgeStyleNodeShapes(kPreviewStyle);
        styleId = KvDbObjectId();
    }
    if (styleId.isNull()) {
        if (preview != nullptr) (void)QzDbMaterialManager::instance().setMaterialData(preview, nullptr, materials);
    } else {
        QelsDbMemberStyle* target = nullptr;
        if (kvdbOpenObject(target, styleId, KvDb::kForWrite) == Korv::eOk && target != nullptr) {
            QzDbMaterialData byStyle(materials);
            for (INT_PTR i = 0; i < byStyle.sources.GetSize(); ++i) byStyle.sources[i] = QzDbMaterialCompData::kStyle;
            (void)QzDbMaterialManager::instance().setMaterialData(preview, target, byStyle);
            target->close();
        }
    }
    return preview;
}

bool QzDbStrStyleManagerImp::drawStylePreview(const QzDbStrData& memberData, const QzDbStrStyleData& styleData,
                                              const QzDbMaterialData& materials, QzDbPropsData* node, CDC* dc,
                                              CRect* rect, unsigned long background, QelRmCString repName,
                                              const QzDbDispRepReference& rep) {
    ZevaIfPriorities* priorities = queryIfPriorities();
    const bool hideHostReps = priorities != nullptr && priorities->hideQELReps();
    ZevaDbApp::pushSuppressNotification(true);
    KvDbObjectId styleId;
    KvDbObject* member = nullptr;
    bool drawn = false;
    try {
        member = QzDbStrManager::instance().createPreviewMember(memberData, styleData, materials, node, styleId, rep);
        if (member != nullptr && dc != nullptr && rect != nullptr) {
            KvGeMatrix3d turn = KvGeMatrix3d::rotation(-KvGe::kHalfPi, KvGeVector3d(0, 0, 1));
            unsigned long colour = background;
            drawn = QzDbUtils::drawPreview(repName, colour, dc, *rect, member, &turn, false, hideHostReps);
        }
    } catch (...) {
        drawn = false;
    }
    if (member != nullptr) {
        auto* preview = QelsDbMember::cast(member);
        previewDropMember(preview);
    }
    if (QzDbUtils::checkId(styleId)) previewDropStyle(styleId);
    ZevaDbApp::popSuppressNotification();
    return drawn;
}
