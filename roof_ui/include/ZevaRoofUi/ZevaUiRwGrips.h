#pragma once
/// \file The grip classes of roof windows and their factory. The grips
/// themselves (location, trigger, width and height stretch) come with the
/// roof-window placement; this is what the plug-in registers at start.
#include "kvbase/export.h"
#include "qelbase/QelGrip.h"

class KV_EXPORT ZevaUiRwGripLocation : public QelGrip {
public:
    KV_DECLARE_MEMBERS(ZevaUiRwGripLocation);
};
class KV_EXPORT ZevaUiRwGripTrigger : public QelGrip {
public:
    KV_DECLARE_MEMBERS(ZevaUiRwGripTrigger);
};
class KV_EXPORT ZevaUiRwGripStrechWidth : public QelGrip {
public:
    KV_DECLARE_MEMBERS(ZevaUiRwGripStrechWidth);
};
class KV_EXPORT ZevaUiRwGripStrechHeight : public QelGrip {
public:
    KV_DECLARE_MEMBERS(ZevaUiRwGripStrechHeight);
};

/// The factory of the roof-window grips, registered for "ZevaRoofUi".
class KV_EXPORT JnUiRwGripFactory : public QelGripFactory {
public:
    const wchar_t* moduleName() const override { return L"ZevaRoofUi"; }
};
