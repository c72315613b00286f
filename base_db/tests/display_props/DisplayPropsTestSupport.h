#pragma once
// What the display-properties tests share: the two managers they drive and the
// names of the wall's plan and model views.
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "mfcx/CString.h"

inline QzDbDispPropsManager& manager() { return QzDbDispPropsManager::instance(); }
inline QzDbDefinesManager& kinds() { return QzDbDefinesManager::instance(); }

// The wall's standard representations go by the host's standard names of their views.
const CString kPlan(L"Plan");
const CString kModel(L"Model");
