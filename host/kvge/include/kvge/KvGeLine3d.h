#pragma once
#include <kvge/KvGeLinearEnt3d.h>
