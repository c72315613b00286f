#pragma once
/// \file The filing of classes that file nothing beyond their base class and their version
/// head, and travel in DXF files with their filed data only.
#include "ZevaBaseDb/ZevaDbDxfFiling.h"
#include "ZevaBaseDb/ZevaDbFiling.h"
#include "ZevaRoofDb/ZevaRoofRx.h"
#include "kvdb/KvDbDwgFiler.h"

#define ZR_DEFINE_HEAD_FILING(CLASS_NAME, CPP_PARENT)                                                                  \
    Korv::ErrorStatus CLASS_NAME::dwgOutFields(KvDbDwgFiler* filer) const {                                            \
        if (Korv::ErrorStatus es = CPP_PARENT::dwgOutFields(filer); es != Korv::eOk) return es;                        \
        if (Korv::ErrorStatus es = zeva::writeVersions(filer, kVersion); es != Korv::eOk) return es;                   \
        return filer->filerStatus();                                                                                   \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dwgInFields(KvDbDwgFiler* filer) {                                                   \
        if (Korv::ErrorStatus es = CPP_PARENT::dwgInFields(filer); es != Korv::eOk) return es;                         \
        short framework = 0, version = 0;                                                                              \
        return zr::readVersions(filer, this, framework, version, kVersion);                                            \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dxfInFields(KvDbDxfFiler* filer) {                                                   \
        return zeva::dxfInThroughBase(filer, [&] { return CPP_PARENT::dxfInFields(filer); });                          \
    }                                                                                                                  \
    Korv::ErrorStatus CLASS_NAME::dxfOutFields(KvDbDxfFiler* filer) const {                                            \
        return zeva::dxfOutThroughBase(filer, [&] { return CPP_PARENT::dxfOutFields(filer); });                        \
    }

/// A filed class of ZevaRoofClasses.h: run-time class, constructor and version-head filing.
#define ZR_DEFINE_FILED_CLASS(CLASS_NAME, CPP_PARENT, PARENT_NAME)                                                     \
    ZR_DEFINE_DB(CLASS_NAME, PARENT_NAME)                                                                              \
    CLASS_NAME::CLASS_NAME() = default;                                                                                \
    CLASS_NAME::~CLASS_NAME() = default;                                                                               \
    ZR_DEFINE_HEAD_FILING(CLASS_NAME, CPP_PARENT)
