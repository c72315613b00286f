#pragma once
// What the display-properties tests share: the two managers they drive and the
// names of the wall's plan and model views.
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "mfcx/CString.h"

inline QzDbDispPropsManager& manager() { return QzDbDispPropsManager::instance(); }
inline QzDbDefinesManager& kinds() { return QzDbDefinesManager::instance(); }

const CString kPlan(L"QelDbDispRepWallPlan");
const CString kModel(L"QelDbDispRepWallModel");
