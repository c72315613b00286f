#include "qelbase/QelStreamKvGi.h"

KV_DEFINE_MEMBERS_CREATABLE(QelStreamKvGi, QelStreamKorv, 0, 0, 0, nullptr, nullptr)

QelStreamKvGi::QelStreamKvGi() = default;
QelStreamKvGi::~QelStreamKvGi() = default;
