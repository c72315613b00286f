#include "qelbase/QelStreamGi.h"

KV_DEFINE_MEMBERS_CREATABLE(QelStreamGi, QelStreamKorv, 0, 0, 0, nullptr, nullptr)

QelStreamGi::QelStreamGi() = default;
QelStreamGi::~QelStreamGi() = default;
